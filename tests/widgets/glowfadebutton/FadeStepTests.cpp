// The fade's arithmetic on its own: whole fades run frame by frame through NextFadeFrame,
// with no button, timer or surface; and ERGB, the button's clamp-and-pack call, whose stop
// ends the phase through the same place the tick does.
#include <climits>

#include <gtest/gtest.h>

#include "SwatchFixture.h"

#include "widgets/glowfadebutton/FadeStep.h"

namespace hx::test {
namespace {

constexpr TFadeRange kToWhite{Web(0x0033ff), clWhite};
constexpr TFadeRange kSilverToWhite{clSilver, clWhite};

// Frames until the face arrives (the arriving one included), and the colours then; -1
// ticks when it has not arrived after limit frames.
struct TRun {
    int Ticks = -1;
    TColor Face = 0;
    TColor Border = 0;
};

TRun RunFrames(TColor face, TColor border, int delta, TFadeRange faceRange, TFadeRange borderRange, int limit = 1000)
{
    TRun run{-1, face, border};
    for (int n = 1; n <= limit; ++n) {
        const TFadeFrame next = NextFadeFrame(run.Face, run.Border, delta, faceRange, borderRange);
        run.Face = next.Face;
        run.Border = next.Border;
        if (next.FaceArrived) {
            run.Ticks = n;
            break;
        }
    }
    return run;
}

TEST(FadeStep, WholeFadesArriveOnTheirExactTick)
{
    struct TCase {
        const char* What;
        TColor Face, Border;
        int Delta;
        TFadeRange FaceRange, BorderRange;
        int Ticks;
        TColor FaceEnd, BorderEnd;
    };
    const TCase cases[] = {
        // A channel from 0: 2, 4, ... 254, then 256 clamped to 255; the border is white early.
        {"#0033ff in", Web(0x0033ff), clSilver, 2, kToWhite, kSilverToWhite, 128, clWhite, clWhite},
        // 253, 251, ... and -1 clamped to 0; the border back at exactly 192.
        {"#0033ff out", clWhite, clWhite, -2, kToWhite, kSilverToWhite, 128, Web(0x0033ff), clSilver},
        // A face range shorter than the border's: the border stops where the face ends.
        {"#ccccff in", Web(0xccccff), clSilver, 2, {Web(0xccccff), clWhite}, kSilverToWhite, 26, clWhite, Grey(244)},
        {"#ccccff out", clWhite, Grey(244), -2, {Web(0xccccff), clWhite}, kSilverToWhite, 26, Web(0xccccff), clSilver},
        // Step 0 from an end: arrived on the first tick, nothing moved.
        {"step 0 at Color", Web(0x0033ff), clSilver, 0, kToWhite, kSilverToWhite, 1, Web(0x0033ff), clSilver},
        {"step 0 at DestColor", clWhite, clWhite, 0, kToWhite, kSilverToWhite, 1, clWhite, clWhite},
        // A negative step swaps the roles: the hover stops at Color at once (and the leave,
        // a positive step, fades towards DestColor as the first row does).
        {"negative step, hover", Web(0x0033ff), clSilver, -2, kToWhite, kSilverToWhite, 1, Web(0x0033ff), clSilver},
        // Color equal to DestColor: every tick arrives at once, the border moves one step.
        {"white swatch in", clWhite, clSilver, 2, {clWhite, clWhite}, kSilverToWhite, 1, clWhite, Grey(194)},
        {"white swatch out", clWhite, Grey(198), -2, {clWhite, clWhite}, kSilverToWhite, 1, clWhite, Grey(196)},
        // A darker target: each channel moves towards To's, whichever side that lies on.
        {"white to black", clWhite, clSilver, 2, {clWhite, clBlack}, kSilverToWhite, 128, clBlack, clWhite},
        // System colours are read by their raw bits: clBtnFace is index 15 in the low byte,
        // so it fades as red 15 would. Translating them is the caller's business.
        {"system colour, raw", clBtnFace, clSilver, 2, {clBtnFace, clWhite}, kSilverToWhite, 128, clWhite, clWhite},
        {"system target, raw",
         clWhite,
         clSilver,
         2,
         {clWhite, clHighlight},
         kSilverToWhite,
         128,
         RGB(13, 0, 0),
         clWhite},
    };
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.What);
        const TRun run = RunFrames(k.Face, k.Border, k.Delta, k.FaceRange, k.BorderRange);
        EXPECT_EQ(run.Ticks, k.Ticks);
        EXPECT_EQ(run.Face, k.FaceEnd);
        EXPECT_EQ(run.Border, k.BorderEnd);
    }
}

