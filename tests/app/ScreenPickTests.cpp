// A colour picked from the screen: its nearest web-safe colour, what the window does with
// it (a swatch's colour against one of the 125 colours without a swatch), the menu item and
// Ctrl+P that start a pick, and the box a pick that cannot run gives.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "MainFormFixture.h"
#include "app/NearestWebSafe.h"
#include "app/Palette.h"
#include "framework/core/Keys.h"
#include "framework/runtime/AccessibleQuery.h"
#include "framework/runtime/ScreenPick.h"
#include "framework/services/QtPlatform.h"
#include "framework/services/Translator.h"

namespace hx::test {
namespace {

TEST(NearestWebSafe, ChannelLevelsAtEveryBoundary)
{
    // The boundaries lie halfway between neighbouring levels. Example: 127 is 25 from 102 and 26
    // from 153, so it gives 102, and 128 gives 153.
    const struct {
        int Channel, Level;
    } cases[] = {
        {0, 0},     {25, 0},    {26, 51},   {51, 51},   {76, 51},   {77, 102},  {127, 102},
        {128, 153}, {178, 153}, {179, 204}, {229, 204}, {230, 255}, {255, 255},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NearestWebSafeLevel(c.Channel), c.Level) << c.Channel;
}

TEST(NearestWebSafe, IsTheNearestOfAllWebSafeColoursByDistance)
{
    // Channels are independent, so the nearest colour is nearest per channel: every channel
    // value against the six levels by distance, with no tie anywhere.
    for (int channel = 0; channel <= 255; ++channel) {
        // A brute-force nearest level by squared distance. Levels are 51 apart, an odd step, so no
        // channel value is ever exactly between two levels.
        int best = -1, bestDistance = 1 << 30, ties = 0;
        for (int level = 0; level <= 255; level += 51) {
            const int d = (channel - level) * (channel - level);
            if (d < bestDistance)
                best = level, bestDistance = d, ties = 0;
            else if (d == bestDistance)
                ++ties;
        }
        EXPECT_EQ(NearestWebSafeLevel(channel), best) << channel;
        EXPECT_EQ(ties, 0) << channel;
    }
    // 0xa1 = 161 and 0xae = 174 both go to 153 (0x99), and 0xc4 = 196 goes to 204 (0xcc).
    EXPECT_EQ(NearestWebSafe(RGB(0xa1, 0xae, 0xc4)), RGB(0x99, 0x99, 0xcc));
    // Values just either side of the 25/26 and 229/230 boundaries move each channel to the other
    // level.
    EXPECT_EQ(NearestWebSafe(RGB(25, 230, 229)), RGB(0, 255, 204));
    EXPECT_EQ(NearestWebSafe(RGB(26, 229, 230)), RGB(51, 204, 255));
}

TEST(NearestWebSafe, TheSwatchColoursAreTheWebSafeOnesWithAChannelAt255)
{
    std::set<TColor> swatches, withoutSwatch;
    // Sorts all 216 web-safe colours by IsSwatchColor. The ones without a swatch must be the 5^3 =
    // 125 colours with no channel at 255.
    for (int r = 0; r <= 255; r += 51)
        for (int g = 0; g <= 255; g += 51)
            for (int b = 0; b <= 255; b += 51)
                (IsSwatchColor(RGB(r, g, b)) ? swatches : withoutSwatch).insert(RGB(r, g, b));
    std::set<TColor> palette;
    for (int n = 1; n <= kSwatchCount; ++n)
        palette.insert(GeneratedSwatch(n).Color);
    EXPECT_EQ(swatches, palette);
    EXPECT_EQ(withoutSwatch.size(), 125u);
    // A channel of 1 is not a multiple of 51.
    EXPECT_FALSE(IsSwatchColor(RGB(255, 0, 1))) << "not web-safe";
}

TEST(NearestWebSafe, Announcement)
{
    EXPECT_EQ(PickAnnouncement(RGB(0xa1, 0xae, 0xc4), RGB(0x99, 0x99, 0xcc)), "#a1aec4 \u2192 #9999cc");
}

class ScreenPickTest : public MainFormTest {
protected:
    // Feeds a finished pick with the given colour and an empty message straight to the form.
    void Picked(TColor color) { Form->ScreenPicked({poPicked, color, {}}); }
    // The announcement is read from the root of the form's accessible tree.
    std::string Announced() const { return AccessibleTree(Form.get()).Description; }
};

TEST_F(ScreenPickTest, ASwatchAnswerDoesWhatAClickDoesAndFocusesTheSwatch)
{
    TMainForm1& form = Create();
    // A click on swatch 89 (#ff9900), for comparison.
    form.GlowFadeButton(89)->Click();
    const auto clickClipboard = Platform.ClipboardTexts();
    const int clickBeeps = Platform.BeepCount();
    // Both panels are set back to black and the records cleared, so what follows shows only the
    // pick's own effect.
    form.GradBox1->SetTopColor(clBlack);
    form.GradBox2->SetTopColor(clBlack);
    Platform.ClearRecords();

    // 0xfa = 250 goes to 255, 0x9c = 156 to 153 and 0x05 to 0, giving #ff9900, the colour of
    // swatch 89.
    Picked(RGB(0xfa, 0x9c, 0x05));
    EXPECT_EQ(Platform.ClipboardTexts(), clickClipboard);
    EXPECT_EQ(Platform.BeepCount(), clickBeeps);
    EXPECT_EQ(form.GradBox1->TopColor(), RGB(0xff, 0x99, 0x00));
    EXPECT_EQ(form.GradBox2->TopColor(), RGB(0xff, 0x99, 0x00));
    EXPECT_EQ(form.FocusedSwatch(), 89);
    EXPECT_TRUE(form.GlowFadeButton(89)->ShowsFocus()) << "the ring shows without a key pressed";
    EXPECT_EQ(Announced(), "#fa9c05 \u2192 #ff9900");
}

TEST_F(ScreenPickTest, AnAnswerWithoutSwatchCopiesWashesAndBeepsWithoutFocus)
{
    TMainForm1& form = Create();
    for (const auto& [format, text] :
         {std::pair{TCopyFormat::Hex, "#9999cc"}, {TCopyFormat::Rgb, "rgb(153, 153, 204)"}}) {
        Platform.ClearRecords();
        form.SetCopyFormat(format);
        // #9999cc has no channel at 255, so no swatch matches. Each format copies once and beeps
        // once, with records cleared between the two runs.
        Picked(RGB(0xa1, 0xae, 0xc4));
        EXPECT_EQ(Platform.ClipboardTexts(), std::vector<std::string>{text});
        EXPECT_EQ(Platform.BeepCount(), 1);
    }
    EXPECT_EQ(form.GradBox1->TopColor(), RGB(0x99, 0x99, 0xcc));
    EXPECT_EQ(form.GradBox2->TopColor(), RGB(0x99, 0x99, 0xcc));
    // No swatch answer, so no swatch takes the focus.
    EXPECT_EQ(form.FocusedSwatch(), 0);
    EXPECT_EQ(Announced(), "#a1aec4 \u2192 #9999cc");
}

TEST_F(ScreenPickTest, ACancelDoesNothingAndAFailureRaisesItsMessage)
{
    TMainForm1& form = Create();
    // A cancelled pick leaves no copy and no beep.
    form.ScreenPicked({poCancelled, 0, {}});
    EXPECT_TRUE(Platform.ClipboardTexts().empty());
    EXPECT_EQ(Platform.BeepCount(), 0);
    try {
        // A failed pick raises EScreenPickError carrying the result's message.
        form.ScreenPicked({poFailed, 0, "no portal"});
        FAIL() << "a failure raised nothing";
    } catch (const EScreenPickError& e) {
        EXPECT_EQ(e.Message(), "no portal");
    }
    EXPECT_TRUE(Platform.ClipboardTexts().empty());
}

TEST_F(ScreenPickTest, CtrlPStartsAPickThatFailsInABoxWithoutADisplay)
{
    TMainForm1& form = Create();
    // With both variables removed the pick has no display to use.
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("XDG_SESSION_TYPE");
    form.KeyDown('P', ssCtrl);
    ASSERT_TRUE(ScreenPickRunning());
    // A second start while the first one runs must not add another error box.
    form.PickFromScreen(); // a second start while one runs does nothing
    // Up to 100 rounds of event processing give the pick time to finish.
    for (int i = 0; i < 100 && ScreenPickRunning(); ++i)
        QtPlatform().ProcessEventsFor(10);
    ASSERT_FALSE(ScreenPickRunning());
    ASSERT_EQ(Platform.ErrorBoxes().size(), 1u);
    // The box is in the Japanese that the window starts in under this fixture.
    EXPECT_EQ(Platform.ErrorBoxes()[0].Text, "このディスプレイからは色を取得できません.");
    EXPECT_TRUE(Platform.ClipboardTexts().empty());
}

TEST(ScreenPickMenu, TheItemStandsAboveTheInformationItemWithAccessKeyP)
{
    // No fixture here. Each language gets its own platform scope and a form built without
    // AfterConstruction, since only the captions and the item order are checked.
    for (const auto& [language, caption] : {std::pair{"ja", "画面から色を取得(&P)"}, {"en", "&Pick from screen"}}) {
        SelectLanguage(language);
        TPlatformScope platform;
        TMainForm1 form(nullptr);
        EXPECT_EQ(form.PickFromScreen1->Caption(), caption);
        // The pick item must sit directly above the information item.
        EXPECT_EQ(form.PopupMenu1->Items()->IndexOf(form.PickFromScreen1) + 1,
                  form.PopupMenu1->Items()->IndexOf(form.N6));
    }
    // The source language comes back after the loop, so the next test starts from it.
    SelectLanguage(std::string(kSourceLanguage));
}

} // namespace
} // namespace hx::test
