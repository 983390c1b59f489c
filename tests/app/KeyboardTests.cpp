// The palette from the keyboard: the focus ring and the arrow map over the real layout,
// Return / Space against a click, Ctrl+C, the context menu keys, the focus indicator's
// contrast on every swatch, and that nothing changes on screen until a key is pressed.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MainFormFixture.h"
#include "framework/graphics/FocusRing.h"
#include "framework/runtime/AccessibleQuery.h"
#include "framework/runtime/KeyboardFocus.h"

namespace hx::test {
namespace {

// The form's controls list two panels before the swatches, so swatch n is the accessible child at
// index kPanels + n - 1; swatch 89, for example, is child 90.
constexpr int kPanels = 2;

// Reads the client area row by row, left to right, so pixel (x, y) lands at index y *
// ClientWidth() + x, the index the Return/Space test rebuilds when it compares two snapshots.
std::vector<TColor> Snapshot(const TForm& form)
{
    std::vector<TColor> pixels;
    for (int y = 0; y < form.ClientHeight(); ++y)
        for (int x = 0; x < form.ClientWidth(); ++x)
            pixels.push_back(form.SurfacePixel(x, y));
    return pixels;
}

// Drives the form with key presses and reads the focused swatch back, so a test can talk about
// swatch numbers instead of controls.
class KeyboardTest : public MainFormTest {
protected:
    // The swatch the keyboard is on (0: none).
    int Focused() const { return Form->FocusedSwatch(); }
    // Sends one key press (not a repeat) and returns the swatch that has focus afterwards, 0 if
    // none.
    int Press(unsigned key, TShiftState shift = 0)
    {
        Form->KeyDown(key, shift);
        return Focused();
    }
    // Focuses swatch n as a keyboard user would: Home, then Tab along the ring.
    void Reach(int n)
    {
        // Home first, so the walk starts from swatch 1 wherever the focus was; n - 1 Tabs then
        // reach swatch n.
        Press(VK_HOME);
        for (int i = 1; i < n; ++i)
            Press(VK_TAB);
        // On failure this ASSERT returns only from Reach; the calling test goes on with whatever
        // focus it has.
        ASSERT_EQ(Focused(), n);
    }
    // Puts focus on a swatch directly, without a key, and returns where the key takes it from
    // there.
    int Move(int from, unsigned key)
    {
        Form->SetActiveControl(Form->GlowFadeButton(from));
        return Press(key);
    }
    TRect SwatchRect(int n) const { return Form->GlowFadeButton(n)->BoundsRect(); }
};

// With no focus yet, Shift+Tab and End land on the last swatch (91) and every other key listed
// lands on the first.
TEST_F(KeyboardTest, TheFirstKeyFocusesTheFirstSwatchExceptEndAndShiftTab)
{
    const struct {
        unsigned Key;
        TShiftState Shift;
        int Expected;
    } cases[] = {
        {VK_TAB, 0, 1},  {VK_TAB, ssShift, 91}, {VK_HOME, 0, 1}, {VK_END, 0, 91},
        {VK_LEFT, 0, 1}, {VK_RIGHT, 0, 1},      {VK_UP, 0, 1},   {VK_DOWN, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("key " + std::to_string(c.Key) + " shift " + std::to_string(c.Shift));
        // A fresh form for each case, so each key is the first one that form sees.
        Create();
        EXPECT_EQ(Focused(), 0) << "no swatch has focus at start";
        EXPECT_EQ(Press(c.Key, c.Shift), c.Expected);
    }
}

TEST_F(KeyboardTest, TabWalksTheRingInSwatchOrderBothWays)
{
    Create();
    for (int n = 1; n <= kSwatchCount; ++n)
        ASSERT_EQ(Press(VK_TAB), n);
    EXPECT_EQ(Press(VK_TAB), 1) << "round from the last to the first";
    // Shift+Tab from swatch 1 wraps round to the last swatch, and the loop then walks back down to
    // 1.
    EXPECT_EQ(Press(VK_TAB, ssShift), 91);
    for (int n = 90; n >= 1; --n)
        ASSERT_EQ(Press(VK_TAB, ssShift), n);
    EXPECT_EQ(Press(VK_END), 91);
    EXPECT_EQ(Press(VK_HOME), 1);
    EXPECT_EQ(Press(VK_TAB, ssCtrl), 1) << "Ctrl+Tab is not a move";
}

// Columns of 6, 7 … 11 … 7, 6 swatches, 40 px apart, each offset by half a swatch.
TEST_F(KeyboardTest, ArrowsFollowTheHexagonAndStayPutAtItsEdges)
{
    // The 11 columns hold 6+7+8+9+10+11+10+9+8+7+6 = 91 swatches. Swatches 1 to 6 are the first
    // column and 41 to 51 the middle one. Right goes to the upper of the two swatches overlapping
    // in the next column (1 to 7, 7 to 14). Where only one overlaps, it goes to that one: 41 to
    // 52, 51 to 61.
    Create();
    const struct {
        int From;
        unsigned Key;
        int To;
    } cases[] = {
        {1, VK_DOWN, 2},    {2, VK_UP, 1},      {1, VK_UP, 1},      {6, VK_DOWN, 6}, // column ends
        {41, VK_UP, 41},    {51, VK_DOWN, 51},  {46, VK_DOWN, 47},  {1, VK_RIGHT, 7},
        {7, VK_LEFT, 1},    {1, VK_LEFT, 1},    {6, VK_LEFT, 6}, // left edge
        {7, VK_RIGHT, 14},  {13, VK_LEFT, 6},   {13, VK_RIGHT, 20}, {46, VK_RIGHT, 56},
        {56, VK_LEFT, 46},                                                             // past the middle
        {41, VK_RIGHT, 52}, {52, VK_LEFT, 42},  {51, VK_RIGHT, 61},                    // one overlap only
        {86, VK_RIGHT, 86}, {91, VK_RIGHT, 91}, {86, VK_UP, 86},    {91, VK_DOWN, 91}, // right edge
        {91, VK_LEFT, 85},  {86, VK_LEFT, 80},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Move(c.From, c.Key), c.To) << "from " << c.From << " key " << c.Key;
}

// Swatches overlapping swatch n in the column right (dx = 40) or left (dx = -40) of it.
int Overlapping(const TMainForm1& form, int n, int dx)
{
    // The two rects overlap only if their vertical spans share at least one pixel; spans that
    // merely touch do not count.
    const TRect r = form.GlowFadeButton(n)->BoundsRect();
    int count = 0;
    for (int m = 1; m <= kSwatchCount; ++m) {
        const TRect s = form.GlowFadeButton(m)->BoundsRect();
        // The comparisons give 0 or 1. Example: swatch 1 spans [54, 74), and the next column's top
        // two swatches span [44, 64) and [64, 84), so both count and the result is 2.
        count += s.Left == r.Left + dx && s.Top < r.Bottom && r.Top < s.Bottom;
    }
    return count;
}

// Visits every swatch reachable from swatch 1 by arrows, then checks that each move comes back
// with the opposite key.
TEST_F(KeyboardTest, EveryMoveIsUndoneByTheOppositeKeyWhereTheLayoutAllows)
{
    Create();
    std::set<int> reached = {1};
    std::vector<int> todo = {1};
    int pairsChecked = 0;
    while (!todo.empty()) {
        const int n = todo.back();
        todo.pop_back();
        for (unsigned key : {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT}) {
            const int m = Move(n, key);
            // insert().second is true only for a new swatch, so each swatch is queued and expanded
            // once.
            if (reached.insert(m).second)
                todo.push_back(m);
        }
        SCOPED_TRACE("swatch " + std::to_string(n));
        // Every move down that does not stay put must be undone by Up.
        if (const int down = Move(n, VK_DOWN); down != n) {
            EXPECT_EQ(Move(down, VK_UP), n);
            ++pairsChecked;
        }
        // Right and back Left only round-trip where two swatches overlap in the next column; where
        // there is one, Left picks a different swatch (41 to 52, then 52 to 42).
        if (Overlapping(*Form, n, 40) == 2) {
            EXPECT_EQ(Move(Move(n, VK_RIGHT), VK_LEFT), n);
            ++pairsChecked;
        }
        if (Overlapping(*Form, n, -40) == 2) {
            EXPECT_EQ(Move(Move(n, VK_LEFT), VK_RIGHT), n);
            ++pairsChecked;
        }
    }
    EXPECT_EQ(reached.size(), static_cast<size_t>(kSwatchCount)) << "the arrows reach every swatch";
    // Up/Down pairs are 91 swatches less the 11 column bottoms, 80. Right pairs come from the
    // growing half, 6+7+8+9+10 = 40, and from the shrinking half, where the two end swatches of
    // each column have one overlap: 9+8+7+6+5 = 35. Left mirrors this.
    EXPECT_EQ(pairsChecked, 80 + 75 + 75) << "Up/Down in 11 columns, Right and Left each 40 + 35 times";
}

TEST_F(KeyboardTest, ReturnAndSpaceDoWhatAClickDoes)
{
    // The reference run clicks swatch 89 with the pointer, and its screen is what the key presses
    // must match.
    TMainForm1& clicked = Create();
    clicked.Update();
    const TRect r = SwatchRect(89);
    // The centre of swatch 89, so the press and release both fall inside it.
    const int cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
    clicked.MouseInput(miDown, mbLeft, cx, cy, ssLeft);
    clicked.MouseInput(miUp, mbLeft, cx, cy, 0);
    clicked.Update();
    const std::vector<TColor> byPointer = Snapshot(clicked);
    ASSERT_EQ(Platform.ClipboardTexts(), std::vector<std::string>{"#ff9900"});
    ASSERT_EQ(Platform.Beeps(), std::vector<unsigned>{0});

    for (unsigned key : {VK_RETURN, VK_SPACE}) {
        SCOPED_TRACE("key " + std::to_string(key));
        // Platform's records live across forms, so the counts are taken first and only the growth
        // from this key is checked.
        const size_t copies = Platform.ClipboardTexts().size();
        const size_t beeps = Platform.Beeps().size();
        TMainForm1& form = Create();
        form.Update();
        Reach(89);
        form.KeyDown(key, 0);
        // The third argument marks an auto-repeat; the counts below still expect exactly one copy
        // and one beep.
        form.KeyDown(key, 0, true); // held: the system's repeats do not click again
        form.Update();
        ASSERT_EQ(Platform.ClipboardTexts().size(), copies + 1);
        EXPECT_EQ(Platform.ClipboardTexts().back(), "#ff9900");
        ASSERT_EQ(Platform.Beeps().size(), beeps + 1) << "one beep";
        EXPECT_EQ(Platform.Beeps().back(), 0u);
        EXPECT_STREQ(form.ColorCode, "#ff9900");
        const std::vector<TColor> byKey = Snapshot(form);
        // Every pixel but the focus indicator's two rings on swatch 89.
        const TRect face = Rect(r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2);
        int differing = 0;
        for (int y = 0; y < form.ClientHeight(); ++y)
            for (int x = 0; x < form.ClientWidth(); ++x) {
                // Same row-major order that Snapshot uses.
                const size_t i = static_cast<size_t>(y) * form.ClientWidth() + x;
                const bool ring = PtInRect(r, Point(x, y)) && !PtInRect(face, Point(x, y));
                if (!ring && byKey[i] != byPointer[i])
                    ++differing;
            }
        EXPECT_EQ(differing, 0) << "the same wash as the click";
    }
}

// Ctrl+C only copies the focused code; unlike a click it neither washes the panels nor beeps.
TEST_F(KeyboardTest, CtrlCCopiesTheFocusedCodeWithoutWashOrBeep)
{
    TMainForm1& form = Create();
    form.Update();
    // With no swatch focused, Ctrl+C copies nothing.
    form.KeyDown('C', ssCtrl);
    EXPECT_TRUE(Platform.ClipboardTexts().empty()) << "nothing focused, nothing copied";
    Reach(89);
    form.Update();
    const std::vector<TColor> before = Snapshot(form);
    form.KeyDown('C', ssCtrl);
    form.Update();
    EXPECT_EQ(Platform.ClipboardTexts(), std::vector<std::string>{"#ff9900"});
    EXPECT_TRUE(Platform.Beeps().empty());
    // The panel keeps its starting black top colour, so no wash happened.
    EXPECT_EQ(form.GradBox1->TopColor(), clBlack);
    EXPECT_EQ(Snapshot(form), before);
    // Ctrl+Shift+C and a plain C both copy nothing, so the clipboard still holds only the first
    // copy.
    form.KeyDown('C', ssCtrl | ssShift);
    form.KeyDown('C', 0);
    EXPECT_EQ(Platform.ClipboardTexts().size(), 1u) << "only Ctrl+C copies";
}

// The keys copy through the same path as a click, so they follow the chosen copy format;
// ColorCode keeps the code itself.
TEST_F(KeyboardTest, KeysCopyInTheChosenFormat)
{
    TMainForm1& form = Create();
    // Ctrl+C, Return and Space are each sent in the Rgb format, then Ctrl+C once more after the
    // switch to ShortHex, giving the four texts below in that order.
    form.SetCopyFormat(TCopyFormat::Rgb);
    Reach(89);
    form.KeyDown('C', ssCtrl);
    form.KeyDown(VK_RETURN, 0);
    form.KeyDown(VK_SPACE, 0);
    form.SetCopyFormat(TCopyFormat::ShortHex);
    form.KeyDown('C', ssCtrl);
    EXPECT_EQ(Platform.ClipboardTexts(),
              (std::vector<std::string>{"rgb(255, 153, 0)", "rgb(255, 153, 0)", "rgb(255, 153, 0)", "#f90"}));
    EXPECT_STREQ(form.ColorCode, "#ff9900");
}

TEST_F(KeyboardTest, ShiftF10AndTheMenuKeyOpenTheMenuAtTheFocusedSwatch)
{
    struct Opened {
        TPopupMenu* Menu;
        TPoint At;
    };
    std::vector<Opened> opened;
    // Swaps the popup runner for one that records each menu and position and returns no item, so
    // no menu really runs.
    TPopupRunner previous = SetPopupRunner([&](TPopupMenu* m, int x, int y) -> TMenuItem* {
        opened.push_back({m, Point(x, y)});
        return nullptr;
    });
    TMainForm1& form = Create();
    // Shift+F10 with nothing focused yet, which is opened[0].
    form.KeyDown(VK_F10, ssShift);
    Reach(46);
    form.KeyDown(VK_APPS, 0);
    form.KeyDown(VK_APPS, 0, true);
    form.KeyDown(VK_F10, 0);
    // The old runner goes back before any ASSERT can leave the test early with the recorder still
    // installed.
    SetPopupRunner(previous);

    ASSERT_EQ(opened.size(), 2u) << "plain F10 and a held key open nothing";
    EXPECT_EQ(opened[0].Menu, form.PopupMenu1);
    EXPECT_EQ(opened[0].At, form.ClientToScreen(Point(0, 0))) << "nothing focused: the window's corner";
    EXPECT_EQ(opened[1].Menu, form.PopupMenu1);
    const TRect r = SwatchRect(46);
    // With a swatch focused, the menu opens at that swatch's bottom-left corner, in screen
    // coordinates.
    EXPECT_EQ(opened[1].At, form.ClientToScreen(Point(r.Left, r.Bottom)));
}

// Whichever ring touches the face contrasts with it by 3:1 at least; against every pixel
// just outside the swatch at least one of the rings does (their own contrast is 21:1).
void ExpectVisibleIndicator(const TMainForm1& form, int n, double& worstFace, double& worstBackdrop)
{
    // Checks the two rings around swatch n and folds the lowest contrasts it sees into the two
    // running minima.
    const TGlowFadeButton* swatch = form.GlowFadeButton(n);
    const TRect r = swatch->BoundsRect();
    const TColor face = swatch->Color();
    // Three pixels in from the corner lies inside the two-pixel ring band, so it must show the
    // plain face.
    ASSERT_EQ(form.SurfacePixel(r.Left + 3, r.Top + 3), face);
    // The outer ring is read from the swatch's first column and the inner ring from the second,
    // ten rows down.
    const TColor outer = form.SurfacePixel(r.Left, r.Top + 10);
    const TColor inner = form.SurfacePixel(r.Left + 1, r.Top + 10);
    // The top and bottom rows must be the outer ring's colour all the way across.
    for (int x = r.Left; x < r.Right; ++x) {
        ASSERT_EQ(form.SurfacePixel(x, r.Top), outer);
        ASSERT_EQ(form.SurfacePixel(x, r.Bottom - 1), outer);
    }
    // Between those rows, the second column from each side must be the inner ring's colour.
    for (int y = r.Top + 1; y < r.Bottom - 1; ++y) {
        ASSERT_EQ(form.SurfacePixel(r.Right - 2, y), inner);
        ASSERT_EQ(form.SurfacePixel(r.Left + 1, y), inner);
    }
    EXPECT_EQ(ContrastRatio(outer, inner), 21.0);
    const double onFace = ContrastRatio(inner, face);
    EXPECT_GE(onFace, 3.0) << "swatch " << n;
    worstFace = std::min(worstFace, onFace);
    std::vector<TPoint> around;
    // One pixel outside the rect on every side, corners included: top and bottom rows run from
    // Left - 1 to Right.
    for (int x = r.Left - 1; x <= r.Right; ++x)
        around.insert(around.end(), {Point(x, r.Top - 1), Point(x, r.Bottom)});
    for (int y = r.Top; y < r.Bottom; ++y)
        around.insert(around.end(), {Point(r.Left - 1, y), Point(r.Right, y)});
    for (const TPoint& p : around) {
        const TColor backdrop = form.SurfacePixel(p.X, p.Y);
        // Negative readings are left out of the check.
        if (backdrop < 0)
            continue;
        // Only the better of the two rings has to stand out against each pixel outside the swatch.
        const double best = std::max(ContrastRatio(outer, backdrop), ContrastRatio(inner, backdrop));
        EXPECT_GE(best, 3.0) << "swatch " << n << " at " << p.X << "," << p.Y;
        worstBackdrop = std::min(worstBackdrop, best);
    }
}

TEST_F(KeyboardTest, TheFocusIndicatorStandsOutOnEveryFaceAndBackdrop)
{
    TMainForm1& form = Create();
    // One key press turns the focus cues on; after that, focus set with SetActiveControl shows the
    // rings.
    Press(VK_HOME);
    double worstFace = 21, worstBackdrop = 21;
    // 0 clicks nothing. 89 and 46 click those swatches first, so the rings are checked again over
    // the panels each one washes.
    for (int wash : {0, 89, 46}) { // at start, then over orange and white panels
        if (wash)
            form.GlowFadeButton(wash)->Click();
        for (int n = 1; n <= kSwatchCount; ++n) {
            form.SetActiveControl(form.GlowFadeButton(n));
            form.Update();
            ExpectVisibleIndicator(form, n, worstFace, worstBackdrop);
        }
    }
    RecordProperty("WorstContrastOnFace", std::to_string(worstFace));
    RecordProperty("WorstContrastOnBackdrop", std::to_string(worstBackdrop));
    // The worst face contrast across all three washes must reach 4.58, above the 3:1 each single
    // swatch is held to.
    EXPECT_GE(worstFace, 4.58);
}

TEST_F(KeyboardTest, TheIndicatorRidesOverTheHoverFadeInTheFacesColours)
{
    TMainForm1& form = Create();
    // The inner ring is sampled at the second column, as in ExpectVisibleIndicator.
    Reach(46); // a white face: the inner ring is black
    form.Update();
    TGlowFadeButton* swatch = form.GlowFadeButton(46);
    const TRect r = SwatchRect(46);
    EXPECT_EQ(form.SurfacePixel(r.Left + 1, r.Top + 5), clBlack);
    swatch = form.GlowFadeButton(1); // blue, fading towards white under the pointer
    form.SetActiveControl(swatch);
    const TRect b = SwatchRect(1);
    // Moving the pointer onto swatch 1 starts its hover fade while it keeps keyboard focus.
    form.MouseInput(miMove, mbLeft, b.Left + 5, b.Top + 5, 0);
    // Each Animate call advances the fade by one step; the 200-tick limit ends the loop even if
    // the timer never stops.
    for (int tick = 0; tick < 200 && swatch->FadeTimer()->Enabled(); ++tick) {
        swatch->Animate(nullptr);
        const TColor inner = form.SurfacePixel(b.Left + 1, b.Top + 5);
        EXPECT_GE(ContrastRatio(inner, swatch->CurrentColor()), 3.0) << "tick " << tick;
        EXPECT_EQ(ContrastRatio(inner, form.SurfacePixel(b.Left, b.Top + 5)), 21.0) << "tick " << tick;
    }
    // The fade ends on white, the swatches' DestColor.
    EXPECT_EQ(swatch->CurrentColor(), clWhite);
}

TEST_F(KeyboardTest, WithoutAKeyNoPixelChanges)
{
    TMainForm1& form = Create();
    form.Update();
    const std::vector<TColor> start = Snapshot(form);
    form.SetActiveControl(form.GlowFadeButton(89)); // focus given, but no key pressed yet
    const TRect r = SwatchRect(5);
    // A hover over swatch 5, then a move to another point and a press and release there, all with
    // the pointer only.
    form.MouseInput(miMove, mbLeft, r.Left + 5, r.Top + 5, 0);
    form.MouseInput(miMove, mbLeft, 224, 2, 0);
    form.MouseInput(miDown, mbLeft, 224, 2, ssLeft);
    form.MouseInput(miUp, mbLeft, 224, 2, 0);
    form.Update();
    EXPECT_FALSE(form.FocusCues()) << "the pointer never shows the focus";
    TGlowFadeButton* hovered = form.GlowFadeButton(5);
    // The leave message starts the fade back to the face colour, and running it to the end
    // restores swatch 5's start pixels before the comparison.
    TMessage leave{CM_MOUSELEAVE};
    hovered->Dispatch(leave);
    while (hovered->FadeTimer()->Enabled())
        hovered->Animate(nullptr);
    form.Update();
    EXPECT_EQ(Snapshot(form), start);

    // Escape does nothing else, which shows that the key itself is what turns the cues on.
    form.KeyDown(VK_ESCAPE, 0); // any key: the focused swatch shows it from now on
    form.Update();
    EXPECT_TRUE(form.FocusCues());
    EXPECT_NE(Snapshot(form), start);
}

TEST_F(KeyboardTest, TheFocusedSwatchIsTheAccessibleFocus)
{
    TMainForm1& form = Create();
    EXPECT_TRUE(AccessibleFocusPath(&form).empty());
    Reach(89);
    // The path is a single child index: 89 - 1 + kPanels = 90.
    EXPECT_EQ(AccessibleFocusPath(&form), std::vector<int>{kPanels + 88});
    const TAccessibleNode root = AccessibleTree(&form);
    EXPECT_TRUE(root.Children[kPanels + 88].Focusable);
    EXPECT_TRUE(root.Children[kPanels + 88].Focused);
    // Child 0 is the first panel created.
    EXPECT_FALSE(root.Children[0].Focusable) << "the panels are not keyboard stops";
    Press(VK_RIGHT);
    // The accessible path follows whatever swatch Right moved to.
    EXPECT_EQ(AccessibleFocusPath(&form), std::vector<int>{kPanels + Focused() - 1});
}

} // namespace
} // namespace hx::test
