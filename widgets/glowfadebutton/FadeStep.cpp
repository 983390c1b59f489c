#include "widgets/glowfadebutton/FadeStep.h"

#include <algorithm>
#include <climits>

namespace hx {

namespace {

// A channel plus a step, kept inside int so that an extreme step cannot overflow.
int AddSaturated(int value, long long delta)
{
    return static_cast<int>(std::clamp<long long>(value + delta, INT_MIN, INT_MAX));
}

// Whether every channel of rgb lies at end or past it, "past" meaning away from other.
// Clamped values can only sit on the end, so this is "has arrived".
bool AtOrPast(TColor rgb, TColor end, TColor other)
{
    for (int i = 0; i < 3; ++i) {
        const int v = GetChannel(rgb, i), e = GetChannel(end, i);
        if (e >= GetChannel(other, i) ? v < e : v > e)
            return false;
    }
    return true;
}

} // namespace

TColor ClampToBytes(int red, int green, int blue)
{
    return RGB(std::clamp(red, 0, 255), std::clamp(green, 0, 255), std::clamp(blue, 0, 255));
}

TColor ClampToRange(int red, int green, int blue, TFadeRange range)
{
    int channels[3] = {red, green, blue};
    for (int i = 0; i < 3; ++i) {
        const int a = GetChannel(range.From, i), b = GetChannel(range.To, i);
        channels[i] = std::clamp(channels[i], std::min(a, b), std::max(a, b));
    }
    return RGB(channels[0], channels[1], channels[2]);
}

bool AtRangeEnd(TColor rgb, TFadeRange range)
{
    return AtOrPast(rgb, range.From, range.To) || AtOrPast(rgb, range.To, range.From);
}

TColor StepWithinRange(TColor rgb, int delta, TFadeRange range)
{
    int sums[3];
    for (int i = 0; i < 3; ++i) {
        const bool rising = GetChannel(range.To, i) >= GetChannel(range.From, i);
        sums[i] = AddSaturated(GetChannel(rgb, i), rising ? delta : -static_cast<long long>(delta));
    }
    return ClampToRange(sums[0], sums[1], sums[2], range);
}

TFadeFrame NextFadeFrame(TColor face, TColor border, int delta, TFadeRange faceRange, TFadeRange borderRange)
{
    TFadeFrame next;
    next.Face = StepWithinRange(face, delta, faceRange);
    next.Border = StepWithinRange(border, delta, borderRange);
    next.FaceArrived = AtRangeEnd(next.Face, faceRange);
    return next;
}

} // namespace hx
