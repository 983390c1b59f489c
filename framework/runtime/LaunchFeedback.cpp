/*
 * Ends the desktop's launch feedback on X11 by broadcasting a startup-notification "remove"
 * message for this start's launch id. LaunchRemoveMessage builds the text and LaunchMessagePieces
 * cuts it into 20-byte pieces ending in a NUL. Broadcast sends those pieces in order as client
 * messages from a short-lived window of its own. EndLaunchFeedback does nothing when the launch id
 * is empty, when the build has no XCB support, or when there is no X11 connection.
 */
#include "framework/runtime/LaunchFeedback.h"

#include <QGuiApplication>

#include "framework/graphics/GuiSession.h"

#ifdef HX_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#endif

namespace hx {

namespace {

constexpr std::size_t kPieceBytes = 20; // the data of one format-8 client message

bool NeedsQuotes(std::string_view id)
{
    return id.find_first_of(" \"\\") != std::string_view::npos;
}

} // namespace

std::string LaunchRemoveMessage(std::string_view id)
{
    std::string message = "remove: ID=";
    if (!NeedsQuotes(id))
        return message.append(id);
    // Example: id a"b needs quotes, so the loop emits a, then \" and then b, giving remove:
    // ID="a\"b".
    message += '"';
    for (char c : id) {
        if (c == '"' || c == '\\')
            message += '\\';
        message += c;
    }
    message += '"';
    return message;
}

std::vector<std::string> LaunchMessagePieces(std::string_view message)
{
    std::string bytes(message);
    // The NUL tells the receiver where the message ends. A 14-byte message becomes 15 bytes and
    // one piece with 5 NULs of padding. A 20-byte message becomes 21 bytes and two pieces, the
    // second a NUL plus 19 NULs of padding.
    bytes += '\0';
    std::vector<std::string> pieces;
    for (std::size_t at = 0; at < bytes.size(); at += kPieceBytes) {
        std::string piece = bytes.substr(at, kPieceBytes);
        // Only the last piece can be short; the earlier ones are already 20 bytes.
        piece.resize(kPieceBytes, '\0');
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

#ifdef HX_HAVE_XCB
namespace {

xcb_atom_t InternAtom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    // A failed intern gives XCB_ATOM_NONE, which Broadcast checks for. Freeing a null reply does
    // nothing.
    const xcb_atom_t atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// Broadcast on the root window to whoever listens for property changes there (the window
// manager, a launcher), from a window of our own made for the purpose, as the protocol asks.
void Broadcast(xcb_connection_t* c, const std::string& message)
{
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_atom_t begin = InternAtom(c, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = InternAtom(c, "_NET_STARTUP_INFO");
    if (!screen || begin == XCB_ATOM_NONE || more == XCB_ATOM_NONE)
        return;
    const xcb_window_t source = xcb_generate_id(c);
    const std::uint32_t overrideRedirect = 1;
    // The window is a 1x1 input-only window placed off screen. Override-redirect keeps the window
    // manager from managing it, and it exists only to be named as the messages' source.
    xcb_create_window(c, XCB_COPY_FROM_PARENT, source, screen->root, -100, -100, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
    bool first = true;
    for (const std::string& piece : LaunchMessagePieces(message)) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        event.window = source;
        // Only the first piece is typed BEGIN; receivers join the following pieces onto it.
        event.type = first ? begin : more;
        std::memcpy(event.data.data8, piece.data(), kPieceBytes);
        // Sent to the root window with the property-change mask, so only clients selecting that
        // mask on the root window receive it.
        xcb_send_event(c, 0, screen->root, XCB_EVENT_MASK_PROPERTY_CHANGE, reinterpret_cast<const char*>(&event));
        first = false;
    }
    xcb_destroy_window(c, source);
    // Flushing sends the queued requests now rather than leaving them buffered until something
    // else flushes.
    xcb_flush(c);
}

} // namespace
#endif

void EndLaunchFeedback()
{
    const std::string& id = LaunchId();
    if (id.empty())
        return;
#ifdef HX_HAVE_XCB
    // qGuiApp is null before the application exists, and the X11 interface is null on other
    // platforms; either way nothing is sent.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 && x11->connection())
        Broadcast(x11->connection(), LaunchRemoveMessage(id));
#endif
}

} // namespace hx
