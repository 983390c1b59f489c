#include "framework/services/SessionBus.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QTimer>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "framework/core/Exception.h"
#include "framework/core/StartupMarks.h"
#include "framework/graphics/GuiSession.h"

namespace hx {

namespace {

constexpr const char* kBusVariable = "DBUS_SESSION_BUS_ADDRESS";
// What the variable says while the toolkit is kept off the bus: a transport no bus library
// knows, so a connection fails at once (and nothing falls back to launching a bus).
constexpr const char* kKeptOffAddress = "disabled:";

constexpr const char* kApplicationInterface = "org.freedesktop.Application";
// How long a start waits for the holder of the name to answer its request; a holder busy
// starting up answers later, and the request waits on the bus meanwhile.
constexpr int kHandOverMs = 800;
// How long the bus has to answer a name request once it answered the handshake.
constexpr int kNameRequestMs = 3000;
// A holder that went away as the name was asked for: ask again this many times.
constexpr int kClaimAttempts = 3;

using TClock = std::chrono::steady_clock;

std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// --- Finding and asking the bus ---------------------------------------------------------------

// The value of key in one address ("unix:path=/run/user/1000/bus,guid=…"), its %xx escapes
// undone; nullopt when the address lacks it.
std::optional<std::string> AddressValue(std::string_view address, std::string_view key)
{
    const std::size_t colon = address.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    std::string_view rest = address.substr(colon + 1);
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        const std::string_view pair = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        const std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos || pair.substr(0, equals) != key)
            continue;
        std::string value;
        const std::string_view raw = pair.substr(equals + 1);
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '%' && i + 2 < raw.size()) {
                value += static_cast<char>(std::strtol(std::string(raw.substr(i + 1, 2)).c_str(), nullptr, 16));
                i += 2;
            } else {
                value += raw[i];
            }
        }
        return value;
    }
    return std::nullopt;
}

int MillisecondsLeft(TClock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// A non-blocking connection to a unix socket (abstract: in the abstract namespace); -1 when
// it is refused or the server's queue is full (a server that accepts nothing).
int ConnectUnix(const std::string& name, bool abstract)
{
    sockaddr_un address{};
    const std::size_t offset = abstract ? 1 : 0;
    if (name.empty() || name.size() + offset >= sizeof address.sun_path)
        return -1;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + offset, name.data(), name.size());
    const auto length =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + name.size() + (abstract ? 0 : 1));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Sends the handshake's first line and waits for any line back.
