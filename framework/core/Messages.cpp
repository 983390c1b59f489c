/*
 * Converts the key flags a mouse message carries in WParam to a shift state and back, and builds
 * mouse message records.
 */
#include "framework/core/Messages.h"

namespace hx {

// Only Shift, Ctrl and the three buttons map across, so ssAlt and ssDouble are lost in the flags.
TShiftState KeysToShiftState(WPARAM keys)
{
    TShiftState s = 0;
    if (keys & MK_SHIFT)
        s |= ssShift;
    if (keys & MK_CONTROL)
        s |= ssCtrl;
    if (keys & MK_LBUTTON)
        s |= ssLeft;
    if (keys & MK_RBUTTON)
        s |= ssRight;
    if (keys & MK_MBUTTON)
        s |= ssMiddle;
    return s;
}

WPARAM ShiftStateToKeys(TShiftState shift)
{
    WPARAM k = 0;
    if (shift & ssShift)
        k |= MK_SHIFT;
    if (shift & ssCtrl)
        k |= MK_CONTROL;
    if (shift & ssLeft)
        k |= MK_LBUTTON;
    if (shift & ssRight)
        k |= MK_RBUTTON;
    if (shift & ssMiddle)
        k |= MK_MBUTTON;
    return k;
}

TMessage MouseMessage(unsigned msg, TShiftState shift, int x, int y)
{
    // Shift keeps the whole state, Alt included. For example, x = -1 and y = 2 pack into LParam
    // 0x0002FFFF.
    return TMessage{msg, ShiftStateToKeys(shift), MakePointParam(x, y), 0, shift};
}

} // namespace hx
