#pragma once
// The fade button's colour arithmetic, apart from the button: pure functions of colours and
// a step, with no timer and no drawing, so every rule of a fade tick can be checked alone.
// Colours are read by their low three bytes (red, green, blue); the top byte is ignored, so
// a caller that wants system colours translated resolves them first.
#include "framework/core/Color.h"

namespace hx {

// The two ends of one fading colour: where it rests (From) and where a hover takes it (To).
struct TFadeRange {
    TColor From = 0;
    TColor To = 0;
};

// Each channel limited to 0..255, then packed.
TColor ClampToBytes(int red, int green, int blue);
// Each channel limited to the span between the range's two values of that channel
// (whichever is larger), then packed.
TColor ClampToRange(int red, int green, int blue, TFadeRange range);
// Whether rgb has arrived at either end of the range: every channel at that end or beyond it
// (away from the other end).
bool AtRangeEnd(TColor rgb, TFadeRange range);
// rgb moved by delta per channel: a positive delta moves each channel towards To's, whichever
// side that lies on, a negative one towards From's; clamped to the range.
TColor StepWithinRange(TColor rgb, int delta, TFadeRange range);

// What one fade tick makes of the face and border.
struct TFadeFrame {
    TColor Face = 0;
    TColor Border = 0;
    bool FaceArrived = false; // the face stands at an end of its range
};

// One tick: face and border each stepped by delta within their own ranges. The border's
// arrival is not reported: it moves only while the face does.
TFadeFrame NextFadeFrame(TColor face, TColor border, int delta, TFadeRange faceRange, TFadeRange borderRange);

} // namespace hx
