// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Overlay.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The part of a segment inside `r` (Liang-Barsky), so far-off ends cost nothing.
std::optional<QLineF> clipped(QLineF l, const QRectF &r)
{
    double t0 = 0, t1 = 1;
    const double dx = l.dx(), dy = l.dy();
    const double p[4] = { -dx, dx, -dy, dy };
    const double q[4] = { l.x1() - r.left(), r.right() - l.x1(), l.y1() - r.top(), r.bottom() - l.y1() };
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
    return QLineF(l.x1() + t0 * dx, l.y1() + t0 * dy, l.x1() + t1 * dx, l.y1() + t1 * dy);
}

QRectF paintArea(const QRect &bounds)
{
    return QRectF(bounds).adjusted(-64, -64, 64, 64);
}

} // namespace

// A line moved by a few pixels asks for one band, widened by the move, which
// holds both its old and its new place.
void LineObject::invalidateChange(const Geometry &before) const
{
    const Geometry now = geometry();
    const double moved = std::max(std::hypot(now.x1 - before.x1, now.y1 - before.y1),
                                  std::hypot(now.x2 - before.x2, now.y2 - before.y2));
    if (before.visible && now.visible && before.width == now.width && moved <= 16) {
        invalidate(now, moved);
        return;
    }
    if (before.visible)
        invalidate(before, 0);
    if (now.visible)
        invalidate(now, 0);
}

void LineObject::invalidate(const Geometry &g, double extraPad) const
{
    const auto seg = clipped(QLineF(g.x1, g.y1, g.x2, g.y2), paintArea(m_owner->m_bounds));
    if (!seg)
        return;
    // Short pieces, so a long diagonal asks for a band along it, not its whole box.
    const double pad = g.width / 2 + 2 + extraPad;
    const int pieces = std::max(1, int(std::ceil(seg->length() / 48)));
    const double dx = seg->dx() / pieces, dy = seg->dy() / pieces;
    for (int i = 0; i < pieces; ++i) {
        const double ax = seg->x1() + dx * i, ay = seg->y1() + dy * i;
        const double bx = ax + dx, by = ay + dy;
        m_owner->invalidate(std::min(ax, bx) - pad, std::min(ay, by) - pad, std::max(ax, bx) + pad, std::max(ay, by) + pad);
    }
}

void ShapeObject::invalidate() const
{
    const float pad = 2 + m_outlineWidth / 2.f;
    m_owner->invalidate(m_left - pad, m_top - pad, m_left + m_width + pad, m_top + m_height + pad);
}

Overlay::Overlay(QRect bounds)
    : m_bounds(bounds)
    , m_shape(new ShapeObject(this))
    , m_marker(new ShapeObject(this))
{
    m_marker->m_visible = false;
}

Overlay::~Overlay() = default;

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

void Overlay::paint(QPainter &painter, const QRegion &region) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    const QRectF area = paintArea(m_bounds);
    const QRectF regionBox = QRectF(region.boundingRect());
    // Stroking a wide line costs the whole line whatever the clip, so a line
    // that touches none of the region is left out.
    const auto reaches = [&](const QLineF &seg, double pad) {
        if (!clipped(seg, regionBox.adjusted(-pad, -pad, pad, pad)))
            return false;
        for (const QRect &r : region) {
            if (clipped(seg, QRectF(r).adjusted(-pad, -pad, pad, pad)))
                return true;
        }
        return false;
    };
    for (const auto &line : m_lines) {
        if (!line->m_visible)
            continue;
        const auto seg = clipped(QLineF(line->m_x1, line->m_y1, line->m_x2, line->m_y2), area);
        if (!seg || !reaches(*seg, line->m_width / 2.0 + 2))
            continue;
        painter.setPen(QPen(QColor::fromRgb(line->m_color), line->m_width, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(*seg);
    }
    for (const ShapeObject *s : { m_shape.get(), m_marker.get() }) {
        if (s->m_visible && area.intersects(QRectF(s->m_left, s->m_top, s->m_width, s->m_height))) {
            const double d = std::min(s->m_width, s->m_height);
            const QPointF centre(s->m_left + s->m_width / 2.0, s->m_top + s->m_height / 2.0);
            painter.setPen(QPen(QColor::fromRgb(s->m_outline), s->m_outlineWidth));
            painter.drawEllipse(centre, d / 2.0, d / 2.0);
        }
    }
    painter.restore();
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
    if (!m_notified) {
        m_notified = true;
        if (m_notify)
            m_notify();
    }
}

QRegion Overlay::takeDirty()
{
    Canvas::Tiles tiles;
    takeDirtyTiles(tiles);
    return tiles.region() & m_bounds;
}

void Overlay::takeDirtyTiles(Canvas::Tiles &into)
{
    into.unite(m_dirty);
    m_dirty.reset();
    m_notified = false;
}