TBusReach AskHandshake(int fd, TClock::time_point deadline)
{
    // A zero byte, then the EXTERNAL mechanism with the user id in hexadecimal digits.
    const std::string uid = std::to_string(::getuid());
    std::string hello(1, '\0');
    hello += "AUTH EXTERNAL ";
    for (const char digit : uid) {
        static const char kHex[] = "0123456789abcdef";
        hello += kHex[static_cast<unsigned char>(digit) >> 4];
        hello += kHex[static_cast<unsigned char>(digit) & 15];
    }
    hello += "\r\n";
    if (::send(fd, hello.data(), hello.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(hello.size()))
        return brNone;
    for (;;) {
        pollfd wait{fd, POLLIN, 0};
        const int ready = ::poll(&wait, 1, MillisecondsLeft(deadline));
        if (ready == 0)
            return brSilent;
        if (ready < 0)
            continue; // a signal: the deadline still holds
        char reply[64];
        const ssize_t n = ::recv(fd, reply, sizeof reply, 0);
        if (n > 0)
            return brAnswers; // "OK <guid>" or "REJECTED …": either way, a bus that answers
        if (n == 0 || (errno != EAGAIN && errno != EINTR))
            return brNone;
    }
}

// --- Keeping the toolkit off the bus -----------------------------------------------------------

struct TKeptOff {
    bool Active = false;
    bool WasSet = false;
    std::string Value;
};
TKeptOff gKeptOff;

void KeepToolkitOffBus()
{
    const char* value = std::getenv(kBusVariable);
    gKeptOff = {true, value != nullptr, value ? value : ""};
    ::setenv(kBusVariable, kKeptOffAddress, 1);
}

// Once the GUI session runs: the toolkit's session bus is made now, failing at once, and
// stays so for the process; then the environment is as it was for the programs started later.
void ReleaseKeptVariable()
{
    if (!gKeptOff.Active)
        return;
    QDBusConnection::sessionBus();
    if (gKeptOff.WasSet)
        ::setenv(kBusVariable, gKeptOff.Value.c_str(), 1);
    else
        ::unsetenv(kBusVariable);
    gKeptOff.Active = false;
}

// --- Answering on the bus ---------------------------------------------------------------------

TInstanceHandlers gHandlers;
bool gAnswering = false; // whether this process's object is on the bus

// Runs the handler for request on the GUI thread once the message loop runs.
void Deliver(TInstanceRequest request)
{
    QTimer::singleShot(0, qApp, [request] {
        Guarded([request] {
            const std::function<void()>& handler = request == irPick ? gHandlers.Pick : gHandlers.Activate;
            if (handler)
                handler();
        });
    });
}

// org.freedesktop.Application, and nothing else, at the application's object path. Each
// method is recognised by interface, name and exact signature; what it carries is checked,
// never used beyond that.
class TApplicationObject final : public QDBusVirtualObject {
public:
    QString introspect(const QString& /*path*/) const override
    {
        return QStringLiteral(R"(  <interface name="org.freedesktop.Application">
    <method name="Activate">
      <arg type="a{sv}" name="platform_data" direction="in"/>
    </method>
    <method name="Open">
      <arg type="as" name="uris" direction="in"/>
      <arg type="a{sv}" name="platform_data" direction="in"/>
    </method>
    <method name="ActivateAction">
      <arg type="s" name="action_name" direction="in"/>
      <arg type="av" name="parameter" direction="in"/>
      <arg type="a{sv}" name="platform_data" direction="in"/>
    </method>
  </interface>
)");
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.type() != QDBusMessage::MethodCallMessage)
            return false;
        const QString member = message.member();
        const QString signature = message.signature();
        const bool ours = message.interface() == QLatin1String(kApplicationInterface) || message.interface().isEmpty();
        if (ours && member == QLatin1String("Activate") && signature == QLatin1String("a{sv}")) {
            Reply(connection, message.createReply());
            Deliver(irActivate);
        } else if (ours && member == QLatin1String("ActivateAction") && signature == QLatin1String("sava{sv}")) {
            if (message.arguments().value(0).toString() != QLatin1String("pick"))
                Reply(connection, message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
                                                           QStringLiteral("The only action is \"pick\"")));
            else if (!ParameterEmpty(message.arguments().value(1)))
                Reply(connection, message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
                                                           QStringLiteral("\"pick\" takes no parameter")));
            else {
                Reply(connection, message.createReply());
                Deliver(irPick);
            }
        } else if (ours && member == QLatin1String("Open")) {
            Reply(connection, message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.NotSupported"),
                                                       QStringLiteral("Hexatint91 opens no files")));
        } else if (message.interface() == QLatin1String("org.freedesktop.DBus.Introspectable")) {
            return false; // the toolkit answers from introspect()
        } else {
            Reply(connection, message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
                                                       QStringLiteral("No such method")));
        }
        return true;
    }

private:
    static void Reply(const QDBusConnection& connection, const QDBusMessage& reply)
    {
        QDBusConnection(connection).send(reply);
    }

    // An "av" with no element; the toolkit hands it over as a list or as a raw argument.
    static bool ParameterEmpty(const QVariant& parameter)
    {
        if (parameter.userType() == qMetaTypeId<QDBusArgument>()) {
            const QDBusArgument argument = parameter.value<QDBusArgument>();
            argument.beginArray();
            const bool empty = argument.atEnd();
            argument.endArray();
            return empty;
        }
        return parameter.toList().isEmpty();
    }
};

// Asks the bus for the name. nullopt: the bus failed (or answered something unexpected).
enum TNameAnswer { naOwner, naTaken };
std::optional<TNameAnswer> RequestName(QDBusConnection& bus, const QString& name)
{
    constexpr unsigned kDoNotQueue = 4;
    QDBusMessage request =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                       QStringLiteral("org.freedesktop.DBus"), QStringLiteral("RequestName"));
    request << name << kDoNotQueue;
    const QDBusMessage reply = bus.call(request, QDBus::Block, kNameRequestMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    switch (reply.arguments().constFirst().toUInt()) {
    case 1: // primary owner
    case 4: // owner already
        return naOwner;
    case 3: // exists
        return naTaken;
    default: return std::nullopt;
    }
}

// The desktop's startup notification, passed on so that the holder may take the focus.
QVariantMap PlatformData()
{
    QVariantMap data;
    const std::string& startup = LaunchId();
    if (!startup.empty())
        data.insert(QStringLiteral("desktop-startup-id"), QString::fromStdString(startup));
    const std::string token = Variable("XDG_ACTIVATION_TOKEN");
    if (!token.empty())
        data.insert(QStringLiteral("activation-token"), QString::fromStdString(token));
    return data;
}

