// For the end-to-end tests: whether another client holds the pointer. Tries to grab the
// pointer on the root window of $DISPLAY, as any program would, and lets it go at once.
// Prints "free" (the grab succeeded) or "grabbed" (another client holds it) and exits with
// 0; exits with 2 when the display cannot be reached.
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>

int main()
{
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "cannot connect to the display\n");
        return 2;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_grab_pointer_reply_t* reply =
        xcb_grab_pointer_reply(c,
                               xcb_grab_pointer(c, 0, screen->root, 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                                                XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
                               nullptr);
    if (!reply) {
        xcb_disconnect(c);
        return 2;
    }
    const bool free = reply->status == XCB_GRAB_STATUS_SUCCESS;
    std::free(reply);
    if (free) {
        xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
        xcb_flush(c);
    }
    std::puts(free ? "free" : "grabbed");
    xcb_disconnect(c);
    return 0;
}
