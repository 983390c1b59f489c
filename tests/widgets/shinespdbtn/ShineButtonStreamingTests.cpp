// The shine button in form descriptions: its published list and defaults, what a
// description of a default button holds, reading a description back, and its palette page.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "framework/core/TypInfo.h"
#include "framework/runtime/Form.h"
#include "framework/services/RecordingPlatform.h"
#include "framework/streaming/ClassRegistry.h"
#include "framework/streaming/FormReader.h"
#include "framework/streaming/FormWriter.h"
#include "widgets/shinespdbtn/Shinespdbtn.h"

namespace hx {
namespace {

// One published property as the tests expect it: its name and its declared ordinal default. An
// empty optional means no default is declared, so "no default" and a default of 0 compare as
// different.
struct TExpectedProp {
    std::string Name;
    std::optional<std::int64_t> Default;
};

// Copies the name and default of each property in the order Properties() yields them, so a
// comparison checks the order of the list as well as its content.
std::vector<TExpectedProp> Published(const TClassInfo& info)
{
    std::vector<TExpectedProp> out;
    for (const TPropInfo& p : info.Properties())
        out.push_back({p.Name, p.Default});
    return out;
}

// Compares position by position, so a property moved in the list fails at its index even when the
// set of names is unchanged. On a size mismatch the ASSERT returns from this helper only, and the
// calling test goes on.
void ExpectPublished(const TClassInfo& info, const std::vector<TExpectedProp>& expected)
{
    const std::vector<TExpectedProp> actual = Published(info);
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].Name, expected[i].Name) << "at " << i;
        EXPECT_EQ(actual[i].Default, expected[i].Default) << expected[i].Name;
    }
}

// The lines of the object block of name within a description, without indentation.
std::vector<std::string> ObjectLines(const std::string& text, const std::string& name)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    bool inside = false;
    // Lines before the header are skipped. From the header on, lines are kept until the first one
    // that is exactly "end" once its leading spaces are removed, so nesting depth does not matter.
    while (std::getline(in, line)) {
        const std::string trimmed = line.substr(line.find_first_not_of(' '));
        // rfind with position 0 is a prefix test. The colon after the name keeps a search for
        // "Shine1" from matching a header "object Shine10: ...".
        if (trimmed.rfind("object " + name + ":", 0) == 0)
            inside = true;
        else if (inside && trimmed == "end")
            break;
        else if (inside)
            out.push_back(trimmed);
    }
    return out;
}

class ShineButtonStreaming : public testing::Test {
protected:
    void SetUp() override { RegisterShinespdbtn(); }

    // The form is passed both as the constructor argument and as the parent. The name given here
    // is what the written description and FindComponent go by.
    TShineSpeedButton* AddButton(TForm& form, const std::string& name)
    {
        auto* button = new TShineSpeedButton(&form);
        button->SetName(name);
        button->SetParent(&form);
        return button;
    }

    TPlatformScope platform;
};

TEST_F(ShineButtonStreaming, PublishedListHasTheButtonsOrderAndDefaults)
{
    // Stands for list entries with no default, such as the bounds, Caption and the events.
    const std::optional<std::int64_t> none;
    const TClassInfo* info = TClassInfo::Find("TShineSpeedButton");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->Parent(), TClassInfo::Find("TGraphicControl"));
    // The order is checked as well: the inherited properties come first, then the button's own,
    // with the enter and leave events last.
    ExpectPublished(*info, {
                               // inherited, re-published unchanged
                               {"Action", none},
                               {"Align", alNone},
                               {"Anchors", akLeft | akTop},
                               {"BiDiMode", none},
                               {"Caption", none},
                               {"Constraints", none},
                               {"Cursor", crDefault},
                               {"Enabled", 1},
                               {"Height", none},
                               {"Hint", none},
                               {"Left", none},
                               {"Name", none},
                               {"ParentBiDiMode", 1},
                               {"ParentShowHint", 1},
                               {"ShowHint", none},
                               {"Tag", 0},
                               {"Top", none},
                               {"Visible", 1},
                               {"Width", none},
                               {"OnClick", none},
                               {"OnDblClick", none},
                               {"OnMouseDown", none},
                               {"OnMouseMove", none},
                               {"OnMouseUp", none},
                               // the button's own
                               {"GroupIndex", 0},
                               {"Down", 0},
                               {"ClickDownHook", 0},
                               {"AccelCharDown", 0},
                               {"FrameType", ftNormalFrame},
                               {"Transparent", 0},
                               {"ActiveFrame", 1},
                               {"UpFrame", 1},
                               {"DownFrame", 1},
                               {"ActiveImage", aiFrameLight},
                               {"DisabledImage", diDefault},
                               {"DisabledHighlight", clBtnHighlight},
                               {"DisabledShadow", clBtnShadow},
                               {"Colors", none},
                               {"PressedColors", none},
                               {"ShineColor", clYellow},
                               {"Font", none},
                               {"FontHighlight", clNone},
                               {"FontShadow", clNone},
                               {"ActiveFont", none},
                               {"AllowAllUp", 0},
                               {"Layout", blGlyphLeft},
                               {"Margin", -1},
                               {"Spacing", 4},
                               {"Glyph", none},
                               {"OnMouseEnter", none},
                               {"OnMouseLeave", none},
                           });

    // The Color entry here has no default, which is why even a default button writes the face
    // colour of each set, as the next test expects.
    const TClassInfo* colors = TClassInfo::Find("TShineBtnColors");
    ASSERT_NE(colors, nullptr);
    ExpectPublished(*colors, {
                                 {"Highlight", clBtnHighlight},
                                 {"Shadow", clBtnShadow},
                                 {"DarkShadow", clWindowFrame},
                                 {"GradColor", clBlue},
                                 {"GradVertical", 0},
                                 {"Gradation", 0},
                                 {"Color", none},
                             });

    // Every declared default is what a new button holds.
    TShineSpeedButton button(nullptr);
    // A button built without an owner is checked against every entry that declares a default.
    // Entries without one, such as Colors or Font, are skipped.
    for (const TPropInfo& p : info->Properties())
        if (p.Default) {
            EXPECT_EQ(p.GetOrdinal(&button), *p.Default) << p.Name;
        }
}

