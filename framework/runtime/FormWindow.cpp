#include "framework/runtime/FormWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShowEvent>
#include <QTimer>
#include <QWindow>

#include "framework/core/Exception.h"
#include "framework/runtime/Application.h"
#include "framework/runtime/PointerTracker.h"
#include "framework/services/QtPlatform.h"

#ifdef HX_HAVE_XCB
#include <QGuiApplication>
#include <xcb/xcb.h>
#endif

namespace hx {

const QEvent::Type TFormWindow::PaintRequest = static_cast<QEvent::Type>(QEvent::registerEventType());

TFormWindow::TFormWindow(TForm* form) : FForm(form)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

// Key presses reach the form before the toolkit's own Tab handling would take Tab away.
bool TFormWindow::event(QEvent* e)
{
    if (e->type() == PaintRequest) {
        FForm->Impl().PaintPosted = false;
        Guarded([this] { FForm->Update(); });
        return true;
    }
    if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease)
        QtPlatform().ForgetPointerEvent(); // the modifiers may have changed since
    if (e->type() == QEvent::KeyPress && Key(static_cast<QKeyEvent*>(e)))
        return true;
    return QWidget::event(e);
}

// Copying only: no control code runs here. The first paint on a screen of another ratio
// rebuilds the display image (and asks for a paint pass, for the text).
void TFormWindow::paintEvent(QPaintEvent* e)
{
    TFormImpl& impl = FForm->Impl();
    const double ratio = std::max(1.0, devicePixelRatioF());
    if (ratio != impl.Display.Scale())
        Guarded([this, ratio] { FForm->SetDisplayScale(ratio); });
    QPainter painter(this);
    const QRect r = e->rect();
    const QImage& display = impl.Display.Image();
    if (display.isNull()) {
        painter.drawImage(r, impl.Surface, r);
        return;
    }
    const double scale = impl.Display.Scale();
    const QRectF source(r.left() * scale, r.top() * scale, r.width() * scale, r.height() * scale);
    painter.drawImage(QRectF(r), display, source);
}

namespace {

TMouseButton ToButton(Qt::MouseButton b)
{
    switch (b) {
    case Qt::RightButton: return mbRight;
    case Qt::MiddleButton: return mbMiddle;
    default: return mbLeft;
    }
}

TShiftState ToShift(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons)
{
    TShiftState s = 0;
    if (mods & Qt::ShiftModifier)
        s |= ssShift;
    if (mods & Qt::ControlModifier)
        s |= ssCtrl;
    if (mods & Qt::AltModifier)
        s |= ssAlt;
    if (buttons & Qt::LeftButton)
        s |= ssLeft;
    if (buttons & Qt::RightButton)
        s |= ssRight;
    if (buttons & Qt::MiddleButton)
        s |= ssMiddle;
    return s;
}

bool gIdlePosted = false;
bool gTrackWanted = false;

} // namespace

void ScheduleIdle(bool trackPointer)
{
    gTrackWanted = gTrackWanted || trackPointer;
    if (gIdlePosted)
        return;
    gIdlePosted = true;
    // A zero-time single shot is a queued call: it starts no timer.
    QTimer::singleShot(0, qApp, [] {
        gIdlePosted = false;
        const bool track = std::exchange(gTrackWanted, false);
        if (track)
            Guarded([] { PointerTracker().Track(); });
        Guarded([] { Application->Idle(); });
    });
}

// Pointer positions come in fractions of a logical pixel when the window is scaled. Every
// logical position the framework derives takes the rule the toolkit applies to the cursor
// position (rounding to the nearest, halves up: qRound), and the position in the window is
// the screen position less the client origin, as the pointer tracking computes it: so the
// control a mouse message goes to is always the control the tracking finds under the
// pointer, and the one that later hears the leave.
void TFormWindow::Mouse(QMouseEvent* e, TMouseInputKind kind)
{
    const QPointF global = e->globalPosition();
    const TPoint screen{qRound(global.x()), qRound(global.y())};
    const TPoint origin = FForm->ClientOrigin();
    const int x = screen.X - origin.X;
    const int y = screen.Y - origin.Y;
    const TShiftState shift = ToShift(e->modifiers(), e->buttons());
    const TMouseButton button = ToButton(e->button());
    QtPlatform().PointerSeen(screen, shift, e->timestamp());
    Guarded([&] { FForm->MouseInput(kind, button, x, y, shift); });
    ScheduleIdle(true);
}

void TFormWindow::mousePressEvent(QMouseEvent* e)
{
    Mouse(e, miDown);
}

void TFormWindow::mouseDoubleClickEvent(QMouseEvent* e)
{
    Mouse(e, miDoubleClick);
}

void TFormWindow::mouseReleaseEvent(QMouseEvent* e)
{
    Mouse(e, miUp);
}

void TFormWindow::mouseMoveEvent(QMouseEvent* e)
{
    Mouse(e, miMove);
}

void TFormWindow::leaveEvent(QEvent* e)
{
    QWidget::leaveEvent(e);
    QtPlatform().ForgetPointerEvent();
    ScheduleIdle(true);
}

namespace {

// The key code of a Qt key; 0 for keys the form has no code for (modifiers alone among them).
unsigned ToVirtualKey(int key)
{
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return static_cast<unsigned>(key); // the same codes as capitals and digits
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return VK_F1 + static_cast<unsigned>(key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Menu: return VK_APPS;
    default: return 0;
    }
}

} // namespace

