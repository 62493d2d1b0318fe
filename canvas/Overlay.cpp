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

QRegion LineObject::region() const
{
    const auto seg = clipped(QLineF(m_x1, m_y1, m_x2, m_y2), paintArea(m_owner->m_bounds));
    if (!seg)
        return {};
    // Short pieces, so a long diagonal asks for a band along it, not its whole box.
    const int pad = m_width / 2 + 2;
    const int pieces = std::max(1, int(std::ceil(seg->length() / 32)));
    QRegion r;
    for (int i = 0; i < pieces; ++i) {
        const QPointF a = seg->pointAt(double(i) / pieces), b = seg->pointAt(double(i + 1) / pieces);
        r += QRectF(a, b).normalized().toAlignedRect().adjusted(-pad, -pad, pad, pad);
    }
    return r;
}

QRegion ShapeObject::region() const
{
    return QRectF(m_left, m_top, m_width, m_height).toAlignedRect().adjusted(-2, -2, 2, 2);
}

Overlay::Overlay(QRect bounds)
    : m_bounds(bounds)
    , m_shape(new ShapeObject(this))
{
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

void Overlay::paint(QPainter &painter) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    const QRectF area = paintArea(m_bounds);
    for (const auto &line : m_lines) {
        if (!line->m_visible)
            continue;
        const auto seg = clipped(QLineF(line->m_x1, line->m_y1, line->m_x2, line->m_y2), area);
        if (!seg)
            continue;
        painter.setPen(QPen(QColor::fromRgb(line->m_color), line->m_width, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(*seg);
    }
    const ShapeObject &s = *m_shape;
    if (s.m_visible && area.intersects(QRectF(s.m_left, s.m_top, s.m_width, s.m_height))) {
        const double d = std::min(s.m_width, s.m_height);
        const QPointF centre(s.m_left + s.m_width / 2.0, s.m_top + s.m_height / 2.0);
        painter.setPen(QPen(QColor::fromRgb(s.m_outline), 1));
        painter.drawEllipse(centre, d / 2.0, d / 2.0);
    }
    painter.restore();
}

void Overlay::invalidate(const QRegion &region)
{
    if (region.isEmpty())
        return;
    if (m_dirty.isEmpty() && m_notify)
        m_notify();
    m_dirty += region;
}

QRegion Overlay::takeDirty()
{
    QRegion r = m_dirty & m_bounds;
    m_dirty = QRegion();
    return r;
}
