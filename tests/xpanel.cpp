// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// A desktop panel for the end-to-end tests: a dock window along the bottom
// of the screen that reserves its height there, on every desktop, as a task
// bar does. The window manager leaves that strip out of its work area. Runs
// until it is ended.
//
//   xpanel HEIGHT
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>

namespace {

void setCardinals(Display *display, Window window, const char *name, const long *values, int count)
{
    XChangeProperty(display, window, XInternAtom(display, name, False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(values), count);
}

} // namespace

int main(int argc, char *argv[])
{
    const int height = argc == 2 ? std::atoi(argv[1]) : 0;
    if (height <= 0) {
        std::fprintf(stderr, "usage: %s HEIGHT\n", argv[0]);
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "xpanel: no display\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    const int width = DisplayWidth(display, screen), top = DisplayHeight(display, screen) - height;
    XSetWindowAttributes attributes{};
    attributes.background_pixel = BlackPixel(display, screen);
    const Window panel = XCreateWindow(display, RootWindow(display, screen), 0, top, unsigned(width), unsigned(height), 0,
                                       CopyFromParent, InputOutput, CopyFromParent, CWBackPixel, &attributes);
    Atom dock = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DOCK", False);
    XChangeProperty(display, panel, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char *>(&dock), 1);
    // left, right, top, bottom, then the start and end of each strip.
    const long strut[12] = { 0, 0, 0, height, 0, 0, 0, 0, 0, 0, 0, width - 1 };
    setCardinals(display, panel, "_NET_WM_STRUT_PARTIAL", strut, 12);
    setCardinals(display, panel, "_NET_WM_STRUT", strut, 4);
    const long allDesktops = 0xFFFFFFFF;
    setCardinals(display, panel, "_NET_WM_DESKTOP", &allDesktops, 1);
    XSizeHints hints{};
    hints.flags = PPosition | PSize;
    XSetWMNormalHints(display, panel, &hints);
    XMapWindow(display, panel);
    XFlush(display);
    for (XEvent event;;)
        XNextEvent(display, &event);
}
