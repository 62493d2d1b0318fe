// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Overlay.h"

#include <algorithm>
#include <cmath>

std::optional<LineF> ClipLine(const LineF &l, const AreaF &r)
{
    double t0 = 0, t1 = 1;
    const double dx = l.dx(), dy = l.dy();
    const double p[4] = { -dx, dx, -dy, dy };
    const double q[4] = { l.x1 - r.left, r.right - l.x1, l.y1 - r.top, r.bottom - l.y1 };
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return std::nullopt;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return std::nullopt;
    }
    return LineF{ l.x1 + t0 * dx, l.y1 + t0 * dy, l.x1 + t1 * dx, l.y1 + t1 * dy };
}

namespace {

// A line is invalidated in pieces that reach this far along either axis: about
// a row of the screen's tiles each, so a diagonal asks for a band along it.
constexpr double PieceReach = 16;

double length(const LineF &l)
{
    return std::hypot(l.dx(), l.dy());
}

} // namespace

// A line moved by a few pixels asks for one band around its new place that
// also holds the old one: at each point the band is widened by how far that
// point of the line moved, so a side turning about its far end asks for a
// thin wedge.
void LineObject::invalidateChange(const Geometry &before) const
{
    const Geometry now = geometry();
    const double movedStart = std::hypot(now.x1 - before.x1, now.y1 - before.y1);
    const double movedEnd = std::hypot(now.x2 - before.x2, now.y2 - before.y2);
    if (before.visible && now.visible && before.width == now.width && std::max(movedStart, movedEnd) <= 16) {
        invalidate(now, movedStart, movedEnd);
        return;
    }
    if (before.visible)
        invalidate(before, 0, 0);
    if (now.visible)
        invalidate(now, 0, 0);
}

void LineObject::invalidate(const Geometry &g, double padStart, double padEnd) const
{
    const LineF line{ g.x1, g.y1, g.x2, g.y2 };
    const auto seg = ClipLine(line, m_owner->paintArea());
    if (!seg)
        return;
    // Where the clipped piece lies along the whole line, for the widening.
    const double whole = length(line);
    const auto along = [&](double x, double y) { return whole > 0 ? length({ line.x1, line.y1, x, y }) / whole : 0.0; };
    const double t0 = along(seg->x1, seg->y1), t1 = along(seg->x2, seg->y2);
    // A pixel is painted when its centre is inside the line, so none reaches
    // farther out than half a diagonal.
    const double pad = g.width / 2.0 + 1;
    const int pieces = std::max(1, int(std::ceil(std::max(std::abs(seg->dx()), std::abs(seg->dy())) / PieceReach)));
    const double dx = seg->dx() / pieces, dy = seg->dy() / pieces;
    for (int i = 0; i < pieces; ++i) {
        const double ax = seg->x1 + dx * i, ay = seg->y1 + dy * i;
        const double bx = ax + dx, by = ay + dy;
        const double ta = t0 + (t1 - t0) * i / pieces, tb = t0 + (t1 - t0) * (i + 1) / pieces;
        const double widen = std::max(padStart + (padEnd - padStart) * ta, padStart + (padEnd - padStart) * tb);
        const double p = pad + widen;
        m_owner->invalidate(std::min(ax, bx) - p, std::min(ay, by) - p, std::max(ax, bx) + p, std::max(ay, by) + p);
    }
}

void ShapeObject::invalidate() const
{
    const float pad = 2 + m_outlineWidth / 2.f;
    m_owner->invalidate(m_left - pad, m_top - pad, m_left + m_width + pad, m_top + m_height + pad);
}

Overlay::Overlay(Rect bounds)
    : m_bounds(bounds)
    , m_shape(new ShapeObject(this))
    , m_marker(new ShapeObject(this))
{
    m_marker->m_visible = false;
}

Overlay::~Overlay() = default;

AreaF Overlay::paintArea() const
{
    constexpr double Margin = 64;
    return { m_bounds.left() - Margin, m_bounds.top() - Margin, m_bounds.left() + m_bounds.width() + Margin,
             m_bounds.top() + m_bounds.height() + Margin };
}

LineObject *Overlay::addLine(const LineObject *lookOf)
{
    auto at = m_lines.end();
    if (lookOf) {
        for (auto it = m_lines.begin(); it != m_lines.end(); ++it) {
            if (it->get() == lookOf || (*it)->m_origin == lookOf)
                at = it + 1;
        }
    }
    LineObject *line = m_lines.emplace(at, new LineObject(this))->get();
    if (lookOf) {
        line->m_origin = lookOf;
        line->m_x1 = lookOf->m_x1;
        line->m_y1 = lookOf->m_y1;
        line->m_x2 = lookOf->m_x2;
        line->m_y2 = lookOf->m_y2;
        line->m_color = lookOf->m_color;
        line->m_width = lookOf->m_width;
        line->m_visible = false;
    }
    return line;
}

std::optional<LineF> Overlay::shownPart(const LineObject &line) const
{
    if (!line.isVisible())
        return std::nullopt;
    return ClipLine({ line.x1(), line.y1(), line.x2(), line.y2() }, paintArea());
}

void Overlay::invalidate(double x0, double y0, double x1, double y1)
{
    const double left = std::max(std::floor(x0), double(m_bounds.left()));
    const double top = std::max(std::floor(y0), double(m_bounds.top()));
    const double right = std::min(std::ceil(x1), double(m_bounds.right()));
    const double bottom = std::min(std::ceil(y1), double(m_bounds.bottom()));
    if (!(left <= right && top <= bottom))
        return;
    m_dirty.markBox(int(left), int(top), int(right), int(bottom));
}

void Overlay::takeDirtyTiles(Canvas::Tiles &into)
{
    into.unite(m_dirty);
    m_dirty.reset();
}
