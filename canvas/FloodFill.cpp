// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FloodFill.h"

#include "Pixels.h"

#include <algorithm>
#include <iterator>

FloodFill::FloodFill(int width, int height)
    : m_width(width)
    , m_height(height)
    , m_rowFirstRun(height, -1)
    , m_rowStamp(height, 0)
{
}

bool FloodFill::fill(Rgb *bits, int x, int y, Rgb border, Rgb colour)
{
    m_bits = bits;
    if (unsigned(x) >= unsigned(m_width) || unsigned(y) >= unsigned(m_height) || row(y)[x] == border)
        return false;
    m_border = border;
    m_colour = colour;
    startGeneration();
    m_stack.push_back({ x, y, -1 });
    while (!m_stack.empty()) {
        const Seed seed = m_stack.back();
        m_stack.pop_back();
        // Border pixels never change and the rest never turn into border, so
        // a row's stretch between border pixels is filled whole or not at all,
        // and an end found while seeding stays valid.
        if (row(seed.y)[seed.x] != border && !filledRunAt(seed.x, seed.y))
            paintStretch(seed);
    }
    return true;
}

void FloodFill::startGeneration()
{
    if (++m_generation == 0) {
        std::fill(m_rowStamp.begin(), m_rowStamp.end(), 0);
        m_generation = 1;
    }
    m_runs.clear();
    m_stack.clear();
    m_box[0] = m_width;
    m_box[1] = m_height;
    m_box[2] = -1;
    m_box[3] = -1;
}

const FloodFill::Run *FloodFill::filledRunAt(int x, int y) const
{
    if (m_rowStamp[y] != m_generation)
        return nullptr;
    for (int i = m_rowFirstRun[y]; i >= 0; i = m_runs[i].next) {
        if (m_runs[i].x0 <= x && x <= m_runs[i].x1)
            return &m_runs[i];
    }
    return nullptr;
}

// The seed's stretch between border pixels, then seeds for the rows above and below.
void FloodFill::paintStretch(const Seed &seed)
{
    Rgb *line = row(seed.y);
    const auto before = std::make_reverse_iterator(line + seed.x);
    const int xl = int(std::find(before, std::make_reverse_iterator(line), m_border).base() - line);
    const int xr = seed.right >= 0 ? seed.right : int(std::find(line + seed.x + 1, line + m_width, m_border) - line) - 1;
    Pixels::fillRun(line + xl, xr - xl + 1, m_colour);
    addRun(seed.y, xl, xr);
    for (int ny : { seed.y - 1, seed.y + 1 }) {
        if (unsigned(ny) < unsigned(m_height))
            seedRow(ny, xl, xr);
    }
}

void FloodFill::addRun(int y, int x0, int x1)
{
    m_box[0] = std::min(m_box[0], x0);
    m_box[1] = std::min(m_box[1], y);
    m_box[2] = std::max(m_box[2], x1);
    m_box[3] = std::max(m_box[3], y);
    if (m_rowStamp[y] != m_generation) {
        m_rowStamp[y] = m_generation;
        m_rowFirstRun[y] = -1;
    }
    m_runs.push_back({ y, x0, x1, m_rowFirstRun[y] });
    m_rowFirstRun[y] = int(m_runs.size()) - 1;
}

// A seed for each stretch of row y that touches x0..x1 and is not filled yet.
void FloodFill::seedRow(int y, int x0, int x1)
{
    const Rgb border = m_border;
    const Rgb *next = row(y);
    const Rgb *end = next + x1 + 1;
    const Rgb *q = next + x0;
    while (true) {
        q = std::find_if(q, end, [border](Rgb c) { return c != border; });
        if (q == end)
            break;
        const int i = int(q - next);
        if (const Run *done = filledRunAt(i, y)) {
            q = next + std::min(done->x1 + 1, x1 + 1);
            continue;
        }
        q = std::find(q, end, border);
        m_stack.push_back({ i, y, q < end ? int(q - next) - 1 : -1 });
    }
}
