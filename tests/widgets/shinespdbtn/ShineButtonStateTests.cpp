// The shine button's data: construction and what it costs the heap, colour sets and their
// notifications, setters and the repaints they ask for, the owned fonts and the glyph held at
// 32 bits.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/core/Exception.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Canvas.h"
#include "framework/runtime/Form.h"
#include "framework/services/RecordingPlatform.h"
#include "framework/services/Timer.h"
#include "tests/support/HeapBlocks.h"
#include "widgets/shinespdbtn/Shinespdbtn.h"

namespace hx {
namespace {

// Counts the OnChange notifications of a colour set and checks their sender.
struct TChangeCounter {
    // Installs the handler on the given set and so replaces any handler it already had. The lambda
    // holds this, so the counter must stay where it was built for as long as the set can notify.
    explicit TChangeCounter(TShineBtnColors& set) : Set(set)
    {
        set.OnChange = TNotifyEvent([this](TObject* sender) {
            ++Count;
            // Each notification has to name the counted set as its sender. A set that passed on
            // some other object here would fail, even though the count still rose.
            EXPECT_EQ(sender, &Set);
        });
    }
    // Held by reference: the set must outlive the counter. The tests declare the set first, so the
    // counter is destroyed before it.
    TShineBtnColors& Set;
    int Count = 0;
};

// A button on a painted form: whether a call asks for a repaint shows as the form's
// invalid region after it.
class ShineButtonOnForm : public testing::Test {
protected:
    // The form is 100 x 60 and the button sits at (10, 10) at its default 25 x 25. The first
    // Update paints everything, so no invalid region is left over from setup.
    ShineButtonOnForm()
    {
        form.SetBounds(0, 0, 100, 60);
        button->SetParent(&form);
        button->SetBounds(10, 10, 25, 25);
        form.Update();
    }

    // Update first flushes anything already pending, so the region read afterwards comes from
    // change() alone. The second Update leaves the form clean for the next call. A non-empty
    // region must equal the button's bounds exactly, here (10, 10)-(35, 35). A repaint of the
    // whole form still returns true but fails that expectation.
    bool AsksForRepaint(const std::function<void()>& change)
    {
        form.Update();
        change();
        const TRect invalid = form.InvalidRect();
        form.Update();
        if (invalid.IsEmpty())
            return false;
        EXPECT_EQ(invalid, button->BoundsRect());
        return true;
    }

