// The shine button with an action and a reading order: a linked button takes and follows its
// action (Checked as Down, in a group), a click runs it, freeing it leaves the button
// working; the button's pixels take no account of BiDiMode; all four new properties stream.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/runtime/Actions.h"
#include "framework/streaming/FormReader.h"
#include "framework/streaming/FormWriter.h"
#include "tests/widgets/shinespdbtn/ShinePaintSupport.h"

namespace hx::shinetest {
namespace {

// The actions, the list and the second button are created with the form as owner, as default
// member initializers that run after the base fixture's form already exists.
class ShineAction : public ShineFormTest {
protected:
    ShineAction()
    {
        form.Show();
        other->SetParent(&form);
        // The second button sits 40 pixels right of kLeft, so a click at kLeft + 5 reaches only
        // the first button.
        other->SetBounds(kLeft + 40, kTop, 25, 25);
        // Both actions are put in group 2 before they are linked, so checking one unchecks the
        // other, and each linked button takes GroupIndex 2.
        for (TAction* a : {first, second}) {
            a->SetActionList(list);
            a->SetGroupIndex(2);
        }
        // The caption, hint and handler are set before SetAction, so the button takes them when it
        // is linked and the test can read them at once.
        first->SetCaption("One");
        first->SetHint("The first");
        first->OnExecute = TNotifyEvent([this](TObject*) { ++runs; });
        button->SetAction(first);
        other->SetAction(second);
    }
    void ClickAt(int x, int y)
    {
        // The platform's pointer is moved to the same spot as the input, so any pointer-position
        // query during the click agrees with the message coordinates.
        platform.SetCursorPos(form.ClientToScreen(Point(x, y)));
        form.MouseInput(miDown, mbLeft, x, y, ssLeft);
        form.MouseInput(miUp, mbLeft, x, y, 0);
    }

