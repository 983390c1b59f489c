#pragma once
// One window per desktop session. The first start takes the session bus's well-known name
// of the application id and answers org.freedesktop.Application there (Activate,
// ActivateAction "pick"; Open is not supported), as the desktop's launchers expect. A later
// start finds the name taken, hands its request (show the window, or pick) to the tool that
// holds it, and ends without a window.
//
// The toolkit's own use of the bus (assistive technology) shares the one connection, and the
// bus library waits without end on a bus that accepts and never answers, and launches a bus
// when it finds none. So before the GUI session is made, PrepareSessionBus finds the bus
// and waits a short time for it to answer the first step of its handshake:
//
//   DBUS_SESSION_BUS_ADDRESS  $XDG_RUNTIME_DIR/bus  answer to the handshake  the bus is
//   set                       -                     in time                  brAnswers
//   set                       -                     none in time, refused    brSilent, brNone
//   set, not a unix address   -                     not asked                brUnchecked
//   unset or empty            a socket              as for a set address
//   unset or empty            none                  -                        brNone
//
// Unless the bus answers (or cannot be asked), the toolkit is kept off it for this process:
// nothing waits on it, no bus is launched, and every start runs on its own, as the tool did
// before there was a bus to share. Programs the tool starts later see the environment as it
// was.
//
// What other programs on the bus can do through it: show the window, or start a pick.
// Nothing they send is a path, a file or a command, and nothing else is answered.
#include <functional>
#include <string>
#include <string_view>

namespace hx {

enum TBusReach : unsigned char { brNone, brSilent, brAnswers, brUnchecked };

// How long the bus has to answer the handshake's first step.
constexpr int kBusAnswerMs = 1000;

// The session bus's address: the variable when it is not empty, else the runtime folder's
// "bus" when that is a socket (runtimeBusIsSocket), else "" (none).
std::string SessionBusAddress(std::string_view variable, std::string_view runtimeDir, bool runtimeBusIsSocket);

// Connects to the first unix-socket address of address (a ';'-separated list) that accepts,
// sends the first line of the handshake and waits up to timeoutMs for any reply line.
// Closes the connection again; never blocks longer than the deadline.
TBusReach ProbeBus(const std::string& address, int timeoutMs);

// Run before the GUI session is made: finds and asks the bus (table above), keeps the
// toolkit off it unless it answers. Returns what it found.
TBusReach PrepareSessionBus(int timeoutMs = kBusAnswerMs);

// What a start asks of the tool that runs in the session.
enum TInstanceRequest : unsigned char { irActivate, irPick };

struct TInstanceHandlers {
    std::function<void()> Activate; // show and raise the window
    std::function<void()> Pick;     // start a pick
};

enum TSessionClaim : unsigned char {
    scRunHere,    // this process is the session's tool (or there is no bus to share)
    scHandedOver, // the running tool took the request: end without a window
};

// Run once the GUI session is made (after PrepareSessionBus). With a bus: answers
// org.freedesktop.Application on the object path of applicationId and asks for its name. The
// name taken, the request goes to its holder (a holder that is gone is asked for the name
// again) and the result is scHandedOver, also when the holder is too busy to answer within a
// second: the request waits for it on the bus. Any failure of the bus gives scRunHere. When
// this process runs, its own request goes to handlers like any later start's, once the
// message loop runs. The handlers run on the GUI thread under the error guard, each time a
// request arrives.
TSessionClaim ClaimSession(const std::string& applicationId, TInstanceRequest request, TInstanceHandlers handlers);

// "/org/hexatint/Hexatint91" for "org.hexatint.Hexatint91": the object path the desktop
// asks an application id's org.freedesktop.Application at.
std::string ApplicationObjectPath(std::string_view applicationId);

} // namespace hx
