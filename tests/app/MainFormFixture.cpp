/*
 * Settings-file helpers for MainFormTest: they write, read and reset the file beside the
 * executable, and can build a form after a given file text or close one to collect what it saved.
 * CloseAndReadSettings frees the form before it reads, so the read sees what the close left on
 * disk.
 */
#include "MainFormFixture.h"

#include <fstream>
#include <sstream>

namespace hx::test {

void MainFormTest::WriteSettings(const std::string& text) const
{
    // Opened in binary so the text's bytes and line endings reach the file unchanged; the stream
    // closes at the end of the statement.
    std::ofstream(SettingsFile(), std::ios::binary) << text;
}

TMainForm1& MainFormTest::CreateWithSettings(const std::string& text)
{
    // Removes any earlier file first, so an empty text really starts with no file.
    std::filesystem::remove(SettingsFile());
    if (!text.empty())
        WriteSettings(text);
    return Create();
}

std::string MainFormTest::CloseAndReadSettings()
{
    Form->Show();
    Guarded([&] { Form->Close(); });
    Form.reset();
    // The published pointer is cleared together with the freed form so it does not outlive it.
    MainForm1 = nullptr;
    return ReadSettings();
}

std::string MainFormTest::ReadSettings() const
{
    std::ifstream in(SettingsFile(), std::ios::binary);
    std::ostringstream text;
    // A missing or empty file inserts no characters, so the result is an empty string.
    text << in.rdbuf();
    return text.str();
}

} // namespace hx::test
