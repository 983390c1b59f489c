// Handle-level calls: formatted text (accelerators, breaks, tabs, measuring) and raster copies.
#include <gtest/gtest.h>

#include <cstring>

#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Gdi.h"
#include "tests/framework/graphics/TestSurface.h"

namespace hx {
namespace {

using test::TTestSurface;

// Fixture: a 200 x 80 surface, white by default, with a black font of height -13 and a clear
// brush, so drawn text changes only the ink pixels and the rest stays white.
class DrawTextTest : public testing::Test {
protected:
    DrawTextTest() : Surface(200, 80)
    {
        Surface.Font()->SetHeight(-13);
        Surface.Font()->SetColor(clBlack);
        Surface.Brush()->SetStyle(bsClear);
    }

    // The rectangle starts at (10, 20) with zero height and the given width. DT_CALCRECT makes
    // DrawText grow it to fit the text without drawing, so tests compare its size with TextWidth
    // and TextHeight.
    TRect Measure(const char* text, unsigned flags, int width = 0)
    {
        TRect r = Rect(10, 20, 10 + width, 20);
        DrawText(&Surface, text, -1, r, flags | DT_CALCRECT);
        return r;
    }

    // One line's height, the unit for counting lines in measured rectangles.
    int Line() const { return Surface.TextHeight("x"); }
    int Width(const char* text) const { return Surface.TextWidth(text); }

    TTestSurface Surface;
};

TEST_F(DrawTextTest, MeasuringLeavesTheAmpersandOut)
{
    // The ampersand marks the accelerator and takes no width. "&&" stands for one literal
    // ampersand, and with DT_NOPREFIX the ampersand is measured as ordinary text.
    const TRect r = Measure("&Open", 0);
    EXPECT_EQ(r, Rect(10, 20, 10 + Width("Open"), 20 + Line()));
    EXPECT_EQ(Measure("a&&b", 0).Width(), Width("a&b"));
    EXPECT_EQ(Measure("&Open", DT_NOPREFIX).Width(), Width("&Open"));
    // ChangedCount rises on every touched region the canvas reports, so zero shows that measuring
    // drew nothing.
    EXPECT_EQ(Surface.ChangedCount, 0); // measuring draws nothing
}

TEST_F(DrawTextTest, TheAcceleratorIsUnderlinedAndNothingElseDiffers)
{
    // Two separate surfaces share the same font: one draws "Open" as plain text, the other
    // "&Open". Any pixel that differs between them must belong to the underline beneath the O.
    TTestSurface plain(200, 40);
    plain.SetFont(Surface.Font());
    plain.Brush()->SetStyle(bsClear);
    TRect r = Rect(5, 5, 150, 35);
    DrawText(&plain, "Open", -1, r, DT_NOPREFIX);
    TRect r2 = Rect(5, 5, 150, 35);
    TTestSurface marked(200, 40);
    marked.SetFont(Surface.Font());
    marked.Brush()->SetStyle(bsClear);
    // Without DT_CALCRECT, DrawText returns the drawn text's height, here one line.
    const int height = DrawText(&marked, "&Open", -1, r2, 0);
    EXPECT_EQ(height, Line());
    EXPECT_EQ(r2, Rect(5, 5, 150, 35)); // drawing does not change the rectangle
    int differing = 0;
    const int oWidth = Width("O");
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (plain.At(x, y) == marked.At(x, y))
                continue;
            ++differing;
            EXPECT_EQ(marked.At(x, y), 0u);
            EXPECT_GE(x, 5);
            EXPECT_LT(x, 5 + oWidth) << "the underline reaches past the O";
            EXPECT_GE(y, 5 + Line() / 2); // below the letters' middle
        }
    }
    // The underline must span nearly the O's whole width. For example, if the O is 9 pixels wide,
    // at least 8 pixels must differ.
    EXPECT_GE(differing, oWidth - 1);
}

TEST_F(DrawTextTest, LineBreaksStartNewLines)
{
    // CR LF, a lone LF and a lone CR each end a line, giving four lines. The width is that of the
    // widest line.
    const TRect r = Measure("ab\r\ncd\nlonger line\re", 0);
    EXPECT_EQ(r.Height(), 4 * Line());
    EXPECT_EQ(r.Width(), Width("longer line"));
}

