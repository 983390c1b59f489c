// The fade: ticks to the hover colours and back as the surface shows them, and the timer's
// life as the recording platform sees it.
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "SwatchFixture.h"

#include "framework/core/Exception.h"
#include "framework/runtime/PointerTracker.h"
#include "framework/services/Timer.h"

namespace hx::test {
namespace {

using FadeTest = SwatchTest;

// One swatch row. The fade-in and the fade-out each take as many ticks as the swatch's slowest
// channel needs to cover its distance at 2 a tick.
struct TFadeCase {
    unsigned web;
    int ticks;           // fade-in and fade-out alike
    TColor borderAtEnd;  // after the fade-in
    TColor faceAfterOne; // after the first tick
    TColor faceOutOne;   // after the first tick of the fade-out
    TColor borderOutOne;
};

// Rows print as their names in test listings.
void PrintTo(const TFadeCase& row, std::ostream* out)
{
    char web[8];
    // "#" and six hex digits plus the terminator fill the eight bytes exactly for any colour up to
    // 0xffffff.
    std::snprintf(web, sizeof web, "#%06x", row.web);
    *out << web;
}

// One swatch colour a row, each on a fresh button.
class FadeRowTest : public SwatchTest, public ::testing::WithParamInterface<TFadeCase> { };

// The tick count comes from the channel farthest from white. For 0x0033ff, red climbs from 0 and
// is 254 after 127 ticks; the 128th tick gives 256, clamped to 255. For 0x66ff99, red starts at
// 102 and is clamped on tick 77. For 0xccccff, red starts at 204 and arrives on tick 26, when the
// silver border has only reached 192 + 2 * 26 = 244.
TEST_P(FadeRowTest, SwatchesFadeToWhiteAndBackInTheirSlowestChannelsTicks)
{
    const TFadeCase& k = GetParam();
    button->SetColor(Web(k.web));
    Move();
    ASSERT_TRUE(Running());
    // The button ticks every 16 ms; the Advance calls in later tests count their ticks by this
    // period.
    EXPECT_EQ(platform.Interval(TimerId()), 16);
    Tick();
    EXPECT_EQ(Face(), k.faceAfterOne);
    EXPECT_EQ(Border(), Grey(194));
    // RunOut returns the ticks left until the timer stops, so this Tick plus those make k.ticks.
    EXPECT_EQ(RunOut(), k.ticks - 1);
    EXPECT_EQ(Face(), clWhite);
    EXPECT_EQ(Border(), k.borderAtEnd);

    Leave();
    EXPECT_EQ(Face(), clWhite) << "the leave itself does not paint";
    Tick();
    EXPECT_EQ(Face(), k.faceOutOne);
    EXPECT_EQ(Border(), k.borderOutOne);
    // The fade-out mirrors the fade-in: each channel falls 2 a tick from 255, and the last tick
    // clamps it to the swatch's value.
    EXPECT_EQ(RunOut(), k.ticks - 1);
    EXPECT_EQ(Face(), Web(k.web));
    EXPECT_EQ(Border(), clSilver) << "exactly back to 192";
    EXPECT_EQ(TTimer::RunningCount(), 0);
    // After the fade-out the delta keeps the negative step; it does not go back to 0.
    EXPECT_EQ(button->FadeDelta(), -2);
}

// The lambda names each instance after its swatch, so a failure shows which colour broke.
INSTANTIATE_TEST_SUITE_P(Swatches, FadeRowTest,
                         ::testing::Values(
                             // a channel from 0: 2, 4, ... 254, then 256 clamped to 255
                             TFadeCase{0x0033ff, 128, clWhite, Web(0x0235ff), Web(0xfdfdff), Grey(253)},
                             TFadeCase{0x00ff00, 128, clWhite, Web(0x02ff02), Web(0xfdfffd), Grey(253)},
                             TFadeCase{0x66ff99, 77, clWhite, Web(0x68ff9b), Web(0xfdfffd), Grey(253)},
                             // light swatches: the face ends first, the border at 244
                             TFadeCase{0xccccff, 26, Grey(244), Web(0xceceff), Web(0xfdfdff), Grey(242)},
                             TFadeCase{0xffffcc, 26, Grey(244), Web(0xffffce), Web(0xfffffd), Grey(242)}),
                         [](const ::testing::TestParamInfo<TFadeCase>& row) {
                             // "Web" and six hex digits plus the terminator need 10 bytes, within
                             // the 16 given.
                             char name[16];
                             std::snprintf(name, sizeof name, "Web%06x", row.param.web);
                             return std::string(name);
                         });

TEST_F(FadeTest, SilverBorderReachesWhiteOnTheThirtySecondTickAndStays)
{
    Move();
    Ticks(31);
    EXPECT_EQ(Border(), Grey(254));
    Ticks(1);
    EXPECT_EQ(Border(), clWhite);
    Ticks(50);
    EXPECT_EQ(Border(), clWhite);
    // The fade-out from white: 253, 251, ... and the face's 0 channel ends on the 128th.
    Ticks(46);
    EXPECT_FALSE(Running());
    Leave();
    Tick();
    EXPECT_EQ(Face(), Web(0xfdfdff));
    EXPECT_EQ(Border(), Grey(253));
    // After 1 + 126 ticks out, red is 255 - 2 * 127 = 1; the next tick would give -1, which is
    // clamped to 0 and ends the fade.
    Ticks(126);
    EXPECT_EQ(Face(), Web(0x0133ff)) << "red 1, green 51 already, blue 255";
    EXPECT_TRUE(Running());
    Ticks(1);
    EXPECT_EQ(Face(), Web(0x0033ff));
    EXPECT_FALSE(Running());
}

TEST_F(FadeTest, LeaveReversesARunningFadeInOnTheSameTimer)
{
    Move();
    Ticks(10);
    // Ten ticks add 20 to red and green: 0x00 becomes 0x14 and 0x33 becomes 0x47.
    EXPECT_EQ(Face(), Web(0x1447ff));
    const int starts = platform.StartCount();
    const int paints = button->Paints;
    Leave();
    EXPECT_EQ(button->Paints, paints);
    EXPECT_EQ(platform.StartCount(), starts) << "the running timer is not restarted";
    Tick();
    EXPECT_EQ(Face(), Web(0x1245ff));
    // Red falls from 18 to 0 in 9 more ticks, so the way back takes the same 10 ticks the way in
    // did.
    EXPECT_EQ(RunOut(), 9);
    EXPECT_EQ(Face(), Web(0x0033ff));
    EXPECT_EQ(Border(), clSilver);
    EXPECT_EQ(TTimer::RunningCount(), 0);
}

TEST_F(FadeTest, MovesOverAFadingOutButtonRecolourTheCaptionButDoNotReverse)
{
    Move();
    Ticks(10);
    Leave();
    EXPECT_EQ(button->Font()->Color(), clWhite);
    Move();
    EXPECT_EQ(button->Font()->Color(), Web(0xff3300));
    EXPECT_EQ(button->FadeDelta(), -2);
    // The fade-out runs its whole 10 ticks, so the second move neither reversed it nor added
    // ticks.
    EXPECT_EQ(RunOut(), 10);
    EXPECT_EQ(Face(), Web(0x0033ff));
    // Idle with the pointer still over it: the next move starts the fade-in.
    Move();
    Tick();
    EXPECT_EQ(Face(), Web(0x0235ff));
}

// The phase follows the table: idle, fading in, over, fading out (a move does not reverse
// it), idle again.
TEST_F(FadeTest, FadePhaseFollowsTheHoverFade)
{
    EXPECT_EQ(button->FadePhase(), TFadePhase::Idle);
    Move();
    EXPECT_EQ(button->FadePhase(), TFadePhase::FadingIn);
    RunOut();
    EXPECT_EQ(button->FadePhase(), TFadePhase::Over);
    Leave();
    EXPECT_EQ(button->FadePhase(), TFadePhase::FadingOut);
    Tick();
    Move();
    EXPECT_EQ(button->FadePhase(), TFadePhase::FadingOut);
    RunOut();
    EXPECT_EQ(button->FadePhase(), TFadePhase::Idle);

    button->SetFadeOnOver(false); // the hover colours at once: over without fading
    Move();
    EXPECT_EQ(button->FadePhase(), TFadePhase::Over);
}

TEST_F(FadeTest, MoveOverAFullyFadedButtonRunsOneTickThatRepaintsTheSameColours)
{
    Move();
    RunOut();
    const int paints = button->Paints;
    Move();
    // A second move while the first move's tick is pending adds no tick; RunOut still counts
    // exactly one.
    Move();
    EXPECT_TRUE(Running());
    EXPECT_EQ(RunOut(), 1);
    EXPECT_EQ(button->Paints, paints + 1);
    EXPECT_EQ(Face(), clWhite);
    EXPECT_EQ(Border(), clWhite);
}

TEST_F(FadeTest, WithoutFadeOnOverEveryMoveJumpsToTheHoverColoursAndTheLeaveFadesBack)
{
    button->SetFadeOnOver(false);
    Move();
    EXPECT_FALSE(Running());
    EXPECT_EQ(Face(), clWhite);
    EXPECT_EQ(Border(), clWhite);
    // With fading off, each move paints once at once, as the second move's count of 2 shows.
    EXPECT_EQ(button->Paints, 1);
    Move();
    EXPECT_EQ(button->Paints, 2);
    Leave();
    EXPECT_EQ(RunOut(), 128);
    EXPECT_EQ(Face(), Web(0x0033ff));
    EXPECT_EQ(Border(), clSilver);
}

TEST_F(FadeTest, WithoutFadeOnLeaveTheLeaveStopsTheFadeAndPaintsTheNormalColoursAtOnce)
{
    button->SetFadeOnLeave(false);
    Move();
    Ticks(40);
    Leave();
    EXPECT_FALSE(Running());
    EXPECT_FALSE(button->FadeTimer()->Enabled());
    EXPECT_EQ(Face(), Web(0x0033ff));
    EXPECT_EQ(Border(), clSilver);
    EXPECT_EQ(button->Font()->Color(), clWhite);
}

TEST_F(FadeTest, ZeroStepStopsOnTheFirstTickAndNegativeStepSwapsTheDirections)
{
    button->SetStep(0);
    Move();
    EXPECT_EQ(RunOut(), 1);
    EXPECT_EQ(Face(), Web(0x0033ff));
    Leave();
    EXPECT_EQ(RunOut(), 1);
    EXPECT_EQ(Face(), Web(0x0033ff));

    // With a step of -2, hovering moves towards Color, where the face already is, so it arrives on
    // the first tick. Leaving moves towards DestColor and takes the full 128 ticks.
    button->SetStep(-2);
    Move();
    EXPECT_EQ(RunOut(), 1) << "hovering stops at Color";
    EXPECT_EQ(Face(), Web(0x0033ff));
    Leave();
    EXPECT_EQ(RunOut(), 128) << "leaving fades towards DestColor";
    EXPECT_EQ(Face(), clWhite);
    EXPECT_EQ(Border(), clWhite);
}

TEST_F(FadeTest, StepSetToZeroInTheMiddleOfAFadeStopsAtTheNextTick)
{
    Move();
    Ticks(10);
    const TColor halfway = Face();
    button->SetStep(0);
    Leave(); // the fade-out now moves by 0: it can never arrive anywhere
    EXPECT_EQ(RunOut(), 1) << "a tick that cannot move the face ends the fade";
    EXPECT_EQ(Face(), halfway);
    EXPECT_EQ(TTimer::RunningCount(), 0);
}

TEST_F(FadeTest, SpeedZeroRunsNoTimerSoHoveringOnlyRecoloursTheCaption)
{
    button->SetSpeed(0);
    const int starts = platform.StartCount();
    Move();
    EXPECT_EQ(button->Font()->Color(), Web(0xff3300));
    EXPECT_EQ(TTimer::RunningCount(), 0);
    EXPECT_EQ(platform.StartCount(), starts);
    // The caption colour changes, but a full repaint still shows the normal face, because no tick
    // ever ran.
    form.Update();
    EXPECT_EQ(Face(), Web(0x0033ff));
    Leave();
    EXPECT_EQ(TTimer::RunningCount(), 0);
    EXPECT_EQ(button->Font()->Color(), clWhite);
}

TEST_F(FadeTest, ChangingSpeedDuringAFadeRestartsThePeriodWithTheNewInterval)
{
    Move();
    platform.Advance(16);
    EXPECT_EQ(Face(), Web(0x0235ff));
    // Ten ms into the second period the speed changes. The timer restarts with 30 ms from this
    // point, so the next tick comes 30 ms later, not after the 6 ms the old period had left.
    platform.Advance(10);
    button->SetSpeed(30);
    EXPECT_EQ(platform.Interval(TimerId()), 30);
    platform.Advance(29);
    EXPECT_EQ(Face(), Web(0x0235ff)) << "the 6 ms left of the old period are gone";
    platform.Advance(1);
    EXPECT_EQ(Face(), Web(0x0437ff));
}

TEST_F(FadeTest, ColorEqualToDestColorMovesTheBorderOneStepPerMoveAndTheLeaveBringsItAllBack)
{
    button->SetColor(clWhite);
    for (int i = 0; i < 3; ++i) {
        Move();
        EXPECT_EQ(RunOut(), 1);
    }
    // Each move runs one tick: the face is already at DestColor, and the border gains 2, so 192
    // becomes 194, 196, 198 after three moves. The leave then steps it down 2 a tick, through 196
    // and 194 to 192.
    EXPECT_EQ(Border(), Grey(198));
    Leave();
    Tick();
    EXPECT_EQ(Border(), Grey(196));
    EXPECT_EQ(RunOut(), 2) << "the face is home at once; the border steps back to silver";
    EXPECT_EQ(Border(), clSilver);
    EXPECT_EQ(Face(), clWhite);
}

// Small pointer moves over a light swatch whose face has arrived each run one tick that
// steps only the border. Once the fade has returned, every pixel of the button is the one
// it had at rest, caption included.
class ReturnRowTest : public SwatchTest, public ::testing::WithParamInterface<unsigned> {
protected:
    // Reads the button's rectangle from the form's surface, row by row, so two calls can be
    // compared pixel for pixel.
    std::vector<TColor> Pixels() const
    {
        std::vector<TColor> all;
        for (int y = kTop; y < kTop + kHeight; ++y)
            for (int x = kLeft; x < kLeft + kWidth; ++x)
                all.push_back(form.SurfacePixel(x, y));
        return all;
    }
};

TEST_P(ReturnRowTest, AfterMovesWhileFadedTheReturnRestoresEveryPixel)
{
    button->SetColor(Web(GetParam()));
    button->SetCaption("#ffffff");
    form.Update();
    const std::vector<TColor> rest = Pixels();
    Move();
    RunOut();
    for (int i = 0; i < 20; ++i) { // one-pixel moves, a few ticks apart
        // x alternates 4, 3, 4, ..., so every iteration is a real one-pixel move that runs a tick.
        Move(3 + (i + 1) % 2, 3);
        for (int t = 0; t < 3; ++t)
            Tick(); // nothing once the timer has stopped
    }
    // The moves did change the border, so the return that follows has something to undo.
    EXPECT_NE(Border(), clSilver);
    Leave();
    RunOut();
    EXPECT_FALSE(Running());
    EXPECT_EQ(Border(), clSilver);
    EXPECT_EQ(Face(), Web(GetParam()));
    EXPECT_TRUE(Pixels() == rest) << "a pixel of the button differs from its rest pixel";
}

INSTANTIATE_TEST_SUITE_P(Swatches, ReturnRowTest,
                         ::testing::Values(0xffffffu, 0xffccffu, 0xccccffu, 0xffccccu, 0x0033ffu),
                         [](const ::testing::TestParamInfo<unsigned>& row) {
                             char name[16];
                             std::snprintf(name, sizeof name, "Web%06x", row.param);
                             return std::string(name);
                         });

TEST_F(FadeTest, CaptionTakesTheHoverColourAtTheFirstMoveAndTheSavedOneAtTheLeave)
{
    button->Font()->SetColor(clGray);
    Move();
    EXPECT_EQ(button->Font()->Color(), Web(0xff3300));
    EXPECT_EQ(button->NormalCaptionColor(), clGray);
    Move();
    EXPECT_EQ(button->NormalCaptionColor(), clGray) << "later moves save nothing";
    Tick();
    bool hoverInk = false;
    // Only the inside of the button is scanned, one pixel in from each edge, so the border cannot
    // count as hover ink.
    for (int y = 1; y < kHeight - 1; ++y)
        for (int x = 1; x < kWidth - 1; ++x)
            hoverInk = hoverInk || At(x, y) == Web(0xff3300);
    EXPECT_TRUE(hoverInk) << "the tick draws the caption in the hover colour";
    Leave();
    EXPECT_EQ(button->Font()->Color(), clGray);
}

TEST_F(FadeTest, LeaveWithNoSavedCaptionColourKeepsTheFontColour)
{
    // A disabled button hears the leave without any move.
    button->Font()->SetColor(clGray);
    Leave();
    EXPECT_EQ(button->Font()->Color(), clGray);
    RunOut();
    // A font already in the hover colour saves nothing at the move either.
    button->Font()->SetColor(Web(0xff3300));
    Move();
    Leave();
    EXPECT_EQ(button->Font()->Color(), Web(0xff3300));
}

TEST_F(FadeTest, OnMouseLeaveIsCalledAfterTheLeaveIsHandled)
{
    std::vector<TColor> fontAtCall;
    button->onMouseLeave = TNotifyEvent([&](TObject* sender) {
        EXPECT_EQ(sender, button);
        fontAtCall.push_back(button->Font()->Color());
    });
    Move();
    Leave();
    // One call, made when the caption is already back to white, so the leave's handling comes
    // before the event.
    EXPECT_EQ(fontAtCall, std::vector<TColor>{clWhite});
}

TEST_F(FadeTest, PairsOutsideThePaletteStillArriveAndStop)
{
    struct Case {
        const char* what;
        TColor color, dest;
        int ticks;
    };
    // A ticks of 0 leaves the exact count unchecked; such a pair must still arrive within 1000
    // ticks and end on the resolved target.
    const Case cases[] = {
        {"system face colour to white", clBtnFace, clWhite, 0},
        {"white to a system colour", clWhite, clHighlight, 0},
        {"white to black: darker target", clWhite, clBlack, 128},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        button->SetColor(k.color);
        button->SetDestColor(k.dest);
        form.Update();
        EXPECT_EQ(Face(), ColorToRGB(k.color));
        Move();
        const int in = RunOut();
        EXPECT_LT(in, 1000);
        if (k.ticks) {
            EXPECT_EQ(in, k.ticks);
        }
        EXPECT_EQ(Face(), ColorToRGB(k.dest));
        Leave();
        const int out = RunOut();
        // The fade-out must take as many ticks as the fade-in, including for the pairs whose count
        // is not pinned.
        EXPECT_EQ(out, in);
        EXPECT_EQ(Face(), ColorToRGB(k.color));
        EXPECT_EQ(TTimer::RunningCount(), 0);
    }
}

TEST_F(FadeTest, HoverThroughTheFormsPointerTrackingEndsWithNoTimerRunning)
{
    form.Show();
    platform.SetCursorPos(form.ClientToScreen(Point(kLeft + 5, kTop + 5)));
    // The tracker reads the cursor over the button; the Move then starts the fade-in, which runs
    // 20 ticks.
    PointerTracker().Track();
    Move(5, 5);
    Ticks(20);
    platform.SetCursorPos(form.ClientToScreen(Point(100, 50)));
    PointerTracker().Track();
    EXPECT_EQ(button->FadeDelta(), -2);
    EXPECT_EQ(button->Font()->Color(), clWhite);
    // 20 * 16 ms is 20 ticks, exactly what the fade-out needs after 20 ticks in, so the face is
    // home and no timer is left.
    platform.Advance(20 * 16);
    EXPECT_EQ(Face(), Web(0x0033ff));
    EXPECT_EQ(TTimer::RunningCount(), 0);
}

TEST_F(FadeTest, WithoutAPlatformTimerTheMoveRaisesAndNothingFades)
{
    // The move recolours the caption first and then fails to get a timer, so the raise leaves the
    // caption changed and the face unfaded.
    platform.SetTimersUnavailable(true);
    EXPECT_THROW(button->Perform(WM_MOUSEMOVE, 0, MakePointParam(3, 3)), EOutOfResources);
    EXPECT_EQ(button->Font()->Color(), Web(0xff3300)) << "the caption was recoloured before";
    EXPECT_EQ(TTimer::RunningCount(), 0);
    EXPECT_EQ(Face(), Web(0x0033ff));
}

TEST_F(FadeTest, WithoutAPlatformTimerTheLeaveRaisesAndNothingFadesBack)
{
    Move();
    RunOut(); // fully faded in: the timer has stopped
    ASSERT_EQ(Face(), clWhite);
    const int started = platform.StartCount();
    platform.SetTimersUnavailable(true);
    EXPECT_THROW(Leave(), EOutOfResources);
    EXPECT_EQ(TTimer::RunningCount(), 0);
    // The start count is unchanged, so no timer was started while timers were unavailable.
    EXPECT_EQ(platform.StartCount(), started) << "no timer was given";
    form.Update();
    EXPECT_EQ(Face(), clWhite) << "the fade-out does not run";
}

TEST_F(FadeTest, FreeingAFadingButtonStopsItsTimer)
{
    Move();
    Ticks(3);
    delete button;
    EXPECT_EQ(TTimer::RunningCount(), 0);
    // The framework's running count and the platform's list are both checked, so a timer left
    // alive at either level would fail the test.
    EXPECT_TRUE(platform.RunningTimers().empty());
}

} // namespace
} // namespace hx::test
