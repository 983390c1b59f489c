/*
 * Picks a colour through a second connection to the X server, built only with HX_HAVE_XCB. Start
 * connects, checks that the root's pixels can be read, reads the keyboard mapping and makes a
 * crosshair cursor. It then hooks the socket notifier and timers, and GrabStep retries the pointer
 * and keyboard grabs on the root until a deadline. Once both grabs are held, Begin shows the loupe
 * and Drain handles events: motion moves the loupe, button 1 or Return picks, and button 3, Escape
 * or a minute idle cancels. TState::End ends every outcome once; the connection closes only when
 * TState is destroyed.
 */
#include "framework/runtime/X11ScreenPick.h"

#ifdef HX_HAVE_XCB

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/Exception.h"
#include "framework/services/Translator.h"

namespace hx {

namespace {

using namespace std::chrono_literals;

constexpr int kLoupeSide = 11; // pixels read around the pointer
constexpr int kLoupeZoom = 8;  // each shown as a block this wide
// 11 × 8 = 88 pixels square.
constexpr int kLoupeImage = kLoupeSide * kLoupeZoom;
constexpr int kLoupeTextHeight = 32; // two lines under the image
constexpr int kLoupeGap = 24;        // from the pointer to the loupe, both ways
constexpr auto kIdleTimeout = 60s;
// After a grab fails, it is tried again every kGrabRetry until this much time has passed since
// Start.
constexpr auto kGrabPatience = 1s; // a menu that just closed may still hold a grab
constexpr auto kGrabRetry = 20ms;

// Keysyms the pick answers.
enum : xcb_keysym_t {
    ksReturn = 0xff0d,
    ksKpEnter = 0xff8d,
    ksEscape = 0xff1b,
    ksLeft = 0xff51,
    ksUp = 0xff52,
    ksRight = 0xff53,
    ksDown = 0xff54,
};
// The server's cursor font keeps each glyph's mask at the next index, which MakeCursor uses.
constexpr xcb_cursor_t kCrosshairGlyph = 34; // in the server's "cursor" font

// The loupe: the pixels around the pointer magnified, the centre framed, a caption under it.
// It never takes the focus or the pointer's input; the pick's grabs have both anyway.
class TPickLoupe final : public QWidget {
public:
    // A tooltip window that bypasses the window manager, kept on top and never decorated.
    TPickLoupe()
        : QWidget(nullptr,
                  Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint)
    {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // A 1-pixel black border around the 88-pixel image, then the caption strip: 90 × 122 in
        // all.
        setFixedSize(kLoupeImage + 2, kLoupeImage + 2 + kLoupeTextHeight);
    }

    void Show(const QImage& pixels, const QString& caption)
    {
        FPixels = pixels;
        FCaption = caption;
        update();
        // The window is shown only on the first call; after that a repaint is enough.
        if (!isVisible())
            show();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::black);
        p.drawImage(QRect(1, 1, kLoupeImage, kLoupeImage), FPixels); // no smoothing: sharp blocks
        // The centre pixel framed black and white, readable on any colour.
        const QRect centre(1 + kLoupeSide / 2 * kLoupeZoom, 1 + kLoupeSide / 2 * kLoupeZoom, kLoupeZoom, kLoupeZoom);
        p.setPen(Qt::black);
        p.drawRect(centre.adjusted(-2, -2, 1, 1));
        p.setPen(Qt::white);
        p.drawRect(centre.adjusted(-1, -1, 0, 0));
        p.setPen(Qt::white);
        // The strip starts just under the image; drawText breaks the caption at each '\n'.
        p.drawText(QRect(0, kLoupeImage + 2, width(), kLoupeTextHeight), Qt::AlignCenter, FCaption);
    }

private:
    QImage FPixels;
    QString FCaption;
};

} // namespace

