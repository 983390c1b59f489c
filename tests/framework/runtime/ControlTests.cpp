// Controls and containers: the child list, hit testing, broadcast, alignment, caption,
// parent font and colour, messages, and the references the framework drops.
#include <gtest/gtest.h>

#include "Probe.h"
#include "framework/runtime/Menus.h"
#include "framework/runtime/PointerTracker.h"
#include "framework/services/RecordingPlatform.h"

namespace hx::test {
namespace {

class ControlTest : public ::testing::Test {
protected:
    ControlTest() { form.SetBounds(0, 0, 200, 100); }

    // Declared before the form, so the platform scope is constructed first and destroyed last,
    // after the form has freed its children.
    TPlatformScope platform;
    TLog log;
    TForm form{nullptr};
};

TEST_F(ControlTest, ChildrenKeepCreationOrderAndTheLastOneContainingThePointIsFound)
{
    // B overlaps A on [25, 50) in both axes and was created later, so it wins at (30, 30); (24,
    // 30) lies only in A, and (75, 30) misses B because a rect's right edge is exclusive.
    auto* a = new TProbe(&form, log, "A", Rect(0, 0, 50, 50), clRed);
    auto* b = new TProbe(&form, log, "B", Rect(25, 25, 75, 75), clRed);
    auto* c = new TProbe(&form, log, "C", Rect(100, 0, 150, 50), clRed);
    ASSERT_EQ(form.ControlCount(), 3);
    EXPECT_EQ(form.Controls(0), a);
    EXPECT_EQ(form.Controls(2), c);
    EXPECT_EQ(form.ControlAtPos(Point(30, 30), false), b);
    EXPECT_EQ(form.ControlAtPos(Point(24, 30), false), a);
    EXPECT_EQ(form.ControlAtPos(Point(75, 30), false), nullptr); // right edge is outside
    // A disabled child is skipped unless the second argument allows disabled ones; a hidden child
    // is skipped either way, so A is found again.
    b->SetEnabled(false);
    EXPECT_EQ(form.ControlAtPos(Point(30, 30), false), a);
    EXPECT_EQ(form.ControlAtPos(Point(30, 30), true), b);
    b->SetVisible(false);
    EXPECT_EQ(form.ControlAtPos(Point(30, 30), true), a);

    // Taking B out shrinks the list to A, C; putting it back appends it, giving A, C, B, and
    // freeing A then leaves C at index 0.
    b->SetParent(nullptr);
    EXPECT_EQ(form.ControlCount(), 2);
    EXPECT_EQ(b->Parent(), nullptr);
    b->SetParent(&form); // back in, now last
    EXPECT_EQ(form.Controls(2), b);
    delete a; // leaves the list as it goes
    EXPECT_EQ(form.ControlCount(), 2);
    EXPECT_EQ(form.Controls(0), c);
}

TEST_F(ControlTest, BroadcastStopsAtTheFirstReceiverThatSetsAResult)
{
    // Answers CM_BUTTONPRESSED itself and returns before the base Dispatch, counting each message
    // it receives in Calls.
    struct TCounter : TGraphicControl {
        TCounter(TForm* f, int answer, int& calls) : TGraphicControl(f), Answer(answer), Calls(calls) { SetParent(f); }
        void Dispatch(TMessage& m) override
        {
            if (m.Msg == CM_BUTTONPRESSED) {
                ++Calls;
                m.Result = Answer;
                return;
            }
            TGraphicControl::Dispatch(m);
        }
        int Answer;
        int& Calls;
    };
    int calls = 0;
    new TCounter(&form, 0, calls);
    new TCounter(&form, 7, calls);
    new TCounter(&form, 0, calls);
    TMessage m{CM_BUTTONPRESSED, 1, 0, 0};
    // The first counter answers 0, which does not stop the broadcast; the second answers 7 and
    // stops it, so the third is never called and calls is 2.
    form.Broadcast(m);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(m.Result, 7);
}

TEST_F(ControlTest, AlignLaysChildrenOutAndFollowsResizes)
{
    // The children are aligned in the order listed. Top takes a band of its own height (25 - 5 =
    // 20), bottom one of height 10 at 90; left (width 30) and right (width 40, at 200 - 40 = 160)
    // fill the 20..90 strip between them; client gets the remainder 30..160; alNone is left where
    // it was.
    struct Case {
        const char* name;
        TAlign align;
        TRect before;
        TRect expected;
    };
    // Client 200 x 100.
    const Case cases[] = {
        {"T1", alTop, Rect(5, 5, 15, 25), Rect(0, 0, 200, 20)},
        {"B1", alBottom, Rect(0, 0, 10, 10), Rect(0, 90, 200, 100)},
        {"L1", alLeft, Rect(0, 0, 30, 5), Rect(0, 20, 30, 90)},
        {"R1", alRight, Rect(0, 0, 40, 5), Rect(160, 20, 200, 90)},
        {"C1", alClient, Rect(0, 0, 1, 1), Rect(30, 20, 160, 90)},
        {"N1", alNone, Rect(3, 4, 13, 14), Rect(3, 4, 13, 14)},
    };
    std::vector<TProbe*> probes;
    for (const Case& k : cases) {
        probes.push_back(new TProbe(&form, log, k.name, k.before, clRed));
        probes.back()->SetAlign(k.align);
    }
    for (size_t i = 0; i < probes.size(); ++i)
        EXPECT_EQ(probes[i]->BoundsRect(), cases[i].expected) << cases[i].name;

    // Widening the client to 300 stretches the top band, moves the right child to 300 - 40 = 260,
    // and widens the client child to end at 260.
    form.SetClientWidth(300);
    EXPECT_EQ(probes[0]->BoundsRect(), Rect(0, 0, 300, 20));
    EXPECT_EQ(probes[3]->BoundsRect(), Rect(260, 20, 300, 90));
    EXPECT_EQ(probes[4]->BoundsRect(), Rect(30, 20, 260, 90));
    probes[0]->SetVisible(false); // the others take its band
    // With the top band hidden, the client child starts at 0.
    EXPECT_EQ(probes[4]->BoundsRect(), Rect(30, 0, 260, 90));
}

TEST_F(ControlTest, AnchoredChildrenFollowTheirEdgesOnResize)
{
    struct Case {
        TAnchors anchors;
        TRect expected; // after the client grows by 20 x 10
    };
    // The form grows by 20 x 10. A right anchor alone shifts the child 20 to the right; left plus
    // right stretches its width by 20; top plus bottom stretches its height by 10; right plus
    // bottom shifts it by both.
    const Case cases[] = {
        {akLeft | akTop, Rect(10, 10, 30, 30)},           {akRight | akTop, Rect(30, 10, 50, 30)},
        {akLeft | akRight | akTop, Rect(10, 10, 50, 30)}, {akLeft | akTop | akBottom, Rect(10, 10, 30, 40)},
        {akRight | akBottom, Rect(30, 20, 50, 40)},
    };
    std::vector<TProbe*> probes;
    for (const Case& k : cases) {
        probes.push_back(new TProbe(&form, log, "", Rect(10, 10, 30, 30), clRed));
        probes.back()->SetAnchors(k.anchors);
    }
    form.SetBounds(0, 0, 220, 110);
    for (size_t i = 0; i < probes.size(); ++i)
        EXPECT_EQ(probes[i]->BoundsRect(), cases[i].expected) << i;
}

TEST_F(ControlTest, CaptionFollowsTheNameWhileTheyAreEqual)
{
    // The caption was set from the name, so it tracks renames until it is given a text of its own,
    // after which renames leave it alone.
    auto* a = new TProbe(&form, log, "Panel1", Rect(0, 0, 10, 10), clRed);
    EXPECT_EQ(a->Caption(), "Panel1");
    a->SetName("Panel2");
    EXPECT_EQ(a->Caption(), "Panel2");
    a->SetCaption("Hello");
    a->SetName("Panel3");
    EXPECT_EQ(a->Caption(), "Hello");

    auto* b = new TProbe(&form, log, "", Rect(0, 0, 10, 10), clRed);
    // Without csSetCaption a rename never copies the name into the caption.
    b->SetControlStyle(b->ControlStyle() & ~csSetCaption);
    b->SetName("Quiet");
    EXPECT_EQ(b->Caption(), "");
}

TEST_F(ControlTest, ChildTakesTheParentsFontAndColourUntilItSetsItsOwn)
{
    form.Font()->SetName("ＭＳ Ｐゴシック");
    form.Font()->SetHeight(-12);
    auto* a = new TProbe(&form, log, "A", Rect(0, 0, 10, 10), clRed);
    auto* b = new TProbe(&form, log, "B", Rect(0, 0, 10, 10), clRed);
    EXPECT_EQ(a->Font()->Name(), "ＭＳ Ｐゴシック");
    EXPECT_TRUE(a->ParentFont());
    // Setting any font property of its own clears ParentFont, so the later height change on the
    // form reaches only A.
    b->Font()->SetColor(clWhite);
    EXPECT_FALSE(b->ParentFont());

    form.Font()->SetHeight(-20);
    EXPECT_EQ(a->Font()->Height(), -20);
    EXPECT_EQ(b->Font()->Height(), -12);
    EXPECT_TRUE(a->ParentFont());

    // Turning ParentColor on copies the form's colour at once and follows later changes; B keeps
    // its own red.
    a->SetParentColor(true);
    EXPECT_EQ(a->Color(), form.Color());
    form.SetColor(clAqua);
    EXPECT_EQ(a->Color(), clAqua);
    EXPECT_EQ(b->Color(), clRed);
}

TEST_F(ControlTest, ShowHintComesFromTheParentUntilSet)
{
    auto* a = new TProbe(&form, log, "A", Rect(0, 0, 10, 10), clRed);
    EXPECT_FALSE(a->ShowHint());
    form.SetShowHint(true);
    EXPECT_TRUE(a->ShowHint());
    // Setting ShowHint explicitly clears ParentShowHint, so the form's true no longer shows
    // through.
    a->SetShowHint(false);
    EXPECT_FALSE(a->ParentShowHint());
    EXPECT_FALSE(a->ShowHint());
}

TEST_F(ControlTest, FreeingAPopupMenuClearsTheControlsReference)
{
    auto* a = new TProbe(&form, log, "A", Rect(0, 0, 10, 10), clRed);
    auto* menu = new TPopupMenu(&form);
    // The control and the form both refer to the one menu; deleting it must clear both references.
    a->SetPopupMenu(menu);
    form.SetPopupMenu(menu);
    delete menu;
    EXPECT_EQ(a->PopupMenu(), nullptr);
    EXPECT_EQ(form.PopupMenu(), nullptr);
}

TEST_F(ControlTest, FreeingAControlDropsTheCaptureAndThePointerTracking)
{
    form.Show();
    auto* a = new TProbe(&form, log, "A", Rect(0, 0, 50, 50), clRed);
    // The cursor is placed over A first, so Track makes A the mouse control, and the button press
    // then captures A.
    platform.SetCursorPos(form.ClientToScreen(Point(10, 10)));
    PointerTracker().Track();
    form.MouseInput(miDown, mbLeft, 10, 10, ssLeft);
    EXPECT_EQ(PointerTracker().Capture(), a);
    EXPECT_EQ(PointerTracker().MouseControl(), a);
    delete a;
    // Freeing A clears the capture both in the tracker and on the platform (GetCapture).
    EXPECT_EQ(PointerTracker().Capture(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(PointerTracker().MouseControl(), nullptr);
    form.MouseInput(miUp, mbLeft, 10, 10, 0); // reaches the form, nothing dangling
    PointerTracker().Track();
    EXPECT_EQ(PointerTracker().MouseControl(), &form);
}

TEST_F(ControlTest, ScreenAndClientCoordinatesFollowTheParents)
{
    auto* inner = new TWinControl(&form);
    inner->SetBounds(20, 10, 100, 80);
    inner->SetParent(&form);
    auto* a = new TProbe(&form, log, "A", Rect(5, 6, 15, 16), clRed);
    a->SetParent(inner);
    const TPoint o = form.ClientOrigin();
    // A sits at (5, 6) inside a container at (20, 10), so its client (1, 2) is form client (26,
    // 18), offset by the form's client origin on screen.
    EXPECT_EQ(a->ClientToScreen(Point(1, 2)), Point(o.X + 26, o.Y + 18));
    EXPECT_EQ(a->ScreenToClient(Point(o.X + 26, o.Y + 18)), Point(1, 2));
    EXPECT_EQ(a->ParentForm(), &form);

    // Routing and painting descend into the container.
    form.MouseInput(miDown, mbLeft, 26, 18, ssLeft);
    form.MouseInput(miUp, mbLeft, 26, 18, 0);
    // The form point reaches A at its own (1, 2), and the click is logged before the button-up.
    EXPECT_EQ(log, (TLog{"down A 1,2", "click A", "up A 1,2"}));
    form.Update();
    // A covers form columns 25 to 34 and rows from 16, so (25, 16) is red while (24, 16) shows the
    // form's face colour.
    EXPECT_EQ(form.SurfacePixel(25, 16), clRed);
    EXPECT_EQ(form.SurfacePixel(24, 16), ColorToRGB(clBtnFace));
}

} // namespace
} // namespace hx::test
