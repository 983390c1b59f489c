// The questions a form answers from its grid of children's places (the control under a
// point, the controls a paint pass reaches, where the arrows lead) and from each child's
// place in its list (Tab), checked against plain scans of the form after the children were
// moved, resized, hidden, disabled, removed and added.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Probe.h"
#include "framework/core/Keys.h"
#include "framework/runtime/KeyboardFocus.h"
#include "framework/services/RecordingPlatform.h"

namespace hx::test {
namespace {

// What ControlAtPos answered before the grid: the last visible (enabled) child holding p.
TControl* ScanAt(const TWinControl& c, const TPoint& p, bool allowDisabled)
{
    for (int i = c.ControlCount() - 1; i >= 0; --i) {
        TControl* x = c.Controls(i);
        if (x->Visible() && (allowDisabled || x->Enabled()) && PtInRect(x->BoundsRect(), p))
            return x;
    }
    return nullptr;
}

// Where a move led before the walk and the grid: the whole ring, searched.
TControl* RingTarget(const TForm& form, TControl* from, TFocusMove move)
{
    const std::vector<TControl*> ring = FocusRing(&form);
    if (ring.empty())
        return nullptr;
    const auto at = std::find(ring.begin(), ring.end(), from);
    if (at == ring.end())
        return move == fmPrior || move == fmLast ? ring.back() : ring.front();
    switch (move) {
    case fmNext: return std::next(at) == ring.end() ? ring.front() : *std::next(at);
    case fmPrior: return at == ring.begin() ? ring.back() : *std::prev(at);
    case fmFirst: return ring.front();
    case fmLast: return ring.back();
    default: return nullptr; // the arrows: checked by position below
    }
}

// A staggered field of overlapping probes, then changes of every kind.
class LargeForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.SetBounds(0, 0, 400, 300);
        for (int i = 0; i < 600; ++i) {
            const int col = i % 30, row = i / 30;
            auto* p = new TProbe(&form, log, "P" + std::to_string(i),
                                 Bounds(col * 12 + (row % 2) * 6, row * 14, 16, 12), clRed);
            p->SetTabStop(i % 7 != 3);
            probes.push_back(p);
        }
    }
    void Change()
    {
        probes[5]->SetBounds(200, 150, 40, 40); // moved over others
        probes[40]->SetWidth(300);              // now covers many cells
        probes[41]->Hide();
        probes[42]->SetEnabled(false);
        delete probes[43];
        probes.erase(probes.begin() + 43);
        probes.push_back(new TProbe(&form, log, "Last", Bounds(-5, -5, 20, 20), clBlue)); // last: on top
        form.Controls(0)->SetBounds(390, 290, 30, 30);                                    // partly outside
    }
    TPlatformScope platform;
    TLog log;
    TForm form{nullptr};
    std::vector<TProbe*> probes;
};

TEST_F(LargeForm, TheControlUnderAPointIsTheLastOneThere)
{
    for (const bool changed : {false, true}) {
        if (changed)
            Change();
        for (int y = -3; y < 310; y += 3)
            for (int x = -3; x < 410; x += 2)
                for (const bool disabled : {false, true}) {
                    const TPoint p = Point(x, y);
                    ASSERT_EQ(form.ControlAtPos(p, disabled), ScanAt(form, p, disabled))
                        << x << "," << y << (changed ? " after the changes" : "");
                }
    }
}

// A paint pass over a small region paints exactly the visible controls that meet it, in
// creation order; Repaint of one paints it and the later ones over it.
TEST_F(LargeForm, APaintPassReachesTheControlsInTheRegionInCreationOrder)
{
    Change();
    form.Update();
    for (const TRect region : {Rect(100, 100, 101, 101), Rect(195, 140, 260, 200), Rect(0, 0, 20, 20)}) {
        std::vector<std::string> want;
        for (int i = 0; i < form.ControlCount(); ++i) {
            TRect part;
            TControl* c = form.Controls(i);
            if (c->Visible() && IntersectRect(part, c->BoundsRect(), region))
                want.push_back("paint " + c->Name());
        }
        log.clear();
        form.InvalidateRect(region);
        form.Update();
        EXPECT_EQ(log, want);
    }
    // Painting one now paints it and then every later one over it.
    for (TControl* c : {form.Controls(100), form.Controls(form.ControlCount() - 2)}) {
        std::vector<std::string> want = {"paint " + c->Name()};
        for (int i = form.IndexOfControl(c) + 1; i < form.ControlCount(); ++i) {
            TRect part;
            if (form.Controls(i)->Visible() && IntersectRect(part, form.Controls(i)->BoundsRect(), c->BoundsRect()))
                want.push_back("paint " + form.Controls(i)->Name());
        }
        log.clear();
        form.PaintControlNow(c);
        EXPECT_EQ(log, want);
    }
    // The last control's colour is on top where it overlaps.
    EXPECT_EQ(form.SurfacePixel(2, 2), clBlue);
}

TEST_F(LargeForm, TabAndTheArrowsLeadWhereTheWholeRingSays)
{
    for (const bool changed : {false, true}) {
        if (changed)
            Change();
        for (int i = 0; i < form.ControlCount(); i += 3) {
            TControl* from = form.Controls(i);
            for (const TFocusMove move : {fmNext, fmPrior, fmFirst, fmLast}) {
                ASSERT_EQ(FocusTarget(&form, from, move), RingTarget(form, from, move)) << i << " move " << move;
            }
        }
    }
}

// The arrows search only the band beside the focused control; the answer is the one the
// whole ring gives (the ring searched by position, as before).
TEST_F(LargeForm, ArrowsFindTheNearestControlInTheirDirection)
{
    Change();
    const std::vector<TControl*> ring = FocusRing(&form);
    auto rectOf = [](const TControl* c) { return c->BoundsRect(); };
    for (int i = 0; i < form.ControlCount(); i += 5) {
        TControl* from = form.Controls(i);
        if (std::find(ring.begin(), ring.end(), from) == ring.end())
            continue;
        const TRect s = rectOf(from);
        for (const TFocusMove move : {fmUp, fmDown, fmLeft, fmRight}) {
            TControl* best = nullptr;
            for (TControl* c : ring) {
                const TRect r = rectOf(c);
                if (c == from)
                    continue;
                const bool rows = r.Top < s.Bottom && s.Top < r.Bottom;
                const bool cols = r.Left < s.Right && s.Left < r.Right;
                bool in = false, better = false;
                const TRect b = best ? rectOf(best) : TRect{};
                switch (move) {
                case fmUp:
                    in = r.Bottom <= s.Top && cols;
                    better = r.Bottom != b.Bottom ? r.Bottom > b.Bottom : r.Left < b.Left;
                    break;
                case fmDown:
                    in = r.Top >= s.Bottom && cols;
                    better = r.Top != b.Top ? r.Top < b.Top : r.Left < b.Left;
                    break;
                case fmRight:
                    in = r.Left >= s.Right && rows;
                    better = r.Left != b.Left ? r.Left < b.Left : r.Top < b.Top;
                    break;
                default:
                    in = r.Right <= s.Left && rows;
                    better = r.Right != b.Right ? r.Right > b.Right : r.Top > b.Top;
                    break;
                }
                if (in && (!best || better))
                    best = c;
            }
            ASSERT_EQ(FocusTarget(&form, from, move), best ? best : from) << i << " move " << move;
        }
    }
}

} // namespace
} // namespace hx::test
