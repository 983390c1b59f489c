/*
 * Turns the toolkit's accessibility interfaces for a form's window into plain TAccessibleNode
 * trees, and finds or acts on objects by child-index paths. Each entry point starts from the
 * window's interface or from a toolkit id, and ToNode copies one object's role, texts, actions,
 * rectangle and state, then descends into its children. AccessibleFocusPath returns paths in the
 * same form that DoAccessibleAction accepts.
 */
#include "framework/runtime/AccessibleQuery.h"

#include <QAccessible>

#include "framework/runtime/Form.h"
#include "framework/runtime/FormWindow.h"

namespace hx {

namespace {

QAccessibleInterface* WindowInterface(const TForm* form)
{
    return QAccessible::queryAccessibleInterface(form->Impl().Window.get());
}

std::string RoleName(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Window: return "Window";
    case QAccessible::Button: return "PushButton";
    case QAccessible::Pane: return "Pane";
    case QAccessible::StaticText: return "StaticText";
    case QAccessible::Graphic: return "Graphic";
    case QAccessible::PopupMenu: return "PopupMenu";
    case QAccessible::MenuItem: return "MenuItem";
    case QAccessible::Separator: return "Separator";
    case QAccessible::Client: return "Client";
    // Roles without a name here become "Role" followed by the toolkit's enum value, so other kinds
    // still show up as distinct.
    default: return "Role" + std::to_string(static_cast<int>(role));
    }
}

TAccessibleNode ToNode(QAccessibleInterface* iface, int depth)
{
    TAccessibleNode node;
    // An absent or invalid interface gives a default node: Id 0, empty Role and no children.
    if (!iface || !iface->isValid())
        return node;
    node.Id = QAccessible::uniqueId(iface);
    node.Role = RoleName(iface->role());
    node.Name = iface->text(QAccessible::Name).toStdString();
    node.Description = iface->text(QAccessible::Description).toStdString();
    if (QAccessibleActionInterface* actions = iface->actionInterface())
        for (const QString& name : actions->actionNames())
            node.Actions.push_back(name.toStdString());
    const QRect r = iface->rect();
    // The toolkit gives left and top plus a size, and the constructor gets the far edges instead:
    // left 10 with width 30 passes 40 as the third value.
    node.ScreenRect = Rect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
    const QAccessible::State s = iface->state();
    node.Invisible = s.invisible;
    node.Disabled = s.disabled;
    node.Checkable = s.checkable;
    node.Checked = s.checked;
    node.Focusable = s.focusable;
    node.Focused = s.focused;
    // Nodes at depth 8 are reported without their children, which bounds the walk.
    if (depth < 8)
        for (int i = 0; i < iface->childCount(); ++i)
            node.Children.push_back(ToNode(iface->child(i), depth + 1));
    return node;
}

} // namespace

TAccessibleNode AccessibleTree(const TForm* form)
{
    return ToNode(WindowInterface(form), 0);
}

std::optional<TAccessibleNode> AccessibleNodeById(unsigned id)
{
    QAccessibleInterface* iface = QAccessible::accessibleInterface(id);
    if (!iface || !iface->isValid())
        return std::nullopt;
    return ToNode(iface, 0);
}

std::vector<int> AccessibleFocusPath(const TForm* form)
{
    std::vector<int> path;
    QAccessibleInterface* iface = WindowInterface(form);
    while (iface) {
        QAccessibleInterface* next = nullptr;
        // Only the first focused child of each level is followed, and the walk ends at the first
        // level where no child reports focus.
        for (int i = 0; i < iface->childCount() && !next; ++i) {
            QAccessibleInterface* c = iface->child(i);
            if (c && c->state().focused) {
                path.push_back(i);
                next = c;
            }
        }
        iface = next;
    }
    return path;
}

bool DoAccessibleAction(const TForm* form, const std::vector<int>& path, const std::string& action)
{
    QAccessibleInterface* iface = WindowInterface(form);
    for (const int index : path) {
        // An index outside a level's range ends the walk with false before any action runs.
        if (!iface || index < 0 || index >= iface->childCount())
            return false;
        iface = iface->child(index);
    }
    QAccessibleActionInterface* actions = iface ? iface->actionInterface() : nullptr;
    const QString name = QString::fromStdString(action);
    // Names must match one the object lists, exactly as written.
    if (!actions || !actions->actionNames().contains(name))
        return false;
    actions->doAction(name);
    return true;
}

} // namespace hx