TEST(FadeStep, FramesStepEveryChannelAndNeverCarryATopByte)
{
    // The silver border is white on the 32nd frame of a #0033ff fade; the face goes on.
    TColor face = Web(0x0033ff), border = clSilver;
    for (int n = 1; n <= 32; ++n) {
        const TFadeFrame next = NextFadeFrame(face, border, 2, kToWhite, kSilverToWhite);
        face = next.Face;
        border = next.Border;
        EXPECT_EQ(border, n < 32 ? Grey(192 + 2 * n) : clWhite) << "frame " << n;
        EXPECT_FALSE(next.FaceArrived);
    }
    EXPECT_EQ(face, Web(0x4073ff));

    const TFadeFrame raw = NextFadeFrame(clBtnFace, clBtnShadow, 2, {clBtnFace, clWhite}, {clBtnShadow, clWhite});
    EXPECT_EQ(raw.Face, RGB(17, 2, 2));
    EXPECT_EQ(raw.Border, RGB(18, 2, 2));

    // Step 0 halfway: nothing moves and nothing arrives (the button ends such a fade).
    const TFadeFrame still = NextFadeFrame(Web(0x1447ff), Grey(212), 0, kToWhite, kSilverToWhite);
    EXPECT_EQ(still.Face, Web(0x1447ff));
    EXPECT_EQ(still.Border, Grey(212));
    EXPECT_FALSE(still.FaceArrived);
}

TEST(FadeStep, ClampsKeepChannelsInBytesOrBetweenThePairsValues)
{
    EXPECT_EQ(ClampToBytes(-5, 300, 128), RGB(0, 255, 128));
    EXPECT_EQ(ClampToBytes(INT_MIN, INT_MAX, 0), RGB(0, 255, 0));
    // The span of each channel, whichever colour of the pair holds the larger value.
    EXPECT_EQ(ClampToRange(0, 300, 100, {RGB(10, 20, 30), RGB(200, 100, 50)}), RGB(10, 100, 50));
    EXPECT_EQ(ClampToRange(0, 300, 100, {RGB(200, 100, 50), RGB(10, 20, 30)}), RGB(10, 100, 50));
    EXPECT_TRUE(AtRangeEnd(RGB(10, 20, 30), {RGB(10, 20, 30), RGB(200, 100, 50)}));
    EXPECT_TRUE(AtRangeEnd(RGB(200, 100, 50), {RGB(10, 20, 30), RGB(200, 100, 50)}));
    EXPECT_FALSE(AtRangeEnd(RGB(10, 100, 30), {RGB(10, 20, 30), RGB(200, 100, 50)})) << "one channel at each end";
}

using ErgbTest = SwatchTest;

// ERGB clamps and packs as the tick does, and its stop ends the phase: a fade-in rests Over,
// a fade-out Idle, and nothing is left ticking.
TEST_F(ErgbTest, ClampsPacksAndEndsARunningFadeAtAnEndUnlessTold)
{
    struct TCase {
        const char* What;
        int R, G, B;
        bool RangeClamp, NoStop;
        TColor Result;
        bool Stops;
    };
    const TCase cases[] = {
        {"bytes, inside", -5, 300, 128, false, false, RGB(0, 255, 128), false},
        {"bytes, at DestColor", 300, 300, 300, false, false, clWhite, true},
        {"range, middle", 100, 100, 300, true, false, RGB(100, 100, 255), false},
        {"range, below Color", -1, 0, 0, true, false, Web(0x0033ff), true},
        {"range, at the end, told not to stop", 999, 999, 999, true, true, clWhite, false},
    };
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.What);
        Move();
        ASSERT_EQ(button->FadePhase(), TFadePhase::FadingIn);
        EXPECT_EQ(button->ERGB(k.R, k.G, k.B, k.RangeClamp, k.NoStop, Web(0x0033ff), clWhite), k.Result);
        EXPECT_EQ(Running(), !k.Stops);
        EXPECT_EQ(button->FadePhase(), k.Stops ? TFadePhase::Over : TFadePhase::FadingIn);
        Leave();
        EXPECT_EQ(button->ERGB(-1, -1, -1, true, false, Web(0x0033ff), clWhite), Web(0x0033ff));
        EXPECT_FALSE(Running());
        EXPECT_EQ(button->FadePhase(), TFadePhase::Idle);
    }
    // A system colour pair is resolved first, as the tick resolves it.
    EXPECT_EQ(button->ERGB(0, 0, 0, true, true, clBtnFace, clWhite), ClassicSysColor(COLOR_BTNFACE));
}

using PhaseTest = SwatchTest;

// FadeTimer is public. A caller that stops it between fades (the benchmark does) must not
// leave the button unable to fade again, and one that starts it sees the fade that implies.
TEST_F(PhaseTest, ATimerStoppedOrStartedFromOutsideWinsOverThePhase)
{
    Move();
    Ticks(5);
    Leave();
    button->FadeTimer()->SetEnabled(false);
    EXPECT_EQ(button->FadePhase(), TFadePhase::Idle);
    button->SetColor(button->Color());
    Move();
    EXPECT_EQ(button->FadePhase(), TFadePhase::FadingIn);
    EXPECT_EQ(RunOut(), 128);
    EXPECT_EQ(button->FadePhase(), TFadePhase::Over);

    button->FadeTimer()->SetEnabled(true); // one more tick, as a move over it would run
    EXPECT_EQ(button->FadePhase(), TFadePhase::FadingIn);
    EXPECT_EQ(RunOut(), 1);
    EXPECT_EQ(button->FadePhase(), TFadePhase::Over);
}

} // namespace
} // namespace hx::test