    // Declared first, so it is built before the form and button and destroyed after them, since
    // members are destroyed in reverse order.
    TPlatformScope platform;
    TForm form{nullptr};
    // Owned by the form and never deleted in this fixture; its lifetime follows the form's.
    TShineSpeedButton* button = new TShineSpeedButton(&form);
};

// A button with no owner and no parent, so every value read comes from construction alone.
TEST(ShineButton, ConstructionGivesTheDefaultsAndExactlyCaptureOpaqueAndDoubleClicks)
{
    TPlatformScope platform;
    TShineSpeedButton button(nullptr);
    // An exact match: a style flag added or dropped at construction fails here, not just a missing
    // one.
    EXPECT_EQ(button.ControlStyle(), csCaptureMouse | csOpaque | csDoubleClicks);
    EXPECT_EQ(button.Width(), 25);
    EXPECT_EQ(button.Height(), 25);
    EXPECT_EQ(button.Caption(), "");
    EXPECT_EQ(button.State(), ssUp);
    EXPECT_FALSE(button.Down());
    EXPECT_EQ(button.GroupIndex(), 0);
    EXPECT_FALSE(button.AllowAllUp());
    EXPECT_FALSE(button.ClickDownHook());
    EXPECT_FALSE(button.AccelCharDown());
    EXPECT_EQ(button.FrameType(), ftNormalFrame);
    EXPECT_FALSE(button.Transparent());
    EXPECT_TRUE(button.ActiveFrame());
    EXPECT_TRUE(button.UpFrame());
    EXPECT_TRUE(button.DownFrame());
    EXPECT_EQ(button.ActiveImage(), aiFrameLight);
    EXPECT_EQ(button.DisabledImage(), diDefault);
    EXPECT_EQ(button.DisabledHighlight(), clBtnHighlight);
    EXPECT_EQ(button.DisabledShadow(), clBtnShadow);
    EXPECT_EQ(button.ShineColor(), clYellow);
    EXPECT_EQ(button.FontHighlight(), clNone);
    EXPECT_EQ(button.FontShadow(), clNone);
    EXPECT_EQ(button.Layout(), blGlyphLeft);
    EXPECT_EQ(button.Margin(), -1);
    EXPECT_EQ(button.Spacing(), 4);
    EXPECT_FALSE(button.MouseInside());
    EXPECT_FALSE(button.Tracking());
    EXPECT_FALSE(button.OnMouseEnter.Assigned());
    EXPECT_FALSE(button.OnMouseLeave.Assigned());

    // Both colour sets share every default except Color, which the two checks after the loop tell
    // apart.
    for (TShineBtnColors* set : {button.Colors(), button.PressedColors()}) {
        EXPECT_EQ(set->Highlight(), clBtnHighlight);
        EXPECT_EQ(set->Shadow(), clBtnShadow);
        EXPECT_EQ(set->DarkShadow(), clWindowFrame);
        EXPECT_EQ(set->GradColor(), clBlue);
        EXPECT_FALSE(set->GradVertical());
        EXPECT_FALSE(set->Gradation());
        EXPECT_TRUE(set->OnChange.Assigned());
    }
    EXPECT_EQ(button.Colors()->Color(), clBtnFace);
    EXPECT_EQ(button.PressedColors()->Color(), clBtnHighlight);
    EXPECT_EQ(button.Font()->Color(), clBtnText);
    EXPECT_EQ(button.ActiveFont()->Color(), clHighlight);
    // The button's Font() is a separate object from the one the control base class keeps, so
    // setting one does not reach the other.
    EXPECT_NE(button.Font(), button.TControl::Font()); // its own font, not the control's

    // The glyph is empty yet already 32-bit DIB with clOlive as its transparent colour, so a glyph
    // loaded later starts from that format.
    TBitmap* glyph = button.Glyph();
    EXPECT_TRUE(glyph->Empty());
    EXPECT_EQ(glyph->PixelFormat(), pf32bit);
    EXPECT_EQ(glyph->HandleType(), bmDIB);
    EXPECT_EQ(glyph->TransparentColor(), clOlive);

    // The timer is owned by the button with a 200 ms interval and a handler bound, but it is
    // neither enabled nor running until something starts it.
    TTimer* timer = button.ActiveButtonTimer();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->Owner(), &button);
    EXPECT_EQ(timer->Interval(), 200);
    EXPECT_FALSE(timer->Enabled());
    EXPECT_TRUE(timer->OnTimer().Assigned());
    EXPECT_FALSE(timer->Running());
}

TEST(ShineButton, NamingDoesNotFillTheCaption)
{
    TPlatformScope platform;
    TShineSpeedButton button(nullptr);
    button.SetName("ShineSpeedButton1");
    EXPECT_EQ(button.Caption(), "");
}

// The watcher asks the timer for its free notification. Deleting the button must then report one
// removal and no other, and that removal must be the timer.
TEST(ShineButton, DestructionFreesTheTimer)
{
    TPlatformScope platform;
    struct TWatcher : TComponent {
        using TComponent::TComponent;
        // Records before handing on, so the base class still does its own bookkeeping for the
        // removed component.
        void Notification(TComponent* c, TOperation op) override
        {
            if (op == opRemove)
                Removed.push_back(c);
            TComponent::Notification(c, op);
        }
        std::vector<TComponent*> Removed;
    } watcher(nullptr);
    auto* button = new TShineSpeedButton(nullptr);
    TTimer* timer = button->ActiveButtonTimer();
    timer->FreeNotification(&watcher);
    delete button;
    EXPECT_EQ(watcher.Removed, (std::vector<TComponent*>{timer}));
}

// The object (the control's constraints, font and canvas, the two colour sets, the two fonts
// and the glyph inside it), the canvas's font, pen and brush, the glyph's image, its timer and
// the list it owns the timer in. Its six bound events hold their bound member inside them.
TEST(ShineButtonCost, EachButtonTakesSevenBlocksWithItsPartsHeldInPlace)
{
    // Seven is the count of separately allocated blocks listed in the comment above. A member that
    // gets its own allocation changes this number and that list together.
    test::ExpectHeapBlocksEach<TShineSpeedButton>(7);
}

// --- Colour sets ---------------------------------------------------------------------------

TEST(ShineBtnColors, EachSetterNotifiesOncePerRealChangeAndNeverForTheSameValue)
{
    // Each case pairs a call that writes back the set's default with one that writes a different
    // value.
    struct Case {
        const char* name;
        std::function<void(TShineBtnColors&)> sameValue;
        std::function<void(TShineBtnColors&)> newValue;
    };
    const std::vector<Case> cases = {
        {"Color", [](auto& s) { s.SetColor(clBtnFace); }, [](auto& s) { s.SetColor(clRed); }},
        {"Highlight", [](auto& s) { s.SetHighlight(clBtnHighlight); }, [](auto& s) { s.SetHighlight(clWhite); }},
        {"Shadow", [](auto& s) { s.SetShadow(clBtnShadow); }, [](auto& s) { s.SetShadow(clGray); }},
        {"DarkShadow", [](auto& s) { s.SetDarkShadow(clWindowFrame); }, [](auto& s) { s.SetDarkShadow(clBlack); }},
        {"GradColor", [](auto& s) { s.SetGradColor(clBlue); }, [](auto& s) { s.SetGradColor(clLime); }},
        {"GradVertical", [](auto& s) { s.SetGradVertical(false); }, [](auto& s) { s.SetGradVertical(true); }},
        {"Gradation", [](auto& s) { s.SetGradation(false); }, [](auto& s) { s.SetGradation(true); }},
    };
    // Each case gets a fresh set, so the defaults hold, and the counter is attached only after
    // construction. The sequence expects 0, then 1, then still 1: writing the value already held
    // never notifies, not even straight after a real change.
    for (const Case& c : cases) {
        TShineBtnColors set;
        // Confirms the default that the Color case treats as "the same value".
        EXPECT_EQ(set.Color(), clBtnFace);
        TChangeCounter counter(set);
        c.sameValue(set);
        EXPECT_EQ(counter.Count, 0) << c.name;
        c.newValue(set);
        EXPECT_EQ(counter.Count, 1) << c.name;
        c.newValue(set);
        EXPECT_EQ(counter.Count, 1) << c.name;
    }
}

// CopyValuesFrom notifies the receiving set twice whether or not anything differs. CopyValuesTo
// notifies its target once, and the source is never notified either way.
TEST(ShineBtnColors, AssigningOneSetToAnotherCopiesAllSevenAndNotifiesTwice)
{
    TShineBtnColors source;
    source.SetColor(RGB(1, 2, 3));
    source.SetHighlight(RGB(4, 5, 6));
    source.SetShadow(RGB(7, 8, 9));
    source.SetDarkShadow(RGB(10, 11, 12));
    source.SetGradColor(RGB(13, 14, 15));
    source.SetGradVertical(true);
    source.SetGradation(true);
    // Attached after the seven setters, so their own notifications are not counted against the
    // source.
    TChangeCounter sourceCounter(source);

    TShineBtnColors dest;
    TChangeCounter destCounter(dest);
    dest.CopyValuesFrom(&source);
    EXPECT_EQ(destCounter.Count, 2);
    EXPECT_EQ(sourceCounter.Count, 0);
    EXPECT_EQ(dest.Color(), RGB(1, 2, 3));
    EXPECT_EQ(dest.Highlight(), RGB(4, 5, 6));
    EXPECT_EQ(dest.Shadow(), RGB(7, 8, 9));
    EXPECT_EQ(dest.DarkShadow(), RGB(10, 11, 12));
    EXPECT_EQ(dest.GradColor(), RGB(13, 14, 15));
    EXPECT_TRUE(dest.GradVertical());
    EXPECT_TRUE(dest.Gradation());

    dest.CopyValuesFrom(&source); // nothing differs, yet the copy notifies twice again
    EXPECT_EQ(destCounter.Count, 4);

    // A third set with its own counter, so the single notification from CopyValuesTo is counted
    // apart from the two-per-copy counts above.
    TShineBtnColors other;
    TChangeCounter otherCounter(other);
    source.CopyValuesTo(&other); // writing into another set notifies it once
    EXPECT_EQ(otherCounter.Count, 1);
    EXPECT_EQ(other.GradColor(), RGB(13, 14, 15));
}

// The messages name the class on each side, or "nil" for a null pointer. The unchanged count and
// colour show that a failing call throws before it writes anything.
TEST(ShineBtnColors, NullOrForeignObjectsRaiseTheAssignmentErrorAndChangeNothing)
{
    TShineBtnColors set;
    TChangeCounter counter(set);
    TFont font;
    // Turns a missing throw into the text "no error", so the check fails on comparison instead of
    // crashing. Any exception other than EConvertError still escapes and fails the test.
    auto message = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const EConvertError& e) {
            return e.Message();
        }
        return std::string("no error");
    };
    EXPECT_EQ(message([&] { set.CopyValuesFrom(nullptr); }), "Cannot assign nil to a TShineBtnColors");
    EXPECT_EQ(message([&] { set.CopyValuesFrom(&font); }), "Cannot assign a TFont to a TShineBtnColors");
    EXPECT_EQ(message([&] { set.CopyValuesTo(&font); }), "Cannot assign a TShineBtnColors to a TFont");
    EXPECT_EQ(message([&] { set.CopyValuesTo(nullptr); }), "Cannot assign a TShineBtnColors to a nil");
    EXPECT_EQ(counter.Count, 0);
    EXPECT_EQ(set.Color(), clBtnFace);
}

