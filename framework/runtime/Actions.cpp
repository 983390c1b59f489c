/*
 * Implements actions, action lists and the links that tie clients to actions. An action keeps
 * pointers to its links and each link keeps its action; SetAction and the action's destructor
 * update both sides, so each forgets the other when it goes. SetActionList updates an action and
 * its list together in the same way. Each TAction setter tells every link before it stores the new
 * value, which lets a link compare its client with the old value. A registry of live lists drives
 * the idle update and the lookup of lists by owner.
 */
#include "framework/runtime/Actions.h"

#include <algorithm>

namespace hx {

namespace {

// Every live action list, in creation order: the idle step walks them.
std::vector<TActionList*>& LiveLists()
{
    static std::vector<TActionList*> lists;
    return lists;
}

// The links of an action, copied: a client may leave its action while it hears of a change.
template <class F>
void EachLink(const std::vector<TActionLink*>& links, F&& fn)
{
    const std::vector<TActionLink*> copy = links;
    for (TActionLink* link : copy)
        fn(*link);
}

} // namespace

TShortCut ShortCutOf(unsigned key, TShiftState shift)
{
    // Only the low 8 bits of key are kept, so the key code never overlaps the modifier bits: key
    // 0x41 with ssCtrl gives 0x4041.
    TShortCut s = static_cast<TShortCut>(key & 0xFF);
    if (shift & ssShift)
        s |= scShift;
    if (shift & ssCtrl)
        s |= scCtrl;
    if (shift & ssAlt)
        s |= scAlt;
    return s;
}

// --- TBasicAction ------------------------------------------------------------------------

TBasicAction::TBasicAction(TComponent* owner) : TComponent(owner)
{ }

TBasicAction::~TBasicAction()
{
    // Each back pointer is cleared directly rather than through SetAction, which would erase
    // entries from FClients while this loop walks it.
    for (TActionLink* link : FClients)
        link->FAction = nullptr;
    FClients.clear();
}

bool TBasicAction::Execute()
{
    if (!OnExecute)
        return false;
    OnExecute(this);
    return true;
}

bool TBasicAction::Update()
{
    if (!OnUpdate)
        return false;
    OnUpdate(this);
    return true;
}

// --- TAction -----------------------------------------------------------------------------

TAction::TAction(TComponent* owner) : TBasicAction(owner)
{ }

TAction::~TAction()
{
    SetActionList(nullptr);
}

void TAction::SetActionList(TActionList* value)
{
    // Setting the same list again does nothing, so an action is never appended twice.
    if (value == FActionList)
        return;
    if (FActionList)
        std::erase(FActionList->FActions, this);
    FActionList = value;
    if (value)
        value->FActions.push_back(this);
}

void TAction::SetCaption(const std::string& value)
{
    if (value == FCaption)
        return;
    // The links hear of the change while FCaption still holds the old value: IsCaptionLinked
    // compares the client with it, so a client that showed the old caption follows, and one with
    // its own caption keeps it.
    EachLink(Clients(), [&](TActionLink& l) { l.SetCaption(value); });
    FCaption = value;
}

void TAction::SetChecked(bool value)
{
    if (value == FChecked)
        return;
    EachLink(Clients(), [&](TActionLink& l) { l.SetChecked(value); });
    FChecked = value;
    // Runs after the store; the others get SetChecked(false), which never reaches UncheckGroup
    // again.
    if (value)
        UncheckGroup();
}

void TAction::UncheckGroup()
{
    // A GroupIndex of 0 or less means no group, and an action in no list has no group members to
    // uncheck.
    if (FGroupIndex <= 0 || !FActionList)
        return;
    // Walks a copy, since unchecking another action calls into its links.
    const std::vector<TAction*> actions = FActionList->FActions;
    for (TAction* other : actions)
        if (other != this && other->FGroupIndex == FGroupIndex)
            other->SetChecked(false);
}

void TAction::SetEnabled(bool value)
{
    if (value == FEnabled)
        return;
    EachLink(Clients(), [&](TActionLink& l) { l.SetEnabled(value); });
    FEnabled = value;
}

void TAction::SetHint(const std::string& value)
{
    if (value == FHint)
        return;
    EachLink(Clients(), [&](TActionLink& l) { l.SetHint(value); });
    FHint = value;
}

void TAction::SetVisible(bool value)
{
    if (value == FVisible)
        return;
    EachLink(Clients(), [&](TActionLink& l) { l.SetVisible(value); });
    FVisible = value;
}

void TAction::SetGroupIndex(int value)
{
    if (value == FGroupIndex)
        return;
    EachLink(Clients(), [&](TActionLink& l) { l.SetGroupIndex(value); });
    FGroupIndex = value;
    // Moving a checked action into a group unchecks the group's other actions at once: a checked
    // action set to group 2 unchecks every other group-2 action of its list.
    if (FChecked)
        UncheckGroup();
}

bool TAction::Execute()
{
    // A disabled action returns false without running OnExecute, even when one is set.
    return FEnabled && TBasicAction::Execute();
}

// --- TActionList -------------------------------------------------------------------------

TActionList::TActionList(TComponent* owner) : TComponent(owner)
{
    LiveLists().push_back(this);
}

TActionList::~TActionList()
{
    // Leaves the registry first, so the idle walk cannot reach a list that is being destroyed.
    std::erase(LiveLists(), this);
    // Each SetActionList(nullptr) erases the last action from FActions, so the vector shrinks
    // until it is empty.
    while (!FActions.empty())
        FActions.back()->SetActionList(nullptr);
}

std::vector<TActionList*> ActionListsOwnedBy(const TComponent* owner)
{
    std::vector<TActionList*> lists;
    for (TActionList* list : LiveLists())
        if (list->Owner() == owner)
            lists.push_back(list);
    // Made in the order they are owned, unless one changed owners since.
    std::stable_sort(lists.begin(), lists.end(),
                     [](const TActionList* a, const TActionList* b) { return a->OwnedOrder() < b->OwnedOrder(); });
    return lists;
}

void TActionList::UpdateActions()
{
    // A handler may free actions of the list: walk by index, against the current list.
    for (size_t i = 0; i < FActions.size(); ++i)
        FActions[i]->Update();
}

bool TActionList::ExecuteShortCut(TShortCut shortCut)
{
    // scNone matches nothing, even though every action without a shortcut also holds scNone.
    if (shortCut == scNone)
        return false;
    // The first enabled match in list order wins, and the result is true even when that action has
    // no OnExecute.
    for (TAction* a : FActions)
        if (a->ShortCut() == shortCut && a->Enabled()) {
            a->Execute();
            return true;
        }
    return false;
}

void UpdateActions()
{
    // Walks a copy and checks that each list is still registered before updating it, because an
    // update handler may free lists, and freed lists erase themselves from the registry.
    const std::vector<TActionList*> lists = LiveLists();
    for (TActionList* list : lists)
        if (std::find(LiveLists().begin(), LiveLists().end(), list) != LiveLists().end())
            list->UpdateActions();
}

// --- Links -------------------------------------------------------------------------------

TActionLink::~TActionLink()
{
    SetAction(nullptr);
}

void TActionLink::SetAction(TBasicAction* value)
{
    if (value == FAction)
        return;
    if (FAction)
        std::erase(FAction->FClients, this);
    FAction = value;
    if (value)
        value->FClients.push_back(this);
}

TAction* TActionLink::LinkedAction() const
{
    return dynamic_cast<TAction*>(FAction);
}

bool TActionLink::Execute(TComponent* client)
{
    // Kept locally so that afterwards the link can tell whether its action was replaced or freed
    // while the handler ran.
    TBasicAction* action = FAction;
    if (!action)
        return false;
    // ActionComponent names client only while Execute runs; it is reset on the normal path and
    // when an exception is thrown.
    action->SetActionComponent(client);
    bool done = false;
    try {
        done = action->Execute();
    } catch (...) {
        // The action may be gone by now (its handler freed it): only a live one is reset.
        if (FAction == action)
            action->SetActionComponent(nullptr);
        throw;
    }
    if (FAction == action)
        action->SetActionComponent(nullptr);
    return done;
}

void TControlActionLink::TakeValues(bool onlyDefaults)
{
    const TAction* a = LinkedAction();
    if (!a)
        return;
    // With onlyDefaults, a value is taken only where the client still has its default (empty
    // caption or hint, enabled, visible), so a client that was disabled in its description stays
    // disabled.
    if (!onlyDefaults || FClient->Caption().empty())
        FClient->SetCaption(a->Caption());
    if (!onlyDefaults || FClient->Enabled())
        FClient->SetEnabled(a->Enabled());
    if (!onlyDefaults || FClient->Hint().empty())
        FClient->SetHint(a->Hint());
    if (!onlyDefaults || FClient->Visible())
        FClient->SetVisible(a->Visible());
}

bool TControlActionLink::IsCaptionLinked() const
{
    const TAction* a = LinkedAction();
    // Compares the client with the action's current value; the action's setters call this before
    // storing the new value.
    return a && FClient->Caption() == a->Caption();
}

bool TControlActionLink::IsEnabledLinked() const
{
    const TAction* a = LinkedAction();
    return a && FClient->Enabled() == a->Enabled();
}

bool TControlActionLink::IsHintLinked() const
{
    const TAction* a = LinkedAction();
    return a && FClient->Hint() == a->Hint();
}

bool TControlActionLink::IsVisibleLinked() const
{
    const TAction* a = LinkedAction();
    return a && FClient->Visible() == a->Visible();
}

void TControlActionLink::SetCaption(const std::string& value)
{
    // With client and action both showing "Open", a change to "Open file" reaches the client; a
    // client showing "Load" keeps it.
    if (IsCaptionLinked())
        FClient->SetCaption(value);
}

void TControlActionLink::SetEnabled(bool value)
{
    if (IsEnabledLinked())
        FClient->SetEnabled(value);
}

void TControlActionLink::SetHint(const std::string& value)
{
    if (IsHintLinked())
        FClient->SetHint(value);
}

void TControlActionLink::SetVisible(bool value)
{
    if (IsVisibleLinked())
        FClient->SetVisible(value);
}

} // namespace hx
