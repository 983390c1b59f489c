/*
 * Runs one colour pick through the desktop portal on the session bus. Start checks the bus,
 * watches for the portal leaving it, and then AskVersion reads the Screenshot interface's version
 * property. Call subscribes to the Response signal at the expected request path before calling
 * PickColor, and the Response slot turns the signal into a result. Every ending goes through End,
 * which sets FEnded, unsubscribes and calls FFinish once, and every later callback sees FEnded and
 * returns. The callbacks run under Guarded.
 */
#include "framework/runtime/PortalScreenPick.h"

#include <QDBusArgument>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QVariantMap>

#include <array>
#include <atomic>
#include <optional>

#include "framework/core/Exception.h"

namespace hx {

namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kScreenshot = QStringLiteral("org.freedesktop.portal.Screenshot");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");
constexpr unsigned kFirstVersionWithPickColor = 2;

// Tokens come from one process-wide counter, so each pick's request path differs from the ones
// before it; the pre-increment makes the first token end in 1.
QString NextToken()
{
    static std::atomic<unsigned> counter{0};
    return QStringLiteral("hexatint91_%1").arg(++counter);
}

// The reply's "color" when it is three doubles; nothing for anything else.
std::optional<std::array<double, 3>> ColorOf(const QVariantMap& results)
{
    // Inside an a{sv} map a struct stays a QDBusArgument, so a value of any other type cannot be
    // the colour.
    const auto it = results.find(QStringLiteral("color"));
    if (it == results.end() || it->userType() != qMetaTypeId<QDBusArgument>())
        return std::nullopt;
    const QDBusArgument argument = it->value<QDBusArgument>();
    // The signature is checked before reading, so a struct of other types gives nothing instead of
    // a partial read.
    if (argument.currentSignature() != QLatin1String("(ddd)"))
        return std::nullopt;
    std::array<double, 3> color{};
    argument.beginStructure();
    argument >> color[0] >> color[1] >> color[2];
    argument.endStructure();
    return color;
}

// A Response's arguments (u, a{sv}) when they are of those types.
bool ReadResponse(const QDBusMessage& message, unsigned& response, QVariantMap& results)
{
    const QList<QVariant> args = message.arguments();
    // Exactly two arguments, a uint and a map; the outputs are written only after every check has
    // passed.
    if (args.size() != 2 || args[0].userType() != QMetaType::UInt || args[1].userType() != qMetaTypeId<QDBusArgument>())
        return false;
    const QDBusArgument map = args[1].value<QDBusArgument>();
    if (map.currentSignature() != QLatin1String("a{sv}"))
        return false;
    response = args[0].toUInt();
    map >> results;
    return true;
}

} // namespace

// For example, sender ":1.42" and token "t7" give /org/freedesktop/portal/desktop/request/1_42/t7.
QString PortalRequestPath(const QString& sender, const QString& token)
{
    QString name = sender;
    if (name.startsWith(QLatin1Char(':')))
        name.remove(0, 1);
    name.replace(QLatin1Char('.'), QLatin1Char('_'));
    return kPortalPath + QStringLiteral("/request/") + name + QLatin1Char('/') + token;
}

// Only the session-bus connection is taken here; nothing is sent until Start.
TPortalScreenPick::TPortalScreenPick(std::function<void(TScreenPickResult)> finish)
    : FFinish(std::move(finish)), FBus(QDBusConnection::sessionBus())
{ }

TPortalScreenPick::~TPortalScreenPick()
{
    // The Response subscription is dropped so the bus no longer delivers to this object; the
    // watcher goes with the member.
    Unsubscribe();
}

void TPortalScreenPick::Start()
{
    // Without a bus the pick fails at once, so FFinish runs inside Start.
    if (!FBus.isConnected())
        return Fail();
    // A portal that goes away while the user picks answers nothing more.
    FWatcher = std::make_unique<QDBusServiceWatcher>(kPortalService, FBus, QDBusServiceWatcher::WatchForUnregistration);
    connect(FWatcher.get(), &QDBusServiceWatcher::serviceUnregistered, this, [this] { Guarded([this] { Fail(); }); });
    AskVersion();
}

