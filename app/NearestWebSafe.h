#pragma once
// The answer to a colour picked from the screen: the web-safe colour nearest to it.
//
// Web-safe channels are the multiples of 51 (0x33): 0, 51, 102, 153, 204, 255. Rounding
// each channel to the nearest of them gives the nearest web-safe colour by straight-line
// distance in RGB as well, since the channels are independent. 51 is odd, so no channel
// value lies halfway between two levels and the answer never ties:
//
//   channel   0 … 25   26 … 76   77 … 127   128 … 178   179 … 229   230 … 255
//   level        0        51        102         153         204         255
//
// 91 of the 216 web-safe colours (those with a channel at 255) are the palette's swatches;
// the other 125 have no swatch.
#include <string>

#include "framework/core/Color.h"

namespace hx {

// The web-safe level nearest to channel (0 … 255).
constexpr int NearestWebSafeLevel(int channel)
{
    return (channel + 25) / 51 * 51;
}

// The web-safe colour nearest to color (an RGB value, 0x00BBGGRR).
TColor NearestWebSafe(TColor color);

// Whether color is a swatch's colour: web-safe with at least one channel at 255.
bool IsSwatchColor(TColor color);

// The web code "#rrggbb" of an RGB value.
std::string WebCode(TColor color);

// What screen readers hear of a pick: "#a1aec4 → #9999cc", the picked colour and its answer.
std::string PickAnnouncement(TColor picked, TColor answer);

} // namespace hx
