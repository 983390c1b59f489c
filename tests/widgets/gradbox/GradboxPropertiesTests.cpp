// Construction, setters and what they repaint, the published properties and streaming.
#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "GradboxFixture.h"
#include "framework/streaming/ClassRegistry.h"
#include "framework/streaming/FormReader.h"
#include "framework/streaming/FormWriter.h"

namespace hx::test {
namespace {

// A panel built with no owner must come up with these values, which are also the defaults the
// published-properties test below expects, so a changed default has to be changed in both tests.
TEST_F(GradboxTest, ConstructionSetsTheDefaultsWithoutOpaqueness)
{
    TGradBox panel(nullptr);
    // Equality with the default style plus csReplicatable means no further style bit is set, an
    // opaque flag included.
    EXPECT_EQ(panel.ControlStyle(), kDefaultControlStyle | csReplicatable);
    EXPECT_EQ(panel.Width(), 200);
    EXPECT_EQ(panel.Height(), 100);
    EXPECT_EQ(panel.CaptionLeft(), 10);
    EXPECT_EQ(panel.CaptionTop(), 10);
    EXPECT_EQ(panel.TopColor(), clGreen);
    EXPECT_EQ(panel.LastColor(), clLime);
    EXPECT_EQ(panel.OutLineColor(), clBlack);
    EXPECT_FALSE(panel.DrawOutLine());
    EXPECT_EQ(panel.GradStyle(), gsTopBottom);
    EXPECT_FALSE(panel.Font3D());
    EXPECT_EQ(panel.FontDepth(), 1);
    EXPECT_EQ(panel.Style3D(), fsRaise3D);
    EXPECT_EQ(panel.BackFont(), clYellow);
    EXPECT_EQ(panel.Caption(), "");
    EXPECT_FALSE(panel.OnPaint().Assigned());
}

TEST_F(GradboxTest, SettingTheSameTopColorTwiceRepaintsOnce)
{
    TGradBox* panel = AddPanel(0, 0, 200, 228, gsLeftRight, clBlack, clWhite);
    int paints = 0;
    panel->SetOnPaint(TNotifyEvent([&](TObject*) { ++paints; }));
    // The first Update paints the new panel, and the count is reset so that only paints caused by
    // the setters below are counted.
    form.Update();
    paints = 0;

    // Two equal sets before one Update give one paint whether or not the second set invalidates,
    // so this pair alone cannot show that an unchanged value skips the repaint.
    panel->SetTopColor(RGB(255, 153, 0));
    panel->SetTopColor(RGB(255, 153, 0));
    form.Update();
    EXPECT_EQ(paints, 1);
    // Column 0 shows entry 2 of the orange-to-white ramp: green 153 + 2 x 0.4, blue 0 + 2.
    EXPECT_EQ(form.SurfacePixel(0, 0), RGB(255, 153, 2));
    // This third set, after the pending paint has been flushed, is the one that shows an unchanged
    // colour asks for no repaint: paints stays at 1.
    panel->SetTopColor(RGB(255, 153, 0));
    form.Update();
    EXPECT_EQ(paints, 1);
}

// Whether a change asks for a repaint, read from the form's invalid region.
struct SetterCase {
    // Shown by PrintTo and turned into the test's name by RowName, so each name must be unique and
    // must stay unique once its spaces are removed.
    const char* name;
    // Runs before the first Update, so whatever it invalidates is painted away before the change
    // is measured; an empty function is skipped.
    std::function<void(TGradBox&)> setup;
    std::function<void(TGradBox&)> change;
    // True expects the panel's whole bounds in the invalid region, false expects it empty.
    bool invalidates;
};

// Rows print as their names in test listings.
void PrintTo(const SetterCase& row, std::ostream* out)
{
    *out << row.name;
}

// One row a setter and situation, each on a fresh form.
class GradboxSetterTest : public GradboxTest, public ::testing::WithParamInterface<SetterCase> { };

// Each row gets a new panel at the same place, so one row's setup or change cannot leak into
// another row.
TEST_P(GradboxSetterTest, SettersRepaintOnlyOnARealChangeThatShows)
{
    const SetterCase& c = GetParam();
    // Created with the form as owner and never deleted by the test.
    auto* panel = new TGradBox(&form);
    // Bounds (30, 40) with size 200 x 100 give the expected invalid rectangle: right 30 + 200 =
    // 230, bottom 40 + 100 = 140.
    panel->SetBounds(30, 40, 200, 100);
    panel->SetParent(&form);
    if (c.setup)
        c.setup(*panel);
    form.Update();
    // Without this flush, the invalidation caused by creation or setup would be read as the
    // change's own.
    ASSERT_TRUE(form.InvalidRect().IsEmpty());
    c.change(*panel);
    // The change may not invalidate only part of the panel: the region must be all of its bounds
    // or nothing.
    EXPECT_EQ(form.InvalidRect(), c.invalidates ? Rect(30, 40, 230, 140) : TRect{});
}

// "OutLineColor while designed" -> "OutLineColorWhileDesigned".
std::string RowName(const ::testing::TestParamInfo<SetterCase>& row)
{
    std::string name;
    bool upper = false;
    // A space sets upper for the next character that is not a space, so "Caption same" becomes
    // "CaptionSame", and a run of spaces counts as a single space.
    for (const char* p = row.param.name; *p; ++p) {
        if (*p == ' ') {
            upper = true;
        } else {
            // The character goes through unsigned char first because std::toupper is undefined for
            // negative values other than EOF.
            name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*p))) : *p;
            upper = false;
        }
    }
    return name;
}

