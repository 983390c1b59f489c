#pragma once
// Forms are visible to assistive technology through the toolkit's accessibility objects:
// the window, each windowless control (from its TControl::AccessibleInfo) and the form's
// context menu with its items. A control or item that can be pressed offers the toolkit's
// press action, which does what a click does.
//
// The objects are adapters: they hold a form's, a control's or an item's live id
// (LiveIds.h), never its address, and find it again by that number when asked, so that an
// object made at a freed one's address is a new object on the bus. They hear of changes
// through the runtime's notices (Notices.h), which menus and forms raise without knowing
// of them. What the objects say is read back, as a screen reader reads it, in
// AccessibleQuery.h.
#include <string>

namespace hx {

class TForm;

// Subscribes to the runtime's notices and installs the toolkit's factory for the form
// windows; TApplication::Initialize calls it (once is enough, again does nothing). A form
// made before it stays without accessibility objects.
void InstallAccessibility();

// Tells assistive technology's user text about form, now: it becomes the window's
// accessible description, whose change screen readers speak.
void AccessibleAnnounce(const TForm* form, const std::string& text);

} // namespace hx
