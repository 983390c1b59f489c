#include "framework/services/QtPlatform.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDesktopServices>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPalette>
#include <QTimer>
#include <QTimerEvent>
#include <QUrl>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <system_error>

#include "framework/core/Exception.h"
#include "framework/services/Clipboard.h"

namespace hx {

namespace {

// Every platform timer is a toolkit timer of its own, started on this one object: the toolkit
// ticks each at its own due times, keeps ticking the others while one handler runs a nested
// loop (a modal box), and lets any handler stop or start any timer, its own included.
class TTimerHost final : public QObject {
public:
    struct TEntry {
        int Id; // the platform's id, handed to the caller
        std::shared_ptr<const std::function<void()>> Tick;
    };
    std::map<int, TEntry> ByToolkitId;
    std::map<int, int> ToolkitIdOf; // by the platform's id

protected:
    void timerEvent(QTimerEvent* e) override
    {
        auto it = ByToolkitId.find(e->timerId());
        if (it == ByToolkitId.end())
            return;
        // The handler may stop its own timer and free what it belongs to: the tick is kept
        // alive until it returns.
        const std::shared_ptr<const std::function<void()>> tick = it->second.Tick;
        Guarded(*tick);
    }
};

} // namespace

struct TQtPlatform::TImpl {
    std::unique_ptr<TTimerHost> Timers;
    int NextTimerId = 1;
    TPoint Seen{};
    TShiftState SeenKeys = 0;
    long long SeenAtMs = 0; // the event's own time, on the steady clock
    bool SeenValid = false;
    // The display's event clock read on the steady clock: steady time less event time, the
    // least seen (the event that reached us soonest). Known once an event came.
    long long EventClockOffsetMs = 0;
    bool EventClockKnown = false;

    static long long SteadyMs()
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    // Where the event's time falls on the steady clock. The estimate never makes an event
    // younger than the time since it arrived. An offset far above the least is a clock
    // that started again (the display's wraps after 49 days; a synthesised event may count
    // from elsewhere), and becomes the new reference.
    long long EventTimeOnSteadyClock(unsigned long eventMs, long long arrivedMs)
    {
        const long long offset = arrivedMs - static_cast<long long>(eventMs);
        if (!EventClockKnown || offset < EventClockOffsetMs || offset - EventClockOffsetMs > kEventClockRestartMs)
            EventClockOffsetMs = offset;
        EventClockKnown = true;
        return static_cast<long long>(eventMs) + EventClockOffsetMs;
    }
    static constexpr long long kEventClockRestartMs = 10000;

    bool SeenFresh() const { return SeenValid && SteadyMs() - SeenAtMs <= kPointerSeenMs; }
};

TQtPlatform::TQtPlatform() : FImpl(std::make_unique<TImpl>())
{ }

TQtPlatform::~TQtPlatform() = default;

void TQtPlatform::MessageBeep(unsigned)
{
    QApplication::beep();
}

void TQtPlatform::ShellOpen(const std::string& address)
{
    // The desktop's URL handler is started detached: the window never waits for it, and a
    // missing browser is not reported.
    QDesktopServices::openUrl(QUrl(QString::fromUtf8(address), QUrl::TolerantMode));
}

std::string TQtPlatform::ModuleFileName()
{
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error)
        return exe.string();
    return QCoreApplication::applicationFilePath().toStdString();
}

void TQtPlatform::PointerSeen(TPoint screen, TShiftState keys, unsigned long eventMs)
{
    FImpl->Seen = screen;
    FImpl->SeenKeys = keys;
    FImpl->SeenAtMs = FImpl->EventTimeOnSteadyClock(eventMs, TImpl::SteadyMs());
    FImpl->SeenValid = true;
}

void TQtPlatform::ForgetPointerEvent()
{
    FImpl->SeenValid = false;
}

TPoint TQtPlatform::GetCursorPos()
{
    if (FImpl->SeenFresh())
        return FImpl->Seen;
    const QPoint p = QCursor::pos();
    return TPoint{p.x(), p.y()};
}

namespace {

// The modifier a key code stands for; 0 for other keys.
TShiftState ModifierOf(int virtualKey)
{
    switch (virtualKey) {
    case VK_SHIFT: return ssShift;
    case VK_CONTROL: return ssCtrl;
    case VK_MENU: return ssAlt;
    default: return 0;
    }
}

Qt::KeyboardModifier QtModifier(TShiftState key)
{
    return key == ssShift ? Qt::ShiftModifier : key == ssCtrl ? Qt::ControlModifier : Qt::AltModifier;
}

bool MouseButtonDown(int virtualKey)
{
    const Qt::MouseButtons held = QGuiApplication::mouseButtons();
    switch (virtualKey) {
    case VK_LBUTTON: return held & Qt::LeftButton;
    case VK_RBUTTON: return held & Qt::RightButton;
    case VK_MBUTTON: return held & Qt::MiddleButton;
    default: return false;
    }
}

} // namespace

std::int16_t TQtPlatform::GetKeyState(int virtualKey)
{
    bool down = MouseButtonDown(virtualKey);
    if (const TShiftState key = ModifierOf(virtualKey))
        down = FImpl->SeenFresh() ? (FImpl->SeenKeys & key) != 0
                                  : (QGuiApplication::queryKeyboardModifiers() & QtModifier(key)) != 0;
    return down ? static_cast<std::int16_t>(-0x8000) : std::int16_t{0};
}

