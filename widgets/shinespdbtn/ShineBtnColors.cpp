/*
 * Holds a button's colour set (face, highlight, shadow, dark shadow, gradient colour and two
 * gradient flags) and reports each real change through OnChange. Single setters go through Store,
 * which notifies only when the value differs. Whole-set copies in either direction take all seven
 * fields without per-field notifications and notify afterwards.
 */
#include "widgets/shinespdbtn/ShineBtnColors.h"

#include "framework/core/Exception.h"

namespace hx {

TShineBtnColors::TShineBtnColors() = default;

TShineBtnColors::~TShineBtnColors()
{
    OnChange.Clear();
}

void TShineBtnColors::Notify()
{
    if (OnChange)
        OnChange(this);
}

template <class V>
void TShineBtnColors::Store(V& field, V value)
{
    // An equal value returns at once, so setting a field to what it already holds never fires
    // OnChange.
    if (field == value)
        return;
    field = value;
    Notify();
}

void TShineBtnColors::SetColor(TColor value)
{
    Store(FColor, value);
}
void TShineBtnColors::SetHighlight(TColor value)
{
    Store(FHighlight, value);
}
void TShineBtnColors::SetShadow(TColor value)
{
    Store(FShadow, value);
}
void TShineBtnColors::SetDarkShadow(TColor value)
{
    Store(FDarkShadow, value);
}
void TShineBtnColors::SetGradColor(TColor value)
{
    Store(FGradColor, value);
}
void TShineBtnColors::SetGradVertical(bool value)
{
    Store(FGradVertical, value);
}
void TShineBtnColors::SetGradation(bool value)
{
    Store(FGradation, value);
}

void TShineBtnColors::TakeValues(const TShineBtnColors& source)
{
    // Plain assignments bypass Store, so copying the seven fields fires nothing; each caller
    // notifies once the set is complete.
    FColor = source.FColor;
    FHighlight = source.FHighlight;
    FShadow = source.FShadow;
    FDarkShadow = source.FDarkShadow;
    FGradColor = source.FGradColor;
    FGradVertical = source.FGradVertical;
    FGradation = source.FGradation;
}

void TShineBtnColors::CopyValuesTo(TPersistent* dest)
{
    auto* set = dynamic_cast<TShineBtnColors*>(dest);
    // A destination that is not a colour set is handed to the inherited copy, which raises the
    // assignment error.
    if (!set) {
        TPersistent::CopyValuesTo(dest); // the assignment error
        return;
    }
    set->TakeValues(*this);
    set->Notify();
}

void TShineBtnColors::CopyValuesFrom(TPersistent* source)
{
    auto* set = dynamic_cast<TShineBtnColors*>(source);
    // A null source is reported with no class name of its own.
    if (!set)
        RaiseAssignError(source ? source->ClassName() : nullptr, ClassName());
    TakeValues(*set);
    // The inherited copy asks the source to write itself here, which notifies once; the
    // colour set's contract is a second notification after it.
    TPersistent::CopyValuesFrom(source);
    Notify();
}

} // namespace hx
