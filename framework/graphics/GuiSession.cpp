#include "framework/graphics/GuiSession.h"

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QLibraryInfo>

#include "framework/core/StartupMarks.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace hx {

const char* const kNoDisplayMessage = "cannot open a display: set DISPLAY or WAYLAND_DISPLAY";

namespace {

// The session this unit made; a session made by someone else is theirs to end.
QApplication* gSession = nullptr;

struct TKeptLaunchId {
    bool Kept = false;
    std::string Id;
};
TKeptLaunchId gLaunch;

void KeepLaunchId()
{
    if (gLaunch.Kept)
        return;
    const char* id = std::getenv("DESKTOP_STARTUP_ID");
    gLaunch = {true, id ? id : ""};
}

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Whether an X server can be asked for: $DISPLAY names one. Whether it answers is learnt
// from the toolkit's own connection (SessionMessages): a second connection just to ask
// would cost every start, and a busy server refuses some of a burst of them.
bool XServerNamed()
{
    return !Environment("DISPLAY").empty();
}

// Whether a compositor listens at $WAYLAND_DISPLAY (a name in $XDG_RUNTIME_DIR, or a path).
bool WaylandAnswers()
{
    const std::string name = Environment("WAYLAND_DISPLAY");
    if (name.empty())
        return false;
    const std::string path = name[0] == '/' ? name : Environment("XDG_RUNTIME_DIR") + "/" + name;
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool answers = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return answers;
}

bool WaylandPluginInstalled()
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms/";
    return QFile::exists(folder + "libqwayland-generic.so") || QFile::exists(folder + "libqwayland-egl.so");
}

// While the session is being made, the platform plugin's messages are held back: when it
// cannot connect to its display, the program prints the one line and ends with status 1
// instead of the toolkit's abort; otherwise they are passed on as they came.
struct THeldMessage {
    QtMsgType Type;
    std::string Category;
    QString Text;
};
QtMessageHandler gPassOn = nullptr;
std::vector<THeldMessage> gHeld;

bool SaysNoDisplay(const QString& text)
{
    return text.contains(QLatin1String("could not connect to display")) ||
           text.contains(QLatin1String("Failed to create wl_display"));
}

void PassOn(const THeldMessage& message)
{
    const QMessageLogContext context(nullptr, 0, nullptr, message.Category.c_str());
    gPassOn(message.Type, context, message.Text);
}

void SessionMessages(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    const std::string category = context.category ? context.category : "";
    if (type != QtFatalMsg) {
        if (category.rfind("qt.qpa", 0) == 0)
            gHeld.push_back({type, category, text});
        else
            gPassOn(type, context, text);
        return;
    }
    for (const THeldMessage& held : gHeld) {
        if (SaysNoDisplay(held.Text)) {
            std::fprintf(stderr, "%s\n", kNoDisplayMessage);
            std::fflush(stderr);
            ::_exit(1); // the toolkit is half made: nothing of it may run at exit
        }
    }
    for (const THeldMessage& held : gHeld)
        PassOn(held);
    gHeld.clear();
    gPassOn(type, context, text);
}

} // namespace

bool ChooseDisplayPlatform()
{
    const std::string chosen = Environment("QT_QPA_PLATFORM");
    if (chosen.empty()) {
        if (XServerNamed()) {
            if (!Environment("WAYLAND_DISPLAY").empty())
                ::setenv("QT_QPA_PLATFORM", "xcb", 1);
            return true;
        }
        if (WaylandAnswers() && WaylandPluginInstalled()) {
            ::setenv("QT_QPA_PLATFORM", "wayland", 1);
            return true;
        }
        return false;
    }
    // "name:options", possibly a list "a;b" for Qt to try in turn: judged by its first name.
    const std::string first = chosen.substr(0, chosen.find_first_of(":;"));
    if (chosen.find(';') != std::string::npos)
        return true;
    if (first == "xcb")
        return XServerNamed();
    if (first.rfind("wayland", 0) == 0)
        return WaylandAnswers();
    return true;
}

// Read as the C locale writes numbers, whatever the locale: "1.5", not "1,5".
std::string RefusedScaleFactor(const char* value)
{
    if (!value || !*value)
        return {};
    std::string_view text(value);
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    double factor = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), factor);
    if (error == std::errc() && end == text.data() + text.size() && std::isfinite(factor) && factor >= 1.0)
        return {};
    return std::string("QT_SCALE_FACTOR=") + value + " is refused (below 1 or not a number): the scale is 1";
}

namespace {

// Below this many file descriptors the toolkit's shared-memory images are not used.
constexpr rlim_t kFewDescriptors = 32;

// Each shared-memory image the toolkit makes for a window comes with a descriptor from the
// X server. With a handful of descriptors (ulimit -n 8) there is none to spare, and a window
// made later, an error box, stays black and without its text. Such a session draws through
// the X connection instead, which needs no descriptor. A user's own choice stays.
bool DrawWithoutSharedMemory()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= kFewDescriptors)
        return false;
    if (!Environment("QT_XCB_NO_MITSHM").empty())
        return false;
    ::setenv("QT_XCB_NO_MITSHM", "1", 1);
    return true;
}

} // namespace

void EnsureGuiSession(int* argc, char** argv)
{
    if (QCoreApplication::instance())
        return;
    if (const std::string refused = RefusedScaleFactor(std::getenv("QT_SCALE_FACTOR")); !refused.empty()) {
        std::fprintf(stderr, "%s\n", refused.c_str());
        ::setenv("QT_SCALE_FACTOR", "1", 1);
    }
    const bool chosenByUser = !Environment("QT_QPA_PLATFORM").empty();
    if (!ChooseDisplayPlatform()) {
        std::fprintf(stderr, "%s\n", kNoDisplayMessage);
        std::exit(1);
    }
    static int fallbackArgc = 1;
    static char name[] = "Hexatint91";
    static char* fallbackArgv[] = {name, nullptr};
    if (!argc || !argv) {
        argc = &fallbackArgc;
        argv = fallbackArgv;
    }
    const bool withoutSharedMemory = DrawWithoutSharedMemory();
    gPassOn = qInstallMessageHandler(SessionMessages);
    // Freed by EndGuiSession only: when the platform ends the process from inside its event
    // processing (a lost display), the session is left to the operating system, since Qt's
    // own state may be gone by the time static objects are destroyed.
    KeepLaunchId();
    gSession = new QApplication(*argc, argv);
    qInstallMessageHandler(gPassOn);
    for (const THeldMessage& held : gHeld)
        PassOn(held);
    gHeld.clear();
    // Our choice served this session only: programs started from it (a browser) choose theirs.
    if (!chosenByUser)
        ::unsetenv("QT_QPA_PLATFORM");
    if (withoutSharedMemory)
        ::unsetenv("QT_XCB_NO_MITSHM");
    MarkStartup("toolkit");
}

const std::string& LaunchId()
{
    KeepLaunchId();
    return gLaunch.Id;
}

bool HasGuiSession()
{
    return QCoreApplication::instance() != nullptr;
}

void EndGuiSession()
{
    delete gSession;
    gSession = nullptr;
}

} // namespace hx
