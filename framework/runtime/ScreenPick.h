#pragma once
// Picking a colour from the screen, the same call in every kind of session.
//
// How a session picks is decided at each pick from the environment:
//
//   XDG_SESSION_TYPE=wayland or WAYLAND_DISPLAY set   ->  the desktop portal (D-Bus)
//   otherwise, the window on an X server              ->  the X server: grabs on the root
//                                                          window, a loupe, the root's pixels
//   otherwise (no display, the offscreen platform)    ->  none: the pick fails at once
//
// Under Wayland the window may itself run through Xwayland, whose root window holds no
// pixels of the Wayland clients, so the environment wins over the platform.
//
// Nothing of a pick (the D-Bus connection, the second X connection, the loupe) exists
// before the first pick starts; all of it goes when the pick ends.
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "framework/core/Color.h"
#include "framework/core/Exception.h"

namespace hx {

// A pick that failed, with what the user is told.
HX_DECLARE_EXCEPTION(EScreenPickError, Exception)

enum TScreenPickOutcome { poPicked, poCancelled, poFailed };

struct TScreenPickResult {
    TScreenPickOutcome Outcome = poFailed;
    TColor Color = 0;    // poPicked: the pixel read (0x00BBGGRR)
    std::string Message; // poFailed: what the user is told, in the user's language
};

using TScreenPickDone = std::function<void(const TScreenPickResult&)>;
// The caption a loupe shows under the colour the pointer is on (lines split at '\n').
using TScreenPickLabel = std::function<std::string(TColor)>;

enum TScreenPickRoute { prNone, prX11, prPortal };

// The route for a session (see the table above); null stands for an unset variable.
TScreenPickRoute ChooseScreenPickRoute(const char* sessionType, const char* waylandDisplay, bool onX11);

// Starts a pick; where the pick shows a loupe, label captions it. done runs once, later, on the GUI thread and under the application's guard
// (an exception it raises is reported like any handler's), with the outcome. While a pick
// runs, another start does nothing and returns false.
bool StartScreenPick(TScreenPickDone done, TScreenPickLabel label = {});
// Whether a pick is running.
bool ScreenPickRunning();
// Ends a running pick without an answer (done is not called), releasing whatever it holds:
// for a window that closes while the user is picking.
void AbandonScreenPick();

// The portal's answer as a result. response is the request's response code (0 done,
// 1 cancelled, anything else failed); color the reply's "color" when it held three doubles,
// nothing when it was absent or of another type. A colour outside 0 … 1 (NaN included) is
// a failure, never a colour.
TScreenPickResult PortalPickResult(unsigned response, const std::optional<std::array<double, 3>>& color);

// The message of a failed portal pick (no portal, one too old to pick colours, or its
// failure): picking needs the desktop portal.
std::string PortalNeededMessage();

} // namespace hx