namespace {

bool Headless()
{
    return !QGuiApplication::instance() || QGuiApplication::platformName() == QLatin1String("offscreen");
}

// Where a system colour comes from in the desktop palette. Indices the desktop has no
// role for (the desktop background, caption gradients) keep their classic values.
struct TPaletteSource {
    int Index;
    QPalette::ColorGroup Group;
    QPalette::ColorRole Role;
};

constexpr TPaletteSource kPaletteSources[] = {
    {COLOR_SCROLLBAR, QPalette::Active, QPalette::Button},
    {COLOR_ACTIVECAPTION, QPalette::Active, QPalette::Highlight},
    {COLOR_INACTIVECAPTION, QPalette::Active, QPalette::Dark},
    {COLOR_MENU, QPalette::Active, QPalette::Window},
    {COLOR_WINDOW, QPalette::Active, QPalette::Base},
    {COLOR_WINDOWFRAME, QPalette::Active, QPalette::Shadow},
    {COLOR_MENUTEXT, QPalette::Active, QPalette::WindowText},
    {COLOR_WINDOWTEXT, QPalette::Active, QPalette::Text},
    {COLOR_CAPTIONTEXT, QPalette::Active, QPalette::HighlightedText},
    {COLOR_ACTIVEBORDER, QPalette::Active, QPalette::Button},
    {COLOR_INACTIVEBORDER, QPalette::Active, QPalette::Button},
    {COLOR_APPWORKSPACE, QPalette::Active, QPalette::Dark},
    {COLOR_HIGHLIGHT, QPalette::Active, QPalette::Highlight},
    {COLOR_HIGHLIGHTTEXT, QPalette::Active, QPalette::HighlightedText},
    {COLOR_BTNFACE, QPalette::Active, QPalette::Button},
    {COLOR_BTNSHADOW, QPalette::Active, QPalette::Dark},
    {COLOR_GRAYTEXT, QPalette::Disabled, QPalette::Text},
    {COLOR_BTNTEXT, QPalette::Active, QPalette::ButtonText},
    {COLOR_INACTIVECAPTIONTEXT, QPalette::Inactive, QPalette::HighlightedText},
    {COLOR_BTNHIGHLIGHT, QPalette::Active, QPalette::Light},
    {COLOR_3DDKSHADOW, QPalette::Active, QPalette::Shadow},
    {COLOR_3DLIGHT, QPalette::Active, QPalette::Midlight},
    {COLOR_INFOTEXT, QPalette::Active, QPalette::ToolTipText},
    {COLOR_INFOBK, QPalette::Active, QPalette::ToolTipBase},
    {COLOR_HOTLIGHT, QPalette::Active, QPalette::Link},
    {COLOR_MENUHILIGHT, QPalette::Active, QPalette::Highlight},
    {COLOR_MENUBAR, QPalette::Active, QPalette::Window},
};

} // namespace

TColor TQtPlatform::GetSysColor(int index)
{
    if (Headless())
        return ClassicSysColor(index);
    for (const TPaletteSource& source : kPaletteSources)
        if (source.Index == index) {
            const QColor c = QGuiApplication::palette().color(source.Group, source.Role);
            return RGB(c.red(), c.green(), c.blue());
        }
    return ClassicSysColor(index);
}

void TQtPlatform::SetClipboardText(const std::string& text)
{
    QClipboard* clipboard = QGuiApplication::instance() ? QGuiApplication::clipboard() : nullptr;
    if (!clipboard)
        RaiseClipboardCannotOpen();
    clipboard->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), QClipboard::Clipboard);
}

std::string TQtPlatform::GetClipboardText()
{
    QClipboard* clipboard = QGuiApplication::instance() ? QGuiApplication::clipboard() : nullptr;
    return clipboard ? clipboard->text(QClipboard::Clipboard).toStdString() : std::string();
}

void TQtPlatform::ShowErrorBox(const std::string& caption, const std::string& text)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // No widget session to show a box in: the message must still reach someone.
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        return;
    }
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(caption), QString::fromUtf8(text), QMessageBox::Ok);
    box.exec();
}

int TQtPlatform::StartTimer(int intervalMs, std::function<void()> tick)
{
    if (!QCoreApplication::instance())
        return 0;
    if (!FImpl->Timers)
        FImpl->Timers = std::make_unique<TTimerHost>();
    TTimerHost& host = *FImpl->Timers;
    const int toolkitId = host.startTimer(std::chrono::milliseconds(intervalMs), Qt::PreciseTimer);
    if (toolkitId == 0)
        return 0;
    const int id = FImpl->NextTimerId++;
    host.ByToolkitId[toolkitId] = {id, std::make_shared<const std::function<void()>>(std::move(tick))};
    host.ToolkitIdOf[id] = toolkitId;
    return id;
}

void TQtPlatform::StopTimer(int id)
{
    if (!FImpl->Timers)
        return;
    TTimerHost& host = *FImpl->Timers;
    auto it = host.ToolkitIdOf.find(id);
    if (it == host.ToolkitIdOf.end())
        return;
    host.killTimer(it->second);
    host.ByToolkitId.erase(it->second);
    host.ToolkitIdOf.erase(it);
}

void TQtPlatform::ProcessEventsFor(int ms)
{
    if (!QCoreApplication::instance())
        return;
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

TQtPlatform& QtPlatform()
{
    // Never destroyed: its timers are Qt objects, and after the platform ended the process
    // with exit() Qt's state may be gone before static objects are destroyed. On a normal
    // exit the forms have freed their timers before the session ended.
    static TQtPlatform* platform = new TQtPlatform();
    return *platform;
}

void InstallQtPlatform()
{
    SetPlatform(&QtPlatform());
}

} // namespace hx
