// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Rect.h"
#include "Rgb.h"

#include <cstddef>
#include <cstdint>

#include <vector>

// The border-mode fill: the 4-connected region around a seed, bounded by the
// border colour, painted in the fill colour one stretch of a row at a time,
// with an explicit stack.
class FloodFill
{
public:
    FloodFill(int width, int height);

    // `bits` holds the image's rows one after the other. False, painting
    // nothing, when the seed lies outside or on the border.
    bool fill(Rgb *bits, int x, int y, Rgb border, Rgb colour);

    // The stretches the last fill painted, and their box.
    template<typename F> void forEachRun(F f) const
    {
        for (const Run &run : m_runs)
            f(run.y, run.x0, run.x1);
    }
    Rect box() const { return Rect(Point{ m_box[0], m_box[1] }, Point{ m_box[2], m_box[3] }); }

private:
    // The fill's runs so far, listed per row; a row's list counts only when
    // its stamp is the current fill's, so nothing is cleared between fills.
    struct Run
    {
        int y, x0, x1, next;
    };
    struct Seed
    {
        int x, y;
        int right; // the stretch's last pixel when already known, else -1
    };

    Rgb *row(int y) const { return m_bits + std::ptrdiff_t(y) * m_width; }
    void startGeneration();
    const Run *filledRunAt(int x, int y) const;
    void paintStretch(const Seed &seed);
    void addRun(int y, int x0, int x1);
    void seedRow(int y, int x0, int x1);

    const int m_width;
    const int m_height;
    Rgb *m_bits = nullptr;
    Rgb m_border = 0;
    Rgb m_colour = 0;
    int m_box[4] = {};
    std::vector<Run> m_runs;
    std::vector<int> m_rowFirstRun;
    std::vector<std::uint32_t> m_rowStamp;
    std::uint32_t m_generation = 0;
    std::vector<Seed> m_stack;
};
