#include "app/Mainwindow1.h"

#include <algorithm>
#include <any>
#include <cstdio>
#include <cstring>

#include "app/Appicon.h"
#include "app/CommandLine.h"
#include "app/Contrast.h"
#include "app/NearestWebSafe.h"
#include "framework/core/Platform.h"
#include "framework/core/TypInfo.h"
#include "framework/runtime/Accessibility.h"
#include "framework/runtime/Application.h"
#include "framework/runtime/LaunchFeedback.h"
#include "framework/services/Clipboard.h"
#include "framework/services/IniFiles.h"
#include "framework/services/SessionBus.h"
#include "framework/streaming/FormReader.h"
#include "framework/streaming/FrameworkClasses.h"

namespace hx {

TMainForm1* MainForm1 = nullptr;
const char* const kInformationHost = HEXATINT_INFO_HOST;
const char* const kApplicationId = "org.hexatint.Hexatint91";

namespace {

constexpr const char* kSettingsSection = "SET";
constexpr const char* kOnTopKey = "FRON";
constexpr const char* kCopyFormatKey = "FORMAT";
constexpr const char* kContrastKey = "CONTRAST";

std::string SwatchName(int n)
{
    return "GlowFadeButton" + std::to_string(n);
}

std::string SwatchHandlerName(int n)
{
    return SwatchName(n) + "Click";
}

// Whether the file holds the key in [SET]: a setting left at its default is written only
// then, so that a file that never had it chosen stays as earlier versions wrote it.
bool HasSetting(const TIniFile& settings, const char* key)
{
    constexpr const char* absent = "\n";
    return settings.ReadString(kSettingsSection, key, absent) != absent;
}

} // namespace

namespace {

// The path the process was started from (its first argument), kept by HexatintMain.
std::string& StartedFrom()
{
    static std::string path;
    return path;
}

} // namespace

void SetStartedFrom(const std::string& path)
{
    StartedFrom() = path;
}

std::string InformationName(const std::string& executablePath)
{
    std::string name = executablePath.substr(executablePath.rfind('/') + 1);
    // A leading dot starts a hidden file's name, not its extension.
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}

// Everything but the unreserved characters is escaped, so no name can add a parameter
// (&), a fragment (#) or anything else to the address.
std::string EncodeQueryValue(const std::string& value)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
            byte == '-' || byte == '.' || byte == '_' || byte == '~') {
            encoded += c;
        } else {
            encoded += '%';
            encoded += hex[byte >> 4];
            encoded += hex[byte & 0xF];
        }
    }
    return encoded;
}

std::string InformationAddress(const std::string& name)
{
    return std::string("http://") + kInformationHost + "/info.php?pf=w&sn=" + EncodeQueryValue(name);
}

void RegisterMainForm1Class()
{
    static bool declared = false;
    if (declared)
        return;
    RegisterFrameworkClasses();
    RegisterGradbox();
    RegisterGlowfadebutton();

    TClassInfo& info = TClassInfo::Declare("TMainForm1", TClassInfo::Find("TForm"));
    TClassBuilder<TMainForm1>(info)
        .InheritAll()
        .Method("N4Click", &TMainForm1::N4Click)
        .Method("N6Click", &TMainForm1::N6Click)
        .Method("ShowContrast1Click", &TMainForm1::ShowContrast1Click)
        .Method("CopyFormatClick", &TMainForm1::CopyFormatClick)
        .Method("PickFromScreen1Click", &TMainForm1::PickFromScreen1Click)
        .Method("FormClose", &TMainForm1::FormClose)
        .Method("FormCreate", &TMainForm1::FormCreate);
    // The 91 swatch handlers differ only in the swatch they read.
    for (int n = 1; n <= kSwatchCount; ++n) {
        const std::string name = SwatchHandlerName(n);
        info.AddMethod(
            TMethodInfo{name, typeid(TNotifyEvent), [n, name](TObject* instance) {
                            auto* form = static_cast<TMainForm1*>(instance);
                            return std::any(TNotifyEvent(
                                [form, n](TObject* sender) { form->GlowFadeButtonClick(n, sender); }, form, name));
                        }});
    }
    declared = true;
}

template <class T>
T* TMainForm1::Field(const char* name) const
{
    T* component = dynamic_cast<T*>(FindComponent(name));
    if (!component)
        throw EComponentError(std::string("The main window's description lacks ") + name);
    return component;
}

