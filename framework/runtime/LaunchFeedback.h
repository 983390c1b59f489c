#pragma once
// A desktop shows launch feedback (a busy pointer, a spinning task button) from a program's
// start until one of its windows shows; the toolkit ends it when the first window maps. A
// start that hands its request to the tool already running shows no window, so it ends the
// feedback itself: on X11 with the startup-notification "remove" message for the launch id
// it was started with. Elsewhere the desktop's own timeout ends it.
#include <string>
#include <string_view>
#include <vector>

namespace hx {

// The "remove" message for launch id: the id quoted where it holds a space, a quote or a
// backslash (each quote and backslash then escaped with a backslash).
std::string LaunchRemoveMessage(std::string_view id);
// The message as X11 client messages carry it: 20-byte pieces of its bytes and a closing
// NUL, the last piece padded with NULs.
std::vector<std::string> LaunchMessagePieces(std::string_view message);

// Ends the desktop's launch feedback for this start; nothing when it was started without a
// launch id or not on X11.
void EndLaunchFeedback();

} // namespace hx