// Everything one pick holds, owned by TX11ScreenPick through F. The lambdas made in Start point
// into it, and the notifier and timers that call them are its members, so they cannot outlive it.
struct TX11ScreenPick::TState {
    std::function<void(TScreenPickResult)> Finish;
    TScreenPickLabel Label;
    xcb_connection_t* C = nullptr;
    xcb_window_t Root = 0;
    int ScreenWidth = 0, ScreenHeight = 0;
    xcb_cursor_t Cursor = 0;
    bool Ended = false;
    bool PointerGrabbed = false, KeyboardGrabbed = false;
    // A flat table with KeysymsPerKeycode entries for each keycode, starting at MinKeycode.
    xcb_keycode_t MinKeycode = 0;
    int KeysymsPerKeycode = 0;
    std::vector<xcb_keysym_t> Keysyms;
    std::unique_ptr<QSocketNotifier> Notifier;
    QTimer IdleTimer;
    QTimer GrabTimer;
    std::chrono::steady_clock::time_point GrabDeadline;
    std::unique_ptr<TPickLoupe> Loupe;

    ~TState()
    {
        // The loupe and the notifier go before the socket that the notifier watches is closed.
        Loupe.reset();
        Notifier.reset();
        if (C)
            xcb_disconnect(C); // the server drops the grabs with the connection
    }

    // The grabs are released and the timers and notifier stopped before Finish runs; the
    // connection itself stays open until the destructor.
    void End(TScreenPickResult result)
    {
        if (Ended)
            return;
        Ended = true;
        Release();
        IdleTimer.stop();
        GrabTimer.stop();
        if (Notifier)
            Notifier->setEnabled(false);
        if (Loupe)
            Loupe->hide();
        Finish(std::move(result));
    }

    void Fail(const std::string& message) { End({poFailed, 0, message}); }

    void Release()
    {
        if (!C)
            return;
        if (PointerGrabbed)
            xcb_ungrab_pointer(C, XCB_CURRENT_TIME);
        if (KeyboardGrabbed)
            xcb_ungrab_keyboard(C, XCB_CURRENT_TIME);
        PointerGrabbed = KeyboardGrabbed = false;
        // Flushed, so the ungrabs reach the server now instead of waiting in the output buffer.
        xcb_flush(C);
    }

