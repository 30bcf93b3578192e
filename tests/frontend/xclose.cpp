// Closing a window the way a window manager asks a client to: a
// WM_DELETE_WINDOW client message. Xvfb has no window manager to do it.
// Kept apart so that Xlib's macros (None, Bool, Status) meet no other header.
#include <X11/Xlib.h>

#include <cstring>

namespace {

// A window may go while we look at it (a program that just ended); Xlib's
// default handler would end the test for that.
int ignore_error(Display *, XErrorEvent *) { return 0; }

}  // namespace

// Sends the message to every top-level window titled title; false when
// there is none.
bool x_close_window(const char *display_name, const char *title, bool send) {
    Display *d = XOpenDisplay(display_name);
    if (!d) return false;
    XErrorHandler previous = XSetErrorHandler(ignore_error);
    Window root = DefaultRootWindow(d), root_back, parent, *children = nullptr;
    unsigned n = 0;
    bool found = false;
    if (XQueryTree(d, root, &root_back, &parent, &children, &n)) {
        Atom protocols = XInternAtom(d, "WM_PROTOCOLS", False);
        Atom delete_window = XInternAtom(d, "WM_DELETE_WINDOW", False);
        for (unsigned i = 0; i < n; ++i) {
            char *name = nullptr;
            if (!XFetchName(d, children[i], &name) || !name) continue;
            if (std::strcmp(name, title) == 0) {
                found = true;
                XEvent e{};
                e.xclient.type = ClientMessage;
                e.xclient.window = children[i];
                e.xclient.message_type = protocols;
                e.xclient.format = 32;
                e.xclient.data.l[0] = long(delete_window);
                e.xclient.data.l[1] = CurrentTime;
                if (send) XSendEvent(d, children[i], False, NoEventMask, &e);
            }
            XFree(name);
        }
        if (children) XFree(children);
    }
    XSync(d, False);
    XSetErrorHandler(previous);
    XCloseDisplay(d);
    return found;
}
