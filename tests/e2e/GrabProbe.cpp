// Another X client, for the end-to-end tests of the screen pick: asks for the pointer and
// keyboard grabs on the root window, as any program that grabs would.
//
//   grab_probe                   takes both grabs and lets them go; exits 0 when both were
//                                had, 1 when either was refused (another client holds it)
//   grab_probe hold-pointer N    takes the pointer grab only, prints "held", keeps it N
//                                seconds, then ends
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

bool GrabPointer(xcb_connection_t* c, xcb_window_t root)
{
    xcb_grab_pointer_reply_t* reply =
        xcb_grab_pointer_reply(c,
                               xcb_grab_pointer(c, 0, root, XCB_EVENT_MASK_BUTTON_PRESS, XCB_GRAB_MODE_ASYNC,
                                                XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
                               nullptr);
    const bool had = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
    std::free(reply);
    return had;
}

bool GrabKeyboard(xcb_connection_t* c, xcb_window_t root)
{
    xcb_grab_keyboard_reply_t* reply = xcb_grab_keyboard_reply(
        c, xcb_grab_keyboard(c, 0, root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC), nullptr);
    const bool had = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
    std::free(reply);
    return had;
}

} // namespace

int main(int argc, char** argv)
{
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "grab_probe: no X server\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const bool holdPointer = argc == 3 && std::strcmp(argv[1], "hold-pointer") == 0;
    const bool pointer = GrabPointer(c, root);
    const bool keyboard = holdPointer || GrabKeyboard(c, root);
    std::printf("pointer %s, keyboard %s\n", pointer ? "had" : "refused", keyboard ? "had" : "refused");
    if (holdPointer && pointer) {
        std::printf("held\n");
        std::fflush(stdout);
        sleep(static_cast<unsigned>(std::atoi(argv[2])));
    }
    xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
    xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
    xcb_disconnect(c);
    return pointer && keyboard ? 0 : 1;
}
