// The contrast of the swatches against white and against black: the ratios cut to
// hundredths and rated, the line that says so in both languages, the menu item that adds
// it to every swatch's hint and description, and the choice kept in the settings file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/Contrast.h"
#include "framework/runtime/AccessibleQuery.h"
#include "framework/services/Translator.h"
#include "tests/app/MainFormFixture.h"

namespace hx::test {
namespace {

// Selects a language for one test and the texts as written again afterwards.
struct TLanguageScope {
    explicit TLanguageScope(const char* language) { SelectLanguage(language); }
    ~TLanguageScope() { SelectLanguage(std::string(kSourceLanguage)); }
};

// Names of the swatches used below.
constexpr int kBlue = 1;    // #0000ff
constexpr int kOrange = 89; // #ff9900
constexpr int kYellow = 91; // #ffff00

TEST(Contrast, KnownColoursInBothLanguages)
{
    const struct {
        TColor Color;
        const char* English;
        const char* Japanese;
    } cases[] = {
        {RGB(0, 0, 255), "white 8.59:1 AAA · black 2.44:1 —", "白 8.59:1 AAA · 黒 2.44:1 —"},
        {RGB(0, 51, 255), "white 7.19:1 AAA · black 2.91:1 —", "白 7.19:1 AAA · 黒 2.91:1 —"},
        {RGB(255, 255, 0), "white 1.07:1 — · black 19.55:1 AAA", "白 1.07:1 — · 黒 19.55:1 AAA"},
        {RGB(255, 255, 255), "white 1.00:1 — · black 21.00:1 AAA", "白 1.00:1 — · 黒 21.00:1 AAA"},
        {RGB(0, 0, 0), "white 21.00:1 AAA · black 1.00:1 —", "白 21.00:1 AAA · 黒 1.00:1 —"},
        {RGB(255, 153, 0), "white 2.14:1 — · black 9.80:1 AAA", "白 2.14:1 — · 黒 9.80:1 AAA"},
        // Against black 4.4853…: cut to 4.48, short of AA.
        {RGB(51, 102, 255), "white 4.68:1 AA · black 4.48:1 AA large", "白 4.68:1 AA · 黒 4.48:1 AA 大きな文字"},
        // Against black 4.50098…: AA. No swatch, but a colour picked elsewhere can be it.
        {RGB(204, 51, 153), "white 4.66:1 AA · black 4.50:1 AA", "白 4.66:1 AA · 黒 4.50:1 AA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.English);
        EXPECT_EQ(ContrastLine(c.Color), c.Japanese);
        const TLanguageScope english("en");
        EXPECT_EQ(ContrastLine(c.Color), c.English);
    }
}

TEST(Contrast, HundredthsAreCutAndRatedOnWhatIsShown)
{
    const struct {
        double Ratio;
        int Hundredths;
        TContrastRating Rating;
    } cases[] = {
        {1.0, 100, TContrastRating::None},
        {2.999999, 299, TContrastRating::None},
        {3.0, 300, TContrastRating::AALarge},
        {4.4999, 449, TContrastRating::AALarge},
        {4.49999999, 449, TContrastRating::AALarge}, // still shown as 4.49
        {4.5, 450, TContrastRating::AA},
        {6.999, 699, TContrastRating::AA},
        {7.0, 700, TContrastRating::AAA},
        {1.05 / 0.05, 2100, TContrastRating::AAA}, // the last bit of 21 is not a hundredth lost
        {std::nextafter(21.0, 0.0), 2100, TContrastRating::AAA},
        {19.5569, 1955, TContrastRating::AAA},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Ratio);
        EXPECT_EQ(ContrastHundredths(c.Ratio), c.Hundredths);
        EXPECT_EQ(RateContrast(ContrastHundredths(c.Ratio)), c.Rating);
    }
}

// The line for the web colour "#rrggbb", from the definition written out again in long
// double, the cut done on the printed digits.
std::string ReferenceLine(const std::string& code)
{
    auto linear = [](int channel) {
        const long double c = channel / 255.0L;
        return c <= 0.04045L ? c / 12.92L : std::pow((c + 0.055L) / 1.055L, 2.4L);
    };
    const int r = std::stoi(code.substr(1, 2), nullptr, 16);
    const int g = std::stoi(code.substr(3, 2), nullptr, 16);
    const int b = std::stoi(code.substr(5, 2), nullptr, 16);
    const long double luminance = 0.2126L * linear(r) + 0.7152L * linear(g) + 0.0722L * linear(b);
    auto shown = [](long double ratio) {
        char digits[32];
        std::snprintf(digits, sizeof digits, "%.6Lf", ratio);
        std::string text(digits);
        // Six digits leave room to see that no ratio here lies near a hundredth's edge.
        const std::string beyond = text.substr(text.size() - 4);
        EXPECT_TRUE(beyond == "0000" || (beyond > "0001" && beyond < "9999")) << text;
        return text.substr(0, text.size() - 4);
    };
    auto rating = [](const std::string& text) {
        const double value = std::stod(text);
        return value >= 7 ? "AAA" : value >= 4.5 ? "AA" : value >= 3 ? "AA 大きな文字" : "—";
    };
    const std::string white = shown(1.05L / (luminance + 0.05L));
    const std::string black = shown((luminance + 0.05L) / 0.05L);
    return "白 " + white + ":1 " + rating(white) + " · 黒 " + black + ":1 " + rating(black);
}

TEST_F(MainFormTest, EverySwatchHintAgainstAnIndependentReference)
{
    TMainForm1& form = Create();
    std::string plain[kSwatchCount];
    for (int n = 1; n <= kSwatchCount; ++n)
        plain[n - 1] = form.GlowFadeButton(n)->Hint();
    form.ShowContrast1->Click();
    for (int n = 1; n <= kSwatchCount; ++n) {
        const TGlowFadeButton* swatch = form.GlowFadeButton(n);
        SCOPED_TRACE(swatch->Caption());
        // The first line stays as the description wrote it ("RGB(102,255,00)" included).
        EXPECT_EQ(swatch->Hint(), plain[n - 1] + "\n" + ReferenceLine(swatch->Caption()));
    }
}

TEST_F(MainFormTest, ContrastItemSitsUnderAlwaysOnTopAndStartsOff)
{
    TMainForm1& form = Create();
    TMenuItem* root = form.PopupMenu1->Items();
    EXPECT_EQ(root->IndexOf(form.ShowContrast1), root->IndexOf(form.N4) + 1);
    EXPECT_EQ(form.ShowContrast1->Caption(), "コントラストを表示(&T)");
    EXPECT_FALSE(form.ShowContrast1->Checked());
    EXPECT_FALSE(form.ContrastShown());
    EXPECT_EQ(form.GlowFadeButton(kBlue)->Hint(), "RGB(0,0,255)");

    form.ShowContrast1->Click();
    EXPECT_TRUE(form.ShowContrast1->Checked());
    EXPECT_TRUE(form.N4->Checked()) << "the items are independent";
    form.ShowContrast1->Click();
    EXPECT_FALSE(form.ShowContrast1->Checked());
    EXPECT_EQ(form.GlowFadeButton(kBlue)->Hint(), "RGB(0,0,255)");
}

// The item's caption and the hints it gives, in each language, on and then off again.
TEST_F(MainFormTest, HintsWithTheItemOnAndOffInBothLanguages)
{
    const struct {
        const char* Language;
        const char* Caption;
        const char* Blue;
        const char* Yellow;
    } cases[] = {
        {"ja", "コントラストを表示(&T)", "RGB(0,0,255)\n白 8.59:1 AAA · 黒 2.44:1 —",
         "RGB(255,255,0)\n白 1.07:1 — · 黒 19.55:1 AAA"},
        {"en", "Show con&trast", "RGB(0,0,255)\nwhite 8.59:1 AAA · black 2.44:1 —",
         "RGB(255,255,0)\nwhite 1.07:1 — · black 19.55:1 AAA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Language);
        const TLanguageScope language(c.Language);
        TMainForm1& form = Create();
        EXPECT_EQ(form.ShowContrast1->Caption(), c.Caption);
        form.ShowContrast1->Click();
        EXPECT_EQ(form.GlowFadeButton(kBlue)->Hint(), c.Blue);
        EXPECT_EQ(form.GlowFadeButton(kYellow)->Hint(), c.Yellow);
        form.ShowContrast1->Click();
        EXPECT_EQ(form.GlowFadeButton(kBlue)->Hint(), "RGB(0,0,255)");
        EXPECT_EQ(form.GlowFadeButton(kYellow)->Hint(), "RGB(255,255,0)");
        Form.reset();
        MainForm1 = nullptr;
    }
}

TEST_F(MainFormTest, AccessibleDescriptionCarriesTheContrast)
{
    TMainForm1& form = Create();
    // The panels come first, then the swatches in order.
    auto description = [&](int n) { return AccessibleTree(&form).Children[1 + n].Description; };
    EXPECT_EQ(description(kOrange), "RGB(255,153,0)");
    form.ShowContrast1->Click();
    EXPECT_EQ(description(kOrange), "RGB(255,153,0)\n白 2.14:1 — · 黒 9.80:1 AAA");
    form.ShowContrast1->Click();
    EXPECT_EQ(description(kOrange), "RGB(255,153,0)");
}

TEST_F(MainFormTest, ContrastSettingRoundTrip)
{
    const struct {
        const char* File;    // before the start
        bool Read;           // shown at the start
        bool Chosen;         // before closing
        const char* Written; // the file after closing
    } cases[] = {
        // Never chosen: the file stays as earlier versions write it.
        {"", false, false, "[SET]\nFRON=1\n"},
        {"[SET]\nFRON=0\n", false, false, "[SET]\nFRON=0\n"},
        {"[SET]\nFRON=1\n", false, true, "[SET]\nFRON=1\nCONTRAST=1\n"},
        {"[SET]\nFRON=1\nCONTRAST=1\n", true, true, "[SET]\nFRON=1\nCONTRAST=1\n"},
        {"[SET]\nCONTRAST=1\nFRON=1\n", true, false, "[SET]\nCONTRAST=0\nFRON=1\n"},
        {"[SET]\nFRON=1\nCONTRAST=0\n", false, false, "[SET]\nFRON=1\nCONTRAST=0\n"},
        // Unknown or empty values read as off; the key then holds what the close saw.
        {"[SET]\nFRON=1\nCONTRAST=yes\n", false, false, "[SET]\nFRON=1\nCONTRAST=0\n"},
        {"[SET]\nFRON=1\nCONTRAST=\n", false, true, "[SET]\nFRON=1\nCONTRAST=1\n"},
        // Another section's key is not the setting.
        {"[OTHER]\nCONTRAST=1\n", false, false, "[OTHER]\nCONTRAST=1\n[SET]\nFRON=1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        TMainForm1& form = CreateWithSettings(c.File);
        EXPECT_EQ(form.ContrastShown(), c.Read);
        EXPECT_EQ(form.ShowContrast1->Checked(), c.Read);
        EXPECT_EQ(form.GlowFadeButton(kBlue)->Hint().find('\n') != std::string::npos, c.Read);
        if (c.Chosen != c.Read)
            form.ShowContrast1->Click();
        EXPECT_EQ(CloseAndReadSettings(), c.Written);
    }
}

} // namespace
} // namespace hx::test
