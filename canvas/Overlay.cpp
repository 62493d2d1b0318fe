// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Overlay.h"

#include <QPainter>
#include <QPolygonF>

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

// A line is invalidated in pieces that reach this far along either axis: about
// a row of the screen's tiles each, so a diagonal asks for a band along it.
constexpr double PieceReach = 16;

QRectF paintArea(const QRect &bounds)
{
    return QRectF(bounds).adjusted(-64, -64, 64, 64);
}

// A wide line with round ends as one convex outline, filled: cheaper than
// Qt's stroker, which builds the round caps from curves on every paint.
QPolygonF capsule(const QLineF &seg, double halfWidth)
{
    constexpr int Steps = 8; // per half turn
    const double length = seg.length();
    const double ux = length > 0 ? seg.dx() / length : 1, uy = length > 0 ? seg.dy() / length : 0;
    QPolygonF outline;
    outline.reserve(2 * (Steps + 1));
    // Half a turn around each end, from the one side of the line to the other.
    for (int end = 0; end < 2; ++end) {
        const QPointF c = end ? seg.p2() : seg.p1();
        const double base = std::atan2(uy, ux) + (end ? -M_PI / 2 : M_PI / 2);
        for (int i = 0; i <= Steps; ++i) {
            const double a = base + M_PI * i / Steps;
            outline << QPointF(c.x() + halfWidth * std::cos(a), c.y() + halfWidth * std::sin(a));
        }
    }
    return outline;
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
    const QLineF line(g.x1, g.y1, g.x2, g.y2);
    const auto seg = clipped(line, paintArea(m_owner->m_bounds));
    if (!seg)
        return;
    // Where the clipped piece lies along the whole line, for the widening.
    const double length = line.length();
    const auto along = [&](QPointF p) { return length > 0 ? QLineF(line.p1(), p).length() / length : 0.0; };
    const double t0 = along(seg->p1()), t1 = along(seg->p2());
    // A pixel is painted when its centre is inside the line, so none reaches
    // farther out than half a diagonal.
    const double pad = g.width / 2.0 + 1;
    const int pieces = std::max(1, int(std::ceil(std::max(std::abs(seg->dx()), std::abs(seg->dy())) / PieceReach)));
    const double dx = seg->dx() / pieces, dy = seg->dy() / pieces;
    for (int i = 0; i < pieces; ++i) {
        const double ax = seg->x1() + dx * i, ay = seg->y1() + dy * i;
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
    // Filling a wide line costs the whole line whatever the clip, so a line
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
        if (line->m_width > 1) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor::fromRgb(line->m_color));
            painter.drawConvexPolygon(capsule(*seg, line->m_width / 2.0));
            painter.setBrush(Qt::NoBrush);
        } else {
            painter.setPen(QPen(QColor::fromRgb(line->m_color), line->m_width, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(*seg);
        }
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
