// The main window as assistive technology sees it, read through the toolkit's own
// accessibility objects: swatches are push buttons named by their code and described by
// their decimal form, the panels are panes, the context menu lists its items; pressing a
// swatch or an item through them does what a click does. An object names its control or
// item by number, never by address: a control made where a freed one was is a new object.
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MainFormFixture.h"
#include "framework/runtime/AccessibleQuery.h"
#include "framework/runtime/GraphicControl.h"

namespace hx::test {
namespace {

constexpr int kPanels = 2;
constexpr int kSwatches = 91;

TEST_F(MainFormTest, AccessibleTreeShowsPanelsSwatchesAndMenu)
{
    TMainForm1& form = Create();
    const TAccessibleNode root = AccessibleTree(&form);
    EXPECT_EQ(root.Role, "Window");
    EXPECT_EQ(root.Name, "Hexatint91");
    ASSERT_EQ(root.Children.size(), static_cast<size_t>(kPanels + kSwatches + 1));

    for (int i = 0; i < kPanels; ++i) {
        EXPECT_EQ(root.Children[i].Role, "Pane") << i;
        EXPECT_TRUE(root.Children[i].Actions.empty()) << i;
    }
    for (int n = 1; n <= kSwatches; ++n) {
        const TAccessibleNode& swatch = root.Children[kPanels + n - 1];
        SCOPED_TRACE("swatch " + std::to_string(n));
        EXPECT_EQ(swatch.Role, "PushButton");
        EXPECT_EQ(swatch.Actions, std::vector<std::string>{"Press"});
        EXPECT_EQ(swatch.ScreenRect.Right - swatch.ScreenRect.Left, 40);
        EXPECT_EQ(swatch.ScreenRect.Bottom - swatch.ScreenRect.Top, 20);
    }
    // A few swatches as a screen reader announces them, where they are in the window's
    // client area: the first and last of the palette, the tallest column's top, and two
    // inner ones.
    const TPoint client = form.ClientToScreen(Point(0, 0));
    const struct {
        int Number;
        const char* Name;
        const char* Description;
        int Left, Top;
    } swatches[] = {
        {1, "#0000ff", "RGB(0,0,255)", 4, 54},        {41, "#ff00ff", "RGB(255,0,255)", 204, 4},
        {70, "#66ff00", "RGB(102,255,00)", 284, 184}, {89, "#ff9900", "RGB(255,153,0)", 404, 114},
        {91, "#ffff00", "RGB(255,255,0)", 404, 154},
    };
    for (const auto& s : swatches) {
        SCOPED_TRACE("swatch " + std::to_string(s.Number));
        const TAccessibleNode& swatch = root.Children[kPanels + s.Number - 1];
        EXPECT_EQ(swatch.Name, s.Name);
        EXPECT_EQ(swatch.Description, s.Description);
        EXPECT_EQ(swatch.ScreenRect, Bounds(client.X + s.Left, client.Y + s.Top, 40, 20));
    }

    const TAccessibleNode& menu = root.Children.back();
    EXPECT_EQ(menu.Role, "PopupMenu");
    const struct {
        const char* Role;
        const char* Name;
        bool Checked;
        bool Pressable;
    } items[] = {
        {"MenuItem", "常に手前に表示(S)", true, true},
        {"MenuItem", "コントラストを表示(T)", false, true},
        {"Separator", "", false, false},
        {"MenuItem", "コピー形式(C)", false, false}, // opens its submenu
        {"MenuItem", "画面から色を取得(P)", false, true},
        {"MenuItem", "インフォメーション(I)...", false, true},
        {"Separator", "", false, false},
        {"MenuItem", "終了する(X)", false, true},
    };
    ASSERT_EQ(menu.Children.size(), std::size(items));
    for (size_t i = 0; i < std::size(items); ++i) {
        SCOPED_TRACE("menu item " + std::to_string(i));
        EXPECT_EQ(menu.Children[i].Role, items[i].Role);
        EXPECT_EQ(menu.Children[i].Name, items[i].Name);
        EXPECT_EQ(menu.Children[i].Checked, items[i].Checked);
        EXPECT_EQ(menu.Children[i].Actions.empty(), !items[i].Pressable);
    }
    const std::vector<TAccessibleNode>& formats = menu.Children[3].Children;
    ASSERT_EQ(formats.size(), 5u);
    EXPECT_EQ(formats[0].Name, "#ff9900");
    EXPECT_TRUE(formats[0].Checked);
    EXPECT_EQ(formats[4].Name, "rgb(255, 153, 0)");
    EXPECT_FALSE(formats[4].Checked);
    EXPECT_FALSE(formats[4].Actions.empty());
}

TEST_F(MainFormTest, PressingASwatchThroughAccessibilityClicksIt)
{
    TMainForm1& form = Create();
    ASSERT_TRUE(DoAccessibleAction(&form, {kPanels + 88}, "Press"));
    ASSERT_EQ(Platform.ClipboardTexts(), std::vector<std::string>{"#ff9900"});
    EXPECT_EQ(form.GradBox1->TopColor(), RGB(255, 153, 0));
    EXPECT_EQ(form.GradBox2->TopColor(), RGB(255, 153, 0));
    EXPECT_EQ(Platform.Beeps(), std::vector<unsigned>{0});

    EXPECT_FALSE(DoAccessibleAction(&form, {0}, "Press")) << "a panel has nothing to press";
    EXPECT_FALSE(DoAccessibleAction(&form, {kPanels + kSwatches + 1}, "Press")) << "no such child";
    EXPECT_EQ(Platform.ClipboardTexts().size(), 1u);
}

TEST_F(MainFormTest, AccessibleMenuItemTogglesAlwaysOnTop)
{
    TMainForm1& form = Create();
    ASSERT_TRUE(DoAccessibleAction(&form, {kPanels + kSwatches, 0}, "Press"));
    EXPECT_FALSE(form.N4->Checked());
    EXPECT_EQ(form.FormStyle(), fsNormal);
    EXPECT_FALSE(AccessibleTree(&form).Children.back().Children[0].Checked);
    EXPECT_FALSE(DoAccessibleAction(&form, {kPanels + kSwatches, 2}, "Press")) << "a separator";
}

TEST_F(MainFormTest, DisabledOrFreedSwatchesLeaveTheAccessibleTreeConsistent)
{
    TMainForm1& form = Create();
    form.GlowFadeButton(1)->SetEnabled(false);
    TAccessibleNode root = AccessibleTree(&form);
    EXPECT_TRUE(root.Children[kPanels].Disabled);
    EXPECT_TRUE(root.Children[kPanels].Actions.empty());
    EXPECT_FALSE(DoAccessibleAction(&form, {kPanels}, "Press"));
    EXPECT_TRUE(Platform.ClipboardTexts().empty());

    delete form.GlowFadeButton(2);
    root = AccessibleTree(&form);
    ASSERT_EQ(root.Children.size(), static_cast<size_t>(kPanels + kSwatches));
    EXPECT_EQ(root.Children[kPanels + 1].Name, "#0066ff") << "swatch 3 takes swatch 2's place";
}

// A screen reader holds an object by its number (its path on the bus). A control freed
// and another made at the same address: the number held leads nowhere, and the new control
// is an object of its own, never the old one speaking with the new control's name.
TEST_F(MainFormTest, AControlMadeWhereAFreedOneWasIsANewAccessibleObject)
{
    TMainForm1& form = Create();
    constexpr int kAdded = kPanels + kSwatches; // after the swatches, before the menu
    alignas(TGraphicControl) unsigned char storage[sizeof(TGraphicControl)];
    auto make = [&](const char* caption) {
        auto* control = new (storage) TGraphicControl(nullptr);
        control->SetParent(&form);
        control->SetCaption(caption);
        return control;
    };

    TGraphicControl* first = make("first");
    const TAccessibleNode before = AccessibleTree(&form).Children[kAdded];
    ASSERT_EQ(before.Name, "first");
    ASSERT_NE(before.Id, 0u);
    ASSERT_TRUE(AccessibleNodeById(before.Id).has_value());
    EXPECT_EQ(AccessibleNodeById(before.Id)->Name, "first");
    const TObjectId firstId = first->ObjectId();

    first->~TGraphicControl();
    EXPECT_FALSE(AccessibleNodeById(before.Id).has_value()) << "a freed control's object goes with it";
    EXPECT_EQ(AccessibleTree(&form).Children.size(), static_cast<size_t>(kAdded + 1));

    TGraphicControl* second = make("second");
    ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(first)) << "the same address";
    EXPECT_NE(second->ObjectId(), firstId);
    const TAccessibleNode after = AccessibleTree(&form).Children[kAdded];
    EXPECT_EQ(after.Name, "second");
    EXPECT_NE(after.Id, before.Id) << "the new control is a new object";
    EXPECT_FALSE(AccessibleNodeById(before.Id).has_value()) << "the old object does not speak for the new control";
    ASSERT_TRUE(AccessibleNodeById(after.Id).has_value());
    EXPECT_EQ(AccessibleNodeById(after.Id)->Name, "second");
    second->~TGraphicControl();
}

// A menu item's object follows its item: an item put in before it leaves it the same
// object (a new one for the newcomer), and a freed item's object goes with it.
TEST_F(MainFormTest, MenuItemObjectsFollowTheirItems)
{
    TMainForm1& form = Create();
    const TAccessibleNode onTop = AccessibleTree(&form).Children.back().Children[0];
    ASSERT_EQ(onTop.Name, "常に手前に表示(S)");

    auto* added = new TMenuItem(nullptr);
    added->SetCaption("&New");
    form.PopupMenu1->Items()->Insert(0, added);
    const TAccessibleNode menu = AccessibleTree(&form).Children.back();
    ASSERT_EQ(menu.Children.size(), 9u);
    EXPECT_EQ(menu.Children[0].Name, "New");
    EXPECT_NE(menu.Children[0].Id, onTop.Id);
    EXPECT_EQ(menu.Children[1].Name, onTop.Name);
    EXPECT_EQ(menu.Children[1].Id, onTop.Id) << "the same item, the same object";

    const unsigned addedId = menu.Children[0].Id;
    delete added;
    EXPECT_FALSE(AccessibleNodeById(addedId).has_value());
    EXPECT_EQ(AccessibleTree(&form).Children.back().Children[0].Id, onTop.Id);
}

} // namespace
} // namespace hx::test
