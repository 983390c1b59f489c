/*
 * Menu items form a tree of raw pointers: each item deletes the sub-items still attached when it
 * is destroyed, and leaves its parent. TMenuActionLink copies an action's properties into an item
 * and passes later changes on only while the item still matches the action. TPopupMenu owns a root
 * item. Popup raises OnPopup, then gets a choice either from an installed runner or from a QMenu
 * built by BuildMenu, whose QActions map back to items. The chosen item is clicked under Guarded
 * after the menu has closed.
 */
#include "framework/runtime/Menus.h"

#include <algorithm>
#include <map>
#include <memory>

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include "framework/core/Exception.h"
#include "framework/runtime/Actions.h"
#include "framework/runtime/Notices.h"

namespace hx {

// --- TMenuItem ---------------------------------------------------------------------------

namespace {

// A menu item's link: Caption, Checked, Enabled, Visible and GroupIndex.
class TMenuActionLink : public TActionLink {
public:
    explicit TMenuActionLink(TMenuItem* client) : FClient(client) { }

    void TakeValues(bool onlyDefaults) override
    {
        const TAction* a = LinkedAction();
        if (!a)
            return;
        // When onlyDefaults is set (while loading), each property is taken only while it is still
        // at its default: empty caption, group 0, unchecked, enabled, visible. A loaded caption
        // "Save" therefore stays, while an empty one takes the action's.
        if (!onlyDefaults || FClient->Caption().empty())
            FClient->SetCaption(a->Caption());
        if (!onlyDefaults || FClient->GroupIndex() == 0)
            FClient->SetGroupIndex(a->GroupIndex());
        if (!onlyDefaults || !FClient->Checked())
            FClient->SetChecked(a->Checked());
        if (!onlyDefaults || FClient->Enabled())
            FClient->SetEnabled(a->Enabled());
        if (!onlyDefaults || FClient->Visible())
            FClient->SetVisible(a->Visible());
    }
    // A property counts as linked while the item's value equals the action's. The setters below
    // pass a new value on only then, so an item whose value was set apart keeps it.
    bool IsCaptionLinked() const override { return LinkedAction() && FClient->Caption() == LinkedAction()->Caption(); }
    bool IsCheckedLinked() const override { return LinkedAction() && FClient->Checked() == LinkedAction()->Checked(); }
    bool IsEnabledLinked() const override { return LinkedAction() && FClient->Enabled() == LinkedAction()->Enabled(); }
    bool IsVisibleLinked() const override { return LinkedAction() && FClient->Visible() == LinkedAction()->Visible(); }
    bool IsGroupIndexLinked() const override
    {
        return LinkedAction() && FClient->GroupIndex() == LinkedAction()->GroupIndex();
    }
    void SetCaption(const std::string& value) override
    {
        if (IsCaptionLinked())
            FClient->SetCaption(value);
    }
    void SetChecked(bool value) override
    {
        if (IsCheckedLinked())
            FClient->SetChecked(value);
    }
    void SetEnabled(bool value) override
    {
        if (IsEnabledLinked())
            FClient->SetEnabled(value);
    }
    void SetVisible(bool value) override
    {
        if (IsVisibleLinked())
            FClient->SetVisible(value);
    }
    void SetGroupIndex(int value) override
    {
        if (IsGroupIndexLinked())
            FClient->SetGroupIndex(value);
    }

private:
    // The item owns this link through FActionLink, so the link never outlives its client.
    TMenuItem* FClient;
};

} // namespace

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner)
{ }

TMenuItem::~TMenuItem()
{
    FActionLink.reset();
    // Each sub-item's destructor calls Remove on this item, which pops it from FItems, so the loop
    // ends. Deleting from the back keeps each erase at the end of the vector.
    while (!FItems.empty())
        delete FItems.back();
    if (FParent)
        FParent->Remove(this);
}

void TMenuItem::Click()
{
    if (!FEnabled)
        return;
    if (OnClick)
        OnClick(this);
    else if (FActionLink)
        FActionLink->Execute(this);
}

TBasicAction* TMenuItem::Action() const
{
    return FActionLink ? FActionLink->Action() : nullptr;
}

void TMenuItem::SetAction(TBasicAction* value)
{
    // Unlinking keeps the values already taken from the action.
    if (!value) {
        FActionLink.reset();
        return;
    }
    if (!FActionLink)
        FActionLink = std::make_unique<TMenuActionLink>(this);
    FActionLink->SetAction(value);
    // While loading, only defaults are taken, so the values stored with the item win.
    FActionLink->TakeValues(IsLoading());
}

// Only a real change is announced, so that listeners hear each change once.
void TMenuItem::SetChecked(bool value)
{
    if (value != FChecked) {
        FChecked = value;
        RuntimeNotices().CheckedChanged.Raise(this);
    }
    // Only checking a radio item that has a parent touches its siblings. Example: radio items A, B
    // and C in group 1, with A checked; checking B unchecks A and C, but only A raises
    // CheckedChanged. Unchecking returns before this loop, so the calls on siblings go no deeper.
    if (!value || !FRadioItem || !FParent)
        return;
    for (TMenuItem* sibling : FParent->FItems)
        if (sibling != this && sibling->FRadioItem && sibling->FGroupIndex == FGroupIndex)
            sibling->SetChecked(false);
}

