#pragma once
// The query side of accessibility: reads a form's accessibility objects (Accessibility.h)
// through the toolkit's interfaces, the same ones its bridge to the desktop's accessibility
// bus reads, without the toolkit's types, for tests and diagnostics.
#include <optional>
#include <string>
#include <vector>

#include "framework/core/Types.h"

namespace hx {

class TForm;

struct TAccessibleNode {
    // The toolkit's number for the object; the accessibility bus names the object by it
    // (the end of its path). A number is never given to another object while this one lives.
    unsigned Id = 0;
    std::string Role; // "Window", "PushButton", "Pane", "StaticText", "Graphic", "PopupMenu",
                      // "MenuItem", "Separator"
    std::string Name;
    std::string Description;
    std::vector<std::string> Actions; // the toolkit's action names ("Press", "ShowMenu", …)
    TRect ScreenRect;
    bool Invisible = false;
    bool Disabled = false;
    bool Checkable = false;
    bool Checked = false;
    bool Focusable = false;
    bool Focused = false;
    std::vector<TAccessibleNode> Children;
};

// The accessibility tree of form's window as the toolkit reports it.
TAccessibleNode AccessibleTree(const TForm* form);
// The object the toolkit knows by id (as a screen reader holding its path reaches it), or
// nothing when there is none: never made, or gone with its control, item or form.
std::optional<TAccessibleNode> AccessibleNodeById(unsigned id);
// Runs the action named action of the object reached from the window by path (child
// indexes, one per level). False when there is no such object or it offers no such action.
bool DoAccessibleAction(const TForm* form, const std::vector<int>& path, const std::string& action);

// The child of form's window that reports itself focused (its index path), or empty.
std::vector<int> AccessibleFocusPath(const TForm* form);

} // namespace hx