// Each "same" row sets the value that the constructor or setup has already given, as checked in
// the construction test. OutLineColor only shows with DrawOutLine on, and design mode alone does
// not turn it on. FontDepth and BackFont only show with Font3D on. The Font row changes the font
// object itself and expects the panel to repaint.
INSTANTIATE_TEST_SUITE_P(
    Setters, GradboxSetterTest,
    ::testing::ValuesIn(std::vector<SetterCase>{
        {"CaptionLeft", {}, [](TGradBox& p) { p.SetCaptionLeft(11); }, true},
        {"CaptionLeft same", {}, [](TGradBox& p) { p.SetCaptionLeft(10); }, false},
        {"CaptionTop", {}, [](TGradBox& p) { p.SetCaptionTop(0); }, true},
        {"CaptionTop same", {}, [](TGradBox& p) { p.SetCaptionTop(10); }, false},
        {"TopColor", {}, [](TGradBox& p) { p.SetTopColor(clRed); }, true},
        {"LastColor", {}, [](TGradBox& p) { p.SetLastColor(clRed); }, true},
        {"LastColor same", {}, [](TGradBox& p) { p.SetLastColor(clLime); }, false},
        {"GradStyle", {}, [](TGradBox& p) { p.SetGradStyle(gsNone); }, true},
        {"GradStyle same", {}, [](TGradBox& p) { p.SetGradStyle(gsTopBottom); }, false},
        {"DrawOutLine", {}, [](TGradBox& p) { p.SetDrawOutLine(true); }, true},
        {"Font3D", {}, [](TGradBox& p) { p.SetFont3D(true); }, true},
        {"Style3D", {}, [](TGradBox& p) { p.SetStyle3D(fsLow3D); }, true},
        {"Style3D same", {}, [](TGradBox& p) { p.SetStyle3D(fsRaise3D); }, false},
        {"OutLineColor without outline", {}, [](TGradBox& p) { p.SetOutLineColor(clRed); }, false},
        {"OutLineColor while designed", [](TGradBox& p) { p.SetDesigning(true); },
         [](TGradBox& p) { p.SetOutLineColor(clRed); }, false},
        {"OutLineColor with outline", [](TGradBox& p) { p.SetDrawOutLine(true); },
         [](TGradBox& p) { p.SetOutLineColor(clRed); }, true},
        {"OutLineColor same with outline", [](TGradBox& p) { p.SetDrawOutLine(true); },
         [](TGradBox& p) { p.SetOutLineColor(clBlack); }, false},
        {"FontDepth without 3D", {}, [](TGradBox& p) { p.SetFontDepth(3); }, false},
        {"FontDepth with 3D", [](TGradBox& p) { p.SetFont3D(true); }, [](TGradBox& p) { p.SetFontDepth(3); }, true},
        {"BackFont without 3D", {}, [](TGradBox& p) { p.SetBackFont(clRed); }, false},
        {"BackFont with 3D", [](TGradBox& p) { p.SetFont3D(true); }, [](TGradBox& p) { p.SetBackFont(clRed); }, true},
        {"BackFont same with 3D", [](TGradBox& p) { p.SetFont3D(true); }, [](TGradBox& p) { p.SetBackFont(clYellow); },
         false},
        {"Caption", {}, [](TGradBox& p) { p.SetCaption("a"); }, true},
        {"Caption same", {}, [](TGradBox& p) { p.SetCaption(""); }, false},
        {"Font", {}, [](TGradBox& p) { p.Font()->SetHeight(-20); }, true},
    }),
    RowName);

