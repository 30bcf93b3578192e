// The windows of an X display as a window manager or a person sees them:
// found by title, measured, resized, closed, their pixels read. Xvfb has no
// window manager to do any of it. Kept apart so that Xlib's macros (None,
// Bool, Status) meet no other header.
#include "xwindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>
#include <functional>

namespace {

// A window may go while we look at it (a program that just ended); Xlib's
// default handler would end the test for that.
int ignore_error(Display *, XErrorEvent *) { return 0; }

// Runs look on every top-level window whose title starts with prefix,
// with the display open; false when there is none.
bool each_window(const char *display_name, const char *prefix,
                 const std::function<void(Display *, Window, const char *)> &look) {
    Display *d = XOpenDisplay(display_name);
    if (!d) return false;
    XErrorHandler previous = XSetErrorHandler(ignore_error);
    Window root = DefaultRootWindow(d), root_back, parent, *children = nullptr;
    unsigned n = 0;
    bool found = false;
    if (XQueryTree(d, root, &root_back, &parent, &children, &n)) {
        for (unsigned i = 0; i < n; ++i) {
            char *name = nullptr;
            if (!XFetchName(d, children[i], &name) || !name) continue;
            if (std::strncmp(name, prefix, std::strlen(prefix)) == 0) {
                found = true;
                look(d, children[i], name);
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

}  // namespace

bool x_find_window(const char *display, const char *prefix, XWindowInfo *info) {
    return each_window(display, prefix, [&](Display *d, Window w, const char *name) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(d, w, &a)) return;
        *info = XWindowInfo{static_cast<unsigned long>(w), name, a.x, a.y, a.width, a.height,
                            a.map_state == IsViewable};
    });
}

bool x_close_window(const char *display, const char *prefix, bool send) {
    return each_window(display, prefix, [&](Display *d, Window w, const char *) {
        if (!send) return;
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(d, w, False, NoEventMask, &e);
    });
}

bool x_resize_window(const char *display, const char *prefix, int width, int height) {
    return each_window(display, prefix, [&](Display *d, Window w, const char *) {
        XResizeWindow(d, w, unsigned(width), unsigned(height));
    });
}

bool x_window_picture(const char *display, const char *prefix, int *width, int *height,
                      std::vector<uint8_t> *rgb) {
    bool got = false;
    each_window(display, prefix, [&](Display *d, Window w, const char *) {
        XWindowAttributes a;
        if (got || !XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) return;
        XImage *image = XGetImage(d, w, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
        if (!image) return;
        rgb->resize(size_t(a.width) * size_t(a.height) * 3);
        uint8_t *o = rgb->data();
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x, o += 3) {
                unsigned long p = XGetPixel(image, x, y);
                o[0] = uint8_t(p >> 16), o[1] = uint8_t(p >> 8), o[2] = uint8_t(p);
            }
        XDestroyImage(image);
        *width = a.width, *height = a.height;
        got = true;
    });
    return got;
}
