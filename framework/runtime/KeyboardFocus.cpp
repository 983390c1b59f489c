#include "framework/runtime/KeyboardFocus.h"

#include <algorithm>

#include "framework/core/Keys.h"
#include "framework/runtime/Form.h"

namespace hx {

namespace {

void CollectRing(const TWinControl* container, std::vector<TControl*>& ring)
{
    for (int i = 0; i < container->ControlCount(); ++i) {
        TControl* c = container->Controls(i);
        if (c->CanFocus())
            ring.push_back(c);
        if (auto* inner = dynamic_cast<const TWinControl*>(c); inner && inner->Visible() && inner->Enabled())
            CollectRing(inner, ring);
    }
}

TRect FormRect(const TControl* c)
{
    const TPoint o = c->FormOffset();
    return Bounds(o.X, o.Y, c->Width(), c->Height());
}

bool Share(int a0, int a1, int b0, int b1)
{
    return a0 < b1 && b0 < a1;
}

// Whether candidate r is a better pick than best for move, both lying in move's direction.
bool Better(TFocusMove move, const TRect& r, const TRect& best)
{
    switch (move) {
    case fmUp: return r.Bottom != best.Bottom ? r.Bottom > best.Bottom : r.Left < best.Left;
    case fmDown: return r.Top != best.Top ? r.Top < best.Top : r.Left < best.Left;
    case fmRight: return r.Left != best.Left ? r.Left < best.Left : r.Top < best.Top;
    default: return r.Right != best.Right ? r.Right > best.Right : r.Top > best.Top; // fmLeft
    }
}

bool InDirection(TFocusMove move, const TRect& from, const TRect& r)
{
    switch (move) {
    case fmUp: return r.Bottom <= from.Top && Share(r.Left, r.Right, from.Left, from.Right);
    case fmDown: return r.Top >= from.Bottom && Share(r.Left, r.Right, from.Left, from.Right);
    case fmRight: return r.Left >= from.Right && Share(r.Top, r.Bottom, from.Top, from.Bottom);
    default: return r.Right <= from.Left && Share(r.Top, r.Bottom, from.Top, from.Bottom); // fmLeft
    }
}

TControl* Neighbour(const std::vector<TControl*>& ring, TControl* from, TFocusMove move)
{
    const TRect start = FormRect(from);
    TControl* best = nullptr;
    TRect bestRect;
    for (TControl* c : ring) {
        if (c == from)
            continue;
        const TRect r = FormRect(c);
        if (InDirection(move, start, r) && (!best || Better(move, r, bestRect))) {
            best = c;
            bestRect = r;
        }
    }
    return best ? best : from;
}

} // namespace

namespace {

// The ring members an arrow may lead to. On a form of plain controls (no containers) they
// all meet the band beside from in the arrow's direction, and the form's grid gives the few
// that do, in ring order; with containers, the whole ring.
std::vector<TControl*> Candidates(const TForm* form, const TControl* from, TFocusMove move)
{
    if (from->Parent() != form || form->HoldsContainers())
        return FocusRing(form);
    const TRect s = FormRect(from);
    constexpr int far = 4 * TControl::kMaxBoundsValue;
    TRect band;
    switch (move) {
    case fmUp: band = Rect(s.Left, -far, s.Right, s.Top); break;
    case fmDown: band = Rect(s.Left, s.Bottom, s.Right, far); break;
    case fmRight: band = Rect(s.Right, s.Top, far, s.Bottom); break;
    default: band = Rect(-far, s.Top, s.Left, s.Bottom); break; // fmLeft
    }
    std::vector<int> near;
    form->ChildrenNear(band, near);
    std::vector<TControl*> ring;
    for (const int i : near)
        if (TControl* c = form->Controls(i); c->CanFocus())
            ring.push_back(c);
    return ring;
}

} // namespace

// The form's own visibility is left out: the keys reach only a shown window anyway, and a
// form may choose its focus before it is shown.
bool TControl::CanFocus() const
{
    if (!FTabStop || !Enabled() || ParentForm() == this)
        return false;
    for (const TControl* c = this; c->Parent(); c = c->Parent())
        if (!c->Visible())
            return false;
    return ParentForm() != nullptr;
}

bool TControl::Focused() const
{
    const TForm* form = ParentForm();
    return form && form->ActiveControl() == this;
}

bool TControl::ShowsFocus() const
{
    const TForm* form = ParentForm();
    return form && form->ActiveControl() == this && form->FocusCues();
}

TFocusMove FocusMoveOfKey(unsigned key, TShiftState shift)
{
    if (shift & (ssCtrl | ssAlt))
        return fmNone;
    switch (key) {
    case VK_TAB: return shift & ssShift ? fmPrior : fmNext;
    case VK_HOME: return fmFirst;
    case VK_END: return fmLast;
    case VK_LEFT: return fmLeft;
    case VK_RIGHT: return fmRight;
    case VK_UP: return fmUp;
    case VK_DOWN: return fmDown;
    default: return fmNone;
    }
}

std::vector<TControl*> FocusRing(const TForm* form)
{
    std::vector<TControl*> ring;
    CollectRing(form, ring);
    return ring;
}

// The ring's order walked one control at a time, so that Tab costs what it passes over, not
// what the form holds. The walk is the depth-first order CollectRing follows (into a
// container only while it is visible and enabled); a control of it is in the ring when it
// can take the focus.
namespace {

bool Enters(const TControl* c)
{
    const auto* inner = dynamic_cast<const TWinControl*>(c);
    return inner && inner->Visible() && inner->Enabled() && inner->ControlCount() > 0;
}

// The control after c in the walk; null after the last one.
TControl* WalkNext(const TForm* form, const TControl* c)
{
    if (Enters(c))
        return static_cast<const TWinControl*>(c)->Controls(0);
    for (; c && c != form; c = c->Parent()) {
        const TWinControl* parent = c->Parent();
        const int next = parent->IndexOfControl(c) + 1;
        if (next < parent->ControlCount())
            return parent->Controls(next);
    }
    return nullptr;
}

// The last control of the walk inside c (c itself when the walk does not enter it).
TControl* LastWithin(TControl* c)
{
    while (Enters(c)) {
        const auto* inner = static_cast<const TWinControl*>(c);
        c = inner->Controls(inner->ControlCount() - 1);
    }
    return c;
}

// The control before c in the walk; null before the first one.
TControl* WalkPrior(const TForm* form, const TControl* c)
{
    const TWinControl* parent = c->Parent();
    const int index = parent->IndexOfControl(c);
    if (index > 0)
        return LastWithin(parent->Controls(index - 1));
    return parent == form ? nullptr : const_cast<TWinControl*>(parent);
}

TControl* FirstOfWalk(const TForm* form)
{
    return form->ControlCount() > 0 ? form->Controls(0) : nullptr;
}

TControl* LastOfWalk(const TForm* form)
{
    return form->ControlCount() > 0 ? LastWithin(form->Controls(form->ControlCount() - 1)) : nullptr;
}

// Whether the walk reaches c (every container above it entered) and c can take the focus.
bool InRing(const TForm* form, const TControl* c)
{
    if (!c || GetParentForm(c) != form || !c->CanFocus())
        return false;
    for (const TControl* p = c->Parent(); p != form; p = p->Parent())
        if (!p->Visible() || !p->Enabled())
            return false;
    return true;
}

// The first ring member from c on (c included), going forward or back, round the ends once;
// null when the ring is empty.
TControl* Seek(const TForm* form, TControl* c, bool forward)
{
    const TControl* const start = c;
    bool wrapped = false;
    for (;;) {
        if (!c) {
            if (wrapped)
                return nullptr;
            wrapped = true;
            c = forward ? FirstOfWalk(form) : LastOfWalk(form);
        }
        if (!c || (wrapped && c == start)) // every control seen once
            return nullptr;
        if (InRing(form, c))
            return c;
        c = forward ? WalkNext(form, c) : WalkPrior(form, c);
    }
}

} // namespace

TControl* FocusTarget(const TForm* form, TControl* from, TFocusMove move)
{
    if (move == fmNone)
        return nullptr;
    if (!InRing(form, from)) {
        // Nothing focused yet: the ring's last control for Shift+Tab and End, else its first.
        return move == fmPrior || move == fmLast ? Seek(form, LastOfWalk(form), false)
                                                 : Seek(form, FirstOfWalk(form), true);
    }
    switch (move) {
    case fmFirst: return Seek(form, FirstOfWalk(form), true);
    case fmLast: return Seek(form, LastOfWalk(form), false);
    case fmNext: return Seek(form, WalkNext(form, from), true);
    case fmPrior: return Seek(form, WalkPrior(form, from), false);
    default: return Neighbour(Candidates(form, from, move), from, move);
    }
}

} // namespace hx