    TActionList* list = new TActionList(&form);
    TAction* first = new TAction(&form);
    TAction* second = new TAction(&form);
    TShineSpeedButton* other = new TShineSpeedButton(&form);
    int runs = 0;
};

TEST_F(ShineAction, TakesAndFollowsItsActionWithCheckedAsDownInAGroup)
{
    EXPECT_EQ(button->Caption(), "One");
    EXPECT_EQ(button->Hint(), "The first");
    EXPECT_EQ(button->GroupIndex(), 2);
    // The action is not checked yet, so the button is up.
    EXPECT_FALSE(button->Down());

    first->SetCaption("Uno");
    first->SetHint("Primo");
    EXPECT_EQ(button->Caption(), "Uno");
    EXPECT_EQ(button->Hint(), "Primo");
    // Each property is set back straight away, so the later steps run on an enabled, visible
    // button.
    first->SetEnabled(false);
    EXPECT_FALSE(button->Enabled());
    first->SetEnabled(true);
    first->SetVisible(false);
    EXPECT_FALSE(button->Visible());
    first->SetVisible(true);

    first->SetChecked(true);
    EXPECT_TRUE(button->Down());
    // Checking the second action unchecks the first through their shared group, and the first
    // button follows its action up.
    second->SetChecked(true);
    EXPECT_TRUE(other->Down());
    EXPECT_FALSE(button->Down()) << "the group raised it";
    EXPECT_FALSE(first->Checked());
    form.Update();
    // After the paint, the sampled pixel is the up face colour, so the raised state has reached
    // the drawing as well.
    EXPECT_EQ(At(12, 12), ColorToRGB(button->Colors()->Color())) << "drawn up";
}

TEST_F(ShineAction, AClickRunsTheActionAndFreeingItLeavesTheButtonWorking)
{
    ClickAt(kLeft + 5, kTop + 5);
    EXPECT_EQ(runs, 1);
    // The button is in group 2, taken from its action, without all-up, so a click leaves it down.
    EXPECT_TRUE(button->Down()) << "a click in its group latches it, as without an action";

    // Freeing the action unlinks it from the button, which is left with no action.
    delete first;
    EXPECT_EQ(button->Action(), nullptr);
    int clicks = 0;
    ClickAt(kLeft + 5, kTop + 5); // nothing to run
    button->OnClick = TNotifyEvent([&](TObject*) { ++clicks; });
    ClickAt(kLeft + 5, kTop + 5);
    // Only the click made after OnClick was attached is counted, and runs stays at 1 because the
    // freed action no longer runs.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(runs, 1);
    // With no action linked, a caption set directly is the one that stays.
    button->SetCaption("Alone");
    form.Update();
    EXPECT_EQ(button->Caption(), "Alone");
}

// The shine button's drawing has no notion of reading order: every right-to-left mode,
// taken from the form or set on the button, leaves every pixel of a glyph-and-caption
// button as the left-to-right drawing has it.
class ShineBiDiPixels : public ShineFormTest, public ::testing::WithParamInterface<TBiDiMode> {
protected:
    ShineBiDiPixels()
    {
        button->SetBounds(kLeft, kTop, 90, 40);
        SetGlyphPixels(
            *button, {{0xFF0000, 0x00FF00, 0x0000FF}, {0x123456, 0xFF0000, 0x00FF00}, {0x808000, 0x0000FF, 0x123456}});
        button->SetCaption("Ab(1)");
        button->Colors()->SetGradation(true);
    }
    // The whole form is invalidated before the update, so each call reads a fresh drawing: 90 x 40
    // = 3600 pixels, row by row.
    std::vector<TColor> Pixels()
    {
        form.Invalidate();
        form.Update();
        std::vector<TColor> out;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 90; ++x)
                out.push_back(At(x, y));
        return out;
    }
};

TEST_P(ShineBiDiPixels, EveryModeDrawsTheSamePixels)
{
    ASSERT_EQ(button->BiDiMode(), bdLeftToRight);
    const std::vector<TColor> reference = Pixels();
    EXPECT_EQ(std::count(reference.begin(), reference.end(), RGB(0x12, 0x34, 0x56)), 2) << "the glyph is drawn";
    // The button still follows its parent's mode, so setting the form's mode reaches it, as the
    // next assertion checks.
    form.SetBiDiMode(GetParam());
    ASSERT_EQ(button->BiDiMode(), GetParam());
    EXPECT_EQ(Pixels(), reference) << "taken from the form";
    button->SetBiDiMode(GetParam());
    button->ForceState(ssDown);
    const std::vector<TColor> down = Pixels();
    button->SetBiDiMode(bdLeftToRight);
    // Without this difference, equal pixels could come from a drawing that ignores the pressed
    // state, not from one that ignores BiDiMode.
    EXPECT_NE(down, reference) << "the pressed look is a drawing of its own";
    EXPECT_EQ(Pixels(), down) << "pressed look";
}

// Only the three right-to-left modes are run; each is compared with the left-to-right drawing.
INSTANTIATE_TEST_SUITE_P(Modes, ShineBiDiPixels,
                         ::testing::Values(bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly));

TEST(ShineStreaming, ActionBiDiModeConstraintsAndParentBiDiModeRoundTrip)
{
    RegisterShinespdbtn();
    TPlatformScope platform;
    // The block is found verbatim in the written text, so its lines must stay in the order the
    // writer uses, with the sub-properties after Width. Checked = True on the action is what makes
    // the button come up down.
    const std::string body = "  object List1: TActionList\n"
                             "    object Go: TAction\n"
                             "      Caption = 'Go'\n"
                             "      GroupIndex = 1\n"
                             "      Checked = True\n"
                             "    end\n"
                             "  end\n"
                             "  object Shine1: TShineSpeedButton\n"
                             "    Action = Go\n"
                             "    BiDiMode = bdRightToLeftNoAlign\n"
                             "    Constraints.MaxHeight = 40\n"
                             "    Constraints.MinWidth = 30\n"
                             "    Height = 25\n"
                             "    Left = 0\n"
                             "    ParentBiDiMode = False\n"
                             "    Top = 0\n"
                             "    Width = 30\n"
                             "    Colors.Color = clBtnFace\n"
                             "    PressedColors.Color = clBtnHighlight\n";
    TForm form(nullptr);
    // The button's block in body has no closing line, so "  end" is added here along with the
    // form's own "end".
    ReadComponent(&form, "object Demo: TForm\n" + body + "  end\nend\n", "Demo.form");
    auto* shine = dynamic_cast<TShineSpeedButton*>(form.FindComponent("Shine1"));
    ASSERT_TRUE(shine);
    EXPECT_EQ(shine->Action(), form.FindComponent("Go"));
    EXPECT_EQ(shine->Caption(), "Go");
    EXPECT_EQ(shine->GroupIndex(), 1);
    EXPECT_TRUE(shine->Down());
    EXPECT_EQ(shine->BiDiMode(), bdRightToLeftNoAlign);
    EXPECT_FALSE(shine->ParentBiDiMode());
    EXPECT_EQ(shine->Constraints()->MinWidth(), 30);
    EXPECT_EQ(shine->Constraints()->MaxHeight(), 40);
    const std::string written = WriteComponent(&form);
    // Finding body unchanged in the written text also shows that the action, the reading order,
    // the constraints and ParentBiDiMode = False are all written back.
    EXPECT_NE(written.find(body), std::string::npos) << written;
}

} // namespace
} // namespace hx::shinetest
