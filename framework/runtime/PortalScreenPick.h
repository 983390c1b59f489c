#pragma once
// Picking through the desktop portal (org.freedesktop.portal.Screenshot.PickColor on the
// session bus), for Wayland sessions, where only the compositor can read the screen.
//
//   step         event                                    next        outcome
//   version      the bus or the portal missing, error     ended       failure: needs the portal
//   version      Screenshot version < 2 (no PickColor)    ended       failure: needs the portal
//   version      version >= 2                             calling     Response subscribed first
//   calling      reply: the request's handle              waiting     (a handle other than the
//                                                                     one expected: follow it)
//   calling      error reply                              ended       failure
//   waiting      Response 0 with "color" (ddd) in 0 … 1   ended       the colour
//   waiting      Response 1                               ended       cancelled
//   waiting      Response 2, other, malformed             ended       failure
//   any          the portal leaves the bus                ended       failure
//
// The request's object path follows the portal's handle-token convention:
// /org/freedesktop/portal/desktop/request/<our unique name, ':' dropped, '.' as '_'>/<token>.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

#include "framework/runtime/ScreenPick.h"

class QDBusServiceWatcher;

namespace hx {

class TPortalScreenPick final : public QObject {
    Q_OBJECT

public:
    explicit TPortalScreenPick(std::function<void(TScreenPickResult)> finish);
    ~TPortalScreenPick() override;

    void Start();

private Q_SLOTS:
    void Response(const QDBusMessage& message);

private:
    void AskVersion();
    void Call();
    void Subscribe(const QString& path);
    void Unsubscribe();
    void End(TScreenPickResult result);
    void Fail();

    std::function<void(TScreenPickResult)> FFinish;
    QDBusConnection FBus;
    QString FRequestPath; // the request whose Response is subscribed; empty for none
    std::unique_ptr<QDBusServiceWatcher> FWatcher;
    bool FEnded = false;
};

// The object path of a request: the handle-token convention for sender (a unique name such
// as ":1.42") and token.
QString PortalRequestPath(const QString& sender, const QString& token);

} // namespace hx