TEST_F(GradboxTest, TextChangeRunsTheDefaultHandlingThenRepaints)
{
    TGradBox* panel = AddPanel(0, 0, 100, 50, gsTopBottom, clBlack, clWhite);
    form.Update();
    // Sent straight to the panel, the notification repaints even with the text unchanged.
    panel->Perform(CM_TEXTCHANGED, 0, 0);
    // The whole panel is invalidated: AddPanel placed it at (0, 0) with size 100 x 50.
    EXPECT_EQ(form.InvalidRect(), Rect(0, 0, 100, 50));
    // The pending paint is flushed so that the click below starts from a clean form.
    form.Update();
    // Other messages keep the framework's handling: a click still reaches OnClick.
    int clicks = 0;
    panel->OnClick = TNotifyEvent([&](TObject*) { ++clicks; });
    // (5, 5) lies inside the panel's 100 x 50 rectangle, so the form routes the press and release
    // to the panel.
    form.MouseInput(miDown, mbLeft, 5, 5, 0);
    form.MouseInput(miUp, mbLeft, 5, 5, 0);
    EXPECT_EQ(clicks, 1);
}

// A plain test with no fixture: it only needs the class registered, which RegisterGradbox does
// before the lookup.
TEST(GradboxPublished, PropertiesAreListedInOrderWithTheirDefaults)
{
    RegisterGradbox();
    const TClassInfo* info = TClassInfo::Find("TGradBox");
    ASSERT_NE(info, nullptr);
    std::vector<std::string> names;
    for (const TPropInfo& p : info->Properties())
        names.push_back(p.Name);
    // The inherited position properties come first, then the panel's own properties in their
    // declared order, then the inherited properties and events, each in alphabetical order.
    EXPECT_EQ(names, (std::vector<std::string>{
                         "Name",       "Left",      "Top",         "Width",        "Height",      "CaptionLeft",
                         "CaptionTop", "TopColor",  "LastColor",   "OutLineColor", "DrawOutLine", "GradStyle",
                         "Font3D",     "FontDepth", "Style3D",     "BackFont",     "Align",       "Caption",
                         "DragCursor", "DragMode",  "Enabled",     "Font",         "ParentFont",  "ParentShowHint",
                         "PopupMenu",  "ShowHint",  "Visible",     "OnClick",      "OnDblClick",  "OnDragDrop",
                         "OnDragOver", "OnEndDrag", "OnMouseDown", "OnMouseMove",  "OnMouseUp",   "OnPaint",
                         "OnStartDrag"}));

    struct Default {
        const char* name;
        // std::nullopt stands for a property with no default, which is the case for DrawOutLine
        // and Font3D; Booleans with a default use 1 for True.
        std::optional<std::int64_t> value;
    };
    // Each failed check prints its property name, because the loop gives no other sign of which
    // row failed.
    for (const Default& d :
         {Default{"CaptionLeft", 10}, Default{"CaptionTop", 10}, Default{"TopColor", clGreen},
          Default{"LastColor", clLime}, Default{"OutLineColor", clBlack}, Default{"DrawOutLine", std::nullopt},
          Default{"GradStyle", gsTopBottom}, Default{"Font3D", std::nullopt}, Default{"FontDepth", 1},
          Default{"Style3D", fsRaise3D}, Default{"BackFont", clYellow}, Default{"Align", alNone},
          Default{"DragCursor", crDrag}, Default{"DragMode", dmManual}, Default{"Enabled", 1}, Default{"ParentFont", 1},
          Default{"ParentShowHint", 1}, Default{"Visible", 1}})
        EXPECT_EQ(info->FindProperty(d.name)->Default, d.value) << d.name;
    EXPECT_EQ(info->FindProperty("Caption")->DefaultString, std::string());
    // Both enumerations are listed in order of their values, and the default gsTopBottom comes
    // first.
    EXPECT_EQ(info->FindProperty("GradStyle")->Enum->Values,
              (std::vector<std::string>{"gsTopBottom", "gsBottomTop", "gsLeftRight", "gsRightLeft", "gsNone"}));
    EXPECT_EQ(info->FindProperty("Style3D")->Enum->Values,
              (std::vector<std::string>{"fsLowShadow", "fsRaiseShadow", "fsLow3D", "fsRaise3D"}));
    // The streaming registry must know the class as well, since the form reader creates each
    // object from the type name in "object X: TGradBox".
    EXPECT_NE(FindClass("TGradBox"), nullptr);
}

