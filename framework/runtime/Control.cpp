/*
 * Implements the windowless control's place in the tree, its geometry, the appearance it can
 * inherit from its parent, its action link and its requests for painting. A bounds change is
 * range-checked, clamped by the constraints, and applied between two invalidations so that both
 * the old and the new place repaint; the parent is then notified and asked to align again.
 * Appearance setters store the value and announce it with Perform and a CM_ message, which
 * Dispatch turns into an Invalidate or a step that follows the parent. Direct setters clear the
 * matching Parent* flag, and the CM_PARENT* handlers set it again after they copy the parent's
 * value. Painting never draws here: Invalidate adds the control's visible form rectangle to the
 * form's invalid region, and Repaint and Update ask the form to run its paint pass.
 */
#include "framework/runtime/Control.h"

#include <cctype>

#include "framework/core/Exception.h"
#include "framework/core/Platform.h"
#include "framework/graphics/Gdi.h"
#include "framework/runtime/Actions.h"
#include "framework/runtime/ControlCanvas.h"
#include "framework/runtime/Form.h"
#include "framework/runtime/Menus.h"
#include "framework/runtime/PointerTracker.h"
#include "framework/runtime/WinControl.h"

namespace hx {

// Only the first single '&' that has a character after it decides the result, and a trailing '&'
// is never a marker. Example "A&&B&c" with ch 'C': the "&&" at index 1 is skipped, the marker at
// index 4 is 'c', and the two sides are equal after toupper, so the result is true.
bool IsAccel(unsigned ch, const std::string& caption)
{
    for (size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&')
            continue;
        if (caption[i + 1] == '&') {
            ++i; // "&&" is a literal ampersand
            continue;
        }
        const unsigned marked = static_cast<unsigned char>(caption[i + 1]);
        // Above 0x7F the two codes are compared exactly, so only ASCII letters ignore case.
        if (ch > 0x7F || marked > 0x7F)
            return ch == marked;
        return std::toupper(static_cast<int>(ch)) == std::toupper(static_cast<int>(marked));
    }
    return false;
}

// --- TControl ----------------------------------------------------------------------------

TControl::TControl(TComponent* owner) : TComponent(owner), FColor(clWindow)
{
    // The font and the constraints are members edited in place, so their OnChange hooks are how
    // edits made through Font() or Constraints() reach this control.
    FFont.OnChange = TNotifyEvent(this, &TControl::FontChanged);
    FConstraints.OnChange = TNotifyEvent(this, &TControl::ConstraintsChanged);
}

TControl::~TControl()
{
    FActionLink.reset();
    // MouseCapture compares the tracker's capture against this pointer, so the tracker must drop
    // it before the object goes away.
    PointerTracker().Forget(this);
    if (FParent)
        FParent->RemoveControl(this);
}

TForm* TControl::ParentForm() const
{
    return GetParentForm(this);
}

void TControl::SetParent(TWinControl* parent)
{
    if (parent == FParent)
        return;
    if (parent == this)
        throw EInvalidOperation("A control cannot have itself as its parent");
    // This method writes no field itself: leaving the old parent and joining the new one go
    // through the parents' RemoveControl and InsertControl. Passing null only detaches the
    // control.
    if (FParent)
        FParent->RemoveControl(this);
    if (parent)
        parent->InsertControl(this);
}

namespace {

void CheckBoundsValue(int value)
{
    // The range is inclusive: 1000000 passes and 1000001 throws.
    if (value < -TControl::kMaxBoundsValue || value > TControl::kMaxBoundsValue)
        throw EInvalidOperation(std::to_string(value) + " is out of range for a control's bounds (-" +
                                std::to_string(TControl::kMaxBoundsValue) + " to " +
                                std::to_string(TControl::kMaxBoundsValue) + ")");
}

} // namespace

void TControl::SetBounds(int left, int top, int width, int height)
{
    // All four values are checked before any field changes, so an exception leaves the control as
    // it was.
    for (const int value : {left, top, width, height})
        CheckBoundsValue(value);
    // The requested size is stored before clamping, even when the call then changes nothing.
    FRequestedWidth = width;
    FRequestedHeight = height;
    width = FConstraints.ConstrainWidth(width);
    height = FConstraints.ConstrainHeight(height);
    if (left == FLeft && top == FTop && width == FWidth && height == FHeight)
        return;
    // The deltas come from the old size before it is overwritten. For example, a width going from
    // 100 to 80 gives dw = -20.
    const int dw = width - FWidth;
    const int dh = height - FHeight;
    // This first invalidation covers the old place, and the one after the assignments covers the
    // new place.
    if (FVisible)
        Invalidate();
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
    if (FParent)
        FParent->ChildBoundsChanged();
    if (FVisible)
        Invalidate();
    if (FAlign != alNone)
        RequestAlign();
    // Only a size change reaches BoundsChanged; a pure move does not.
    if (dw != 0 || dh != 0)
        BoundsChanged(dw, dh);
}

TPoint TControl::FormOffset() const
{
    TPoint p;
    // The topmost control, which has no parent, adds nothing. For example, a button at (5,7) in a
    // panel at (10,20) on a form gives (15,27).
    for (const TControl* c = this; c && c->FParent; c = c->FParent) {
        p.X += c->FLeft;
        p.Y += c->FTop;
    }
    return p;
}

TRect TControl::VisibleFormRect() const
{
    const TPoint o = FormOffset();
    TRect r = Bounds(o.X, o.Y, FWidth, FHeight);
    if (!FParent)
        return Rect(0, 0, FWidth, FHeight);
    // Each ancestor, up to and including the parentless one, is placed in form coordinates and
    // clipped against. The first empty intersection returns an empty rectangle at once.
    for (const TWinControl* p = FParent; p; p = p->FParent) {
        const TPoint po = p->FormOffset();
        const TRect pr = Bounds(po.X, po.Y, p->FWidth, p->FHeight);
        if (!IntersectRect(r, r, pr))
            return TRect{};
    }
    return r;
}

TPoint TControl::ClientToScreen(const TPoint& p) const
{
    const TForm* form = ParentForm();
    const TPoint o = FormOffset();
    // Without a form the origin is zero, so the result is the form offset only.
    const TPoint origin = form ? form->ClientOrigin() : TPoint{};
    return Point(p.X + o.X + origin.X, p.Y + o.Y + origin.Y);
}

TPoint TControl::ScreenToClient(const TPoint& p) const
{
    // The screen position of client point (0,0) is the whole offset, so subtracting it inverts
    // ClientToScreen.
    const TPoint zero = ClientToScreen(TPoint{});
    return Point(p.X - zero.X, p.Y - zero.Y);
}

void TControl::SetConstraints(TSizeConstraints* value)
{
    FConstraints.CopyValuesFrom(value);
}

// A new limit takes effect at once; for an aligned control the parent then lays its bands
// out again, as after any change of its size.
void TControl::ConstraintsChanged(TObject*)
{
    // Re-running SetBounds with the current values applies the new clamp now. It also sets the
    // requested size to the current size.
    SetBounds(FLeft, FTop, FWidth, FHeight);
}

void TControl::SetAlign(TAlign value)
{
    if (value == FAlign)
        return;
    FAlign = value;
    RequestAlign();
}

void TControl::RequestAlign()
{
    if (FParent)
        FParent->AlignControls();
}

void TControl::SetVisible(bool value)
{
    if (value == FVisible)
        return;
    // Invalidate while visible, so that both showing and hiding repaint the place.
    if (FVisible)
        Invalidate();
    FVisible = value;
    if (FVisible)
        Invalidate();
    if (FAlign != alNone)
        RequestAlign();
    Perform(CM_VISIBLECHANGED, value ? 1 : 0, 0);
}

// A parentless TWinControl answers from its own Showing. A parentless plain control is never
// showing, and any other control follows its parent's Showing.
bool TControl::IsShowing() const
{
    if (!FVisible)
        return false;
    if (const auto* self = dynamic_cast<const TWinControl*>(this); self && !FParent)
        return self->Showing();
    return FParent && FParent->Showing();
}

void TControl::SetEnabled(bool value)
{
    if (value == FEnabled)
        return;
    FEnabled = value;
    Perform(CM_ENABLEDCHANGED, 0, 0);
}

void TControl::SetText(const std::string& value)
{
    if (value == FText)
        return;
    FText = value;
    Perform(CM_TEXTCHANGED, 0, 0);
}

void TControl::SetName(const std::string& name)
{
    // Whether to follow is decided before the base class changes Name(). With caption "Button1"
    // and name "Button1", renaming to "OK" sets the caption to "OK". Once the caption differs from
    // the name, or while loading, the caption stays as it is.
    const bool follow = (FControlStyle & csSetCaption) && FText == TComponent::Name() && !IsLoading();
    TComponent::SetName(name);
    if (follow)
        SetText(name);
}

void TControl::SetFont(TFont* value)
{
    if (value)
        FFont.CopyValuesFrom(value);
}

void TControl::FontChanged(TObject*)
{
    // Any font change except the copy in CMParentFontChanged, which sets FTakingParentFont,
    // detaches the control from its parent's font.
    if (!FTakingParentFont)
        FParentFont = false;
    Perform(CM_FONTCHANGED, 0, 0);
}

void TControl::SetParentFont(bool value)
{
    if (value == FParentFont)
        return;
    FParentFont = value;
    // Turning the flag on pulls in the parent's value at once. Turning it off keeps the current
    // value.
    if (value && FParent)
        Perform(CM_PARENTFONTCHANGED, 0, 0);
}

void TControl::SetColor(TColor value)
{
    // The flag is cleared even when the value is unchanged, so an explicit assignment always
    // detaches the control from its parent's color.
    FParentColor = false;
    if (value == FColor)
        return;
    FColor = value;
    Perform(CM_COLORCHANGED, 0, 0);
}

void TControl::SetParentColor(bool value)
{
    if (value == FParentColor)
        return;
    FParentColor = value;
    if (value && FParent)
        Perform(CM_PARENTCOLORCHANGED, 0, 0);
}

void TControl::SetBiDiMode(TBiDiMode value)
{
    FParentBiDiMode = false;
    if (value == FBiDiMode)
        return;
    FBiDiMode = value;
    Perform(CM_BIDIMODECHANGED, 0, 0);
}

void TControl::SetParentBiDiMode(bool value)
{
    if (value == FParentBiDiMode)
        return;
    FParentBiDiMode = value;
    if (value && FParent)
        Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
}

void TControl::CMParentBiDiModeChanged(TMessage&)
{
    if (!FParentBiDiMode || !FParent)
        return;
    SetBiDiMode(FParent->BiDiMode());
    // SetBiDiMode cleared the flag, so it is set again here to keep following the parent.
    FParentBiDiMode = true;
}

unsigned TControl::DrawTextBiDiModeFlags(unsigned flags) const
{
    if (UseRightToLeftAlignment()) {
        // DT_LEFT is zero, so a side of DT_LEFT means neither bit is set. For example,
        // DT_LEFT|DT_VCENTER gains DT_RIGHT, DT_RIGHT loses it, and DT_CENTER is left as it was.
        const unsigned side = flags & (DT_CENTER | DT_RIGHT);
        if (side == DT_LEFT)
            flags |= DT_RIGHT;
        else if (side == DT_RIGHT)
            flags &= ~DT_RIGHT;
    }
    if (UseRightToLeftReading())
        flags |= DT_RTLREADING;
    return flags;
}

TBasicAction* TControl::Action() const
{
    return FActionLink ? FActionLink->Action() : nullptr;
}

// Linked while being read, the control keeps the values its description gave it.
void TControl::SetAction(TBasicAction* value)
{
    if (!value) {
        FActionLink.reset();
        return;
    }
    // The link is created once and reused when the control switches to another action.
    if (!FActionLink)
        FActionLink = CreateActionLink();
    FActionLink->SetAction(value);
    FActionLink->TakeValues(IsLoading());
}

std::unique_ptr<TControlActionLink> TControl::CreateActionLink()
{
    return std::make_unique<TControlActionLink>(this);
}

bool TControl::ShowHint() const
{
    // The lookup walks up through every parent that also defers, and stops at the first control
    // that does not or at one without a parent.
    if (FParentShowHint && FParent)
        return FParent->ShowHint();
    return FShowHint;
}

void TControl::SetShowHint(bool value)
{
    FShowHint = value;
    FParentShowHint = false;
}

void TControl::SetParentShowHint(bool value)
{
    if (value == FParentShowHint)
        return;
    // Dropping the parent's switch keeps the value it gave.
    if (!value)
        FShowHint = ShowHint();
    FParentShowHint = value;
}

void TControl::SetCursor(TCursor value)
{
    if (value == FCursor)
        return;
    FCursor = value;
    Perform(CM_CURSORCHANGED, 0, 0);
}

void TControl::SetPopupMenu(TPopupMenu* value)
{
    if (value == FPopupMenu)
        return;
    FPopupMenu = value;
    // The menu's free notification reaches Notification, which clears FPopupMenu when the menu is
    // removed.
    if (value)
        value->FreeNotification(this);
}

void TControl::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == FPopupMenu)
        FPopupMenu = nullptr;
}