    bool Connect()
    {
        int screenNumber = 0;
        // A null display name uses DISPLAY, whose screen part sets screenNumber; xcb_connect
        // returns a connection even on error, so the destructor disconnects in both cases.
        C = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(C))
            return false;
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(C));
        for (; it.rem && screenNumber > 0; --screenNumber)
            xcb_screen_next(&it);
        // A screen number past the last root fails the connection.
        if (!it.rem)
            return false;
        Root = it.data->root;
        ScreenWidth = it.data->width_in_pixels;
        ScreenHeight = it.data->height_in_pixels;
        return PixelsReadable(it.data);
    }

    // The root's pixels are read as 32-bit words red << 16 | green << 8 | blue, least
    // significant byte first: what every true-colour server of depth 24 or 32 gives.
    bool PixelsReadable(const xcb_screen_t* screen) const
    {
        const xcb_setup_t* setup = xcb_get_setup(C);
        if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
            return false;
        bool thirtyTwoBits = false;
        // The last pixmap format of the root's depth decides whether a pixel takes 32 bits.
        for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
            if (f.data->depth == screen->root_depth)
                thirtyTwoBits = f.data->bits_per_pixel == 32;
        // The root visual must be true colour with 8-bit red, green and blue masks, matching the
        // byte order ReadPixels assumes.
        for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d))
            for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
                if (v.data->visual_id == screen->root_visual)
                    return thirtyTwoBits && v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR &&
                           v.data->red_mask == 0xff0000 && v.data->green_mask == 0xff00 && v.data->blue_mask == 0xff;
        return false;
    }

    void ReadKeyboardMapping()
    {
        const xcb_setup_t* setup = xcb_get_setup(C);
        MinKeycode = setup->min_keycode;
        // Every keycode from the minimum to the maximum, in one request.
        const int count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
            C, xcb_get_keyboard_mapping(C, setup->min_keycode, static_cast<std::uint8_t>(count)), nullptr);
        // Without a mapping Keysyms stays empty, so every key maps to 0 and does nothing; the
        // mouse still works.
        if (!reply)
            return;
        KeysymsPerKeycode = reply->keysyms_per_keycode;
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
        Keysyms.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(reply));
        std::free(reply);
    }

    xcb_keysym_t KeysymOf(xcb_keycode_t code) const
    {
        // The first keysym of the keycode's row: with MinKeycode 8 and 2 keysyms per keycode,
        // keycode 9 reads index 2. A keycode below the minimum gives 0.
        const std::size_t index = static_cast<std::size_t>(code - MinKeycode) * KeysymsPerKeycode;
        return code >= MinKeycode && index < Keysyms.size() ? Keysyms[index] : 0;
    }

    void MakeCursor()
    {
        const xcb_font_t font = xcb_generate_id(C);
        xcb_open_font(C, font, 6, "cursor");
        Cursor = xcb_generate_id(C);
        // Black crosshair on white; the font can be closed at once, because the cursor keeps what
        // it needs.
        xcb_create_glyph_cursor(C, Cursor, font, font, kCrosshairGlyph, kCrosshairGlyph + 1, 0, 0, 0, 0xffff, 0xffff,
                                0xffff);
        xcb_close_font(C, font);
    }

    // One attempt at each grab not yet had; true once both are held.
    bool TryGrabs()
    {
        // Each grab is kept once held, so a retry asks only for the one still missing; both asks
        // wait for the server's reply.
        if (!PointerGrabbed) {
            // Releases are selected too, though Handle acts only on presses.
            constexpr std::uint16_t events =
                XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION;
            xcb_grab_pointer_reply_t* reply =
                xcb_grab_pointer_reply(C,
                                       xcb_grab_pointer(C, 0, Root, events, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                                                        XCB_NONE, Cursor, XCB_CURRENT_TIME),
                                       nullptr);
            PointerGrabbed = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
            std::free(reply);
        }
        if (!KeyboardGrabbed) {
            xcb_grab_keyboard_reply_t* reply = xcb_grab_keyboard_reply(
                C, xcb_grab_keyboard(C, 0, Root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC), nullptr);
            KeyboardGrabbed = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
            std::free(reply);
        }
        return PointerGrabbed && KeyboardGrabbed;
    }

    // Runs once from Start and then from GrabTimer until both grabs are held, the deadline passes
    // or the connection breaks.
    void GrabStep()
    {
        if (Ended)
            return;
        if (xcb_connection_has_error(C))
            return Fail(LostMessage());
        if (TryGrabs())
            return Begin();
        if (std::chrono::steady_clock::now() < GrabDeadline)
            return GrabTimer.start(kGrabRetry);
        // Past the deadline the pick fails with a message of its own instead of LostMessage.
        Fail(Tr("ScreenPick", "他のプログラムがマウスかキーボードを占有しているため、画面から色を取得できません"));
    }

    void Begin()
    {
        GrabTimer.stop();
        // The idle minute starts only once the grabs are held, and each event restarts it.
        IdleTimer.start(kIdleTimeout);
        // The loupe exists only while the grabs are held.
        Loupe = std::make_unique<TPickLoupe>();
        if (const auto at = PointerPosition())
            Follow(at->x(), at->y());
        // Events that arrived during the grab round trips are already read from the socket, which
        // will not signal them again.
        Drain();
    }

    std::optional<QPoint> PointerPosition()
    {
        xcb_query_pointer_reply_t* reply = xcb_query_pointer_reply(C, xcb_query_pointer(C, Root), nullptr);
        if (!reply)
            return std::nullopt;
        const QPoint at(reply->root_x, reply->root_y);
        std::free(reply);
        return at;
    }

    // The root's pixels in the rectangle, clipped to the screen; black outside it.
    std::optional<QImage> ReadPixels(int left, int top, int width, int height)
    {
        // Pixels outside the screen stay black. For example, a pointer at (3, 3) reads from left =
        // −2, so x0 = 0, x1 = 9, and image columns 0 and 1 stay black.
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::black);
        const int x0 = std::max(left, 0), y0 = std::max(top, 0);
        const int x1 = std::min(left + width, ScreenWidth), y1 = std::min(top + height, ScreenHeight);
        // A rectangle wholly off the screen is an all-black image, not a failure.
        if (x0 >= x1 || y0 >= y1)
            return image;
        xcb_get_image_reply_t* reply =
            xcb_get_image_reply(C,
                                xcb_get_image(C, XCB_IMAGE_FORMAT_Z_PIXMAP, Root, static_cast<std::int16_t>(x0),
                                              static_cast<std::int16_t>(y0), static_cast<std::uint16_t>(x1 - x0),
                                              static_cast<std::uint16_t>(y1 - y0), ~0u),
                                nullptr);
        // No reply, or too little data below, means the connection can no longer read the screen.
        if (!reply)
            return std::nullopt;
        const std::uint8_t* data = xcb_get_image_data(reply);
        const int length = xcb_get_image_data_length(reply);
        // At 32 bits per pixel every row is a whole number of 32-bit units, so no row padding lies
        // between rows.
        const int rowBytes = (x1 - x0) * 4;
        if (length < rowBytes * (y1 - y0)) {
            std::free(reply);
            return std::nullopt;
        }
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const std::uint8_t* p = data + (y - y0) * rowBytes + (x - x0) * 4;
                // The least significant byte comes first, so each word's bytes are blue, green,
                // red, as PixelsReadable required.
                image.setPixel(x - left, y - top, qRgb(p[2], p[1], p[0]));
            }
        std::free(reply);
        return image;
    }

    void Follow(int x, int y)
    {
        // The pointer's pixel lands at (5, 5), the centre the loupe frames.
        const auto pixels = ReadPixels(x - kLoupeSide / 2, y - kLoupeSide / 2, kLoupeSide, kLoupeSide);
        if (!pixels)
            return Fail(LostMessage());
        const QRgb centre = pixels->pixel(kLoupeSide / 2, kLoupeSide / 2);
        // Without a Label the caption is empty.
        const std::string caption = Label ? Label(RGB(qRed(centre), qGreen(centre), qBlue(centre))) : std::string();
        Loupe->Show(*pixels, QString::fromUtf8(caption.data(), static_cast<int>(caption.size())));
        PlaceLoupe(x, y);
    }

    // Below right of the pointer, or on the other side where the screen ends: the loupe
    // stays kLoupeGap away from the pointer both ways, so it never covers the pixels read.
    void PlaceLoupe(int x, int y)
    {
        // The pointer and screen sizes are in X pixels, so the widget size is scaled up by the
        // ratio, and the position is scaled back down for move.
        const qreal ratio = Loupe->devicePixelRatioF();
        const int w = static_cast<int>(Loupe->width() * ratio), h = static_cast<int>(Loupe->height() * ratio);
        int left = x + kLoupeGap, top = y + kLoupeGap;
        if (left + w > ScreenWidth)
            left = x - kLoupeGap - w;
        if (top + h > ScreenHeight)
            top = y - kLoupeGap - h;
        Loupe->move(static_cast<int>(left / ratio), static_cast<int>(top / ratio));
    }

    void Pick()
    {
        const auto at = PointerPosition();
        // A single pixel at the pointer; a failed position or read ends the pick as lost.
        const auto pixel = at ? ReadPixels(at->x(), at->y(), 1, 1) : std::nullopt;
        if (!pixel)
            return Fail(LostMessage());
        const QRgb c = pixel->pixel(0, 0);
        End({poPicked, RGB(qRed(c), qGreen(c), qBlue(c)), {}});
    }

    void Cancel() { End({poCancelled, 0, {}}); }

    void Key(xcb_keycode_t code)
    {
        // Any key press, even an unbound one, restarts the idle minute.
        IdleTimer.start(kIdleTimeout);
        switch (KeysymOf(code)) {
        case ksReturn:
        case ksKpEnter: return Pick();
        case ksEscape: return Cancel();
        case ksLeft: return Nudge(-1, 0);
        case ksRight: return Nudge(1, 0);
        case ksUp: return Nudge(0, -1);
        case ksDown: return Nudge(0, 1);
        default: break;
        }
    }

    // Moves the pointer by one pixel; the motion the server reports moves the loupe.
    void Nudge(int dx, int dy)
    {
        // With no source or destination window the warp is relative to where the pointer is now.
        xcb_warp_pointer(C, XCB_NONE, XCB_NONE, 0, 0, 0, 0, static_cast<std::int16_t>(dx),
                         static_cast<std::int16_t>(dy));
        xcb_flush(C);
    }

    void Handle(const xcb_generic_event_t* event)
    {
        if (Ended)
            return;
        // The top bit only marks an event sent by a client, so masking it lets those events match
        // too.
        switch (event->response_type & 0x7f) {
        case XCB_MOTION_NOTIFY: {
            const auto* motion = reinterpret_cast<const xcb_motion_notify_event_t*>(event);
            IdleTimer.start(kIdleTimeout);
            return Follow(motion->root_x, motion->root_y);
        }
        case XCB_BUTTON_PRESS: {
            const auto* press = reinterpret_cast<const xcb_button_press_event_t*>(event);
            IdleTimer.start(kIdleTimeout);
            // Other buttons only restart the idle minute.
            if (press->detail == XCB_BUTTON_INDEX_1)
                return Pick();
            if (press->detail == XCB_BUTTON_INDEX_3)
                return Cancel();
            return;
        }
        case XCB_KEY_PRESS: return Key(reinterpret_cast<const xcb_key_press_event_t*>(event)->detail);
        default: return;
        }
    }

    // Handles every event the connection holds, including those read while waiting for a
    // reply (the socket does not signal those again).
    void Drain()
    {
        while (!Ended) {
            xcb_generic_event_t* event = xcb_poll_for_event(C);
            if (!event)
                break;
            // Only the latest of a run of motions matters: the loupe follows it alone.
            if ((event->response_type & 0x7f) == XCB_MOTION_NOTIFY) {
                // Only events already read are looked at here, without reading the socket. For
                // example, motions M1, M2 and then key K: M1 is freed, M2 is handled, then K.
                while (xcb_generic_event_t* next = xcb_poll_for_queued_event(C)) {
                    if ((next->response_type & 0x7f) != XCB_MOTION_NOTIFY) {
                        Handle(event);
                        std::free(event);
                        event = next;
                        break;
                    }
                    std::free(event);
                    event = next;
                }
            }
            Handle(event);
            std::free(event);
        }
        // A break in the connection ends the loop without an event, so it is reported here.
        if (!Ended && xcb_connection_has_error(C))
            Fail(LostMessage());
    }

    static std::string LostMessage() { return Tr("ScreenPick", "画面から色を読み取れませんでした"); }
};