TEST_F(DrawTextTest, WordBreakWrapsAtSpacesAndALongWordStandsAlone)
{
    // One pixel narrower than the whole text forces a break at the space. With one pixel more, the
    // text fits on a single line.
    const int narrow = Width("aaa bbb") - 1;
    TRect r = Measure("aaa bbb", DT_WORDBREAK, narrow);
    EXPECT_EQ(r.Height(), 2 * Line());
    EXPECT_EQ(r.Width(), std::max(Width("aaa"), Width("bbb")));
    r = Measure("aaa bbb", DT_WORDBREAK, narrow + 1);
    EXPECT_EQ(r.Height(), Line());

    // A word wider than the box is not split. It takes a line of its own and widens the measured
    // rectangle, and DT_SINGLELINE suppresses the wrapping altogether.
    r = Measure("a verylongwordindeed b", DT_WORDBREAK, Width("a b"));
    EXPECT_EQ(r.Height(), 3 * Line());
    EXPECT_EQ(r.Width(), Width("verylongwordindeed"));
    EXPECT_EQ(Measure("aaa bbb", DT_WORDBREAK | DT_SINGLELINE, narrow).Height(), Line());
}

TEST_F(DrawTextTest, WrappedTextIsClippedToTheRectangle)
{
    // The box is one line high, but the wrapped text needs three lines. The returned height still
    // counts all three, while every pixel outside the box must stay white.
    TRect r = Rect(10, 10, 10 + Width("a b"), 10 + Line());
    Surface.Brush()->SetColor(clLime);
    Surface.Brush()->SetStyle(bsClear);
    const int height = DrawText(&Surface, "a verylongwordindeed b", -1, r, DT_WORDBREAK);
    EXPECT_EQ(height, 3 * Line());
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (!PtInRect(r, Point(x, y))) {
                ASSERT_EQ(Surface.At(x, y), 0xFFFFFFu) << x << "," << y;
            }
        }
    }
    EXPECT_GT(Surface.ChangedCount, 0);
}

TEST_F(DrawTextTest, TabsExpandToStopsEveryEightAverageCharacters)
{
    // The tab stop is the width of "\tb" minus that of "b". Being a multiple of 8 fits eight
    // average characters, for example 8 x 6 = 48. Text narrower than one stop, such as "a", still
    // lands b at the same stop.
    const int stop = Measure("\tb", DT_EXPANDTABS).Width() - Width("b");
    EXPECT_GT(stop, Width("a"));
    EXPECT_EQ(stop % 8, 0);
    EXPECT_EQ(Measure("a\tb", DT_EXPANDTABS).Width(), stop + Width("b"));
    EXPECT_EQ(Measure("\t\tb", DT_EXPANDTABS).Width(), 2 * stop + Width("b"));
    EXPECT_EQ(Measure("a\tb", DT_EXPANDTABS | DT_WORDBREAK, 1000).Width(), stop + Width("b"));
}

TEST_F(DrawTextTest, CentringPlacesTheLineInTheRectangle)
{
    // "Hi" is drawn in a box exactly its width, and again centred in a 100 x 30 box. The centred
    // image must equal the first one shifted by dx, dy.
    TTestSurface left(100, 30), centred(100, 30);
    for (TTestSurface* s : {&left, &centred}) {
        s->SetFont(Surface.Font());
        s->Brush()->SetStyle(bsClear);
    }
    TRect a = Rect(0, 0, Width("Hi"), 30);
    DrawText(&left, "Hi", 2, a, DT_SINGLELINE);
    TRect b = Rect(0, 0, 100, 30);
    // The returned height is the line's top offset plus its height. For a line of 15 pixels this
    // gives (30 - 15) / 2 + 15 = 22.
    EXPECT_EQ(DrawText(&centred, "Hi", 2, b, DT_CENTER | DT_VCENTER | DT_SINGLELINE), (30 - Line()) / 2 + Line());
    const int dx = (100 - Width("Hi")) / 2;
    const int dy = (30 - Line()) / 2;
    for (int y = 0; y + dy < 30; ++y)
        for (int x = 0; x + dx < 100; ++x)
            ASSERT_EQ(left.At(x, y), centred.At(x + dx, y + dy)) << x << "," << y;
}

TEST_F(DrawTextTest, LengthLimitsTheText)
{
    EXPECT_EQ(Measure("abcdef", 0).Width(), Width("abcdef"));
    // A length of 3 measures only "abc". Zero-length text returns 0 and leaves the empty rectangle
    // unchanged.
    TRect r = Rect(0, 0, 0, 0);
    DrawText(&Surface, "abcdef", 3, r, DT_CALCRECT);
    EXPECT_EQ(r.Width(), Width("abc"));
    r = Rect(0, 0, 0, 0);
    EXPECT_EQ(DrawText(&Surface, "", 0, r, DT_CALCRECT), 0);
    EXPECT_EQ(r, Rect(0, 0, 0, 0));
}