enum THandOver { hoDone, hoHolderGone, hoFailed };
THandOver HandOver(QDBusConnection& bus, const QString& name, const QString& path, TInstanceRequest request)
{
    QDBusMessage call = QDBusMessage::createMethodCall(name, path, QLatin1String(kApplicationInterface),
                                                       request == irPick ? QStringLiteral("ActivateAction")
                                                                         : QStringLiteral("Activate"));
    if (request == irPick)
        call << QStringLiteral("pick") << QVariant(QVariantList());
    call << PlatformData();
    const QDBusMessage reply = bus.call(call, QDBus::Block, kHandOverMs);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return hoDone;
    const QString error = reply.errorName();
    // No answer in time: the holder is busy (starting, most likely); the request waits for it.
    if (error == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
        error == QLatin1String("org.freedesktop.DBus.Error.Timeout"))
        return hoDone;
    if (error == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
        error == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
        return hoHolderGone;
    return hoFailed;
}

} // namespace

std::string SessionBusAddress(std::string_view variable, std::string_view runtimeDir, bool runtimeBusIsSocket)
{
    if (!variable.empty())
        return std::string(variable);
    if (!runtimeDir.empty() && runtimeBusIsSocket)
        return "unix:path=" + std::string(runtimeDir) + "/bus";
    return {};
}

TBusReach ProbeBus(const std::string& address, int timeoutMs)
{
    const TClock::time_point deadline = TClock::now() + std::chrono::milliseconds(timeoutMs);
    std::string_view rest = address;
    bool unchecked = false;
    while (!rest.empty()) {
        const std::size_t semicolon = rest.find(';');
        const std::string_view one = rest.substr(0, semicolon);
        rest = semicolon == std::string_view::npos ? std::string_view() : rest.substr(semicolon + 1);
        if (one.substr(0, 5) != "unix:") {
            unchecked = unchecked || !one.empty();
            continue;
        }
        const std::optional<std::string> path = AddressValue(one, "path");
        const std::optional<std::string> abstract = AddressValue(one, "abstract");
        const int fd = path ? ConnectUnix(*path, false) : abstract ? ConnectUnix(*abstract, true) : -1;
        if (fd < 0)
            continue;
        // The first address that accepts is the one the bus library takes too.
        const TBusReach reach = AskHandshake(fd, deadline);
        ::close(fd);
        return reach;
    }
    return unchecked ? brUnchecked : brNone;
}

TBusReach PrepareSessionBus(int timeoutMs)
{
    const std::string runtimeDir = Variable("XDG_RUNTIME_DIR");
    struct stat status { };
    const bool socket =
        !runtimeDir.empty() && ::stat((runtimeDir + "/bus").c_str(), &status) == 0 && S_ISSOCK(status.st_mode);
    const std::string address = SessionBusAddress(Variable(kBusVariable), runtimeDir, socket);
    const TBusReach reach = address.empty() ? brNone : ProbeBus(address, timeoutMs);
    if (reach == brNone || reach == brSilent)
        KeepToolkitOffBus();
    return reach;
}

std::string ApplicationObjectPath(std::string_view applicationId)
{
    std::string path = "/";
    for (const char c : applicationId)
        path += c == '.' ? '/' : c == '-' ? '_' : c;
    return path;
}

TSessionClaim ClaimSession(const std::string& applicationId, TInstanceRequest request, TInstanceHandlers handlers)
{
    gHandlers = std::move(handlers);
    const bool keptOff = gKeptOff.Active;
    ReleaseKeptVariable();
    if (!keptOff && !gAnswering) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        const QString name = QString::fromStdString(applicationId);
        const QString path = QString::fromStdString(ApplicationObjectPath(applicationId));
        // The object answers before the name is ours: a request may come the moment it is.
        // Never freed: the toolkit's connection may outlive the GUI session.
        static TApplicationObject* object = new TApplicationObject;
        if (bus.isConnected() && bus.registerVirtualObject(path, object)) {
            for (int attempt = 0; attempt < kClaimAttempts; ++attempt) {
                const std::optional<TNameAnswer> answer = RequestName(bus, name);
                if (!answer)
                    break;
                if (*answer == naOwner) {
                    gAnswering = true;
                    break;
                }
                const THandOver handed = HandOver(bus, name, path, request);
                if (handed == hoDone)
                    return scHandedOver;
                if (handed == hoFailed)
                    break; // something else holds the name: run on our own
            }
            if (!gAnswering)
                bus.unregisterObject(path);
        }
    }
    MarkStartup("session bus");
    if (request != irActivate)
        Deliver(request);
    return scRunHere;
}

} // namespace hx
