// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Rect.h"
#include "SpanBits.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// One bit per cell of a grid over a W x H image; cells are 8 pixels wide and
// 2^HeightShift pixels high. Marking is a few instructions, so it can run per
// pixel, and the marked cells come back as runs along each row of cells.
template<int W, int H, int HeightShift> class CellMask
{
public:
    static constexpr int CellWidth = 8;
    static constexpr int CellHeight = 1 << HeightShift;
    static constexpr int Columns = (W + CellWidth - 1) / CellWidth;
    static constexpr int Rows = (H + CellHeight - 1) / CellHeight;
    static constexpr int Words = (Columns + 63) / 64;

    bool any() const { return m_any; }
    bool test(int x, int y) const
    {
        const int c = x >> 3;
        return (m_bits[(y >> HeightShift) * Words + (c >> 6)] >> (c & 63)) & 1;
    }

    // Pixel coordinates, inside the image.
    void mark(int x, int y)
    {
        const int c = x >> 3;
        m_bits[(y >> HeightShift) * Words + (c >> 6)] |= std::uint64_t(1) << (c & 63);
        m_any = true;
    }
    void markSpan(int y, int x0, int x1) { markCells(y >> HeightShift, x0 >> 3, x1 >> 3); }
    void markRect(const Rect &r) { markBox(r.left(), r.top(), r.right(), r.bottom()); }
    // Inclusive pixel bounds; clipped to the image here.
    void markBox(int x0, int y0, int x1, int y1)
    {
        x0 = std::max(x0, 0);
        y0 = std::max(y0, 0);
        x1 = std::min(x1, W - 1);
        y1 = std::min(y1, H - 1);
        if (x0 > x1 || y0 > y1)
            return;
        for (int row = y0 >> HeightShift; row <= (y1 >> HeightShift); ++row)
            markCells(row, x0 >> 3, x1 >> 3);
    }
    // Marks the cells of one word of a row of cells: bit i is column 64 * word + i.
    void markWord(int row, int word, std::uint64_t bits)
    {
        m_bits[row * Words + word] |= bits;
        m_any = m_any || bits;
    }
    std::uint64_t word(int row, int word) const { return m_bits[row * Words + word]; }
    bool rowAny(int row) const
    {
        for (int i = 0; i < Words; ++i) {
            if (m_bits[row * Words + i])
                return true;
        }
        return false;
    }

    void unite(const CellMask &other)
    {
        for (std::size_t i = 0; i < m_bits.size(); ++i)
            m_bits[i] |= other.m_bits[i];
        m_any = m_any || other.m_any;
    }
    void intersect(const CellMask &other)
    {
        bool any = false;
        for (std::size_t i = 0; i < m_bits.size(); ++i)
            any |= (m_bits[i] &= other.m_bits[i]) != 0;
        m_any = any;
    }
    void subtract(const CellMask &other)
    {
        bool any = false;
        for (std::size_t i = 0; i < m_bits.size(); ++i)
            any |= (m_bits[i] &= ~other.m_bits[i]) != 0;
        m_any = any;
    }
    void reset()
    {
        if (m_any)
            m_bits.fill(0);
        m_any = false;
    }

    // The marked cells as pixels, clipped to the image, row by row and left to
    // right. Rows of cells marked alike become one band, so a tall box stays
    // one rectangle.
    std::vector<Rect> rects() const
    {
        std::vector<Rect> rects;
        rects.reserve(64);
        std::size_t bandStart = 0;
        int previousRow = -2;
        for (int row = 0; row < Rows && m_any; ++row) {
            if (!rowAny(row))
                continue;
            const int y0 = row * CellHeight, h = std::min(CellHeight, H - y0);
            if (previousRow == row - 1 && sameRow(row, previousRow)) {
                for (std::size_t i = bandStart; i < rects.size(); ++i)
                    rects[i].setBottom(y0 + h - 1);
                previousRow = row;
                continue;
            }
            bandStart = rects.size();
            previousRow = row;
            const std::uint64_t *w = &m_bits[row * Words];
            int c = 0;
            while (c < Columns) {
                const int first = nextSet(w, c, true);
                if (first >= Columns)
                    break;
                const int last = std::min(nextSet(w, first, false), Columns) - 1;
                const int x0 = first * CellWidth;
                rects.emplace_back(x0, y0, std::min((last + 1) * CellWidth, W) - x0, h);
                c = last + 1;
            }
        }
        return rects;
    }

private:
    void markCells(int row, int c0, int c1)
    {
        SpanBits::forSpan(&m_bits[row * Words], c0, c1, [](std::uint64_t &w, std::uint64_t bits) { w |= bits; });
        m_any = true;
    }
    bool sameRow(int a, int b) const
    {
        for (int i = 0; i < Words; ++i) {
            if (m_bits[a * Words + i] != m_bits[b * Words + i])
                return false;
        }
        return true;
    }
    static int nextSet(const std::uint64_t *w, int from, bool set) { return SpanBits::nextWithBit(w, Words, from, set); }

    std::array<std::uint64_t, Rows * Words> m_bits{};
    bool m_any = false;
};
