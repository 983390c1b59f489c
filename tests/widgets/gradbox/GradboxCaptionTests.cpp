// The caption: plain, disabled, and the four shadow and 3D effects, checked pixel by pixel
// against copies of the plain caption composed at the expected offsets.
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "GradboxFixture.h"

namespace hx::test {
namespace {

// gsNone leaves the form colour showing through the panel, so every pixel of the panel that is not
// caption reads as kBackground.
constexpr TColor kBackground = RGB(0, 0, 128);
constexpr TColor kText = clRed;
constexpr TColor kBack = clYellow;
constexpr int kW = 120, kH = 60;

class GradboxCaptionTest : public GradboxTest {
protected:
    GradboxCaptionTest()
    {
        form.SetColor(kBackground);
        // With the background a single colour that differs from kText, the caption's pixels are
        // exactly those that equal kText.
        panel = AddPanel(0, 0, kW, kH, gsNone, clBlack, clWhite); // the form's colour behind
        panel->Font()->SetHeight(-16);
        panel->Font()->SetColor(kText);
        panel->SetCaption("Hx");
        form.Update();
        // The caption mask is collected once per fixture. Every later expected image is built by
        // shifting copies of this set.
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (form.SurfacePixel(x, y) == kText)
                    plain.insert({x, y});
    }

    // The panel area after drawing the caption's mask at each offset in turn, in its colour.
    std::map<std::pair<int, int>, TColor> Compose(const std::vector<std::pair<TPoint, TColor>>& copies) const
    {
        std::map<std::pair<int, int>, TColor> image;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                image[{x, y}] = kBackground;
        // Copies are laid down in the given order, so a later copy overwrites an earlier one where
        // they overlap. Shifted pixels that land outside the kW x kH area are dropped by the count
        // check.
        for (const auto& [offset, colour] : copies)
            for (const auto& [x, y] : plain)
                if (image.count({x + offset.X, y + offset.Y}))
                    image[{x + offset.X, y + offset.Y}] = colour;
        return image;
    }

    void ExpectSurface(const std::map<std::pair<int, int>, TColor>& expected, const std::string& what)
    {
        // Only the first three wrong pixels are reported one by one, but the full count still
        // fails the test once.
        int wrong = 0;
        for (const auto& [p, colour] : expected)
            if (form.SurfacePixel(p.first, p.second) != colour && ++wrong <= 3)
                ADD_FAILURE() << what << ": pixel " << p.first << "," << p.second << " is "
                              << form.SurfacePixel(p.first, p.second) << ", expected " << colour;
        EXPECT_EQ(wrong, 0) << what;
    }