// --- Setters and repaints ------------------------------------------------------------------

TEST_F(ShineButtonOnForm, ComparingSettersRepaintOnlyOnARealChange)
{
    // Same shape as the colour-set cases, but the effect is measured as a repaint of the button
    // rather than a notification.
    struct Case {
        const char* name;
        std::function<void(TShineSpeedButton&)> sameValue;
        std::function<void(TShineSpeedButton&)> newValue;
    };
    const std::vector<Case> cases = {
        {"ClickDownHook", [](auto& b) { b.SetClickDownHook(false); }, [](auto& b) { b.SetClickDownHook(true); }},
        {"AccelCharDown", [](auto& b) { b.SetAccelCharDown(false); }, [](auto& b) { b.SetAccelCharDown(true); }},
        {"FrameType", [](auto& b) { b.SetFrameType(ftNormalFrame); }, [](auto& b) { b.SetFrameType(ftEnclosedFrame); }},
        {"ActiveFrame", [](auto& b) { b.SetActiveFrame(true); }, [](auto& b) { b.SetActiveFrame(false); }},
        {"UpFrame", [](auto& b) { b.SetUpFrame(true); }, [](auto& b) { b.SetUpFrame(false); }},
        {"DownFrame", [](auto& b) { b.SetDownFrame(true); }, [](auto& b) { b.SetDownFrame(false); }},
        {"ActiveImage", [](auto& b) { b.SetActiveImage(aiFrameLight); },
         [](auto& b) { b.SetActiveImage(aiMaskLight); }},
        {"DisabledImage", [](auto& b) { b.SetDisabledImage(diDefault); },
         [](auto& b) { b.SetDisabledImage(diGrayscale); }},
        {"DisabledHighlight", [](auto& b) { b.SetDisabledHighlight(clBtnHighlight); },
         [](auto& b) { b.SetDisabledHighlight(clWhite); }},
        {"DisabledShadow", [](auto& b) { b.SetDisabledShadow(clBtnShadow); },
         [](auto& b) { b.SetDisabledShadow(clGray); }},
        {"ShineColor", [](auto& b) { b.SetShineColor(clYellow); }, [](auto& b) { b.SetShineColor(clAqua); }},
        {"Layout", [](auto& b) { b.SetLayout(blGlyphLeft); }, [](auto& b) { b.SetLayout(blGlyphBottom); }},
        {"Margin", [](auto& b) { b.SetMargin(-1); }, [](auto& b) { b.SetMargin(-7); }},
        {"Spacing", [](auto& b) { b.SetSpacing(4); }, [](auto& b) { b.SetSpacing(-3); }},
        {"Colors.Color", [](auto& b) { b.Colors()->SetColor(clBtnFace); },
         [](auto& b) { b.Colors()->SetColor(clRed); }},
        {"PressedColors.Gradation", [](auto& b) { b.PressedColors()->SetGradation(false); },
         [](auto& b) { b.PressedColors()->SetGradation(true); }},
        {"Font.Height", [](auto& b) { b.Font()->SetHeight(b.Font()->Height()); },
         [](auto& b) { b.Font()->SetHeight(-20); }},
        {"ActiveFont.Color", [](auto& b) { b.ActiveFont()->SetColor(clHighlight); },
         [](auto& b) { b.ActiveFont()->SetColor(clRed); }},
    };
    // A call writing the current value must not repaint, the first real change must, and repeating
    // it must not, because the value is then already held. The cases run in order on one button,
    // so each leaves its new value for the ones after it.
    for (const Case& c : cases) {
        EXPECT_FALSE(AsksForRepaint([&] { c.sameValue(*button); })) << c.name;
        EXPECT_TRUE(AsksForRepaint([&] { c.newValue(*button); })) << c.name;
        EXPECT_FALSE(AsksForRepaint([&] { c.newValue(*button); })) << c.name << " again";
    }
    EXPECT_EQ(button->Margin(), -7); // stored as passed, not validated
    EXPECT_EQ(button->Spacing(), -3);
}