TMainForm1::TMainForm1(TComponent* owner) : TForm(owner)
{
    RegisterMainForm1Class();
    ReadComponent(this, std::string(kMainwindow1Form), "Mainwindow1.form");

    for (int n = 1; n <= kSwatchCount; ++n) {
        FSwatches[n - 1] = Field<TGlowFadeButton>(SwatchName(n).c_str());
        FPlainHints[n - 1] = FSwatches[n - 1]->Hint();
    }
    PopupMenu1 = Field<TPopupMenu>("PopupMenu1");
    N4 = Field<TMenuItem>("N4");
    ShowContrast1 = Field<TMenuItem>("ShowContrast1");
    N5 = Field<TMenuItem>("N5");
    CopyAs1 = Field<TMenuItem>("CopyAs1");
    for (const TCopyFormatRow& row : kCopyFormatTable)
        FCopyFormatItems[static_cast<int>(row.Id)] = Field<TMenuItem>(std::string(row.MenuItem).c_str());
    PickFromScreen1 = Field<TMenuItem>("PickFromScreen1");
    N6 = Field<TMenuItem>("N6");
    N10 = Field<TMenuItem>("N10");
    N7 = Field<TMenuItem>("N7");
    GradBox1 = Field<TGradBox>("GradBox1");
    GradBox2 = Field<TGradBox>("GradBox2");

    // The description binds no handler to the exit item; it closes the window like the close box.
    N7->OnClick = TNotifyEvent(this, &TMainForm1::N7Click, "N7Click");
    OnKeyDown = TKeyEvent(this, &TMainForm1::FormKeyDown, "FormKeyDown");
    SetApplicationIcon(this);
    // Read once: a package upgrade replaces the running executable, after which the
    // platform's path names the deleted file.
    const std::string& startedFrom = StartedFrom();
    FInformationName = InformationName(startedFrom.empty() ? Platform().ModuleFileName() : startedFrom);
    PickAnnouncer = PickAnnouncement;
}

TMainForm1::~TMainForm1()
{
    // A pick still running holds the pointer and the keyboard: it goes with the window.
    AbandonScreenPick();
}

void TMainForm1::FormCreate(TObject* /*sender*/)
{
    FSettings = ChooseSettingsLocation(CurrentSettingsPlaces());
    const TIniFile settings(FSettings.ReadPath);
    N4->SetChecked(settings.ReadBool(kSettingsSection, kOnTopKey, N4->Checked()));
    MainForm1->SetFormStyle(N4->Checked() ? fsStayOnTop : fsNormal);
    SetCopyFormat(CopyFormatFromName(settings.ReadString(kSettingsSection, kCopyFormatKey, "")));
    SetContrastShown(settings.ReadBool(kSettingsSection, kContrastKey, false));
}

// A refused save is shown once, so the user learns the choice is not kept. The next close
// tries again; refused once more, it lets the tool end rather than hold the user in a window
// that no close can end (a setting that can never be written: no home, a read-only config).
void TMainForm1::FormClose(TObject* /*sender*/, TCloseAction& /*action*/)
{
    AbandonScreenPick();
    try {
        SaveSettings();
    } catch (const EIniFileException&) {
        if (FSaveRefusalShown)
            return;
        FSaveRefusalShown = true;
        throw;
    }
}

void TMainForm1::SaveSettings()
{
    if (FSettings.InConfigFolder)
        MakeSettingsFolders(FSettings.WritePath);
    TIniFile settings(FSettings.WritePath);
    settings.WriteBool(kSettingsSection, kOnTopKey, N4->Checked());
    if (FCopyFormat != kDefaultCopyFormat || HasSetting(settings, kCopyFormatKey))
        settings.WriteString(kSettingsSection, kCopyFormatKey, std::string(CopyFormatName(FCopyFormat)));
    if (ContrastShown() || HasSetting(settings, kContrastKey))
        settings.WriteBool(kSettingsSection, kContrastKey, ContrastShown());
}

void TMainForm1::SetCopyFormat(TCopyFormat format)
{
    FCopyFormat = format;
    CopyFormatItem(format)->SetChecked(true);
}

void TMainForm1::CopyFormatClick(TObject* sender)
{
    for (TCopyFormat format : kCopyFormats)
        if (CopyFormatItem(format) == sender)
            SetCopyFormat(format);
}

void TMainForm1::SetContrastShown(bool shown)
{
    ShowContrast1->SetChecked(shown);
    for (int i = 0; i < kSwatchCount; ++i) {
        if (shown && FContrastLines[i].empty())
            FContrastLines[i] = ContrastLine(FSwatches[i]->Color());
        FSwatches[i]->SetHint(shown ? FPlainHints[i] + "\n" + FContrastLines[i] : FPlainHints[i]);
    }
}

void TMainForm1::ShowContrast1Click(TObject* /*sender*/)
{
    SetContrastShown(!ContrastShown());
}

void TMainForm1::N4Click(TObject* /*sender*/)
{
    const bool onTop = !N4->Checked();
    N4->SetChecked(onTop);
    MainForm1->SetFormStyle(onTop ? fsStayOnTop : fsNormal);
}

void TMainForm1::N6Click(TObject* /*sender*/)
{
    Platform().ShellOpen(InformationAddress(FInformationName));
}

