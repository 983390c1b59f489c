// A window for the accessibility bus's view of a reused address: the push button "first",
// and the push button "Swap", whose press frees "first" and makes the push button "second"
// in the very storage "first" had. A screen reader must meet "second" as a new object.
#include <new>

#include "framework/runtime/Application.h"
#include "framework/runtime/Form.h"
#include "framework/runtime/GraphicControl.h"

namespace {

class TProbeButton : public hx::TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
    hx::TAccessibleInfo AccessibleInfo() const override { return {hx::arPushButton, Caption(), Hint(), true}; }
};

class TProbeForm : public hx::TForm {
public:
    explicit TProbeForm(hx::TComponent* owner) : TForm(owner)
    {
        SetCaption("Hexatint91 probe");
        SetBounds(0, 0, 200, 80);
        Put(FSwap, "Swap", 0);
        FSwap->OnClick = hx::TNotifyEvent([this](hx::TObject*) { Swap(); });
        FFirst = new (FStorage) TProbeButton(nullptr);
        Put(FFirst, "first", 100);
    }
    ~TProbeForm() override { FFirst->~TProbeButton(); }

private:
    void Put(TProbeButton* button, const char* caption, int left)
    {
        button->SetParent(this);
        button->SetBounds(left, 0, 100, 40);
        button->SetCaption(caption);
    }
    void Swap()
    {
        FFirst->~TProbeButton();
        FFirst = new (FStorage) TProbeButton(nullptr);
        Put(FFirst, "second", 100);
    }

    TProbeButton* FSwap = new TProbeButton(this);
    alignas(TProbeButton) unsigned char FStorage[sizeof(TProbeButton)];
    TProbeButton* FFirst = nullptr;
};

} // namespace

int main()
{
    hx::Application->Initialize(); // the application is named as the screen reader expects
    TProbeForm* form = nullptr;
    hx::Application->CreateForm(form);
    hx::Application->Run();
    hx::Application->Shutdown();
    return 0;
}