TEST_F(ShineButtonStreaming, DefaultButtonStoresOnlyTheFaceColoursOfItsSets)
{
    TForm form(nullptr);
    form.SetName("Form1");
    AddButton(form, "ShineSpeedButton1");
    const std::vector<std::string> lines = ObjectLines(WriteComponent(&form), "ShineSpeedButton1");
    std::vector<std::string> sets, own;
    for (const std::string& line : lines) {
        // Lines of the two colour sets go to sets. Font and ActiveFont lines are dropped because
        // their content is not what this test checks. Everything else goes to own.
        if (line.rfind("Colors.", 0) == 0 || line.rfind("PressedColors.", 0) == 0)
            sets.push_back(line);
        else if (line.rfind("Font.", 0) != 0 && line.rfind("ActiveFont.", 0) != 0)
            own.push_back(line);
    }
    // Color has no default in the set's list, so each set writes it: clBtnFace for Colors and
    // clBtnHighlight for PressedColors. Neither set writes any other line.
    EXPECT_EQ(sets, (std::vector<std::string>{"Colors.Color = clBtnFace", "PressedColors.Color = clBtnHighlight"}));
    // Bounds have no default; every other default is left out.
    EXPECT_EQ(own, (std::vector<std::string>{"Height = 25", "Left = 0", "Top = 0", "Width = 25"}));
}