// Only the callbacks are stored; nothing connects until Start.
TX11ScreenPick::TX11ScreenPick(std::function<void(TScreenPickResult)> finish, TScreenPickLabel label)
    : F(std::make_unique<TState>())
{
    F->Finish = std::move(finish);
    F->Label = std::move(label);
}

// TState's destructor closes the connection, which also drops any grab still held.
TX11ScreenPick::~TX11ScreenPick() = default;

void TX11ScreenPick::Start()
{
    TState& s = *F;
    // A failed connection ends the pick inside Start, before any notifier or timer exists.
    if (!s.Connect())
        return s.Fail(TState::LostMessage());
    s.ReadKeyboardMapping();
    s.MakeCursor();
    // Drain runs whenever the X socket has data to read.
    s.Notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(s.C), QSocketNotifier::Read);
    QObject::connect(s.Notifier.get(), &QSocketNotifier::activated, [&s] { Guarded([&] { s.Drain(); }); });
    s.IdleTimer.setSingleShot(true);
    s.IdleTimer.setTimerType(Qt::PreciseTimer); // a coarse one may end the minute 3 s early
    QObject::connect(&s.IdleTimer, &QTimer::timeout, [&s] { Guarded([&] { s.Cancel(); }); });
    s.GrabTimer.setSingleShot(true);
    QObject::connect(&s.GrabTimer, &QTimer::timeout, [&s] { Guarded([&] { s.GrabStep(); }); });
    // The deadline is set before the first attempt, which runs now, synchronously.
    s.GrabDeadline = std::chrono::steady_clock::now() + kGrabPatience;
    s.GrabStep();
}

} // namespace hx

#endif // HX_HAVE_XCB
