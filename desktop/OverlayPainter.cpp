// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "OverlayPainter.h"

#include "Overlay.h"

#include <QPainter>
#include <QPolygonF>
#include <QRegion>

#include <algorithm>
#include <cmath>

namespace {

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

AreaF widened(const QRect &r, double pad)
{
    return { r.x() - pad, r.y() - pad, r.x() + r.width() + pad, r.y() + r.height() + pad };
}

void paintRings(QPainter &painter, const Overlay &overlay)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    const AreaF area = overlay.paintArea();
    const QRectF areaRect(area.left, area.top, area.right - area.left, area.bottom - area.top);
    for (const ShapeObject *s : { overlay.shape(), overlay.marker() }) {
        if (s->isVisible() && areaRect.intersects(QRectF(s->left(), s->top(), s->width(), s->height()))) {
            const CircleF c = s->circle();
            painter.setPen(QPen(QColor::fromRgb(s->outlineColor()), s->outlineWidth()));
            painter.drawEllipse(QPointF(c.x, c.y), c.radius, c.radius);
        }
    }
    painter.restore();
}

} // namespace

void PaintOverlay(QPainter &painter, const Overlay &overlay, const QRegion &region)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    const AreaF area = overlay.paintArea();
    const QRect regionBox = region.boundingRect();
    // Filling a wide line costs the whole line whatever the clip, so a line
    // that touches none of the region is left out.
    const auto reaches = [&](const LineF &seg, double pad) {
        if (!ClipLine(seg, widened(regionBox, pad)))
            return false;
        for (const QRect &r : region) {
            if (ClipLine(seg, widened(r, pad)))
                return true;
        }
        return false;
    };
    for (std::size_t i = 0; i < overlay.lineCount(); ++i) {
        const LineObject &line = overlay.line(i);
        const auto seg = overlay.shownPart(line);
        if (!seg || !reaches(*seg, line.width() / 2.0 + 2))
            continue;
        const QLineF shown(seg->x1, seg->y1, seg->x2, seg->y2);
        if (line.width() > 1) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor::fromRgb(line.color()));
            painter.drawConvexPolygon(capsule(shown, line.width() / 2.0));
            painter.setBrush(Qt::NoBrush);
        } else {
            painter.setPen(QPen(QColor::fromRgb(line.color()), line.width(), Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(shown);
        }
    }
    paintRings(painter, overlay);
    painter.restore();
}

