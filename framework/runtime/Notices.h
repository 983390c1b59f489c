#pragma once
// What forms, controls and menus announce of their changes, for whoever subscribes
// (TNotice, framework/core/Notice.h). The raisers know nothing of their listeners:
// accessibility (Accessibility.h) subscribes when the application initializes.
//
// Each is raised after the change, on the GUI thread; a subscriber must not throw (some
// are raised from destructors).
#include "framework/core/Notice.h"

namespace hx {

class TControl;
class TForm;
class TMenuItem;

struct TRuntimeNotices {
    // A form was made (its window exists), or is going: its controls are gone, its window
    // still there.
    TNotice<TForm*> FormCreated;
    TNotice<TForm*> FormFreeing;
    // The form's focused control changed (null: none).
    TNotice<TForm*, TControl*> FocusChanged;
    // A control's hint, which is its description, changed.
    TNotice<TControl*> HintChanged;
    // A menu item's check mark changed.
    TNotice<TMenuItem*> CheckedChanged;
};

// The process's notices.
TRuntimeNotices& RuntimeNotices();

} // namespace hx