// These two setters repaint even when given the value already held, clNone being their default.
TEST_F(ShineButtonOnForm, CaptionPassColoursRepaintEvenWhenUnchanged)
{
    EXPECT_TRUE(AsksForRepaint([&] { button->SetFontShadow(clNone); }));
    EXPECT_TRUE(AsksForRepaint([&] { button->SetFontHighlight(clNone); }));
    EXPECT_TRUE(AsksForRepaint([&] { button->SetFontShadow(clGray); }));
    EXPECT_EQ(button->FontShadow(), clGray);
}

// Group membership and AllowAllUp are stored without any repaint.
TEST_F(ShineButtonOnForm, GroupSettersStoreWithoutRepainting)
{
    EXPECT_FALSE(AsksForRepaint([&] { button->SetGroupIndex(3); }));
    EXPECT_EQ(button->GroupIndex(), 3);
    EXPECT_FALSE(AsksForRepaint([&] { button->SetAllowAllUp(true); }));
    EXPECT_TRUE(button->AllowAllUp());
}

// Transparent drops csOpaque and restoring it puts the flag back. Only a real change repaints.
TEST_F(ShineButtonOnForm, TransparentSwitchesTheOpaqueStyle)
{
    EXPECT_FALSE(AsksForRepaint([&] { button->SetTransparent(false); }));
    EXPECT_TRUE(AsksForRepaint([&] { button->SetTransparent(true); }));
    EXPECT_EQ(button->ControlStyle(), csCaptureMouse | csDoubleClicks);
    EXPECT_FALSE(AsksForRepaint([&] { button->SetTransparent(true); }));
    EXPECT_TRUE(AsksForRepaint([&] { button->SetTransparent(false); }));
    EXPECT_EQ(button->ControlStyle(), csCaptureMouse | csOpaque | csDoubleClicks);
}

