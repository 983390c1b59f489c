// Canvas pixel rules: fills, outlines, lines, text, clipping and the target hook.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "framework/graphics/Bitmap.h"
#include "tests/framework/graphics/TestSurface.h"
#include "tests/support/AllocationCounter.h"

namespace hx {
namespace {

using test::TTestSurface;
using Picture = std::vector<std::string>;

// Each case draws on an 8×6 surface whose pen is already red and brush lime, then gives the whole
// expected picture: one string per row from the top, one character per pixel, with R for pen
// pixels, G for brush pixels and K for black.
struct ShapeCase {
    const char* Name;
    std::function<void(TCanvas&)> Draw;
    Picture Expected;
};

// Distinct pen and brush colours let a picture tell outline pixels from fill pixels.
void RedPenLimeBrush(TCanvas& c)
{
    c.Pen()->SetColor(clRed);
    c.Brush()->SetColor(clLime);
}

class ShapeTest : public testing::TestWithParam<ShapeCase> { };

// The whole picture is compared, so a stray pixel anywhere fails the case as surely as a missing
// one.
TEST_P(ShapeTest, PaintsExactlyTheExpectedPixels)
{
    TTestSurface surface(8, 6);
    RedPenLimeBrush(surface);
    // Draw takes the surface as a TCanvas&, so each case uses only the canvas interface.
    GetParam().Draw(surface);
    EXPECT_EQ(surface.Picture(), GetParam().Expected);
}

// The name generator turns each case's Name into the test name, so names must stay unique and be
// valid test identifiers.
INSTANTIATE_TEST_SUITE_P(
    Canvas, ShapeTest,
    testing::Values(ShapeCase{"FillRectIsHalfOpen",
                              [](TCanvas& c) { c.FillRect(Rect(1, 1, 4, 3)); },
                              {"........", ".GGG....", ".GGG....", "........", "........", "........"}},
                    ShapeCase{"FillRectWithClearBrushPaintsNothing",
                              [](TCanvas& c) {
                                  // With bsClear the brush paints nothing, and the picture stays
                                  // all background.
                                  c.Brush()->SetStyle(bsClear);
                                  // Rect(1, 1, 4, 3) covers columns 1 to 3 and rows 1 to 2; the
                                  // right and bottom edges are excluded.
                                  c.FillRect(Rect(1, 1, 4, 3));
                              },
                              {"........", "........", "........", "........", "........", "........"}},
                    ShapeCase{"RectangleOutlineOnFirstAndLastPixel",
                              [](TCanvas& c) { c.Rectangle(1, 1, 6, 5); },
                              {"........", ".RRRRR..", ".RGGGR..", ".RGGGR..", ".RRRRR..", "........"}},
                    ShapeCase{"RectangleWithoutPenIsOnePixelLess",
                              [](TCanvas& c) {
                                  // With no pen the fill covers columns 1 to 4 and rows 1 to 3,
                                  // one pixel short of the outlined case on the right and bottom.
                                  c.Pen()->SetStyle(psClear);
                                  c.Rectangle(1, 1, 6, 5);
                              },
                              {"........", ".GGGG...", ".GGGG...", ".GGGG...", "........", "........"}},
                    ShapeCase{"RectangleWithClearBrushIsOutlineOnly",
                              [](TCanvas& c) {
                                  // The clear brush leaves the inside as background, so only the
                                  // red outline shows.
                                  c.Brush()->SetStyle(bsClear);
                                  c.Rectangle(Rect(1, 1, 6, 5));
                              },
                              {"........", ".RRRRR..", ".R...R..", ".R...R..", ".RRRRR..", "........"}},
                    ShapeCase{"RectangleCornersGivenReversed",
                              [](TCanvas& c) { c.Rectangle(6, 5, 1, 1); },
                              {"........", ".RRRRR..", ".RGGGR..", ".RGGGR..", ".RRRRR..", "........"}},
                    ShapeCase{"WidePenBandsCentredOnTheEdges",
                              [](TCanvas& c) {
                                  // The edges fall on columns 1 and 6 and rows 1 and 5. Each
                                  // 3-pixel band spans one pixel either side of its edge, clipped
                                  // by the surface, which leaves only (3,3) and (4,3) as brush.
                                  c.Pen()->SetWidth(3);
                                  c.Rectangle(1, 1, 7, 6);
                              },
                              {"RRRRRRRR", "RRRRRRRR", "RRRRRRRR", "RRRGGRRR", "RRRRRRRR", "RRRRRRRR"}},
                    ShapeCase{"HorizontalLineLeavesOutItsEnd",
                              [](TCanvas& c) {
                                  // The start pixel is drawn but the end is not: x runs from 1 to
                                  // 4.
                                  c.MoveTo(1, 2);
                                  c.LineTo(5, 2);
                              },
                              {"........", "........", ".RRRR...", "........", "........", "........"}},
                    ShapeCase{"VerticalLineUpwards",
                              [](TCanvas& c) {
                                  // Drawn from y 5 up to 2; the end pixel (3,1) is left out.
                                  c.MoveTo(3, 5);
                                  c.LineTo(3, 1);
                              },
                              {"........", "........", "...R....", "...R....", "...R....", "...R...."}},
                    ShapeCase{"DiagonalLine",
                              [](TCanvas& c) {
                                  // Each step moves one pixel in x and one in y: (0,0) to (3,3),
                                  // with (4,4) left out.
                                  c.MoveTo(0, 0);
                                  c.LineTo(4, 4);
                              },
                              {"R.......", ".R......", "..R.....", "...R....", "........", "........"}},
                    ShapeCase{"JoinedLinesLeaveNoGapAtTheCorner",
                              [](TCanvas& c) {
                                  // The second line starts on the pixel the first one left out, so
                                  // the corner (5,1) is drawn once and (5,4) is not drawn.
                                  c.MoveTo(1, 1);
                                  c.LineTo(5, 1);
                                  c.LineTo(5, 4);
                              },
                              {"........", ".RRRRR..", ".....R..", ".....R..", "........", "........"}},
                    ShapeCase{"XorPenInvertsTwice",
                              [](TCanvas& c) {
                                  // White XOR white gives black. The first line covers x 0 to 3
                                  // and the second x 2 to 5, so x 2 and 3 are inverted twice and
                                  // return to white.
                                  c.Pen()->SetMode(pmXor);
                                  c.Pen()->SetColor(clWhite);
                                  c.MoveTo(0, 0);
                                  c.LineTo(4, 0);
                                  c.MoveTo(2, 0);
                                  c.LineTo(6, 0);
                              },
                              {"KK..KK..", "........", "........", "........", "........", "........"}},
                    ShapeCase{"ClearPenDrawsNoLine",
                              [](TCanvas& c) {
                                  // A clear pen draws nothing, even with a line of 6 pixels.
                                  c.Pen()->SetStyle(psClear);
                                  c.MoveTo(0, 0);
                                  c.LineTo(6, 0);
                              },
                              {"........", "........", "........", "........", "........", "........"}}),
    [](const testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.Name); });

// The pen position moves to the end point even though that pixel is not drawn, so (5,3) keeps the
// white background.
TEST(Canvas, LineEndsAtItsTargetAsThePenPosition)
{
    TTestSurface surface(8, 8);
    surface.MoveTo(1, 1);
    surface.LineTo(5, 3);
    EXPECT_EQ(surface.PenPos(), Point(5, 3));
    EXPECT_EQ(surface.Pixel(5, 3), clWhite);
}

// The dash repeats every 24 pixels. For example, x = 17 is black, x = 18 to 23 are white, and x =
// 24 starts the next dash. The default black pen is used.
TEST(Canvas, DashedPenDrawsEighteenOnSixOff)
{
    TTestSurface surface(60, 1);
    surface.Pen()->SetStyle(psDash);
    surface.Brush()->SetStyle(bsClear); // the gaps stay transparent
    surface.MoveTo(0, 0);
    surface.LineTo(60, 0);
    for (int x = 0; x < 60; ++x)
        EXPECT_EQ(surface.At(x, 0), (x % 24) < 18 ? 0x000000u : 0xFFFFFFu) << "x=" << x;
}

// Origin shifts canvas (0,0) to image (2,3). Clip is in image pixels. ClipRect reports the same
// area in canvas coordinates, which is Clip less Origin.
TEST(Canvas, OriginAndClipPlaceAndLimitEveryOperation)
{
    TTestSurface surface(10, 10);
    surface.Origin = Point(2, 3);
    surface.Clip = Rect(2, 3, 6, 7);
    surface.Brush()->SetColor(clBlue);
    // A huge fill is cut down to the clip, so LastTouched is exactly the clip.
    surface.FillRect(Rect(-100, -100, 100, 100));
    EXPECT_EQ(surface.LastTouched, Rect(2, 3, 6, 7));
    EXPECT_EQ(surface.ClipRect(), Rect(0, 0, 4, 4));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(surface.At(x, y), (x >= 2 && x < 6 && y >= 3 && y < 7) ? 0x0000FFu : 0xFFFFFFu);
    // Canvas (0,0) lands on image (2,3) through the origin.
    surface.SetPixel(0, 0, clRed);
    EXPECT_EQ(surface.At(2, 3), 0xFF0000u);
    EXPECT_EQ(surface.Pixel(0, 0), clRed);
    // Canvas (4,0) is image (6,3). That is just past the clip's right edge, so Pixel returns -1.
    EXPECT_EQ(surface.Pixel(4, 0), -1); // outside the clip
    // Canvas (-1,0) is image (1,3), left of the clip, so the call leaves the pixel white.
    surface.SetPixel(-1, 0, clRed);     // outside: ignored
    EXPECT_EQ(surface.At(1, 3), 0xFFFFFFu);
}

// A line is drawn only where its clip can show it, yet every pixel shown is the one the
// whole line gives: lines of every slope, pen width and dash style drawn through a small
// clip match the same lines drawn on a surface that holds them whole.
TEST(Canvas, ClippedLinesKeepTheWholeLinesPixels)
{
    // The ends are in canvas coordinates.
    struct TLine {
        int X0, Y0, X1, Y1;
    };
    // The lines cover horizontal, vertical, shallow and steep slopes, each drawn in both
    // directions, plus a near-horizontal line with one step and a zero-length line.
    const TLine lines[] = {{-30, 12, 70, 12},  {70, 13, -30, 13},  {20, -40, 20, 60},  {21, 60, 21, -40},
                           {-30, -20, 70, 45}, {70, 45, -30, -20}, {-10, 50, 60, -15}, {5, -40, 40, 70},
                           {40, 70, 5, -40},   {-25, 0, 75, 1},    {0, 0, 0, 0}};
    // 4 styles × 3 widths × 11 lines gives 132 comparisons.
    for (const TPenStyle style : {psSolid, psDash, psDot, psDashDotDot}) {
        for (const int width : {1, 2, 3}) {
            for (const TLine& l : lines) {
                SCOPED_TRACE(testing::Message() << "style " << style << " width " << width << " line " << l.X0 << ","
                                                << l.Y0 << " to " << l.X1 << "," << l.Y1);
                // The whole line, canvas (0,0) at image (40,40).
                TTestSurface whole(120, 120);
                // With the origin at (40,40), canvas -40 to 79 fits on both axes, which holds
                // every end point here and the width of every pen.
                whole.Origin = Point(40, 40);
                // A window of it: image (0,0) is canvas (9,7), 23 x 17 pixels.
                TTestSurface part(23, 17);
                // Part pixel (x,y) is canvas (x+9, y+7). On whole that is image (x+49, y+47), the
                // index used below.
                part.Origin = Point(-9, -7);
                for (TTestSurface* s : {&whole, &part}) {
                    s->Pen()->SetColor(clRed);
                    s->Pen()->SetStyle(style);
                    s->Pen()->SetWidth(width);
                    // The dashed-pen test needs bsClear to keep gaps transparent, so this lime
                    // brush makes dash gaps show, and a dash phase that restarts at the clip edge
                    // would differ.
                    s->Brush()->SetColor(clLime);
                    s->MoveTo(l.X0, l.Y0);
                    s->LineTo(l.X1, l.Y1);
                }
                // Counting the differences, rather than failing on each pixel, keeps the report to
                // one line per case.
                int differing = 0;
                for (int y = 0; y < 17; ++y)
                    for (int x = 0; x < 23; ++x)
                        differing += part.At(x, y) != whole.At(x + 9 + 40, y + 7 + 40);
                EXPECT_EQ(differing, 0);
            }
        }
    }
}

// A line between the farthest ints costs what its clip shows.
TEST(Canvas, AnEndlessLineAcrossASmallClipIsDrawnAtOnce)
{
    // The ends span about 2^32 pixels, and their difference does not fit in an int. The test
    // finishes promptly only if the line is cut to the clip before it is stepped.
    TTestSurface surface(8, 6);
    surface.Pen()->SetColor(clRed);
    surface.MoveTo(INT32_MIN, 2);
    surface.LineTo(INT32_MAX, 2);
    surface.MoveTo(3, INT32_MAX);
    surface.LineTo(3, INT32_MIN);
    // The vertical line runs from INT32_MAX up to INT32_MIN, so every row of column 3 is red,
    // including the crossing at row 2.
    EXPECT_EQ(surface.Picture(), (Picture{"...R....", "...R....", "RRRRRRRR", "...R....", "...R....", "...R...."}));
}

// Each operation that touched pixels reports once through ChangedCount and OnChange, with the
// surface as the sender.
TEST(Canvas, ChangedAndOnChangeFollowEachOperationThatTouchedPixels)
{
    TTestSurface surface(10, 10);
    int notified = 0;
    surface.OnChange = TNotifyEvent([&](TObject* sender) {
        EXPECT_EQ(sender, &surface);
        ++notified;
    });
    surface.FillRect(Rect(1, 1, 3, 3));
    surface.Rectangle(0, 0, 4, 4);
    // Image (20,20) and beyond lie outside a 10×10 surface, so neither the count nor LastTouched
    // moves.
    surface.FillRect(Rect(20, 20, 30, 30)); // clipped away: nothing touched
    EXPECT_EQ(surface.ChangedCount, 2);
    EXPECT_EQ(notified, 2);
    // LastTouched holds the area of the most recent touching operation, the Rectangle.
    EXPECT_EQ(surface.LastTouched, Rect(0, 0, 4, 4));
}

// clBtnFace is a system colour. The stored word is the platform's GetSysColor value, and Pixel
// reads back the resolved RGB, not the system colour constant.
TEST(Canvas, SystemColoursAreResolvedWhenDrawing)
{
    TTestSurface surface(2, 1);
    surface.Brush()->SetColor(clBtnFace);
    surface.FillRect(Rect(0, 0, 1, 1));
    EXPECT_EQ(surface.At(0, 0), test::WordOf(GetSysColor(COLOR_BTNFACE)));
    EXPECT_EQ(surface.Pixel(0, 0), ColorToRGB(clBtnFace));
}

// Detached makes getting the target throw EInvalidOperation. Drawing and text both stop before
// anything counts as changed.
TEST(Canvas, ATargetThatRaisesStopsTheOperation)
{
    TTestSurface surface(4, 4);
    surface.Detached = true;
    EXPECT_THROW(surface.FillRect(Rect(0, 0, 2, 2)), EInvalidOperation);
    EXPECT_THROW(surface.TextOut(0, 0, "x"), EInvalidOperation);
    EXPECT_EQ(surface.ChangedCount, 0);
    EXPECT_GT(surface.TextWidth("x"), 0); // measuring needs no target
}

// Covers 256 single-column fills in different colours, an outline, a dashed line, a transparent
// bitmap drawn at its own size, and a pixel written and read, all without a heap allocation.
TEST(Canvas, FillsOutlinesLinesAndUnscaledDrawsAllocateNothing)
{
    TTestSurface surface(256, 64);
    TBitmap bitmap;
    bitmap.SetSize(8, 8);
    bitmap.SetTransparent(true);
    auto paint = [&] {
        for (int i = 0; i < 256; ++i) {
            surface.Brush()->SetColor(RGB(i, 255 - i, 0));
            surface.FillRect(Rect(i, 0, i + 1, 64));
        }
        surface.Brush()->SetColor(clBtnFace);
        surface.Pen()->SetColor(clBtnShadow);
        surface.Rectangle(0, 0, 200, 50);
        surface.Pen()->SetStyle(psDash);
        surface.MoveTo(0, 10);
        surface.LineTo(200, 40);
        surface.Pen()->SetStyle(psSolid);
        surface.Draw(3, 3, &bitmap);
        surface.SetPixel(1, 1, clRed);
        (void)surface.Pixel(1, 1);
    };
    // The first pass is not counted, so one-time setup stays out of the measurement.
    paint(); // first use may set up the platform's colours
    EXPECT_EQ(test::AllocationsDuring(paint).Count, 0);
}

// Text: exact pixels means no antialiasing, so every pixel of a text cell is either the
// text colour or the background.
class CrispTextTest : public testing::TestWithParam<std::pair<const char*, const char*>> { };

// The cell is the rectangle at (5,4) with the measured extent. Inside it each pixel is lime brush
// or black text; outside it each pixel keeps the white background.
TEST_P(CrispTextTest, TextOutFillsItsCellWithTheBrushAndDrawsCrispText)
{
    TTestSurface surface(80, 30);
    surface.Font()->SetName(GetParam().first);
    surface.Font()->SetColor(clBlack);
    surface.Font()->SetHeight(-13);
    surface.Brush()->SetColor(clLime);
    const std::string text = GetParam().second;
    // The extent is measured before drawing, so the cell bounds do not depend on what TextOut
    // reports.
    const TSize extent = surface.TextExtent(text);
    ASSERT_GT(extent.cx, 0);
    ASSERT_GT(extent.cy, 0);
    surface.TextOut(5, 4, text);
    int ink = 0;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 80; ++x) {
            const bool inCell = x >= 5 && x < 5 + extent.cx && y >= 4 && y < 4 + extent.cy;
            const std::uint32_t word = surface.At(x, y);
            if (inCell) {
                EXPECT_TRUE(word == 0x00FF00u || word == 0u) << x << "," << y << " " << std::hex << word;
                ink += word == 0u;
            } else {
                EXPECT_EQ(word, 0xFFFFFFu) << x << "," << y;
            }
        }
    }
    // More than 10 black pixels shows that glyphs were drawn, not just the cell fill.
    EXPECT_GT(ink, 10);
    // After TextOut the pen sits at the cell's right edge, on the same top row.
    EXPECT_EQ(surface.PenPos(), Point(5 + extent.cx, 4));
}

