#pragma once
// How readable text is on a colour and in it: the colour's contrast ratio against white and
// against black as WCAG 2.x measures it, and the line that says so ("white 7.19:1 AAA ·
// black 2.91:1 —"), which a swatch's hint gains when the contrast is shown.
//
// A ratio is shown with two decimals, cut and never rounded up, and rated on what is shown,
// so that a ratio shown as 4.50 passes AA and one shown as 4.49 does not:
//
//   shown ratio      rating
//   7.00 … 21.00     AAA
//   4.50 … 6.99      AA
//   3.00 … 4.49      AA large    ("AA 大きな文字" as written, translated elsewhere)
//   1.00 … 2.99      —
//
// The luminance and the ratio are the framework's (framework/graphics/FocusRing.h), which
// the focus ring picks its colours by.
#include <string>

#include "framework/core/Color.h"

namespace hx {

// A ratio in hundredths, cut: 4.4853 gives 448. A ratio within a billionth below a hundredth
// counts as that hundredth, so that the arithmetic's last bit cannot show 21 as 20.99.
int ContrastHundredths(double ratio);

enum class TContrastRating { None, AALarge, AA, AAA };

// The rating of a ratio given in hundredths, by the table above.
TContrastRating RateContrast(int hundredths);

// color against white and against black, in hundredths.
struct TContrast {
    int White = 100;
    int Black = 100;
};
TContrast ContrastOf(TColor color);

// color's contrast line in the user's language: "white 7.19:1 AAA · black 2.91:1 —" in
// English, "白 7.19:1 AAA · 黒 2.91:1 —" as written. The second line of a swatch's hint and
// description when the contrast is shown, and of anything else that announces a colour.
std::string ContrastLine(TColor color);

} // namespace hx
