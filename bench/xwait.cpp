// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Starts a program on the X display and waits until its window is on the
// screen: until the pixel at a given place of the root window, black before
// the launch (a server started with a black background and no other window
// there), has changed. Prints the time from the launch to that moment in
// milliseconds and the program's process id; the program keeps running.
//
//   xwait X Y program [arguments...]
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

unsigned long pixelAt(Display *display, int x, int y)
{
    XImage *image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return 0;
    const unsigned long p = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return p;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s X Y program [arguments...]\n", argv[0]);
        return 2;
    }
    const int x = std::atoi(argv[1]), y = std::atoi(argv[2]);
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "xwait: no display\n");
        return 1;
    }
    // A window of an earlier run may still be going away.
    const unsigned long black = BlackPixel(display, DefaultScreen(display));
    const auto settle = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (pixelAt(display, x, y) != black) {
        if (std::chrono::steady_clock::now() > settle) {
            std::fprintf(stderr, "xwait: the place is not black\n");
            return 1;
        }
    }
    const unsigned long before = black;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[3], argv + 3);
        std::perror("xwait: exec");
        _exit(127);
    }
    if (pid < 0) {
        std::perror("xwait: fork");
        return 1;
    }
    const auto limit = start + std::chrono::seconds(30);
    while (pixelAt(display, x, y) == before) {
        if (std::chrono::steady_clock::now() > limit) {
            std::fprintf(stderr, "xwait: no window after 30 s\n");
            return 1;
        }
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("%.2f %d\n", ms, int(pid));
    XCloseDisplay(display);
    return 0;
}