// SetPressedColors copies into the set the button already owns: the pointer stays the same, the
// given set is not notified, and later edits to it do not carry over.
TEST_F(ShineButtonOnForm, AssignedColourSetIsCopiedIntoTheOwnedOne)
{
    TShineBtnColors given;
    given.SetColor(clRed);
    given.SetGradation(true);
    TChangeCounter givenCounter(given);
    TShineBtnColors* own = button->PressedColors();
    EXPECT_TRUE(AsksForRepaint([&] { button->SetPressedColors(&given); }));
    EXPECT_EQ(button->PressedColors(), own);
    EXPECT_EQ(own->Color(), clRed);
    EXPECT_TRUE(own->Gradation());
    EXPECT_EQ(givenCounter.Count, 0);
    given.SetColor(clBlue);
    EXPECT_EQ(own->Color(), clRed); // a copy, not a link

    // A null set raises the same conversion error as CopyValuesFrom and leaves the owned set at
    // its default.
    EXPECT_THROW(button->SetColors(nullptr), EConvertError);
    EXPECT_EQ(button->Colors()->Color(), clBtnFace);
}

// A null font is ignored: no error, no repaint, nothing changed.
TEST_F(ShineButtonOnForm, FontsTakeTheGivenAttributesAndIgnoreNull)
{
    EXPECT_FALSE(AsksForRepaint([&] { button->SetFont(nullptr); }));
    EXPECT_FALSE(AsksForRepaint([&] { button->SetActiveFont(nullptr); }));

    // The face name, height, colour and style are all copied into the owned font, whose pointer
    // stays the same.
    TFont given;
    given.SetName("IPAPGothic");
    given.SetHeight(-15);
    given.SetColor(clRed);
    given.SetStyle(fsBold);
    TFont* own = button->Font();
    EXPECT_TRUE(AsksForRepaint([&] { button->SetFont(&given); }));
    EXPECT_EQ(button->Font(), own);
    EXPECT_EQ(own->Name(), "IPAPGothic");
    EXPECT_EQ(own->Height(), -15);
    EXPECT_EQ(own->Color(), clRed);
    EXPECT_EQ(own->Style(), fsBold);
    given.SetHeight(-30);
    EXPECT_EQ(own->Height(), -15);

    // By now the given font holds -30, so ActiveFont takes -30 while Font keeps the -15 it copied
    // earlier.
    EXPECT_TRUE(AsksForRepaint([&] { button->SetActiveFont(&given); }));
    EXPECT_EQ(button->ActiveFont()->Height(), -30);
    EXPECT_EQ(button->Font()->Height(), -15);
}

