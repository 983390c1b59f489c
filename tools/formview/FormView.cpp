// formview: builds the form a description gives and shows it in a window, renders its
// client area to a PNG file offscreen, or writes it back in the same format.
//
//   formview [--design] [--write] [--png OUT.png | --paint] [--times] FILE
//
// Without options the form is shown in a window until it is closed. --png builds it
// offscreen, runs the first paint pass and saves the client area; --paint does the same
// without saving anything (the cost of painting, apart from compressing an image);
// --write prints the form back in the same format (and then exits, unless --png or
// --paint is also given); --design marks every component as being designed. --times
// prints on stderr the wall and processor time of each step taken: reading (with
// building), writing, painting, saving, and, unless the form was shown, freeing it.
//
// The root is a plain TForm whatever class the description names; it has no handlers of
// its own, so every handler name binds to one that prints the name on stdout. Any error
// prints FILE:LINE:COLUMN: message on stderr and exits with 2.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <string>
#include <string_view>

#include "framework/core/Exception.h"
#include "framework/graphics/Bitmap.h"
#include "framework/runtime/Application.h"
#include "framework/runtime/Form.h"
#include "framework/streaming/FormReader.h"
#include "framework/streaming/FormWriter.h"
#include "framework/streaming/FrameworkClasses.h"
#include "tools/formview/WidgetClasses.h"

namespace {

struct TOptions {
    std::string File;
    std::string Png;
    bool Design = false;
    bool Write = false;
    bool Paint = false;
    bool Times = false;
};

constexpr int ExitUsage = 1;
constexpr int ExitError = 2;

bool ParseArgs(int argc, char** argv, TOptions& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--png" && i + 1 < argc)
            options.Png = argv[++i];
        else if (arg == "--design")
            options.Design = true;
        else if (arg == "--write")
            options.Write = true;
        else if (arg == "--paint")
            options.Paint = true;
        else if (arg == "--times")
            options.Times = true;
        else if (!arg.empty() && arg[0] != '-' && options.File.empty())
            options.File = arg;
        else
            return false;
    }
    return !options.File.empty() && (options.Png.empty() || !options.Paint);
}

// Prints, with --times, how long each step took: wall time, then processor time (user and
// system, so that paging in a large form counts).
class TStepTimes {
public:
    explicit TStepTimes(bool on) : FOn(on) { Restart(); }
    void Done(const char* step)
    {
        if (!FOn)
            return;
        std::fprintf(stderr, "%-6s %8.3f s wall %8.3f s processor\n", step, Now(CLOCK_MONOTONIC) - FWall,
                     Now(CLOCK_PROCESS_CPUTIME_ID) - FCpu);
        Restart();
    }

private:
    static double Now(clockid_t clock)
    {
        timespec ts{};
        clock_gettime(clock, &ts);
        return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
    }
    void Restart()
    {
        FWall = Now(CLOCK_MONOTONIC);
        FCpu = Now(CLOCK_PROCESS_CPUTIME_ID);
    }
    bool FOn;
    double FWall = 0;
    double FCpu = 0;
};

// What the form being built reads; set before the form is created.
std::string gText;
std::string gFileName;
std::string gRootClassName;

// The stand-in root: a TForm (its ClassName stays "TForm", so it streams as one) that
// reads the description in its constructor, as a real form class does.
class TViewForm : public hx::TForm {
public:
    explicit TViewForm(hx::TComponent* owner) : TForm(owner)
    {
        hx::TFormReader reader;
        reader.SetFallbackHandler([](const std::string& name) { return [name] { std::cout << name << std::endl; }; });
        reader.Read(this, gText, gFileName);
        gRootClassName = reader.RootClassName();
    }
};

// The surface holds red << 16 | green << 8 | blue words, as a 32-bit bitmap row does.
void SavePng(hx::TForm& form, const std::string& fileName)
{
    hx::TBitmap bitmap;
    bitmap.SetPixelFormat(hx::pf32bit);
    const int width = form.ClientWidth(), height = form.ClientHeight();
    if (width <= 0 || height <= 0)
        throw hx::Exception("The form has no client area to save (ClientWidth " + std::to_string(width) +
                            ", ClientHeight " + std::to_string(height) + ")");
    bitmap.SetSize(width, height);
    for (int y = 0; y < height; ++y) {
        auto* row = static_cast<std::uint32_t*>(bitmap.ScanLine(y));
        for (int x = 0; x < width; ++x) {
            const hx::TColor c = form.SurfacePixel(x, y);
            row[x] = static_cast<std::uint32_t>(hx::GetRValue(c) << 16 | hx::GetGValue(c) << 8 | hx::GetBValue(c));
        }
    }
    bitmap.SaveToFile(fileName);
}