    TGradBox* panel = nullptr;
    std::set<std::pair<int, int>> plain; // caption pixels drawn plainly at (CaptionLeft, CaptionTop)
};

TEST_F(GradboxCaptionTest, PlainCaptionStartsAtTheCaptionBox)
{
    ASSERT_GT(plain.size(), 20u);
    int minX = kW, minY = kH;
    for (const auto& [x, y] : plain) {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
    }
    // The first ink pixel lies at or after 10,10, within four pixels of it horizontally and ten
    // vertically.
    EXPECT_GE(minX, 10);
    EXPECT_GE(minY, 10);
    EXPECT_LT(minX, 14);
    EXPECT_LT(minY, 20);

    // Moving the box moves the caption by as much.
    panel->SetCaptionLeft(13);
    // The expected shift of {3, -2} means the box started at 10,10. Moving it to 13,8 moves every
    // caption pixel by the same amount.
    panel->SetCaptionTop(8);
    form.Update();
    ExpectSurface(Compose({{TPoint{3, -2}, kText}}), "moved box");
}

TEST_F(GradboxCaptionTest, EffectsDrawBackFontCopiesThenTheCaption)
{
    struct Case {
        TFontStyle3D style;
        int depth;
        std::vector<TPoint> copies;
    };
    // Each case lists the back-font copies drawn before the caption. A shadow draws one copy at
    // the full depth, down-right for low and up-left for raise. A 3D style draws one copy per step
    // from 1 up to the depth. At depth 0 the shadow copy lies under the caption itself, while 3D
    // draws nothing.
    const std::vector<Case> cases{
        {fsLowShadow, 0, {{0, 0}}},
        {fsLowShadow, 1, {{1, 1}}},
        {fsLowShadow, 3, {{3, 3}}},
        {fsRaiseShadow, 0, {{0, 0}}},
        {fsRaiseShadow, 1, {{-1, -1}}},
        {fsRaiseShadow, 3, {{-3, -3}}},
        {fsLow3D, 0, {}},
        {fsLow3D, 1, {{1, 1}}},
        {fsLow3D, 3, {{1, 1}, {2, 2}, {3, 3}}},
        {fsRaise3D, 0, {}},
        {fsRaise3D, 1, {{-1, -1}}},
        {fsRaise3D, 3, {{-1, -1}, {-2, -2}, {-3, -3}}},
    };
    panel->SetFont3D(true);
    panel->SetBackFont(kBack);
    for (const Case& c : cases) {
        panel->SetStyle3D(c.style);
        panel->SetFontDepth(static_cast<std::uint8_t>(c.depth));
        panel->Invalidate();
        form.Update();
        std::vector<std::pair<TPoint, TColor>> layers;
        for (const TPoint& offset : c.copies)
            layers.push_back({offset, kBack});
        layers.push_back({TPoint{0, 0}, kText});
        ExpectSurface(Compose(layers), "style " + std::to_string(c.style) + " depth " + std::to_string(c.depth));
        // The canvas was left with the caption's own colour.
        EXPECT_EQ(panel->Canvas()->Font()->Color(), kText);
    }
}

TEST_F(GradboxCaptionTest, DisabledCaptionIsWhiteUnderGreyWhateverTheEffect)
{
    panel->SetEnabled(false);
    panel->SetFont3D(true);
    panel->SetStyle3D(fsLow3D);
    panel->SetFontDepth(3);
    panel->Invalidate();
    form.Update();
    // When disabled, a white copy is drawn one pixel down-right and then the caption in grey. The
    // fsLow3D style and depth 3 make no difference.
    ExpectSurface(Compose({{TPoint{1, 1}, clWhite}, {TPoint{0, 0}, clGray}}), "disabled 3D");

    panel->SetFont3D(false);
    form.Update();
    ExpectSurface(Compose({{TPoint{1, 1}, clWhite}, {TPoint{0, 0}, clGray}}), "disabled plain");
}

TEST_F(GradboxCaptionTest, CaptionWrapsAtThePanelsOwnRightEdgeWhereverItStands)
{
    // Two words that fit the panel side by side only if the box ran on past its edge.
    const int wordWidth = panel->Canvas()->TextWidth("Hx");
    const int lineHeight = panel->Canvas()->TextHeight("Hx");
    // The width is the 10-pixel box offset plus one and a half words, so "Hx Hx" cannot fit on one
    // line inside the panel. Because the panel stands at 200,100, the wrap has to come from the
    // panel's own right edge, not the form's.
    panel->SetBounds(200, 100, 10 + wordWidth + wordWidth / 2, 3 * lineHeight + 20);
    panel->SetCaption("Hx Hx");
    form.Update();
    int below = 0;
    // This scans the second line band: from the box top at 110 plus one line height, down to two
    // line heights.
    for (int y = 100 + 10 + lineHeight; y < 100 + 10 + 2 * lineHeight; ++y)
        for (int x = 200; x < panel->Left() + panel->Width(); ++x)
            below += form.SurfacePixel(x, y) == kText;
    EXPECT_GT(below, 10) << "the second word did not wrap onto the second line";
}

TEST_F(GradboxCaptionTest, TabsExpandAndLineBreaksStartNewLines)
{
    const int lineHeight = panel->Canvas()->TextHeight("Hx");
    auto textPixels = [&](int fromX, int fromY, int toY) {
        int n = 0;
        for (int y = fromY; y < toY; ++y)
            for (int x = fromX; x < kW; ++x)
                n += form.SurfacePixel(x, y) == kText;
        return n;
    };
    panel->SetCaption("\tHx");
    form.Update();
    // The caption moved on to the first tab stop: nothing left of where "Hx" used to end.
    int plainRight = 0;
    for (const auto& [x, y] : plain)
        plainRight = std::max(plainRight, x);
    // Zero text pixels left of plainRight + 1 means the tabbed caption lies wholly right of where
    // plain "Hx" ended. The total equalling the size of plain means it is drawn whole.
    EXPECT_EQ(textPixels(0, 0, kH) - textPixels(plainRight + 1, 0, kH), 0);
    EXPECT_EQ(textPixels(0, 0, kH), static_cast<int>(plain.size()));

    panel->SetCaption("Hx\nHx");
    form.Update();
    // With the line break, each of the first two line bands from y 10 holds exactly as many text
    // pixels as the one-line caption.
    EXPECT_EQ(textPixels(0, 10, 10 + lineHeight), static_cast<int>(plain.size()));
    EXPECT_EQ(textPixels(0, 10 + lineHeight, 10 + 2 * lineHeight), static_cast<int>(plain.size()));
}

} // namespace
} // namespace hx::test