void TMenuItem::Add(TMenuItem* item)
{
    Insert(Count(), item);
}

void TMenuItem::Insert(int index, TMenuItem* item)
{
    if (!item || item == this)
        return;
    // An item belongs to one parent at a time: Remove it from the old one first. A null item or
    // the item itself is ignored.
    if (item->FParent)
        throw EInvalidOperation("Menu inserted twice");
    // Example: with 3 items, index 10 appends at 3 and index -1 inserts at the front.
    index = std::clamp(index, 0, Count());
    FItems.insert(FItems.begin() + index, item);
    item->FParent = this;
}

void TMenuItem::Remove(TMenuItem* item)
{
    auto it = std::find(FItems.begin(), FItems.end(), item);
    // An item that is not a child is ignored. Removing does not free the item; the caller then
    // owns it.
    if (it == FItems.end())
        return;
    FItems.erase(it);
    item->FParent = nullptr;
}

int TMenuItem::IndexOf(const TMenuItem* item) const
{
    auto it = std::find(FItems.begin(), FItems.end(), item);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

// --- The native menu ---------------------------------------------------------------------

namespace {

// Builds the visible items of parent into menu; actions map back to their items.
void BuildMenu(QMenu* menu, TMenuItem* parent, std::map<QAction*, TMenuItem*>& actions)
{
    // One exclusive action group per group index: the style draws their marks as radios.
    std::map<int, QActionGroup*> radioGroups;
    // Invisible items are skipped with their whole subtree, and "-" captions become separators.
    for (int i = 0; i < parent->Count(); ++i) {
        TMenuItem* item = parent->Items(i);
        if (!item->Visible())
            continue;
        if (item->IsLine()) {
            menu->addSeparator();
            continue;
        }
        // "&x" marks the access key and "&&" is an ampersand, as Qt reads captions too.
        const QString text = QString::fromStdString(item->Caption());
        // An item with sub-items becomes a submenu with no action of its own. It can never be the
        // returned choice, and its check state is not shown.
        if (item->Count() > 0) {
            QMenu* sub = menu->addMenu(text);
            sub->setEnabled(item->Enabled());
            BuildMenu(sub, item, actions);
            continue;
        }
        QAction* action = menu->addAction(text);
        action->setEnabled(item->Enabled());
        // The mark shows the item's state; the menu's own toggling never reaches the item.
        action->setCheckable(item->Checked() || item->RadioItem());
        action->setChecked(item->Checked());
        if (item->RadioItem()) {
            // Groups are per menu level: the same group index in a submenu gets a new group. The
            // menu is each group's parent and frees it.
            QActionGroup*& group = radioGroups[item->GroupIndex()];
            if (!group)
                group = new QActionGroup(menu);
            group->addAction(action);
        }
        actions[action] = item;
    }
}

// Shows popup's items as a native menu; the menu, once closed, goes into keep (and the one
// kept before it is freed).
TMenuItem* RunNativeMenu(TPopupMenu* popup, int x, int y, std::shared_ptr<void>& keep)
{
    auto* menu = new QMenu;
    // The deleter lets keep hold the menu without its type being known to the header.
    std::shared_ptr<void> shown(menu, [](void* p) { delete static_cast<QMenu*>(p); });
    std::map<QAction*, TMenuItem*> actions;
    BuildMenu(menu, popup->Items(), actions);
    // exec blocks until the menu closes and returns the chosen action, or null when dismissed.
    // Null is never a key, so it maps to nullptr below.
    QAction* chosen = menu->exec(QPoint(x, y));
    // Assigning frees the menu kept from the previous popup.
    keep = std::move(shown);
    auto it = actions.find(chosen);
    return it == actions.end() ? nullptr : it->second;
}

TPopupRunner& Runner()
{
    // Default-constructed empty, which means the native menu.
    static TPopupRunner runner;
    return runner;
}

} // namespace

TPopupRunner SetPopupRunner(TPopupRunner runner)
{
    // Passing an empty function makes Popup use RunNativeMenu again.
    TPopupRunner previous = std::move(Runner());
    Runner() = std::move(runner);
    return previous;
}

// --- TPopupMenu --------------------------------------------------------------------------

TPopupMenu::TPopupMenu(TComponent* owner) : TComponent(owner), FItems(new TMenuItem(nullptr))
{ }

TPopupMenu::~TPopupMenu()
{
    // Deleting the root also frees every attached sub-item through ~TMenuItem.
    delete FItems;
}

void TPopupMenu::Popup(int x, int y)
{
    if (OnPopup)
        OnPopup(this);
    // OnPopup has already run, so it can still change the items before they are shown.
    TMenuItem* chosen = Runner() ? Runner()(this, x, y) : RunNativeMenu(this, x, y, FLastShown);
    // The menu has closed: the choice runs like any other handler.
    if (chosen)
        Guarded([chosen] { chosen->Click(); });
}

void TPopupMenu::SetPopupComponent(TComponent* value)
{
    FPopupComponent = value;
    // The free notification lets Notification clear the pointer when the component is freed.
    // Passing null clears it without registering.
    if (value)
        value->FreeNotification(this);
}

void TPopupMenu::Notification(TComponent* component, TOperation operation)
{
    // The base class handles the notification first.
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == FPopupComponent)
        FPopupComponent = nullptr;
}

} // namespace hx