// The right backdrop panel as the main window describes it, plus every own property set
// away from its default.
const char* const kDescription = "object Backdrop: TForm\n"
                                 "  ClientHeight = 228\n"
                                 "  ClientWidth = 448\n"
                                 "  object GradBox2: TGradBox\n"
                                 "    Left = 248\n"
                                 "    Top = 0\n"
                                 "    Width = 200\n"
                                 "    Height = 228\n"
                                 "    TopColor = clBlack\n"
                                 "    LastColor = clWhite\n"
                                 "    DrawOutLine = False\n"
                                 "    GradStyle = gsRightLeft\n"
                                 "    Font3D = False\n"
                                 "    Align = alRight\n"
                                 "  end\n"
                                 "  object Fancy: TGradBox\n"
                                 "    Left = 5\n"
                                 "    Top = 6\n"
                                 "    Width = 70\n"
                                 "    Height = 80\n"
                                 "    CaptionLeft = -3\n"
                                 "    CaptionTop = 4\n"
                                 "    TopColor = $00123456\n"
                                 "    LastColor = clBtnFace\n"
                                 "    OutLineColor = clRed\n"
                                 "    DrawOutLine = True\n"
                                 "    GradStyle = gsNone\n"
                                 "    Font3D = True\n"
                                 "    FontDepth = 3\n"
                                 "    Style3D = fsLowShadow\n"
                                 "    BackFont = clNavy\n"
                                 "    Caption = 'it''s 3D'\n"
                                 "    Enabled = False\n"
                                 "  end\n"
                                 "end\n";

TEST_F(GradboxTest, FormDescriptionRoundTrip)
{
    // Registration comes before the reading, so the reader can create the two TGradBox objects by
    // name.
    RegisterGradbox();
    TForm read(nullptr);
    ReadComponent(&read, kDescription, "backdrop.form");

    auto* right = dynamic_cast<TGradBox*>(read.FindComponent("GradBox2"));
    auto* fancy = dynamic_cast<TGradBox*>(read.FindComponent("Fancy"));
    ASSERT_NE(right, nullptr);
    ASSERT_NE(fancy, nullptr);
    // A panel read as a child of the form is also parented to it, not only owned by it.
    EXPECT_EQ(right->Parent(), &read);
    EXPECT_EQ(right->GradStyle(), gsRightLeft);
    EXPECT_EQ(right->TopColor(), clBlack);
    EXPECT_EQ(right->Align(), alRight);
    EXPECT_EQ(fancy->CaptionLeft(), -3);
    // The value $00123456 is read as the hexadecimal number 0x123456.
    EXPECT_EQ(fancy->TopColor(), 0x123456);
    EXPECT_EQ(fancy->LastColor(), clBtnFace);
    EXPECT_EQ(fancy->FontDepth(), 3);
    EXPECT_EQ(fancy->Style3D(), fsLowShadow);
    // A doubled quote inside a quoted string is read as a single quote.
    EXPECT_EQ(fancy->Caption(), "it's 3D");
    EXPECT_FALSE(fancy->Enabled());

    // Written back: the panels' blocks as they were read (defaults left out), except the
    // two Booleans without a default, which are always written.
    const std::string written = WriteComponent(&read);
    std::string expectedPanels = kDescription;
    // The expected text runs from GradBox2's block to the form's closing "end", so the form's own
    // lines are left out of the comparison while both panel blocks and the closing line must
    // appear exactly as written.
    expectedPanels = expectedPanels.substr(expectedPanels.find("  object GradBox2"));
    EXPECT_NE(written.find(expectedPanels), std::string::npos) << written;

    TForm again(nullptr);
    ReadComponent(&again, written, "written.form");
    // A second read and write must reproduce the first written text exactly, so written output
    // read back in is written the same way again.
    EXPECT_EQ(WriteComponent(&again), written);
}

} // namespace
} // namespace hx::test
