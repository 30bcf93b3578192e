// Test helpers for windows on an X display (Xvfb): xwindow.cpp. Each takes
// the display's name and the start of the window's title.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct XWindowInfo {
    unsigned long id = 0;
    std::string title;
    int x = 0, y = 0, width = 0, height = 0;  // on the screen (no window manager: no frame)
    bool viewable = false;
};

// False when no window has such a title.
bool x_find_window(const char *display, const char *prefix, XWindowInfo *info);
// Closes it as a window manager asks a client to (WM_DELETE_WINDOW) when
// send; whether there was one either way.
bool x_close_window(const char *display, const char *prefix, bool send);
bool x_resize_window(const char *display, const char *prefix, int width, int height);
// Its pixels as RGB, row after row.
bool x_window_picture(const char *display, const char *prefix, int *width, int *height,
                      std::vector<uint8_t> *rgb);
