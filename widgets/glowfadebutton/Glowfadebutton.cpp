#include "widgets/glowfadebutton/Glowfadebutton.h"

#include <algorithm>
#include <climits>
#include <string_view>

#include "framework/core/Chars.h"
#include "framework/core/TypInfo.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Canvas.h"
#include "framework/graphics/FocusRing.h"
#include "framework/graphics/PaintBuffer.h"
#include "framework/streaming/ClassRegistry.h"
#include "framework/streaming/FrameworkClasses.h"

namespace hx {

namespace {

// A pair's ends as the fade reads them: system colours resolved.
TFadeRange Resolved(TColor from, TColor to)
{
    return TFadeRange{ColorToRGB(from), ColorToRGB(to)};
}

bool Fades(TFadePhase phase)
{
    return phase == TFadePhase::FadingIn || phase == TFadePhase::FadingOut;
}

} // namespace

// Construction order matters: SetColor paints while the size is still 0 x 0, which draws
// nothing, and the timer is created disabled so that handing it Animate starts nothing.
TGlowFadeButton::TGlowFadeButton(TComponent* owner) : TGraphicControl(owner)
{
    FBorderColor = 0xC0C0C0;
    FBorderDestColor = 0xFFFFFF;
    SetColor(0x008000);
    FDestColor = 0x00FF00;
    FFadeOnOver = true;
    FShowBorder = true;
    FCaptionOverColor = 0x00FF00;
    FFadeOnLeave = true;
    Font()->SetColor(0xFFFFFF);
    FCurrentColor = FColor;
    FCurrentBorderColor = FBorderColor;
    SetWidth(150);
    SetHeight(30);
    FBorderHeight = 1;
    FFadeTimer = new TTimer(this);
    EnterPhase(TFadePhase::Idle);
    FFadeTimer->SetOnTimer(TNotifyEvent(this, &TGlowFadeButton::Animate));
    FStep = 2;
    SetSpeed(10);
    SetTabStop(true);
}

// The timer goes first, so no tick can reach a half-destroyed button.
TGlowFadeButton::~TGlowFadeButton()
{
    delete FFadeTimer;
    FFadeTimer = nullptr;
}

TAccessibleInfo TGlowFadeButton::AccessibleInfo() const
{
    return TAccessibleInfo{arPushButton, FCaption, Hint(), true};
}

void TGlowFadeButton::Dispatch(TMessage& m)
{
    if (m.Msg == CM_MOUSELEAVE)
        return MouseLeave(m);
    TGraphicControl::Dispatch(m);
}

// --- Setters -------------------------------------------------------------------------------

// Always repaints, even with the current value; a running fade goes on from the new colour.
void TGlowFadeButton::SetColor(TColor value)
{
    FColor = value;
    FCurrentColor = value;
    Paint();
}

void TGlowFadeButton::SetCaption(const TCaption& value)
{
    if (value == FCaption)
        return;
    FCaption = value;
    Paint();
}

void TGlowFadeButton::SetBorderColor(TColor value)
{
    if (value == FBorderColor)
        return;
    FBorderColor = value;
    FCurrentBorderColor = value;
    Paint();
}

void TGlowFadeButton::SetShowBorder(bool value)
{
    if (value == FShowBorder)
        return;
    FShowBorder = value;
    Paint();
}

void TGlowFadeButton::SetBorderHeight(int value)
{
    FBorderHeight = value;
    Paint();
}

void TGlowFadeButton::SetSpeed(int value)
{
    FSpeed = value;
    FFadeTimer->SetInterval(value);
}

// --- Pointer ---------------------------------------------------------------------------

// The caption colour is separate from the fade: the hover colour from the first move, the
// saved one at the leave.
void TGlowFadeButton::MouseMove(TShiftState shift, int x, int y)
{
    TGraphicControl::MouseMove(shift, x, y);
    // Later moves find the hover colour in place, so the saved colour is never overwritten.
    if (Font()->Color() != FCaptionOverColor) {
        FNormalCaptionColor = Font()->Color();
        FCaptionColorSaved = true;
        Font()->SetColor(FCaptionOverColor);
    }
    if (!Fades(FadePhase()) && FFadeOnOver) {
        FFadeDelta = FStep;
        EnterPhase(TFadePhase::FadingIn);
    }
    if (!FFadeOnOver) {
        if (!Fades(FadePhase())) // a fade-out keeps running
            EnterPhase(TFadePhase::Over);
        FCurrentBorderColor = FBorderDestColor;
        FCurrentColor = FDestColor;
        Paint();
    }
}

void TGlowFadeButton::MouseLeave(TMessage&)
{
    if (FFadeOnLeave) {
        // A running fade-in simply reverses; the next tick paints.
        FFadeDelta = FStep == INT_MIN ? INT_MAX : -FStep;
        EnterPhase(TFadePhase::FadingOut);
        RestoreCaptionColor();
    } else {
        EnterPhase(TFadePhase::Idle);
        FCurrentBorderColor = FBorderColor;
        FCurrentColor = FColor;
        RestoreCaptionColor();
        Paint();
    }
    if (onMouseLeave)
        onMouseLeave(this);
}

// Without a saved colour (no move has come over the button yet) the font keeps its colour
// rather than turning black.
void TGlowFadeButton::RestoreCaptionColor()
{
    if (FCaptionColorSaved)
        Font()->SetColor(FNormalCaptionColor);
}

// --- Fade ----------------------------------------------------------------------------------

// Fade phases (timer, FadeDelta, face):
//   Idle        off  any    Color      move: FadeOnOver ? Fading in : Over (set at once)
//   Fading in   on   +Step  between    face reaches DestColor: Over; leave: Fading out / Idle
//   Over        off  +Step  DestColor  move: one more tick (ends at once); leave: Fading out / Idle
//   Fading out  on   -Step  between    face reaches Color (border home too): Idle; moves do
//                                      not reverse it
// A tick that moves nothing also ends the fade (Step set to 0 in the middle of one).
// Should the timer fail to start, the phase stays where it was: the timer is off there too.
void TGlowFadeButton::EnterPhase(TFadePhase next)
{
    FFadeTimer->SetEnabled(Fades(next));
    FPhase = next;
}

// FadeTimer is public, and a caller may stop or start it (a benchmark stops it between
// fades): the timer's word wins. A fade whose timer was stopped rests at the end it was
// heading for; a resting button whose timer was started fades away from where it rests.
TFadePhase TGlowFadeButton::FadePhase() const
{
    if (FFadeTimer->Enabled() == Fades(FPhase))
        return FPhase;
    switch (FPhase) {
    case TFadePhase::FadingIn: return TFadePhase::Over;
    case TFadePhase::FadingOut: return TFadePhase::Idle;
    case TFadePhase::Over: return TFadePhase::FadingIn;
    case TFadePhase::Idle: break;
    }
    return TFadePhase::FadingOut;
}

void TGlowFadeButton::EndFade()
{
    const TFadePhase phase = FadePhase();
    if (phase == TFadePhase::FadingIn)
        EnterPhase(TFadePhase::Over);
    else if (phase == TFadePhase::FadingOut)
        EnterPhase(TFadePhase::Idle);
}

// Face first, then border, then the paint; the tick that ends the fade still moves the
// border and paints. The border never ends a fade-in: it moves only while the face does and
// stays at its own end once there.
void TGlowFadeButton::Animate(TObject*)
{
    const TColor face = FCurrentColor, border = FCurrentBorderColor;
    const TFadeRange borderRange = Resolved(FBorderColor, FBorderDestColor);
    const TFadeFrame next =
        NextFadeFrame(ColorToRGB(face), ColorToRGB(border), FFadeDelta, Resolved(FColor, FDestColor), borderRange);
    FCurrentColor = next.Face;
    FCurrentBorderColor = next.Border;
    if (FadeEnds(next, face, border, borderRange))
        EndFade();
    Paint();
}

// A fade-in ends when the face arrives. A fade that returns (after a leave) ends only once
// the border is back as well: moves over a face already at its end (a light or white
// swatch) step the border on its own, so the face can be home before the border. Ending
// there would leave a lighter border for good.
// A tick that moves nothing would tick for ever: a fade-in follows the face alone; a return
// also the border.
bool TGlowFadeButton::FadeEnds(const TFadeFrame& next, TColor face, TColor border, TFadeRange borderRange) const
{
    const bool faceStill = next.Face == face;
    const TFadePhase phase = FadePhase();
    if (phase == TFadePhase::FadingIn || phase == TFadePhase::Over)
        return next.FaceArrived || faceStill;
    // The border's end is the one FadeDelta moves it to: BorderDestColor while positive.
    const TColor borderEnd = (FFadeDelta > 0 ? borderRange.To : borderRange.From) & 0xFFFFFF;
    return (next.FaceArrived && next.Border == borderEnd) || (faceStill && next.Border == border);
}

TColor TGlowFadeButton::ERGB(int red, int green, int blue, bool rangeClamp, bool noStop, TColor fromColor,
                             TColor toColor)
{
    const TFadeRange range = Resolved(fromColor, toColor);
    const TColor result = rangeClamp ? ClampToRange(red, green, blue, range) : ClampToBytes(red, green, blue);
    if (!noStop && AtRangeEnd(result, range))
        EndFade();
    return result;
}

// --- Drawing -------------------------------------------------------------------------------

// Everything is drawn into a fresh bitmap (of the part that can be seen) and copied in one
// operation, so the face, border and caption never flicker during a fade. Without a pen the
// rectangle covers one pixel less each way, leaving the bitmap's initial white in the last
// row and column.
void TGlowFadeButton::Paint()
{
    TCanvas* target = Canvas();
    if (!target)
        return;
    TPaintBuffer buffer(target, Width(), Height());
    if (buffer.Area().IsEmpty())
        return;
    TCanvas* canvas = buffer.Canvas();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(FCurrentColor);
    canvas->Pen()->SetStyle(FShowBorder ? psSolid : psClear);
    canvas->Pen()->SetColor(FCurrentBorderColor);
    canvas->Pen()->SetWidth(FBorderHeight);
    canvas->Rectangle(0, 0, Width(), Height());
    canvas->SetFont(Font());
    // A caption far longer than the button is wide shows only its middle, so only its middle
    // is measured and drawn: the cost of a paint follows the button's width, not the text's.
    const std::string_view shown = Utf8Middle(FCaption, ShownCodePoints());
    const std::string middle = shown.size() < FCaption.size() ? std::string(shown) : std::string();
    const std::string& caption = shown.size() < FCaption.size() ? middle : FCaption;
    // Each half is truncated on its own, which may differ by a pixel from halving the gap.
    const int x = Width() / 2 - canvas->TextWidth(caption) / 2;
    const int y = Height() / 2 - canvas->TextHeight(caption) / 2;
    canvas->TextOut(x, y, caption);
    // The indicator rides over the fade: the keyboard's place must not vanish while the
    // pointer happens to rest on the same button, and its colours follow the face shown.
    if (ShowsFocus())
        DrawFocusRing(canvas, Rect(0, 0, Width(), Height()), FCurrentColor);
    buffer.Finish();
}

// Code points of a caption that are always drawn: far more than fit across the button, even
// at a pixel a character, so that the middle of a longer caption still fills the face.
std::size_t TGlowFadeButton::ShownCodePoints() const
{
    return 2 * static_cast<std::size_t>(std::max(Width(), 0)) + 64;
}

// --- Type information ----------------------------------------------------------------------

void RegisterGlowfadebutton()
{
    RegisterFrameworkClasses();
    using B = TGlowFadeButton;
    // No property declares a default: a saved form lists every one.
    const TClassInfo* info =
        TClassInfo::Of<B>("TGlowFadeButton", "TGraphicControl")
            .Inherit("Name", "Left", "Top", "Width", "Height", "Cursor")
            .Enum("Align", AlignInfo(), &TControl::Align, &TControl::SetAlign)
            .Set("Anchors", "TAnchors", AnchorKindInfo(), &TControl::Anchors, &TControl::SetAnchors)
            .Object("Font", &TControl::Font, "TFont")
            .Bool("Enabled", &TControl::Enabled, &TControl::SetEnabled)
            .Bool("ShowHint", &TControl::ShowHint, &TControl::SetShowHint)
            .String("Hint", &TControl::Hint, &TControl::SetHint)
            .Color("Color", &B::Color, &B::SetColor)
            .Bool("FadeOnLeave", &B::FadeOnLeave, &B::SetFadeOnLeave)
            .String("Caption", &B::Caption, &B::SetCaption)
            .Int("Step", &B::Step, &B::SetStep)
            .Color("BorderColor", &B::BorderColor, &B::SetBorderColor)
            .Color("BorderDestColor", &B::BorderDestColor, &B::SetBorderDestColor)
            .Color("DestColor", &B::DestColor, &B::SetDestColor)
            .Bool("ShowBorder", &B::ShowBorder, &B::SetShowBorder)
            .Color("CaptionOverColor", &B::CaptionOverColor, &B::SetCaptionOverColor)
            .Bool("FadeOnOver", &B::FadeOnOver, &B::SetFadeOnOver)
            .Int("BorderHeight", &B::BorderHeight, &B::SetBorderHeight)
            .Int("Speed", &B::Speed, &B::SetSpeed)
            .Event<TNotifyEvent>("onMouseLeave", &B::onMouseLeave, FieldSetter<&B::onMouseLeave>{}, "TNotifyEvent")
            .Event<TMouseEvent>("onMouseDown", &TControl::OnMouseDown, FieldSetter<&TControl::OnMouseDown>{},
                                "TMouseEvent")
            .Event<TMouseEvent>("onMouseUp", &TControl::OnMouseUp, FieldSetter<&TControl::OnMouseUp>{}, "TMouseEvent")
            .Event<TMouseMoveEvent>("onMouseMove", &TControl::OnMouseMove, FieldSetter<&TControl::OnMouseMove>{},
                                    "TMouseMoveEvent")
            .Event<TNotifyEvent>("OnClick", &TControl::OnClick, FieldSetter<&TControl::OnClick>{}, "TNotifyEvent");
    RegisterClass<B>(info);
}

} // namespace hx