TEST_F(ShineButtonStreaming, DescriptionReadBackGivesEqualProperties)
{
    TForm first(nullptr);
    first.SetName("Form1");
    TShineSpeedButton* b = AddButton(first, "Shine1");
    // Every property below gets a value other than its default, so each one must be written and
    // read back for the comparisons to hold.
    b->SetBounds(5, 6, 40, 30);
    b->SetCaption("&Open");
    b->SetGroupIndex(2);
    b->SetAllowAllUp(true);
    // Set after GroupIndex so the button is already in a group when Down arrives, as in
    // GroupIndexIsAppliedBeforeDown.
    b->SetDown(true);
    b->SetClickDownHook(true);
    b->SetAccelCharDown(true);
    b->SetFrameType(ftEnclosedFrame);
    b->SetTransparent(true);
    b->SetActiveFrame(false);
    b->SetUpFrame(false);
    b->SetDownFrame(false);
    b->SetActiveImage(aiMaskLight);
    b->SetDisabledImage(diAlphaQuaterTrans);
    b->SetDisabledHighlight(clWhite);
    b->SetDisabledShadow(RGB(1, 2, 3));
    b->Colors()->SetGradation(true);
    b->Colors()->SetGradColor(clRed);
    b->PressedColors()->SetGradVertical(true);
    b->PressedColors()->SetDarkShadow(clNavy);
    b->SetShineColor(clAqua);
    b->Font()->SetHeight(-14);
    b->ActiveFont()->SetStyle(fsItalic | fsUnderline);
    b->SetFontHighlight(clWhite);
    b->SetFontShadow(clGray);
    b->SetLayout(blGlyphTop);
    b->SetMargin(3);
    b->SetSpacing(-2);
    b->Glyph()->SetSize(3, 2);
    // RGB(9, 99, 199) reads back below as the word 0x0963C7, since 9 = 0x09, 99 = 0x63 and 199 =
    // 0xC7 in 0x00RRGGBB order.
    b->Glyph()->Canvas()->SetPixel(1, 0, RGB(9, 99, 199));
    const std::string text = WriteComponent(&first);

    TForm second(nullptr);
    ReadComponent(&second, text, "shine.dfm");
    // dynamic_cast gives null if no component named Shine1 exists or if it has another class, and
    // the ASSERT then stops the test.
    auto* r = dynamic_cast<TShineSpeedButton*>(second.FindComponent("Shine1"));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Parent(), &second);
    // Writing the read form again must give exactly the first text, so nothing may be lost or
    // reordered on the way through.
    EXPECT_EQ(WriteComponent(&second), text);

    // Property by property, through the published list, sub-objects included.
    std::function<void(TObject*, TObject*, const TClassInfo&, const std::string&)> compare =
        [&](TObject* x, TObject* y, const TClassInfo& info, const std::string& prefix) {
            // Each property is compared through the first getter it has, ordinal and then string.
            // An object-valued property is walked again with its own class info and a dotted
            // prefix, so a failure names it as, for example, Colors.GradColor. Entries with none
            // of the three getters are skipped.
            for (const TPropInfo& p : info.Properties()) {
                if (p.GetOrdinal)
                    EXPECT_EQ(p.GetOrdinal(x), p.GetOrdinal(y)) << prefix << p.Name;
                else if (p.GetString)
                    EXPECT_EQ(p.GetString(x), p.GetString(y)) << prefix << p.Name;
                else if (p.GetObject)
                    compare(p.GetObject(x), p.GetObject(y), *ClassInfoOf(p.GetObject(x)), prefix + p.Name + ".");
            }
        };
    compare(b, r, *ClassInfoOf(b), "");
    // Checked on its own because compare only tests equality, which would also hold if both
    // buttons had lost Down.
    EXPECT_TRUE(r->Down());
    EXPECT_EQ(r->Glyph()->PixelFormat(), pf32bit);
    EXPECT_EQ(r->Glyph()->PixelWord(1, 0), 0x0963C7u);
    EXPECT_EQ(r->ControlStyle(), csCaptureMouse | csDoubleClicks); // Transparent took the opaque flag
}

TEST_F(ShineButtonStreaming, GroupIndexIsAppliedBeforeDown)
{
    TForm first(nullptr);
    first.SetName("Form1");
    TShineSpeedButton* b = AddButton(first, "Shine1");
    b->SetGroupIndex(1);
    b->SetDown(true);
    const std::string text = WriteComponent(&first);
    // The text must put GroupIndex before Down, the order of the published list, for the reading
    // below to end with the button down.
    const size_t group = text.find("GroupIndex = 1");
    ASSERT_NE(group, std::string::npos);
    EXPECT_LT(group, text.find("Down = True"));

    TForm second(nullptr);
    ReadComponent(&second, text, "shine.dfm");
    auto* r = static_cast<TShineSpeedButton*>(second.FindComponent("Shine1"));
    EXPECT_TRUE(r->Down());
    EXPECT_EQ(r->State(), ssDown);

    // The other way round the button is outside any group when Down arrives.
    TForm third(nullptr);
    ReadComponent(&third,
                  "object Form1: TForm\n"
                  "  object Shine1: TShineSpeedButton\n"
                  "    Down = True\n"
                  "    GroupIndex = 1\n"
                  "  end\n"
                  "end\n",
                  "reversed.dfm");
    auto* reversed = static_cast<TShineSpeedButton*>(third.FindComponent("Shine1"));
    EXPECT_EQ(reversed->GroupIndex(), 1);
    // GroupIndex is still taken from the text, so only the order of the two lines, not their
    // values, decides that Down is lost.
    EXPECT_FALSE(reversed->Down());
}

TEST_F(ShineButtonStreaming, RegisterListsTheButtonOnOnePalettePage)
{
    // Called twice so the count below shows that a repeated call does not list the button again,
    // on the same page or another.
    Shinespdbtn::Register();
    Shinespdbtn::Register();
    int pages = 0;
    for (const TPalettePage& page : PalettePages())
        for (const std::string& cls : page.Classes)
            if (cls == "TShineSpeedButton") {
                ++pages;
                EXPECT_EQ(page.Name, "Hexatint");
            }
    EXPECT_EQ(pages, 1);
    // Beyond the palette, the class must be found by name, and its Create must build a
    // TShineSpeedButton for an owner.
    const TRegisteredClass* registered = FindClass("TShineSpeedButton");
    ASSERT_NE(registered, nullptr);
    TForm owner(nullptr);
    TComponent* created = registered->Create(&owner);
    EXPECT_NE(dynamic_cast<TShineSpeedButton*>(created), nullptr);
}

} // namespace
} // namespace hx
