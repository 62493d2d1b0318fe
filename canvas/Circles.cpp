// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

using Pixels::toPixel;

namespace {

// A column just outside the image stands for everything beyond it.
int clampX(std::int64_t v)
{
    return int(std::clamp<std::int64_t>(v, -1, Canvas::Width));
}

// Midpoint circle: calls plot(dx, dy) for the offsets of a closed 8-connected
// ring of radius r, an octant at a time.
template<typename Int, typename Plot> void midpointCircle(Int r, Plot plot)
{
    Int px = r, py = 0, err = 1 - r;
    while (px >= py) {
        plot(px, py);
        plot(py, px);
        plot(-py, px);
        plot(-px, py);
        plot(-px, -py);
        plot(-py, -px);
        plot(py, -px);
        plot(px, -py);
        ++py;
        if (err < 0) {
            err += 2 * py + 1;
        } else {
            --px;
            err += 2 * (py - px) + 1;
        }
    }
}

} // namespace

void Canvas::drawCircle(float x, float y, float radius, Rgb colour)
{
    const std::int64_t cx = toPixel(x), cy = toPixel(y);
    const std::int64_t r = std::max<std::int64_t>(0, toPixel(radius));
    const std::int64_t reach = r + m_drawWidth;
    if (cx + reach < 0 || cx - reach >= Width || cy + reach < 0 || cy - reach >= Height)
        return;
    if (m_fillStyle == FillStyle::Solid)
        solidDisc(cx, cy, r);
    if (m_drawWidth <= 1)
        thinRing(cx, cy, r, colour);
    else
        wideRing(cx, cy, r, colour);
}

void Canvas::solidDisc(std::int64_t cx, std::int64_t cy, std::int64_t r)
{
    for (std::int64_t dy = std::max(-r, -cy); dy <= std::min(r, Height - 1 - cy); ++dy) {
        const std::int64_t h = std::int64_t(std::floor(std::sqrt(double(r * r - dy * dy))));
        span(int(cy + dy), clampX(cx - h), clampX(cx + h), m_fillColor);
    }
}

template<Canvas::Ink ink, typename Int, bool clipped> void Canvas::ring(Int cx, Int cy, Int r, Rgb colour)
{
    midpointCircle<Int>(r, [&](Int dx, Int dy) {
        const Int px = cx + dx, py = cy + dy;
        if (!clipped || (px >= 0 && px < Width && py >= 0 && py < Height))
            put<ink>(int(px), int(py), colour);
    });
}

void Canvas::thinRing(std::int64_t cx, std::int64_t cy, std::int64_t r, Rgb colour)
{
    if (cx + r < 0 || cx - r >= Width || cy + r < 0 || cy - r >= Height)
        return;
    // A ring wider than the canvas is walked in 64 bits; any other in plain
    // ints, without a bounds check when it lies inside.
    const bool inside = cx - r >= 0 && cx + r < Width && cy - r >= 0 && cy + r < Height;
    withInk(colour, [&](auto ink) {
        constexpr Ink I = decltype(ink)::value;
        if (r > Width + Height)
            ring<I, std::int64_t, true>(cx, cy, r, colour);
        else if (inside)
            ring<I, int, false>(int(cx), int(cy), int(r), colour);
        else
            ring<I, int, true>(int(cx), int(cy), int(r), colour);
    });
    const std::int64_t x0 = std::max<std::int64_t>(cx - r, 0), x1 = std::min<std::int64_t>(cx + r, Width - 1);
    const std::int64_t y0 = std::max<std::int64_t>(cy - r, 0), y1 = std::min<std::int64_t>(cy + r, Height - 1);
    m_touched.markRect(Rect(Point{ int(x0), int(y0) }, Point{ int(x1), int(y1) }));
}

// The pixels whose centres lie in the band from half the width inside the
// radius to half the width outside it.
void Canvas::wideRing(std::int64_t cx, std::int64_t cy, std::int64_t r, Rgb colour)
{
    const int w = m_drawWidth;
    const double ro = r + w / 2.0, ri = r - w / 2.0;
    const std::int64_t reachY = std::int64_t(std::ceil(ro));
    for (std::int64_t dy = std::max(-reachY, -cy); dy <= std::min(reachY, Height - 1 - cy); ++dy) {
        if (std::abs(double(dy)) >= ro)
            continue;
        const std::int64_t outer = std::int64_t(std::ceil(std::sqrt(ro * ro - double(dy * dy)))) - 1;
        const std::int64_t inner = (ri > 0 && std::abs(double(dy)) < ri)
                ? std::int64_t(std::ceil(std::sqrt(ri * ri - double(dy * dy)))) - 1
                : -1;
        const int y = int(cy + dy);
        if (inner < 0) {
            span(y, clampX(cx - outer), clampX(cx + outer), colour);
        } else if (inner < outer) {
            span(y, clampX(cx - outer), clampX(cx - inner - 1), colour);
            span(y, clampX(cx + inner + 1), clampX(cx + outer), colour);
        }
    }
}
