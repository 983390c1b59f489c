/*
 * Turns the framework's contrast ratios into cut hundredths, ratings and the translated line that
 * shows both, for white and for black.
 */
#include "app/Contrast.h"

#include <cmath>

#include "framework/graphics/FocusRing.h"
#include "framework/services/Translator.h"

namespace hx {

namespace {

// "4.48" from 448.
std::string HundredthsText(int hundredths)
{
    // Pads a one-digit fraction, so 407 reads 4.07, not 4.7.
    const int fraction = hundredths % 100;
    return std::to_string(hundredths / 100) + (fraction < 10 ? ".0" : ".") + std::to_string(fraction);
}

std::string RatingText(TContrastRating rating)
{
    switch (rating) {
    case TContrastRating::AAA: return "AAA";
    case TContrastRating::AA: return "AA";
    case TContrastRating::AALarge: return Tr("Contrast", "AA 大きな文字");
    case TContrastRating::None: break;
    }
    // None, and any other value, falls through to the dash.
    return "—";
}

} // namespace

int ContrastHundredths(double ratio)
{
    // The 1e-7 lifts a product such as 2099.9999999 to 2100 before floor cuts it.
    return static_cast<int>(std::floor(ratio * 100.0 + 1e-7));
}

TContrastRating RateContrast(int hundredths)
{
    if (hundredths >= 700)
        return TContrastRating::AAA;
    if (hundredths >= 450)
        return TContrastRating::AA;
    if (hundredths >= 300)
        return TContrastRating::AALarge;
    return TContrastRating::None;
}

TContrast ContrastOf(TColor color)
{
    // ContrastLine rates these cut hundredths, never the raw ratio, so the rating always matches
    // the number shown.
    return TContrast{ContrastHundredths(ContrastRatio(color, clWhite)),
                     ContrastHundredths(ContrastRatio(color, clBlack))};
}

std::string ContrastLine(TColor color)
{
    const TContrast contrast = ContrastOf(color);
    return Tr("Contrast", "白 %1:1 %2 · 黒 %3:1 %4",
              {HundredthsText(contrast.White), RatingText(RateContrast(contrast.White)), HundredthsText(contrast.Black),
               RatingText(RateContrast(contrast.Black))});
}

} // namespace hx