bool TFormWindow::Key(QKeyEvent* e)
{
    const unsigned key = ToVirtualKey(e->key());
    if (key == 0)
        return false;
    TShiftState shift = ToShift(e->modifiers(), Qt::NoButton);
    if (e->key() == Qt::Key_Backtab)
        shift |= ssShift;
    bool used = true; // a key whose handling failed was still the form's
    Guarded([&] { used = FForm->KeyDown(key, shift, e->isAutoRepeat()); });
    if (used)
        e->accept();
    return used;
}

void TFormWindow::keyPressEvent(QKeyEvent* e)
{
    const QString text = e->text();
    if (text.isEmpty() || text.at(0).unicode() < 0x20) {
        QWidget::keyPressEvent(e);
        return;
    }
    const unsigned ch = text.at(0).unicode();
    Guarded([&] { FForm->KeyChar(ch); });
}

// The form decides: its OnClose may keep the window, hide it or end the application.
void TFormWindow::closeEvent(QCloseEvent* e)
{
    e->ignore();
    Guarded([this] { FForm->Close(); });
}

void TFormWindow::moveEvent(QMoveEvent* e)
{
    QWidget::moveEvent(e);
    if (!FForm->Impl().Moving)
        Guarded([this] {
            const QPoint p = frameGeometry().topLeft();
            FForm->SetBounds(p.x(), p.y(), FForm->Width(), FForm->Height());
        });
}

namespace {

#ifdef HX_HAVE_XCB
xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}
#endif

// A tool window has a title and a close box only. Window managers grant the minimise box
// by window type alone, never by the function hints the toolkit sets: a torn-off toolbar
// is the type that has none (openbox, among others), with "utility" (a palette) for those
// that do not know it. Set after the toolkit named its own type, before the window maps.
void ApplyToolWindowType(QWidget* window)
{
#ifdef HX_HAVE_XCB
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t* c = x11->connection();
    const xcb_atom_t types[] = {Atom(c, "_NET_WM_WINDOW_TYPE_TOOLBAR"), Atom(c, "_NET_WM_WINDOW_TYPE_UTILITY")};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()),
                        Atom(c, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 2, types);
    xcb_flush(c);
#else
    (void)window;
#endif
}

// Marks a mapped window on top (or not) in its _NET_WM_STATE where no window manager runs.
// The toolkit asks the manager for the change, as a mapped window must; without one nobody
// would answer, and the window would go on claiming its old state.
void MarkOnTopWithoutManager(QWidget* window, bool onTop)
{
#ifdef HX_HAVE_XCB
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t* c = x11->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_get_property_reply_t* manager = xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, Atom(c, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 0, 1), nullptr);
    const bool managed = manager && xcb_get_property_value_length(manager) > 0;
    std::free(manager);
    if (managed)
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_atom_t state = Atom(c, "_NET_WM_STATE");
    const xcb_atom_t above = Atom(c, "_NET_WM_STATE_ABOVE"), staysOnTop = Atom(c, "_NET_WM_STATE_STAYS_ON_TOP");
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, id, state, XCB_ATOM_ATOM, 0, 64), nullptr);
    std::vector<xcb_atom_t> atoms;
    if (reply) {
        const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / static_cast<int>(sizeof(xcb_atom_t));
        for (int i = 0; i < count; ++i)
            if (values[i] != above && values[i] != staysOnTop)
                atoms.push_back(values[i]);
        std::free(reply);
    }
    if (onTop) {
        atoms.push_back(above);
        atoms.push_back(staysOnTop);
    }
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(atoms.size()), atoms.data());
    xcb_flush(c);
#else
    (void)window;
    (void)onTop;
#endif
}

// Holds the X server for this connection alone while it lives, so that no other client (the
// window manager) sees a state between two of our requests. Nothing off X.
class TServerGrab {
public:
    TServerGrab()
    {
#ifdef HX_HAVE_XCB
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        FConnection = x11 ? x11->connection() : nullptr;
        if (FConnection)
            xcb_grab_server(FConnection);
#endif
    }
    ~TServerGrab()
    {
#ifdef HX_HAVE_XCB
        if (FConnection) {
            xcb_ungrab_server(FConnection);
            xcb_flush(FConnection);
        }
#endif
    }
    TServerGrab(const TServerGrab&) = delete;
    TServerGrab& operator=(const TServerGrab&) = delete;

private:
#ifdef HX_HAVE_XCB
    xcb_connection_t* FConnection = nullptr;
#endif
};

} // namespace

// Re-creating the native window (what setWindowFlags does to a live one) would give it a new
// id, which anything following the window loses, and the toolkit's own window type, which
// the window manager reads as an ordinary window with minimise and maximise boxes. So a live
// window takes the flags in place, and the toolkit, which rewrites the type with them, has
// the tool window's type put back at once.
void TFormWindow::ApplyFlags(Qt::WindowFlags flags)
{
    QWindow* native = testAttribute(Qt::WA_WState_Created) ? windowHandle() : nullptr;
    if (!native) {
        setWindowFlags(flags);
        return;
    }
    overrideWindowFlags(flags);
    // Held while the toolkit writes its type and the tool window's is put back: a window
    // manager that reads the type on a change of the window's hints must find ours.
    TServerGrab grab;
    native->setFlags(flags);
    if (FForm->BorderStyle() == bsToolWindow)
        ApplyToolWindowType(this);
    if (isVisible())
        MarkOnTopWithoutManager(this, flags.testFlag(Qt::WindowStaysOnTopHint));
}

void TFormWindow::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (FForm->BorderStyle() == bsToolWindow && !e->spontaneous())
        ApplyToolWindowType(this);
}

void TFormWindow::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (!FForm->Impl().Moving)
        Guarded([this] { FForm->SetBounds(FForm->Left(), FForm->Top(), width(), height()); });
}

} // namespace hx