// The largest description read: far beyond any real form (a hundred thousand components
// take a few megabytes), and a bound on what a device or a damaged file can make us read.
constexpr std::uint64_t kMaxFileSize = 64u << 20;

// The description's text. Only a regular file is read (a FIFO would wait, a device never
// ends): the type is checked before opening, so no device is opened at all, and again on
// the open descriptor, with O_NONBLOCK so that a FIFO put there meanwhile cannot hold us.
std::string ReadDescription(const std::string& fileName)
{
    auto fail = [&](const std::string& why) { return hx::EReadError(fileName, 1, 1, why); };
    struct stat info { };
    if (::stat(fileName.c_str(), &info) != 0)
        throw fail("Cannot open the file");
    if (!S_ISREG(info.st_mode))
        throw fail("Not a regular file");
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        throw fail("Cannot open the file");
    std::string text;
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (!ok) {
        ::close(fd);
        throw fail("Not a regular file");
    }
    const std::string tooLarge = "File larger than " + std::to_string(kMaxFileSize >> 20) + " MiB";
    if (static_cast<std::uint64_t>(info.st_size) > kMaxFileSize) {
        ::close(fd);
        throw fail(tooLarge);
    }
    char buffer[65536];
    while (ok && text.size() <= kMaxFileSize) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0)
            break;
        if (got < 0 && errno != EINTR)
            ok = false;
        else if (got > 0)
            text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    if (!ok)
        throw fail("Cannot read the file");
    if (text.size() > kMaxFileSize)
        throw fail(tooLarge); // it grew while being read
    return text;
}

// The description goes out piece by piece as it is made (a large form's text is never held
// whole); a full disk is an error, not a success.
void WriteDescription(hx::TComponent* form, const std::string& rootClassName)
{
    auto fail = [] { return hx::Exception(std::string("Cannot write the description: ") + std::strerror(errno)); };
    std::cout.flush();
    hx::WriteComponent(form, rootClassName, [&](std::string_view piece) {
        if (std::fwrite(piece.data(), 1, piece.size(), stdout) != piece.size())
            throw fail();
    });
    if (std::fflush(stdout) != 0)
        throw fail();
}

int Run(const TOptions& options)
{
    gText = ReadDescription(options.File);
    gFileName = options.File;

    hx::Application->Initialize();
    hx::RegisterFrameworkClasses();
    hx::RegisterWidgetClasses();

    TStepTimes times(options.Times);
    TViewForm* form = nullptr;
    hx::Application->CreateForm(form);
    if (options.Design)
        form->SetDesigning(true);
    times.Done("read");
    if (options.Write) {
        WriteDescription(form, gRootClassName);
        times.Done("write");
    }
    if (!options.Png.empty() || options.Paint) {
        form->Invalidate();
        form->Update();
        times.Done("paint");
        if (!options.Png.empty()) {
            SavePng(*form, options.Png);
            times.Done("save");
        }
    } else if (!options.Write) {
        hx::Application->Run();
        return 0; // the window's closing decides what becomes of the form
    }
    if (options.Times) {
        delete form;
        times.Done("free");
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    TOptions options;
    if (!ParseArgs(argc, argv, options)) {
        std::cerr << "usage: formview [--design] [--write] [--png OUT.png | --paint] [--times] FILE" << std::endl;
        return ExitUsage;
    }
    if (!options.Png.empty() || options.Paint)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    try {
        return Run(options);
    } catch (const hx::EReadError& e) {
        std::cerr << e.Message() << std::endl;
    } catch (const std::exception& e) {
        std::cerr << options.File << ":1:1: " << e.what() << std::endl;
    } catch (...) {
        std::cerr << options.File << ":1:1: unknown error" << std::endl;
    }
    return ExitError;
}