// In group 0, SetDown(true) neither latches nor repaints. In group 1 it latches at once. Without
// AllowAllUp, SetDown(false) leaves the button down.
TEST_F(ShineButtonOnForm, DownLatchesOnlyInAGroupAndFollowsAllowAllUp)
{
    EXPECT_FALSE(AsksForRepaint([&] { button->SetDown(true); }));
    EXPECT_FALSE(button->Down()); // group 0 never latches
    EXPECT_EQ(button->State(), ssUp);

    button->SetGroupIndex(1);
    button->SetDown(true);
    EXPECT_TRUE(button->Down());
    EXPECT_EQ(button->State(), ssDown);
    // Form pixel (12, 12) is the button's pixel (2, 2), inside the frame, so it shows the face of
    // the state that was just painted.
    EXPECT_EQ(form.SurfacePixel(12, 12), ColorToRGB(clBtnHighlight)); // painted at once, pressed face
    button->SetDown(false);
    EXPECT_TRUE(button->Down()); // without AllowAllUp only another button raises it

    button->SetAllowAllUp(true);
    button->SetDown(false);
    EXPECT_FALSE(button->Down());
    EXPECT_EQ(button->State(), ssUp);
    EXPECT_EQ(form.SurfacePixel(12, 12), ColorToRGB(clBtnFace));
}

// SetEnabled alone does not set ssDisabled; the state is read after a paint, which Invalidate and
// Update force here.
TEST_F(ShineButtonOnForm, PaintingADisabledButtonPutsItInTheDisabledState)
{
    button->SetEnabled(false);
    button->Invalidate();
    form.Update();
    EXPECT_EQ(button->State(), ssDisabled);
    EXPECT_FALSE(button->Tracking());
}

// --- Glyph -------------------------------------------------------------------------------------