bool TControl::MouseCapture() const
{
    return PointerTracker().Capture() == this;
}

void TControl::SetMouseCapture(bool value)
{
    // Because of this check, release passes null only when this control holds the capture, so it
    // never clears another control's capture.
    if (value == MouseCapture())
        return;
    PointerTracker().SetCapture(value ? this : nullptr);
}

// --- Painting ----------------------------------------------------------------------------

void TControl::InvalidateFormRect(const TRect& formRect)
{
    if (TForm* form = ParentForm(); form && !formRect.IsEmpty())
        form->InvalidateRect(formRect);
}

void TControl::Invalidate()
{
    // A hidden control, or one without a parent, adds nothing to the invalid region here.
    if (!FVisible || !FParent)
        return;
    InvalidateFormRect(VisibleFormRect());
}

void TControl::Repaint()
{
    TForm* form = ParentForm();
    if (!form || !FVisible)
        return;
    // An opaque control covers its whole rectangle, so it is painted directly. Any other control
    // is invalidated and the pass runs now, so whatever lies behind it is repainted first.
    if (FControlStyle & csOpaque) {
        form->PaintControlNow(this);
    } else {
        Invalidate();
        form->Update();
    }
}

void TControl::Update()
{
    if (TForm* form = ParentForm())
        form->Update();
}

} // namespace hx
