// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PixelBlocks.h"

#include <cstddef>
#include <unordered_map>
#include <utility>

namespace {

struct Run
{
    int x0, x1; // x1 past the end
    Rgb colour;
    int y0; // first row of the rectangle the run belongs to
};

// Calls f(x0, x1, colour) for each run of equal pixels of a row, x1 past its end.
template<typename F> void forEachRun(const Rgb *row, int w, F f)
{
    for (int x = 0; x < w;) {
        int end = x + 1;
        while (end < w && row[end] == row[x])
            ++end;
        f(x, end, row[x]);
        x = end;
    }
}

} // namespace

PixelBlocks GatherPixelBlocks(const Image &image)
{
    PixelBlocks blocks;
    const int w = image.width(), h = image.height();

    std::unordered_map<Rgb, std::ptrdiff_t> count;
    for (int y = 0; y < h; ++y)
        forEachRun(image.row(y), w, [&](int x0, int x1, Rgb colour) { count[colour] += x1 - x0; });
    std::ptrdiff_t most = -1;
    for (const auto &[colour, n] : count) {
        if (n > most || (n == most && colour < blocks.ground)) {
            blocks.ground = colour;
            most = n;
        }
    }

    // Runs of a row that repeat the row above exactly extend its rectangles.
    std::vector<Run> open, next;
    const auto close = [&](const Run &r, int yEnd) { blocks.rects[r.colour].emplace_back(r.x0, r.y0, r.x1 - r.x0, yEnd - r.y0); };
    for (int y = 0; y <= h; ++y) {
        next.clear();
        if (y < h) {
            forEachRun(image.row(y), w, [&](int x0, int x1, Rgb colour) {
                if (colour != blocks.ground)
                    next.push_back({ x0, x1, colour, y });
            });
        }
        auto above = open.begin();
        for (Run &r : next) {
            while (above != open.end() && above->x0 < r.x0)
                close(*above++, y);
            if (above != open.end() && above->x0 == r.x0 && above->x1 == r.x1 && above->colour == r.colour)
                r.y0 = (above++)->y0;
        }
        while (above != open.end())
            close(*above++, y);
        std::swap(open, next);
    }
    return blocks;
}
