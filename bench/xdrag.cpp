// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Drives a drag on the X display with synthetic pointer moves at a fixed rate,
// and measures how soon the screen follows. The pointer runs back and forth
// along x over `span` steps of `step` pixels from where it stands, so every
// move lands on a place next to the one before.
//
//   xdrag locate
//       Prints where the board's vertex A is on the screen: the top of its
//       light yellow sector, the only pixels of that colour on the screen.
//   xdrag move X Y RATE MOVES STEP
//       Sends MOVES moves at RATE per second, starting from (X, Y).
//   xdrag latency X Y RATE MOVES STEP [CGROUP-PROCS PID]
//       First learns how a box of the screen around (X, Y) looks at each place
//       of the pointer, one move at a time, then sends the moves at the rate
//       and watches the box: for every move, the time from sending it until
//       the box shows its place or a later one. With a cgroup's procs file and
//       a process id, the process is put into the cgroup once the box is
//       learnt. Prints p50, p99 and the largest time per move, the time from
//       the last move until the screen showed it, and the moves never seen, in
//       milliseconds.
//
// The pointer button is pressed and released by the caller.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <vector>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Span = 16;
constexpr unsigned long Yellow = 0xffff00;

double ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// The place of move i (from 1) along the back-and-forth path, 0..Span.
int place(long i)
{
    const long k = i % (2 * Span);
    return int(k <= Span ? k : 2 * Span - k);
}

void sleepUntil(Clock::time_point t)
{
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
    timespec ts{ time_t(ns / 1000000000), long(ns % 1000000000) };
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr);
}

struct Box
{
    int x, y, w, h;
};

std::uint64_t boxHash(Display *display, const Box &b)
{
    XImage *image = XGetImage(display, DefaultRootWindow(display), b.x, b.y, unsigned(b.w), unsigned(b.h), AllPlanes,
                              ZPixmap);
    if (!image)
        return 0;
    std::uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < b.h; ++y) {
        const auto *row = reinterpret_cast<const unsigned char *>(image->data) + std::size_t(y) * image->bytes_per_line;
        for (int i = 0; i < b.w * image->bits_per_pixel / 8; ++i)
            h = (h ^ row[i]) * 1099511628211ull;
    }
    XDestroyImage(image);
    return h;
}

void moveTo(Display *display, int x, int y)
{
    XTestFakeMotionEvent(display, -1, x, y, 0);
    XFlush(display);
}

