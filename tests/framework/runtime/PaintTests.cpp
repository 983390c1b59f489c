// The form surface: the paint pass (coalesced, in creation order, over the form colour),
// repaint now, and the canvas of a windowless control.
#include <gtest/gtest.h>

#include "Probe.h"
#include "framework/core/Exception.h"
#include "framework/runtime/Application.h"
#include "framework/services/RecordingPlatform.h"

namespace hx::test {
namespace {

// A 100x60 white form with A (red) at x 10..49, y 10..49 and B (blue) at x 30..69, y 20..39. Right
// and bottom edges are exclusive. The constructor runs one Update and clears the log, so each test
// starts with no paint pending.
class PaintTest : public ::testing::Test {
protected:
    PaintTest()
    {
        form.SetBounds(0, 0, 100, 60);
        form.SetColor(clWhite);
        form.Update();
        log.clear();
    }

    TPlatformScope platform;
    TLog log;
    TForm form{nullptr};
    // Members start in declaration order, so A is created before B and B paints over A wherever
    // they overlap.
    TProbe* a = new TProbe(&form, log, "A", Rect(10, 10, 50, 50), clRed);
    TProbe* b = new TProbe(&form, log, "B", Rect(30, 20, 70, 40), clBlue);
};

TEST_F(PaintTest, TwoInvalidationsBeforeThePassCostOnePaint)
{
    form.Update(); // the construction's own invalidations
    log.clear();
    const int passes = form.PaintPassCount();
    a->Invalidate();
    a->Invalidate();
    EXPECT_TRUE(log.empty()); // later, not now
    // Two invalidations of the same control leave one rectangle, A's bounds, not a larger union.
    EXPECT_EQ(form.InvalidRect(), Rect(10, 10, 50, 50));
    Application->ProcessMessages(); // the posted pass
    EXPECT_EQ(form.PaintPassCount(), passes + 1);
    EXPECT_EQ(log, (TLog{"paint A", "paint B"})); // B overlaps the region, so it repaints too
    form.Update();
    Application->ProcessMessages();
    // The pass emptied the invalid region, so neither Update nor ProcessMessages has a pass left
    // to run.
    EXPECT_EQ(form.PaintPassCount(), passes + 1); // nothing left to do
}

TEST_F(PaintTest, PassFillsTheRegionWithTheFormColourThenPaintsInCreationOrder)
{
    b->SetVisible(false);
    form.Update();
    // (40,30) lies inside both A and B; with B hidden, A's red shows.
    EXPECT_EQ(form.SurfacePixel(40, 30), clRed);
    EXPECT_EQ(form.SurfacePixel(60, 30), clWhite); // where B was: the form colour
    b->SetVisible(true);
    form.Update();
    struct Probe {
        int x, y;
        TColor expected;
    };
    // Points in pairs either side of an edge: (49,49) is A's last pixel and (50,49) the first
    // outside it. (30,20) is B's top-left corner, blue over A because B paints later.
    for (const Probe& p : {Probe{5, 5, clWhite}, Probe{10, 10, clRed}, Probe{29, 25, clRed}, Probe{30, 20, clBlue},
                           Probe{69, 39, clBlue}, Probe{70, 39, clWhite}, Probe{49, 49, clRed}, Probe{50, 49, clWhite},
                           Probe{99, 59, clWhite}})
        EXPECT_EQ(form.SurfacePixel(p.x, p.y), p.expected) << p.x << "," << p.y;
    // x = 100 is one past the 100-wide surface, which SurfacePixel reports as -1.
    EXPECT_EQ(form.SurfacePixel(100, 0), -1);

    form.SetColor(clYellow);
    log.clear();
    // The colour change invalidates the whole form, so both probes repaint over the new colour.
    form.Update();
    EXPECT_EQ(log, (TLog{"paint A", "paint B"}));
    EXPECT_EQ(form.SurfacePixel(5, 5), clYellow);
}

TEST_F(PaintTest, ControlOutsideTheRegionIsNotPaintedAndPaintIsClippedToIt)
{
    auto* far = new TProbe(&form, log, "F", Rect(80, 0, 100, 10), clLime);
    form.Update();
    log.clear();
    // The region x 0..19 reaches A, which starts at 10, but not B, which starts at 30, nor F.
    form.InvalidateRect(Rect(0, 0, 20, 20)); // meets A only
    form.Update();
    EXPECT_EQ(log, (TLog{"paint A"}));
    // The one paint is from the Update right after F was created. That entry was cleared from the
    // log, and the later pass skipped F.
    EXPECT_EQ(far->PaintCount, 1);
}

// Fills far past its own 10x10 bounds at (20,20). Anything drawn outside those bounds proves the
// canvas is not clipped.
class TSpill : public TGraphicControl {
public:
    explicit TSpill(TForm* f) : TGraphicControl(f)
    {
        SetBounds(20, 20, 10, 10);
        SetParent(f);
    }
    void Paint() override
    {
        Canvas()->Brush()->SetColor(clGreen);
        Canvas()->FillRect(Rect(-100, -100, 100, 100));
    }
};

TEST_F(PaintTest, CanvasDrawsAtTheControlsPlaceClippedToItsBounds)
{
    auto* spill = new TSpill(&form);
    form.Update();
    // The control's (0,0) lands on form (20,20) and its (9,9) on (29,29). One pixel beyond either
    // side keeps A's red and B's blue.
    EXPECT_EQ(form.SurfacePixel(20, 20), clGreen);
    EXPECT_EQ(form.SurfacePixel(29, 29), clGreen);
    EXPECT_EQ(form.SurfacePixel(19, 20), clRed);
    EXPECT_EQ(form.SurfacePixel(30, 25), clBlue);

    // Painting at once, outside any pass: the same place, the same clip.
    spill->Canvas()->Brush()->SetColor(clNavy);
    // Clipped to the control, this covers its pixels 0..4, form 20..24; (19,19) stays red.
    spill->Canvas()->FillRect(Rect(-5, -5, 5, 5));
    EXPECT_EQ(form.SurfacePixel(20, 20), clNavy);
    EXPECT_EQ(form.SurfacePixel(19, 19), clRed);
}

TEST_F(PaintTest, RepaintOfAnOpaqueControlRepaintsItAndTheLaterControlsOverIt)
{
    // With csOpaque, Repaint draws A in place without refilling the form colour beneath it.
    a->SetControlStyle(a->ControlStyle() | csOpaque);
    const int passes = form.PaintPassCount();
    a->Repaint();
    // B repaints after A because it is later and overlaps A.
    EXPECT_EQ(log, (TLog{"paint A", "paint B"}));
    EXPECT_EQ(form.PaintPassCount(), passes); // no pass: painted in place
    EXPECT_EQ(form.SurfacePixel(40, 30), clBlue);

    log.clear();
    b->SetControlStyle(b->ControlStyle() | csOpaque);
    b->Repaint(); // nothing later than B
    EXPECT_EQ(log, (TLog{"paint B"}));
}

TEST_F(PaintTest, RepaintOfATransparentControlRunsThePassNow)
{
    const int passes = form.PaintPassCount();
    // A transparent B needs the form colour refilled under it, so a whole pass runs at once and
    // repaints A, which it overlaps.
    b->Repaint();
    EXPECT_EQ(form.PaintPassCount(), passes + 1);
    EXPECT_EQ(log, (TLog{"paint A", "paint B"}));
    EXPECT_TRUE(form.InvalidRect().IsEmpty());
}

TEST_F(PaintTest, PropertyChangesInvalidateTheControl)
{
    // B stands at (30, 20, 70, 40); a move invalidates where it was and where it is.
    struct Case {
        const char* what;
        std::function<void()> change;
        TRect invalid;
    };
    const Case cases[] = {
        {"enabled", [this] { b->SetEnabled(false); }, Rect(30, 20, 70, 40)},
        {"font", [this] { b->Font()->SetHeight(-20); }, Rect(30, 20, 70, 40)},
        {"text", [this] { b->SetCaption("new"); }, Rect(30, 20, 70, 40)},
        {"colour", [this] { b->SetColor(clGreen); }, Rect(30, 20, 70, 40)},
        {"moved", [this] { b->SetLeft(31); }, Rect(30, 20, 71, 40)},
    };
    // The "moved" case invalidates the union of the old (30..70) and new (31..71) bounds, giving
    // (30,20,71,40).
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Each case starts from an empty region, so the rectangle seen belongs to that change
        // alone.
        form.Update();
        k.change();
        EXPECT_EQ(form.InvalidRect(), k.invalid);
    }
    form.Update();
    // The caption is already "new" from the text case.
    b->SetCaption("new"); // no change, no repaint
    EXPECT_TRUE(form.InvalidRect().IsEmpty());
}

TEST(ControlCanvasTest, DrawingWithoutAParentWindowRaises)
{
    TLog log;
    // No parent is ever set, so the canvas has no window to draw on.
    struct TLoose : TGraphicControl {
        using TGraphicControl::TGraphicControl;
    } loose(nullptr);
    loose.SetName("Swatch1");
    loose.SetBounds(0, 0, 10, 10);
    try {
        loose.Canvas()->FillRect(Rect(0, 0, 5, 5));
        // Reached only if FillRect returns without raising.
        FAIL() << "no error";
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), "Control 'Swatch1' has no parent window");
    }
}

} // namespace
} // namespace hx::test
