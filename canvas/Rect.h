// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <algorithm>

// A pixel position.
struct Point
{
    int x = 0;
    int y = 0;

    friend constexpr bool operator==(const Point &, const Point &) = default;
};

// A rectangle of whole pixels, its right and bottom edges inclusive: a
// rectangle of width w from x has right() == x + w - 1, and it is empty when
// right() < left() or bottom() < top().
class Rect
{
public:
    constexpr Rect() = default;
    constexpr Rect(int x, int y, int width, int height)
        : m_x0(x)
        , m_y0(y)
        , m_x1(x + width - 1)
        , m_y1(y + height - 1)
    {
    }
    constexpr Rect(Point topLeft, Point bottomRight)
        : m_x0(topLeft.x)
        , m_y0(topLeft.y)
        , m_x1(bottomRight.x)
        , m_y1(bottomRight.y)
    {
    }

    constexpr int left() const { return m_x0; }
    constexpr int top() const { return m_y0; }
    constexpr int right() const { return m_x1; }
    constexpr int bottom() const { return m_y1; }
    constexpr int x() const { return m_x0; }
    constexpr int y() const { return m_y0; }
    constexpr int width() const { return m_x1 - m_x0 + 1; }
    constexpr int height() const { return m_y1 - m_y0 + 1; }
    constexpr Point topLeft() const { return { m_x0, m_y0 }; }
    constexpr bool isEmpty() const { return m_x0 > m_x1 || m_y0 > m_y1; }

    constexpr bool contains(int x, int y) const { return x >= m_x0 && x <= m_x1 && y >= m_y0 && y <= m_y1; }
    // The part both share; empty when they share none.
    constexpr Rect operator&(const Rect &o) const
    {
        if (isEmpty() || o.isEmpty())
            return {};
        const Rect r(Point{ std::max(m_x0, o.m_x0), std::max(m_y0, o.m_y0) },
                     Point{ std::min(m_x1, o.m_x1), std::min(m_y1, o.m_y1) });
        return r.isEmpty() ? Rect() : r;
    }
    constexpr bool intersects(const Rect &o) const { return !(*this & o).isEmpty(); }
    constexpr Rect translated(int dx, int dy) const { return Rect(Point{ m_x0 + dx, m_y0 + dy }, Point{ m_x1 + dx, m_y1 + dy }); }
    constexpr Rect adjusted(int dx0, int dy0, int dx1, int dy1) const
    {
        return Rect(Point{ m_x0 + dx0, m_y0 + dy0 }, Point{ m_x1 + dx1, m_y1 + dy1 });
    }
    constexpr void setBottom(int y) { m_y1 = y; }

    friend constexpr bool operator==(const Rect &, const Rect &) = default;

private:
    int m_x0 = 0;
    int m_y0 = 0;
    int m_x1 = -1;
    int m_y1 = -1;
};