int locate(Display *display)
{
    const int screen = DefaultScreen(display);
    const int w = DisplayWidth(display, screen), h = DisplayHeight(display, screen);
    XImage *image = XGetImage(display, DefaultRootWindow(display), 0, 0, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
    if (!image)
        return 1;
    for (int y = 0; y < h; ++y) {
        int first = -1, last = -1;
        for (int x = 0; x < w; ++x) {
            if ((XGetPixel(image, x, y) & 0xffffff) == Yellow) {
                if (first < 0)
                    first = x;
                last = x;
            }
        }
        if (first >= 0) {
            std::printf("%d %d\n", (first + last) / 2, y);
            XDestroyImage(image);
            return 0;
        }
    }
    XDestroyImage(image);
    std::fprintf(stderr, "xdrag: no yellow sector on the screen\n");
    return 1;
}

int move(Display *display, int x, int y, double rate, long moves, int step)
{
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
    const auto start = Clock::now();
    for (long i = 1; i <= moves; ++i) {
        sleepUntil(start + period * i);
        moveTo(display, x + step * place(i), y);
    }
    XSync(display, False);
    return 0;
}

// Until the box has not changed for `quiet`; its look then.
std::uint64_t settled(Display *display, const Box &box, std::uint64_t before, Clock::duration quiet)
{
    std::uint64_t now = boxHash(display, box);
    const auto limit = Clock::now() + std::chrono::seconds(5);
    auto since = Clock::now();
    bool changed = now != before;
    while (Clock::now() < limit) {
        const std::uint64_t h = boxHash(display, box);
        if (h != now) {
            now = h;
            since = Clock::now();
            changed = true;
        } else if (changed && Clock::now() - since >= quiet) {
            break;
        }
    }
    return now;
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

int latency(Display *display, int x, int y, double rate, long moves, int step, const char *procs, const char *pid)
{
    const Box box{ x - 24, y - 24, Span * step + 48, 40 };
    // The look of the box at each place; the pointer stands at place 0.
    std::map<std::uint64_t, int> placeOf;
    moveTo(display, x, y);
    std::uint64_t look = settled(display, box, 0, std::chrono::milliseconds(60));
    placeOf[look] = 0;
    for (int p = 1; p <= Span; ++p) {
        moveTo(display, x + step * p, y);
        look = settled(display, box, look, std::chrono::milliseconds(60));
        if (placeOf.count(look)) {
            std::fprintf(stderr, "xdrag: places %d and %d look alike in the box\n", placeOf[look], p);
            return 1;
        }
        placeOf[look] = p;
    }
    moveTo(display, x, y);
    look = settled(display, box, look, std::chrono::milliseconds(60));
    if (placeOf.count(look) == 0 || placeOf[look] != 0) {
        std::fprintf(stderr, "xdrag: the box does not come back to its first look\n");
        return 1;
    }
    if (procs) {
        FILE *f = std::fopen(procs, "w");
        if (!f || std::fprintf(f, "%s\n", pid) < 0 || std::fclose(f) != 0) {
            std::perror("xdrag: cgroup");
            return 1;
        }
    }

    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
    std::vector<Clock::time_point> sent(size_t(moves) + 1);
    std::vector<double> delay(size_t(moves) + 1, -1);
    long next = 1, pending = 1;
    Clock::time_point lastShown{};
    const auto start = Clock::now() + period;
    auto limit = start + period * moves + std::chrono::seconds(10);
    while (pending <= moves && Clock::now() < limit) {
        if (next <= moves && Clock::now() >= start + period * (next - 1)) {
            moveTo(display, x + step * place(next), y);
            sent[size_t(next)] = Clock::now();
            ++next;
            continue;
        }
        if (getenv("XDRAG_GAP")) usleep(atoi(getenv("XDRAG_GAP")));
        const std::uint64_t h = boxHash(display, box);
        if (h == look)
            continue;
        look = h;
        const auto it = placeOf.find(h);
        if (it == placeOf.end())
            continue;
        // The latest move sent whose place this is: every move up to it is shown.
        const auto now = Clock::now();
        for (long j = next - 1; j >= pending; --j) {
            if (place(j) != it->second)
                continue;
            for (long k = pending; k <= j; ++k)
                delay[size_t(k)] = ms(now - sent[size_t(k)]);
            pending = j + 1;
            lastShown = now;
            break;
        }
    }
    std::vector<double> seen;
    for (long i = 1; i <= moves; ++i) {
        if (delay[size_t(i)] >= 0)
            seen.push_back(delay[size_t(i)]);
    }
    const double catchUp = pending > moves ? ms(lastShown - sent[size_t(moves)]) : -1;
    std::printf("%.3f %.3f %.3f %.3f %ld\n", percentile(seen, 0.5), percentile(seen, 0.99),
                seen.empty() ? 0 : *std::max_element(seen.begin(), seen.end()), catchUp, moves - long(seen.size()));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    const std::string mode = argc > 1 ? argv[1] : "";
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "xdrag: no display\n");
        return 1;
    }
    int event, error, major, minor;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
        std::fprintf(stderr, "xdrag: the X server has no XTEST\n");
        return 1;
    }
    if (mode == "locate" && argc == 2)
        return locate(display);
    if ((mode == "move" && argc == 7) || (mode == "latency" && (argc == 7 || argc == 9))) {
        const int x = std::atoi(argv[2]), y = std::atoi(argv[3]);
        const double rate = std::atof(argv[4]);
        const long moves = std::atol(argv[5]);
        const int step = std::max(1, std::atoi(argv[6]));
        if (mode == "move")
            return move(display, x, y, rate, moves, step);
        return latency(display, x, y, rate, moves, step, argc == 9 ? argv[7] : nullptr, argc == 9 ? argv[8] : nullptr);
    }
    std::fprintf(stderr,
                 "usage: %s locate | move X Y RATE MOVES STEP | latency X Y RATE MOVES STEP [CGROUP-PROCS PID]\n",
                 argv[0]);
    return 2;
}