// The disabled-glyph copy: a one-bit mask written with 0x00E20746 puts the brush colour
// where the mask is white and leaves the target where it is black.
TEST(BitBlt, MaskCopyWritesTheBrushWhereTheMaskIsWhite)
{
    // The 4 x 2 mask is black with white pixels at (0,0), (2,0) and (3,1). Copied to (1,1), these
    // land at (1,1), (3,1) and (4,2), which turn red in the picture while the rest stays blue.
    TBitmap mask;
    mask.SetMonochrome(true);
    mask.SetSize(4, 2);
    mask.Canvas()->Brush()->SetColor(clBlack);
    mask.Canvas()->FillRect(Rect(0, 0, 4, 2));
    mask.Canvas()->SetPixel(0, 0, clWhite);
    mask.Canvas()->SetPixel(2, 0, clWhite);
    mask.Canvas()->SetPixel(3, 1, clWhite);
    // The bitmap and its canvas are both accepted as source and must give the same result.
    for (bool throughCanvas : {false, true}) {
        TTestSurface surface(6, 3, clBlue);
        surface.Brush()->SetColor(clRed);
        SetTextColor(&surface, clBlack);
        SetBkColor(&surface, clWhite);
        const bool done = throughCanvas ? BitBlt(&surface, 1, 1, 4, 2, mask.Canvas(), 0, 0, 0x00E20746)
                                        : BitBlt(&surface, 1, 1, 4, 2, &mask, 0, 0, 0x00E20746);
        EXPECT_TRUE(done);
        EXPECT_EQ(surface.Picture(), (std::vector<std::string>{"BBBBBB", "BRBRBB", "BBBBRB"}))
            << (throughCanvas ? "canvas source" : "bitmap source");
        // Only the 4 x 2 destination box is reported as touched.
        EXPECT_EQ(surface.LastTouched, Rect(1, 1, 5, 3));
    }
}

TEST(BitBlt, OneBitSourceTakesTheTargetsTextAndBackgroundColours)
{
    // In the new one-bit bitmap only (1,0) is set black. SRCCOPY maps the other pixel to the
    // target's background colour (yellow) and the black one to its text colour (lime), giving
    // "YG".
    TBitmap mask;
    mask.SetMonochrome(true);
    mask.SetSize(2, 1);
    mask.Canvas()->SetPixel(1, 0, clBlack);
    TTestSurface surface(2, 1);
    EXPECT_EQ(SetTextColor(&surface, clLime), clBlack); // black and white by default
    EXPECT_EQ(SetBkColor(&surface, clYellow), clWhite);
    BitBlt(&surface, 0, 0, 2, 1, &mask, 0, 0, SRCCOPY);
    EXPECT_EQ(surface.Picture()[0], "YG");
}

TEST(BitBlt, ColourCopyClipsToTheSourceAndTheTarget)
{
    // The copy asks for 4 x 4 but covers only what lies inside both the 2 x 2 source and the
    // surface's clip, here columns 1-2 and rows 1-2.
    TBitmap source;
    source.SetPixelFormat(pf32bit);
    source.SetSize(2, 2);
    source.Canvas()->Brush()->SetColor(clRed);
    source.Canvas()->FillRect(Rect(0, 0, 2, 2));
    TTestSurface surface(4, 4);
    surface.Clip = Rect(0, 0, 3, 4);
    BitBlt(&surface, 1, 1, 4, 4, &source, 0, 0, SRCCOPY);
    EXPECT_EQ(surface.Picture(), (std::vector<std::string>{"....", ".RR.", ".RR.", "...."}));
    TTestSurface canvasCopy(4, 4);
    // A canvas works as the source too: reading from (1,1) brings the red block back.
    BitBlt(&canvasCopy, 0, 0, 2, 2, &surface, 1, 1, SRCCOPY);
    EXPECT_EQ(canvasCopy.Picture()[0], "RR..");
    TBitmap empty;
    // An empty bitmap gives nothing to copy, so BitBlt reports failure.
    EXPECT_FALSE(BitBlt(&canvasCopy, 0, 0, 2, 2, &empty, 0, 0, SRCCOPY));
}

} // namespace
} // namespace hx