void TPortalScreenPick::AskVersion()
{
    QDBusMessage get = QDBusMessage::createMethodCall(
        kPortalService, kPortalPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << kScreenshot << QStringLiteral("version");
    // Parented to this object, so a watcher whose reply never comes is freed along with the pick.
    auto* watcher = new QDBusPendingCallWatcher(FBus.asyncCall(get), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        Guarded([&] {
            const QDBusPendingReply<QDBusVariant> reply = *w;
            // A reply that arrives after the pick has ended, for instance after the portal left
            // the bus, is ignored.
            if (FEnded)
                return;
            if (reply.isError())
                return Fail();
            bool isNumber = false;
            // A property value that does not convert to a number counts as a portal too old to
            // pick.
            const unsigned version = reply.value().variant().toUInt(&isNumber);
            if (!isNumber || version < kFirstVersionWithPickColor)
                return Fail();
            Call();
        });
    });
}

void TPortalScreenPick::Call()
{
    const QString token = NextToken();
    // Subscribed before the call, so that a portal answering at once is heard.
    Subscribe(PortalRequestPath(FBus.baseService(), token));
    QDBusMessage pick =
        QDBusMessage::createMethodCall(kPortalService, kPortalPath, kScreenshot, QStringLiteral("PickColor"));
    // An empty parent-window string, and a handle_token so that the request path is the one
    // subscribed just above.
    pick << QString() << QVariantMap{{QStringLiteral("handle_token"), token}};
    auto* watcher = new QDBusPendingCallWatcher(FBus.asyncCall(pick), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        Guarded([&] {
            const QDBusPendingReply<QDBusObjectPath> reply = *w;
            if (FEnded)
                return;
            if (reply.isError())
                return Fail();
            // A portal older than the convention names its own request.
            if (const QString handle = reply.value().path(); handle != FRequestPath)
                Subscribe(handle);
        });
    });
}

void TPortalScreenPick::Subscribe(const QString& path)
{
    // At most one Response connection exists; FRequestPath records it for the later disconnect and
    // for the comparison with the returned handle.
    Unsubscribe();
    FRequestPath = path;
    FBus.connect(kPortalService, path, kRequest, QStringLiteral("Response"), this, SLOT(Response(QDBusMessage)));
}

void TPortalScreenPick::Unsubscribe()
{
    // An empty path means nothing is subscribed, which makes a second call (End, then the
    // destructor) do nothing.
    if (FRequestPath.isEmpty())
        return;
    FBus.disconnect(kPortalService, FRequestPath, kRequest, QStringLiteral("Response"), this,
                    SLOT(Response(QDBusMessage)));
    FRequestPath.clear();
}

void TPortalScreenPick::Response(const QDBusMessage& message)
{
    Guarded([&] {
        if (FEnded)
            return;
        unsigned response = 0;
        QVariantMap results;
        if (!ReadResponse(message, response, results))
            return Fail();
        // PortalPickResult maps the response code and the colour to picked, cancelled or failed.
        End(PortalPickResult(response, ColorOf(results)));
    });
}

void TPortalScreenPick::End(TScreenPickResult result)
{
    if (FEnded)
        return;
    // FEnded is set before FFinish runs, so anything reached from finish that ends the pick again
    // does nothing.
    FEnded = true;
    // Unsubscribed before FFinish, so no further Response reaches this object, whatever finish
    // does.
    Unsubscribe();
    FFinish(std::move(result));
}

void TPortalScreenPick::Fail()
{
    // Every failure, the missing bus included, reports the message that the desktop portal is
    // needed.
    End({poFailed, 0, PortalNeededMessage()});
}

} // namespace hx