// A 3 x 2 image in the given format with distinct pixels.
void FillSample(TBitmap& bitmap, TPixelFormat format)
{
    // The format is set before the size. Only two pixels are written; the rest stay as the bitmap
    // was filled, and the glyph test reads them back as white.
    bitmap.SetPixelFormat(format);
    bitmap.SetSize(3, 2);
    bitmap.Canvas()->SetPixel(0, 0, RGB(10, 20, 30));
    bitmap.Canvas()->SetPixel(2, 1, RGB(200, 100, 50));
}

// SetGlyph converts a copy into the owned 32-bit DIB. Pixel words read as 0xRRGGBB, so RGB(10, 20,
// 30) gives 0x0A141E and RGB(200, 100, 50) gives 0xC86432.
TEST_F(ShineButtonOnForm, AssignedGlyphIsACopyHeldAtThirtyTwoBits)
{
    TBitmap given;
    FillSample(given, pf24bit);
    TBitmap* own = button->Glyph();
    EXPECT_TRUE(AsksForRepaint([&] { button->SetGlyph(&given); }));
    EXPECT_EQ(button->Glyph(), own);
    EXPECT_EQ(own->PixelFormat(), pf32bit);
    EXPECT_EQ(own->HandleType(), bmDIB);
    EXPECT_EQ(own->Width(), 3);
    EXPECT_EQ(own->Height(), 2);
    EXPECT_EQ(own->PixelWord(0, 0), 0x0A141Eu);
    EXPECT_EQ(own->PixelWord(2, 1), 0xC86432u);
    EXPECT_EQ(own->PixelWord(1, 0), 0xFFFFFFu);
    EXPECT_EQ(given.PixelFormat(), pf24bit); // the caller's bitmap keeps its format

    // Null empties the owned glyph to 0 x 0 instead of removing it, and leaves the caller's bitmap
    // alone.
    EXPECT_TRUE(AsksForRepaint([&] { button->SetGlyph(nullptr); }));
    EXPECT_EQ(button->Glyph(), own);
    EXPECT_TRUE(own->Empty());
    EXPECT_EQ(own->Width(), 0);
    EXPECT_EQ(own->Height(), 0);
    EXPECT_EQ(given.Width(), 3);
}

// Changes made straight on the glyph object are also brought back to 32-bit DIB, each one as it
// happens.
TEST_F(ShineButtonOnForm, GlyphChangedDirectlyIsConvertedAtOnce)
{
    // A one-bit PNG loads as a one-bit bitmap anywhere else.
    TBitmap mono;
    mono.SetPixelFormat(pf1bit);
    mono.SetSize(4, 2);
    mono.Canvas()->SetPixel(1, 1, clBlack);
    const std::vector<std::uint8_t> png = mono.SaveToData();
    TBitmap plain;
    plain.LoadFromData(png);
    // Shows that a plain bitmap keeps the one-bit format, so the 32-bit result below comes from
    // the button's glyph, not from loading.
    ASSERT_EQ(plain.PixelFormat(), pf1bit);

    EXPECT_TRUE(AsksForRepaint([&] { button->Glyph()->LoadFromData(png); }));
    EXPECT_EQ(button->Glyph()->PixelFormat(), pf32bit);
    // The one black pixel becomes 0 and the unset ones 0xFFFFFF.
    EXPECT_EQ(button->Glyph()->PixelWord(1, 1), 0u);
    EXPECT_EQ(button->Glyph()->PixelWord(0, 1), 0xFFFFFFu);

    button->Glyph()->SetPixelFormat(pf24bit);
    EXPECT_EQ(button->Glyph()->PixelFormat(), pf32bit);
    // Asking for a device-dependent handle is undone as well: the format stays 32-bit and the
    // handle stays DIB.
    button->Glyph()->SetHandleType(bmDDB);
    EXPECT_EQ(button->Glyph()->PixelFormat(), pf32bit);
    EXPECT_EQ(button->Glyph()->HandleType(), bmDIB);
    EXPECT_TRUE(AsksForRepaint([&] { button->Glyph()->SetSize(5, 5); }));
    EXPECT_EQ(button->Glyph()->PixelFormat(), pf32bit);
}

} // namespace
} // namespace hx