// One case is a Latin face with a descender. The other is a Japanese face with a CJK character.
INSTANTIATE_TEST_SUITE_P(Canvas, CrispTextTest,
                         testing::Values(std::make_pair("MS Sans Serif", "Hxg"),
                                         std::make_pair("ＭＳ Ｐゴシック", "色Ag")));

TEST(Canvas, TextOutWithClearBrushLeavesTheBackground)
{
    // The third argument sets the starting background, here blue.
    TTestSurface surface(60, 20, clBlue);
    surface.Font()->SetColor(clYellow);
    surface.Brush()->SetStyle(bsClear);
    surface.TextOut(2, 2, "Wm");
    int ink = 0;
    for (std::uint32_t word : surface.Bits) {
        // The top byte is dropped so that only the colour is compared.
        word &= 0xFFFFFFu;
        // Only the background or the font colour may appear: no blending, and the clear brush
        // leaves no cell fill.
        EXPECT_TRUE(word == 0x0000FFu || word == 0xFFFF00u) << std::hex << word;
        ink += word == 0xFFFF00u;
    }
    EXPECT_GT(ink, 5);
}

// Height is the line height, not the ink height, so "x" and "Ág" measure the same.
TEST(Canvas, TextMeasures)
{
    TTestSurface surface(1, 1);
    surface.Font()->SetHeight(-12);
    // Empty text is 0 wide.
    EXPECT_EQ(surface.TextWidth(""), 0);
    EXPECT_GT(surface.TextWidth("WW"), surface.TextWidth("W"));
    EXPECT_EQ(surface.TextHeight("x"), surface.TextHeight("Ág"));
    EXPECT_GE(surface.TextHeight("x"), 12);
    const int small = surface.TextHeight("x");
    surface.Font()->SetHeight(-24);
    EXPECT_GT(surface.TextHeight("x"), small);
}

// Each setter copies values into the canvas's own object, so the canvas font is not the passed
// pointer. A null font throws EConvertError.
TEST(Canvas, SettingFontPenAndBrushCopiesTheirValues)
{
    TTestSurface surface(1, 1);
    TFont font;
    font.SetName("Tahoma");
    font.SetColor(clRed);
    surface.SetFont(&font);
    EXPECT_EQ(surface.Font()->Name(), "Tahoma");
    EXPECT_EQ(surface.Font()->Color(), clRed);
    EXPECT_NE(surface.Font(), &font);
    TBrush brush;
    brush.SetStyle(bsClear);
    surface.SetBrush(&brush);
    EXPECT_EQ(surface.Brush()->Style(), bsClear);
    TPen pen;
    pen.SetWidth(3);
    surface.SetPen(&pen);
    EXPECT_EQ(surface.Pen()->Width(), 3);
    EXPECT_THROW(surface.SetFont(nullptr), EConvertError);
}

} // namespace
} // namespace hx
