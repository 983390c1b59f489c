/*
 * Rounds a colour to its nearest web-safe colour, tells palette colours apart from other web-safe
 * colours, and writes the "#rrggbb" codes used when copying and when announcing a pick.
 */
#include "app/NearestWebSafe.h"

#include <cstdio>

namespace hx {

TColor NearestWebSafe(TColor color)
{
    return RGB(NearestWebSafeLevel(GetRValue(color)), NearestWebSafeLevel(GetGValue(color)),
               NearestWebSafeLevel(GetBValue(color)));
}

bool IsSwatchColor(TColor color)
{
    // The mask drops bits above the 24 colour bits before comparing.
    return NearestWebSafe(color) == (color & 0xFFFFFF) &&
           (GetRValue(color) == 255 || GetGValue(color) == 255 || GetBValue(color) == 255);
}

std::string WebCode(TColor color)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", GetRValue(color), GetGValue(color), GetBValue(color));
    return text;
}

std::string PickAnnouncement(TColor picked, TColor answer)
{
    return WebCode(picked) + " \u2192 " + WebCode(answer);
}

} // namespace hx
