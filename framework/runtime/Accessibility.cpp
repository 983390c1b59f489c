/*
 * Gives screen readers a view of each form: an installed factory answers for a form's window with
 * a TFormAccessible, whose children are windowless objects for the form's controls and context
 * menu items. Those objects hold only object ids and look the form, control or item up again on
 * every call, so a freed or moved one reads as invalid instead of being reached. A registry per
 * live form keeps the registered ids, so that asking for the same control twice gives the same
 * object, which IndexIn's pointer comparison needs. Runtime notices fill and empty the registry
 * and raise focus, description and check events. A form created before InstallAccessibility has no
 * registry entry, so the factory leaves its window alone.
 */
#include "framework/runtime/Accessibility.h"

#include <unordered_map>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWindow>

#include "framework/core/Exception.h"
#include "framework/runtime/Control.h"
#include "framework/runtime/FormWindow.h"
#include "framework/runtime/LiveIds.h"
#include "framework/runtime/Menus.h"
#include "framework/runtime/Notices.h"
#include "framework/runtime/WinControl.h"

namespace hx {

namespace {

// --- The objects made ----------------------------------------------------------------------
// Per live form (by its id), the objects made for its controls and menu items (by theirs)
// and for its context menu, so that asking twice gives the same object. An object goes
// when its control or item is freed, the rest when the form goes.

using TObjectIds = std::unordered_map<TObjectId, QAccessible::Id>;

// Form is valid while its entry exists, since FormFreeing erases the entry; the maps go from a
// control's or item's object id to the toolkit's id of its registered object.
struct TFormObjects {
    TForm* Form;
    TObjectIds Controls;
    TObjectIds MenuItems;
    QAccessible::Id Menu = 0; // 0: not made yet
};

// Keyed by the form's object id; FormCreated adds entries and FormFreeing removes them.
std::unordered_map<TObjectId, TFormObjects>& Registry()
{
    static auto* registry = new std::unordered_map<TObjectId, TFormObjects>; // forms outlive statics
    return *registry;
}

// Null for a form never registered or already freed.
TFormObjects* ObjectsOf(TObjectId form)
{
    auto found = Registry().find(form);
    return found == Registry().end() ? nullptr : &found->second;
}

// Every accessible object resolves its form through this, so after FormFreeing a surviving object
// sees null instead of a freed form.
TForm* LiveForm(TObjectId form)
{
    const TFormObjects* objects = ObjectsOf(form);
    return objects ? objects->Form : nullptr;
}

// id is a slot in the registry (callers make it with operator[], so it starts at 0); the first
// call makes and registers the object and stores its id there, later calls return the registered
// one.
template <class Make>
QAccessibleInterface* Shared(QAccessible::Id& id, Make make)
{
    if (id != 0)
        return QAccessible::accessibleInterface(id);
    QAccessibleInterface* iface = make();
    id = QAccessible::registerAccessibleInterface(iface);
    return iface;
}

// Unknown keys are ignored, since ObjectFreed offers every freed id to every form.
void Forget(TObjectIds& ids, TObjectId key)
{
    if (auto found = ids.find(key); found != ids.end()) {
        QAccessible::deleteAccessibleInterface(found->second);
        ids.erase(found);
    }
}

// item must not be null; climbs to the top item of its menu.
const TMenuItem* RootOf(const TMenuItem* item)
{
    while (item->Parent())
        item = item->Parent();
    return item;
}

QString ToQ(const std::string& s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// A menu caption as read aloud: "&S" marks the access key, "&&" is one ampersand.
QString StripAccel(const std::string& caption)
{
    std::string out;
    for (size_t i = 0; i < caption.size(); ++i) {
        // A lone '&' at the end is kept. Example: "&Save && E&xit" becomes "Save & Exit".
        if (caption[i] == '&' && i + 1 < caption.size())
            ++i;
        out += caption[i];
    }
    return ToQ(out);
}

// The toolkit is asked for the window's object, so the factory below takes part.
QAccessibleInterface* WindowInterface(const TForm* form)
{
    return QAccessible::queryAccessibleInterface(form->Impl().Window.get());
}

// Both are defined after the classes that call them.
QAccessibleInterface* ControlInterface(TForm* form, TControl* control);
// item 0: the form's context menu itself.
QAccessibleInterface* MenuInterface(TForm* form, TObjectId item);

// The children of the window or of a container: its controls in creation order; the
// window adds its context menu last.
int ChildCountOf(const TWinControl* container, bool withMenu)
{
    // Example: three controls and a context menu with withMenu true give 4, and ChildOf then maps
    // index 3 to the menu.
    return container->ControlCount() + (withMenu && container->PopupMenu() ? 1 : 0);
}

// Only the form itself lists its menu, matching ChildCountOf's withMenu for the window.
QAccessibleInterface* ChildOf(TForm* form, TWinControl* container, int index)
{
    if (index < 0)
        return nullptr;
    if (index < container->ControlCount())
        return ControlInterface(form, container->Controls(index));
    if (container == form && index == container->ControlCount() && form->PopupMenu())
        return MenuInterface(form, 0);
    return nullptr;
}

// Linear scan; it finds child only because Shared hands out one object per control or item.
int IndexIn(const QAccessibleInterface* parent, const QAccessibleInterface* child)
{
    for (int i = 0; i < parent->childCount(); ++i)
        if (parent->child(i) == child)
            return i;
    return -1;
}

// --- The window ------------------------------------------------------------------------------

class TFormAccessible final : public QAccessibleWidget {
public:
    // Keeps the form's id, not the pointer, so a freed form is seen through LiveForm.
    explicit TFormAccessible(TFormWindow* window)
        : QAccessibleWidget(window, QAccessible::Window), FForm(window->Form()->ObjectId())
    { }

    int childCount() const override
    {
        TForm* form = LiveForm(FForm);
        return form ? ChildCountOf(form, true) : 0;
    }
    QAccessibleInterface* child(int index) const override
    {
        TForm* form = LiveForm(FForm);
        return form ? ChildOf(form, form, index) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override { return IndexIn(this, child); }
    // The focused control, which a screen reader reads when the window gains focus.
    QAccessibleInterface* focusChild() const override
    {
        TForm* form = LiveForm(FForm);
        if (!form || !form->ActiveControl())
            return nullptr;
        return ControlInterface(form, form->ActiveControl());
    }
    // x and y are screen coordinates, as the children's rect() gives; only direct children are
    // hit, invisible ones skipped.
    QAccessibleInterface* childAt(int x, int y) const override
    {
        for (int i = childCount() - 1; i >= 0; --i) { // later controls lie over earlier ones
            QAccessibleInterface* c = child(i);
            if (c && !c->state().invisible && c->rect().contains(x, y))
                return c;
        }
        return nullptr;
    }

private:
    TObjectId FForm;
};

// --- A windowless control ----------------------------------------------------------------------

QAccessible::Role ToQtRole(TAccessibleRole role)
{
    // Roles without a case here read as a plain pane.
    switch (role) {
    case arPushButton: return QAccessible::Button;
    case arStaticText: return QAccessible::StaticText;
    case arGraphic: return QAccessible::Graphic;
    default: return QAccessible::Pane;
    }
}

class TControlAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // Keeps ids only; Live() resolves them on every call.
    TControlAccessible(TForm* form, TControl* control) : FForm(form->ObjectId()), FControl(control->ObjectId()) { }

    bool isValid() const override { return Live() != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override
    {
        TForm* form = LiveForm(FForm);
        return form ? form->Impl().Window->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override
    {
        TControl* c = Live();
        // A freed control has no parent; one placed directly on the form has the window as parent,
        // a nested one its container's object.
        if (!c)
            return nullptr;
        TForm* form = LiveForm(FForm);
        if (c->Parent() == form)
            return WindowInterface(form);
        return ControlInterface(form, c->Parent());
    }
    int childCount() const override
    {
        // Only windowed controls can hold others; their children never include the context menu.
        auto* container = dynamic_cast<TWinControl*>(Live());
        return container ? ChildCountOf(container, false) : 0;
    }
    QAccessibleInterface* child(int index) const override
    {
        auto* container = dynamic_cast<TWinControl*>(Live());
        return container ? ChildOf(LiveForm(FForm), container, index) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override { return IndexIn(this, child); }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        TControl* c = Live();
        if (!c)
            return {};
        const TAccessibleInfo info = c->AccessibleInfo();
        switch (t) {
        case QAccessible::Name: return ToQ(info.Name);
        case QAccessible::Description: return ToQ(info.Description);
        default: return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override { }
    // The control's client origin turned into screen coordinates, with the control's size.
    QRect rect() const override
    {
        TControl* c = Live();
        if (!c)
            return {};
        const TPoint p = c->ClientToScreen(Point(0, 0));
        return QRect(p.X, p.Y, c->Width(), c->Height());
    }
    QAccessible::Role role() const override
    {
        TControl* c = Live();
        return c ? ToQtRole(c->AccessibleInfo().Role) : QAccessible::NoRole;
    }
    // A freed control reports only invalid.
    QAccessible::State state() const override
    {
        QAccessible::State s;
        TControl* c = Live();
        if (!c) {
            s.invalid = true;
            return s;
        }
        s.invisible = !c->IsShowing();
        s.disabled = !c->Enabled();
        s.focusable = c->TabStop();
        s.focused = c->Focused();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    // Press is offered only while the control is enabled and says it can be pressed.
    QStringList actionNames() const override
    {
        TControl* c = Live();
        if (c && c->Enabled() && c->AccessibleInfo().Pressable)
            return {pressAction()};
        return {};
    }
    void doAction(const QString& name) override
    {
        // Checking the offered names first means Live() is non-null below.
        if (!actionNames().contains(name))
            return;
        TControl* c = Live();
        Guarded([c] { c->Click(); });
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // The control while it lives on the form; null once it is freed or has left the form.
    TControl* Live() const
    {
        TForm* form = LiveForm(FForm);
        auto* control = form ? FindLive<TControl>(FControl) : nullptr;
        // A control freed, moved to another form, or standing for the form itself counts as gone.
        return control && control != form && control->ParentForm() == form ? control : nullptr;
    }

    TObjectId FForm;
    TObjectId FControl;
};

// --- The context menu and its items ------------------------------------------------------------
// The menu object answers for whichever menu the form names when asked; an item's object
// for its item while the item is in that menu.

class TMenuAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // item 0 stands for the context menu itself, otherwise a menu item's object id.
    TMenuAccessible(TForm* form, TObjectId item) : FForm(form->ObjectId()), FItem(item) { }

    bool isValid() const override { return Item() != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override
    {
        TForm* form = LiveForm(FForm);
        return form ? form->Impl().Window->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override
    {
        TForm* form = LiveForm(FForm);
        TMenuItem* item = Item();
        if (!form || !item)
            return nullptr;
        if (IsMenu())
            return WindowInterface(form);
        // Top-level items hang from the root item, which the menu object (item 0) stands for;
        // deeper items point to their parent item's object.
        TMenuItem* up = item->Parent();
        return MenuInterface(form, up == form->PopupMenu()->Items() ? 0 : up->ObjectId());
    }
    int childCount() const override
    {
        TMenuItem* item = Item();
        return item ? item->Count() : 0;
    }
    QAccessibleInterface* child(int index) const override
    {
        // The range check also covers a gone item, whose childCount is 0.
        if (index < 0 || index >= childCount())
            return nullptr;
        return MenuInterface(LiveForm(FForm), Item()->Items(index)->ObjectId());
    }
    int indexOfChild(const QAccessibleInterface* child) const override { return IndexIn(this, child); }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        TMenuItem* item = Item();
        // Only items have a name; the menu itself and separator lines give none.
        if (!item || IsMenu() || t != QAccessible::Name || item->IsLine())
            return {};
        return StripAccel(item->Caption());
    }
    void setText(QAccessible::Text, const QString&) override { }
    QRect rect() const override { return {}; } // laid out only while it is open
    QAccessible::Role role() const override
    {
        TMenuItem* item = Item();
        if (IsMenu())
            return QAccessible::PopupMenu;
        return item && item->IsLine() ? QAccessible::Separator : QAccessible::MenuItem;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        TMenuItem* item = Item();
        if (!item) {
            s.invalid = true;
            return s;
        }
        // The menu is on screen only while it is open (then the toolkit's own menu speaks).
        s.invisible = IsMenu() || !item->Visible();
        s.disabled = !item->Enabled();
        // The menu and separators cannot be checked; other items can.
        s.checkable = !IsMenu() && !item->IsLine();
        s.checked = item->Checked();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        TMenuItem* item = Item();
        // Only enabled leaf items (no sub-items, not separators) can be pressed.
        if (item && !IsMenu() && !item->IsLine() && item->Enabled() && item->Count() == 0)
            return {pressAction()};
        return {};
    }
    void doAction(const QString& name) override
    {
        if (!actionNames().contains(name))
            return;
        TMenuItem* item = Item();
        Guarded([item] { item->Click(); });
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // A real item never has id 0, so 0 marks the menu.
    bool IsMenu() const { return FItem == 0; }
    // The menu's root item, or the item while it is in the form's menu; else null.
    TMenuItem* Item() const
    {
        TForm* form = LiveForm(FForm);
        if (!form || !form->PopupMenu())
            return nullptr;
        TMenuItem* root = form->PopupMenu()->Items();
        if (IsMenu())
            return root;
        auto* item = FindLive<TMenuItem>(FItem);
        // The item must lie under the form's current context menu; if the form names another menu,
        // items of the old one read as gone while the menu object answers for the new root.
        return item && item != root && RootOf(item) == root ? item : nullptr;
    }

    TObjectId FForm;
    TObjectId FItem;
};

// Null when form is null or unregistered; otherwise the control's slot is made at 0 if absent and
// Shared fills it.
QAccessibleInterface* ControlInterface(TForm* form, TControl* control)
{
    TFormObjects* objects = form ? ObjectsOf(form->ObjectId()) : nullptr;
    if (!objects)
        return nullptr;
    return Shared(objects->Controls[control->ObjectId()], [&] { return new TControlAccessible(form, control); });
}

QAccessibleInterface* MenuInterface(TForm* form, TObjectId item)
{
    TFormObjects* objects = form ? ObjectsOf(form->ObjectId()) : nullptr;
    if (!objects)
        return nullptr;
    // The menu's own object sits in its own field, items in the map by id.
    QAccessible::Id& id = item == 0 ? objects->Menu : objects->MenuItems[item];
    return Shared(id, [&] { return new TMenuAccessible(form, item); });
}

// Null for any object that is not a registered form's window.
QAccessibleInterface* Factory(const QString&, QObject* object)
{
    auto* window = dynamic_cast<TFormWindow*>(object);
    if (!window || !LiveForm(window->Form()->ObjectId()))
        return nullptr;
    return new TFormAccessible(window);
}

// --- What the notices tell -----------------------------------------------------------------------

void FormCreated(TForm* form)
{
    // Must happen before the window is queried, or Factory refuses it.
    Registry().emplace(form->ObjectId(), TFormObjects{form, {}, {}, 0});
}

void FormFreeing(TForm* form)
{
    // A form that was never registered has nothing to free.
    TFormObjects* objects = ObjectsOf(form->ObjectId());
    if (!objects)
        return;
    for (const auto& [key, id] : objects->Controls)
        QAccessible::deleteAccessibleInterface(id);
    for (const auto& [key, id] : objects->MenuItems)
        QAccessible::deleteAccessibleInterface(id);
    if (objects->Menu != 0)
        QAccessible::deleteAccessibleInterface(objects->Menu);
    // Erased last: the deletions above read the entry.
    Registry().erase(form->ObjectId());
}

// A freed control's or item's objects go with it: nothing can reach it through them again.
void ObjectFreed(TObjectId freed)
{
    // The freed id's form is not known, so every form is searched.
    for (auto& [form, objects] : Registry()) {
        Forget(objects.Controls, freed);
        Forget(objects.MenuItems, freed);
    }
}

void FocusChanged(TForm* form, TControl* control)
{
    // Nothing is sent without a control or while no assistive tool listens.
    if (!control || !QAccessible::isActive())
        return;
    if (QAccessibleInterface* iface = ControlInterface(form, control)) {
        QAccessibleEvent event(iface, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

void HintChanged(TControl* control)
{
    if (!QAccessible::isActive())
        return;
    // A control off any form, or the form itself, has no control object.
    TForm* form = control->ParentForm();
    if (!form || form == control)
        return;
    if (QAccessibleInterface* iface = ControlInterface(form, control)) {
        QAccessibleEvent event(iface, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    }
}

// Every form whose context menu holds item hears of its check mark.
void CheckedChanged(TMenuItem* item)
{
    // A top item has no object of its own, and nothing is sent while no tool listens.
    if (!QAccessible::isActive() || !item->Parent())
        return;
    const TMenuItem* root = RootOf(item);
    for (auto& [key, objects] : Registry()) {
        TForm* form = objects.Form;
        // A menu may be shared by several forms, so each one naming this root hears of it.
        if (!form->PopupMenu() || form->PopupMenu()->Items() != root)
            continue;
        if (QAccessibleInterface* iface = MenuInterface(form, item->ObjectId())) {
            QAccessible::State changed;
            // Only the checked flag is marked as changed; the tool reads the new value from
            // state().
            changed.checked = true;
            QAccessibleStateChangeEvent event(iface, changed);
            QAccessible::updateAccessibility(&event);
        }
    }
}

} // namespace

void InstallAccessibility()
{
    // Later calls do nothing, so subscriptions and the factory are added once.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    TRuntimeNotices& notices = RuntimeNotices();
    notices.FormCreated.Subscribe(FormCreated);
    notices.FormFreeing.Subscribe(FormFreeing);
    notices.FocusChanged.Subscribe(FocusChanged);
    notices.HintChanged.Subscribe(HintChanged);
    notices.CheckedChanged.Subscribe(CheckedChanged);
    LiveIdFreed().Subscribe(ObjectFreed);
    QAccessible::installFactory(Factory);
}

void AccessibleAnnounce(const TForm* form, const std::string& text)
{
    // Without a window there is nothing to speak through.
    if (!form || !form->Impl().Window)
        return;
    // The window sends the description's change event itself.
    form->Impl().Window->setAccessibleDescription(QString::fromUtf8(text.data(), static_cast<int>(text.size())));
}

} // namespace hx