void TMainForm1::N7Click(TObject* /*sender*/)
{
    Close();
}

void TMainForm1::CopySwatchCode(int n)
{
    CopyCode(GlowFadeButton(n)->Caption());
}

void TMainForm1::CopyCode(const std::string& code)
{
    // ColorCode has room for 11 characters: a longer code is cut there.
    const std::size_t length = std::min(code.size(), sizeof(ColorCode) - 1);
    std::memcpy(ColorCode, code.data(), length);
    ColorCode[length] = '\0';
    // The bound is the code's; the text in the chosen format may be longer.
    Clipboard()->SetTextBuf(FormatColorCode(ColorCode, FCopyFormat).c_str());
}

int TMainForm1::FocusedSwatch() const
{
    for (int n = 1; n <= kSwatchCount; ++n)
        if (FSwatches[n - 1] == ActiveControl())
            return n;
    return 0;
}

void TMainForm1::FormKeyDown(TObject* /*sender*/, unsigned& key, TShiftState shift)
{
    if (shift != ssCtrl)
        return;
    if (key == 'P') {
        PickFromScreen();
        key = 0;
    } else if (const int n = key == 'C' ? FocusedSwatch() : 0) {
        CopySwatchCode(n);
        key = 0;
    }
}

void TMainForm1::GlowFadeButtonClick(int n, TObject* /*sender*/)
{
    const TGlowFadeButton* swatch = GlowFadeButton(n);
    AnswerColor(swatch->Color(), swatch->Caption());
}

void TMainForm1::AnswerColor(TColor color, const std::string& code)
{
    CopyCode(code);

    GradBox1->SetTopColor(color);
    GradBox2->SetTopColor(color);

    Platform().MessageBeep(0);
}

void TMainForm1::PickFromScreen1Click(TObject* /*sender*/)
{
    PickFromScreen();
}

void TMainForm1::PickFromScreen()
{
    StartScreenPick([this](const TScreenPickResult& result) { ScreenPicked(result); },
                    [](TColor color) { return WebCode(color) + "\n\u2192 " + WebCode(NearestWebSafe(color)); });
}

int TMainForm1::SwatchOfColor(TColor color) const
{
    for (int n = 1; n <= kSwatchCount; ++n)
        if (FSwatches[n - 1]->Color() == color)
            return n;
    return 0;
}

void TMainForm1::ScreenPicked(const TScreenPickResult& result)
{
    if (result.Outcome == poCancelled)
        return;
    if (result.Outcome == poFailed)
        throw EScreenPickError(result.Message);
    const TColor answer = NearestWebSafe(result.Color);
    if (const int n = IsSwatchColor(answer) ? SwatchOfColor(answer) : 0) {
        TGlowFadeButton* swatch = GlowFadeButton(n);
        GlowFadeButtonClick(n, swatch);
        SetActiveControl(swatch);
        ShowFocusCues();
    } else {
        AnswerColor(answer, WebCode(answer));
    }
    std::string announcement = PickAnnouncer(result.Color, answer);
    if (ContrastShown()) // the answer's ratios, as its hint would give them
        announcement.append("\n").append(ContrastLine(answer));
    AccessibleAnnounce(this, announcement);
}

int StartHexatint(const std::function<void()>& createForms, const std::function<void()>& run)
{
    try {
        Application->Initialize();
        Application->SetTitle("Hexatint91");
        createForms();
        run();
    } catch (const Exception& error) {
        Application->ShowException(error);
    } catch (...) {
        Application->ShowException(Exception());
    }
    Application->Shutdown();
    return 0;
}

int HexatintMain(int argc, char** argv)
{
    const TCommandLine line = ParseCommandLine(ArgumentsOf(argc, argv));
    if (line.Action != TStartAction::Run) {
        const TCommandLineAnswer answer = AnswerCommandLine(line);
        std::fputs(answer.Out.c_str(), stdout);
        std::fputs(answer.Err.c_str(), stderr);
        return answer.Status;
    }
    if (argc > 0 && argv[0])
        SetStartedFrom(argv[0]);
    PrepareSessionBus();
    bool handedOver = false;
    const TInstanceHandlers handlers{
        [] {
            if (MainForm1)
                MainForm1->Show(); // shows and raises a window that is there already
        },
        [] {
            if (MainForm1)
                MainForm1->PickFromScreen();
        },
    };
    return StartHexatint(
        [&] {
            handedOver = ClaimSession(kApplicationId, line.Pick ? irPick : irActivate, handlers) == scHandedOver;
            if (handedOver)
                EndLaunchFeedback(); // the running tool's window answers this start
            else
                Application->CreateForm(MainForm1);
        },
        [&] {
            if (!handedOver)
                Application->Run();
        });
}

} // namespace hx
