// TControl's messages: delivery and dispatch, mouse messages turned into clicks and mouse
// events, parent notifications, and the event methods.
#include "framework/runtime/Control.h"

#include "framework/runtime/Actions.h"
#include "framework/runtime/Notices.h"
#include "framework/runtime/WinControl.h"

namespace hx {

// --- Messages ----------------------------------------------------------------------------

// A mouse message sent as bare words has only the key flags to tell its shift state.
LRESULT TControl::Perform(unsigned msg, WPARAM wParam, LPARAM lParam)
{
    // Shift is derived from the key flags only for mouse messages, and is 0 for others. Result
    // starts at 0 and holds whatever the handlers leave in it.
    TMessage m{msg, wParam, lParam, 0, IsMouseMessage(msg) ? KeysToShiftState(wParam) : 0};
    WindowProc(m);
    return m.Result;
}

void TControl::WindowProc(TMessage& message)
{
    // A control that does not want double clicks sees the second press as a plain press.
    if (!(FControlStyle & csDoubleClicks)) {
        // Rewriting Msg before Dispatch sends a double click to the plain press handler. That
        // handler sets csClicked, so the release clicks a second time instead of raising DblClick.
        switch (message.Msg) {
        case WM_LBUTTONDBLCLK: message.Msg = WM_LBUTTONDOWN; break;
        case WM_RBUTTONDBLCLK: message.Msg = WM_RBUTTONDOWN; break;
        case WM_MBUTTONDBLCLK: message.Msg = WM_MBUTTONDOWN; break;
        default: break;
        }
    }
    Dispatch(message);
}

void TControl::Dispatch(TMessage& m)
{
    switch (m.Msg) {
    case WM_MOUSEMOVE: WMMouseMove(m); break;
    case WM_LBUTTONDOWN: WMLButtonDown(m); break;
    case WM_LBUTTONUP: WMLButtonUp(m); break;
    case WM_LBUTTONDBLCLK: WMLButtonDblClk(m); break;
    // Right and middle double clicks share the press handler, which adds ssDouble by checking Msg
    // itself.
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: WMRButtonDown(m); break;
    case WM_RBUTTONUP: WMRButtonUp(m); break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK: WMMButtonDown(m); break;
    case WM_MBUTTONUP: WMMButtonUp(m); break;
    // These changes only repaint. Others, such as CM_VISIBLECHANGED or CM_CURSORCHANGED, fall
    // through to DefaultHandler.
    case CM_ENABLEDCHANGED:
    case CM_FONTCHANGED:
    case CM_TEXTCHANGED:
    case CM_COLORCHANGED: Invalidate(); break;
    case CM_MOUSEENTER: CMMouseEnter(m); break;
    case CM_MOUSELEAVE: CMMouseLeave(m); break;
    case CM_PARENTFONTCHANGED: CMParentFontChanged(m); break;
    case CM_PARENTCOLORCHANGED: CMParentColorChanged(m); break;
    case CM_PARENTBIDIMODECHANGED: CMParentBiDiModeChanged(m); break;
    case CM_BIDIMODECHANGED: Invalidate(); break;
    default: DefaultHandler(m); break;
    }
}

void TControl::DoMouseDown(TMessage& m, TMouseButton button, TShiftState extra)
{
    // csNoStdEvents suppresses only the mouse event methods; capture and click handling in the WM
    // handlers still run.
    if (!(FControlStyle & csNoStdEvents))
        MouseDown(button, m.Shift | extra, PointParamX(m.LParam), PointParamY(m.LParam));
}

void TControl::DoMouseUp(TMessage& m, TMouseButton button)
{
    if (!(FControlStyle & csNoStdEvents))
        MouseUp(button, m.Shift, PointParamX(m.LParam), PointParamY(m.LParam));
}

void TControl::WMMouseMove(TMessage& m)
{
    if (!(FControlStyle & csNoStdEvents))
        MouseMove(m.Shift, PointParamX(m.LParam), PointParamY(m.LParam));
}

// Left button, per message:
//   press       capture (csCaptureMouse), mark csClicked (csClickEvents), MouseDown
//   release     free capture; if marked: unmark, Click() when inside; then MouseUp
//   double      capture, DblClick() (csClickEvents), MouseDown with ssDouble, no mark
void TControl::WMLButtonDown(TMessage& m)
{
    if (FControlStyle & csCaptureMouse)
        SetMouseCapture(true);
    if (FControlStyle & csClickEvents)
        FControlState |= csClicked;
    DoMouseDown(m, mbLeft, 0);
}

void TControl::WMLButtonUp(TMessage& m)
{
    if (FControlStyle & csCaptureMouse)
        SetMouseCapture(false);
    // A click needs a press that began on this control, and a release point inside ClientRect in
    // control coordinates. A release at (-3,5) unmarks the control but does not click.
    if (FControlState & csClicked) {
        FControlState &= ~csClicked;
        // Click runs before MouseUp for the same release.
        if (PtInRect(ClientRect(), Point(PointParamX(m.LParam), PointParamY(m.LParam))))
            Click();
    }
    DoMouseUp(m, mbLeft);
}

void TControl::WMLButtonDblClk(TMessage& m)
{
    // No csClicked mark is set here, so the release that follows a double click does not also
    // raise Click.
    if (FControlStyle & csCaptureMouse)
        SetMouseCapture(true);
    if (FControlStyle & csClickEvents)
        DblClick();
    DoMouseDown(m, mbLeft, ssDouble);
}

void TControl::WMRButtonDown(TMessage& m)
{
    DoMouseDown(m, mbRight, m.Msg == WM_RBUTTONDBLCLK ? TShiftState{ssDouble} : TShiftState{0});
}

void TControl::WMRButtonUp(TMessage& m)
{
    DoMouseUp(m, mbRight);
}

void TControl::WMMButtonDown(TMessage& m)
{
    DoMouseDown(m, mbMiddle, m.Msg == WM_MBUTTONDBLCLK ? TShiftState{ssDouble} : TShiftState{0});
}

void TControl::WMMButtonUp(TMessage& m)
{
    DoMouseUp(m, mbMiddle);
}

void TControl::CMMouseEnter(TMessage& m)
{
    // The parent receives the same message with this control in lParam, so it can tell which child
    // the mouse entered or left.
    if (FParent)
        FParent->Perform(m.Msg, 0, reinterpret_cast<LPARAM>(this));
}

void TControl::CMMouseLeave(TMessage& m)
{
    if (FParent)
        FParent->Perform(m.Msg, 0, reinterpret_cast<LPARAM>(this));
}

void TControl::CMParentFontChanged(TMessage&)
{
    if (!FParentFont || !FParent)
        return;
    // The flag keeps FontChanged, which fires during the copy, from clearing FParentFont. It is
    // reset on both the normal and the exception path, so later direct edits still detach the
    // control.
    FTakingParentFont = true;
    try {
        FFont.CopyValuesFrom(FParent->Font());
    } catch (...) {
        FTakingParentFont = false;
        throw;
    }
    FTakingParentFont = false;
}

void TControl::CMParentColorChanged(TMessage&)
{
    if (!FParentColor || !FParent)
        return;
    // SetColor clears FParentColor, so it is restored to keep following the parent.
    SetColor(FParent->Color());
    FParentColor = true;
}

TAccessibleInfo TControl::AccessibleInfo() const
{
    return TAccessibleInfo{arPane, Caption(), Hint(), false};
}

void TControl::SetHint(const std::string& value)
{
    if (value == FHint)
        return;
    FHint = value;
    // Listeners are notified only when the hint actually changes.
    RuntimeNotices().HintChanged.Raise(this);
}

// A handler of its own wins over the action.
void TControl::Click()
{
    // The action runs only when no OnClick is assigned; with neither, a click does nothing.
    if (OnClick)
        OnClick(this);
    else if (FActionLink)
        FActionLink->Execute(this);
}

void TControl::DblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseDown)
        OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y)
{
    if (OnMouseMove)
        OnMouseMove(this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseUp)
        OnMouseUp(this, button, shift, x, y);
}

} // namespace hx
