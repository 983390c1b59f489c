#pragma once
// The tool's one window: 91 swatches over two gradient panels, a context menu, and the
// settings file that remembers whether the window stays on top, the copy format and whether
// the swatches' hints show their contrast.
#include <functional>
#include <string>
#include <string_view>

#include "app/CopyFormat.h"
#include "app/SettingsLocation.h"
#include "framework/runtime/Form.h"
#include "framework/runtime/Menus.h"
#include "framework/runtime/ScreenPick.h"
#include "widgets/glowfadebutton/Glowfadebutton.h"
#include "widgets/gradbox/Gradbox.h"

namespace hx {

constexpr int kSwatchCount = 91;

class TMainForm1 : public TForm {
public:
    // Builds the window from its form description.
    explicit TMainForm1(TComponent* owner);
    const char* ClassName() const override { return "TMainForm1"; }

    // Where the setting was read from and where the close saves it (decided by FormCreate).
    const TSettingsLocation& Settings() const { return FSettings; }

    // Swatch n, 1 … 91.
    TGlowFadeButton* GlowFadeButton(int n) const { return FSwatches[n - 1]; }

    TPopupMenu* PopupMenu1 = nullptr;
    TMenuItem* N4 = nullptr;              // always on top
    TMenuItem* ShowContrast1 = nullptr;   // the contrast in the swatches' hints
    TMenuItem* N5 = nullptr;              // separator
    TMenuItem* CopyAs1 = nullptr;         // the copy-format submenu: one radio item per format
    TMenuItem* PickFromScreen1 = nullptr; // pick from the screen (Ctrl+P)
    TMenuItem* N6 = nullptr;              // information
    TMenuItem* N10 = nullptr;             // separator
    TMenuItem* N7 = nullptr;              // exit
    TGradBox* GradBox1 = nullptr;         // left panel
    TGradBox* GradBox2 = nullptr;         // right panel
    // The last copied web code; room for 11 characters and the terminating zero.
    char ColorCode[12] = {};
    // The form a copy puts on the clipboard (the submenu's choice, kept in the settings).
    TCopyFormat CopyFormat() const { return FCopyFormat; }
    void SetCopyFormat(TCopyFormat format);
    // The radio item of a format.
    TMenuItem* CopyFormatItem(TCopyFormat format) const { return FCopyFormatItems[static_cast<int>(format)]; }
    // Whether each swatch's hint and description carry its contrast line (ContrastLine) as a
    // second line; off, they are the description's hints as they stand.
    bool ContrastShown() const { return ShowContrast1->Checked(); }
    void SetContrastShown(bool shown);

    // Handlers, bound by name from the description.
    void N4Click(TObject* sender);
    void N6Click(TObject* sender);
    // The contrast item: shows or hides the contrast lines.
    void ShowContrast1Click(TObject* sender);
    // Any item of the copy-format submenu: chooses its format.
    void CopyFormatClick(TObject* sender);
    void FormClose(TObject* sender, TCloseAction& action);
    void FormCreate(TObject* sender);
    // GlowFadeButton1Click … GlowFadeButton91Click all run this, each for its own swatch:
    // the code to the clipboard, the panels washed in the colour, a beep.
    void GlowFadeButtonClick(int n, TObject* sender);
    // Puts swatch n's code on the clipboard in the chosen format (and the code in ColorCode).
    void CopySwatchCode(int n);
    // Puts a web code on the clipboard in the chosen format (and the code in ColorCode).
    void CopyCode(const std::string& code);
    // What a click on a swatch of color does: the code copied, the backdrop washed, a beep.
    void AnswerColor(TColor color, const std::string& code);
    // Ctrl+C copies the focused swatch's code, without the wash or the beep; Ctrl+P picks
    // from the screen.
    void FormKeyDown(TObject* sender, unsigned& key, TShiftState shift);
    // The swatch the keyboard is on, 1 … 91; 0 for none.
    int FocusedSwatch() const;
    // The exit item: closes the window as its close box does, so the setting is saved.
    void N7Click(TObject* sender);

    // Picks a colour from the screen (the menu item, Ctrl+P, the command line): the user
    // points at a pixel and the tool answers with its nearest web-safe colour. Returns at
    // once; the answer comes through ScreenPicked. Does nothing while a pick runs.
    void PickFromScreen();
    void PickFromScreen1Click(TObject* sender);
    // The end of a pick. A picked colour's nearest web-safe colour is copied, washes the
    // backdrop and beeps, as a swatch click does; when it is a swatch's, that swatch takes
    // the keyboard focus with its ring shown. Screen readers hear "#a1aec4 → #9999cc". A
    // cancel does nothing; a failure raises its message for the error box.
    void ScreenPicked(const TScreenPickResult& result);
    // The swatch showing color, 1 … 91; 0 for none.
    int SwatchOfColor(TColor color) const;
    // What screen readers hear of a pick; by default PickAnnouncement. A hook for more
    // lines about the answer (its contrast, say).
    std::function<std::string(TColor picked, TColor answer)> PickAnnouncer;
    ~TMainForm1() override;

private:
    template <class T>
    T* Field(const char* name) const;
    // Writes the choices to the settings file; raises EIniFileException when it cannot.
    void SaveSettings();

    TGlowFadeButton* FSwatches[kSwatchCount] = {};
    TMenuItem* FCopyFormatItems[kCopyFormats.size()] = {};
    TCopyFormat FCopyFormat = kDefaultCopyFormat;
    // Each swatch's hint as the description gives it, and its contrast line, made the first
    // time the contrast is shown (not on each hover).
    std::string FPlainHints[kSwatchCount];
    std::string FContrastLines[kSwatchCount];
    TSettingsLocation FSettings;
    std::string FInformationName;   // taken once, when the window is made
    bool FSaveRefusalShown = false; // a close has shown that the settings cannot be written
};

extern TMainForm1* MainForm1;

// The main form's description, as built into the executable.
extern const std::string_view kMainwindow1Form;

// The host of the information page (chosen when the tool is built).
extern const char* const kInformationHost;

// The name the information page is asked about: the executable's file name without its
// folder and without its extension (a leading dot belongs to the name).
std::string InformationName(const std::string& executablePath);
// The value escaped as a query component: every byte but A-Z a-z 0-9 - . _ ~ as %XX.
std::string EncodeQueryValue(const std::string& value);
// The information page: http://HOST/info.php?pf=w&sn=<name, escaped>.
std::string InformationAddress(const std::string& name);
// Records the path the process was started from (its first argument); the main window
// takes its information name from it, or from the platform's executable path without one.
void SetStartedFrom(const std::string& path);

// Declares TMainForm1's class information (its method table) once.
void RegisterMainForm1Class();

// The start-up: makes the session, titles the application "Hexatint91", creates the forms
// and runs the message loop. An error escaping any step is shown in the error box (a
// non-framework error as an empty one) and start-up ends there. Returns the exit code,
// always 0. The steps are passed in so that tests can stand in for the loop.
int StartHexatint(const std::function<void()>& createForms, const std::function<void()>& run);

// The application id: the launcher's name, the session bus name the running tool holds.
extern const char* const kApplicationId;

// The process entry. Answers --help, --version and command-line errors without making the
// GUI session (exit 0 or 2). Otherwise StartHexatint with the main window and the real
// message loop, unless a tool already runs in the session: then that one shows its window
// (or picks, with --pick) and this process ends with 0 and no window.
int HexatintMain(int argc, char** argv);

} // namespace hx
