#pragma once
// Picking on an X server: a connection of the pick's own grabs the pointer (crosshair) and
// the keyboard on the root window, a loupe follows the pointer, and the pixel is read from
// the root window's image, as the server holds it.
//
//   state      event                                  goes to   does
//   grabbing   both grabs had                         picking   loupe shown, 60 s timeout
//   grabbing   a grab refused for a second            ended     failure: another program holds it
//   picking    pointer moved, arrow key               picking   loupe follows; arrows move the
//                                                               pointer one pixel; timeout restarts
//   picking    left click, Return, keypad Enter       ended     the pixel under the pointer
//   picking    Escape, right click, 60 s idle         ended     cancelled
//   any        connection lost, pixel unreadable      ended     failure
//   any        the pick object destroyed              -         (abandoned) no answer
//
// Every way to "ended" releases both grabs at once; destroying the object closes the
// connection, which releases them too.
#include <QPoint>

#include <functional>
#include <memory>

#include "framework/runtime/ScreenPick.h"

namespace hx {

class TX11ScreenPick {
public:
    // finish receives the outcome once; it must not destroy this object synchronously.
    TX11ScreenPick(std::function<void(TScreenPickResult)> finish, TScreenPickLabel label);
    ~TX11ScreenPick();
    TX11ScreenPick(const TX11ScreenPick&) = delete;
    TX11ScreenPick& operator=(const TX11ScreenPick&) = delete;

    void Start();

private:
    struct TState;
    std::unique_ptr<TState> F;
};

} // namespace hx
