#include "framework/runtime/GraphicControl.h"

namespace hx {

TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner)
{ }

TGraphicControl::~TGraphicControl() = default;

TCanvas* TGraphicControl::Canvas() const
{
    return IsLoading() ? nullptr : &FCanvas;
}

// A paint pass (or a Repaint) that runs while the control is still being read leaves it
// out: its Paint would find no canvas.
void TGraphicControl::PaintControl()
{
    if (!IsLoading())
        Paint();
}

void TGraphicControl::Loaded()
{
    TControl::Loaded();
    Invalidate();
}

} // namespace hx
