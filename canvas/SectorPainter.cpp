// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SectorPainter.h"

#include "Canvas.h"
#include "Palette.h"

#include <QRect>

#include <cmath>

namespace {

// A box around the ring of radius r at c, with room for the rounding of the
// centre; empty when it misses the canvas.
QRect nearTip(PointF c, int r)
{
    const double reach = r + 2;
    const double x0 = std::max(std::floor(c.x - reach), -1.0), x1 = std::min(std::ceil(c.x + reach), double(Canvas::Width));
    const double y0 = std::max(std::floor(c.y - reach), -1.0), y1 = std::min(std::ceil(c.y + reach), double(Canvas::Height));
    if (!(x0 <= x1 && y0 <= y1))
        return {};
    return QRect(QPoint(int(x0), int(y0)), QPoint(int(x1), int(y1)));
}

} // namespace

void PaintAngleSectors(Canvas &canvas, const StarFigure &f, const std::array<int, 5> &angleText)
{
    struct Tip
    {
        int first[2];  // vertex indices of the first side, drawn from the first
        int second[2];
        int colour;
        double d1, d2;
        bool sweepPassesZero;  // when true, the mean is turned by 180
    };
    const auto &v = f.vertex;
    const Tip tips[5] = {
        { { 0, 1 }, { 4, 0 }, Palette::LightYellow, f.dirAB, f.dirAE, !(f.dirAB < f.dirAE) },
        { { 0, 1 }, { 1, 2 }, Palette::LightRed, f.dirBA, f.dirBC, !(f.dirBA > f.dirBC) },
        { { 1, 2 }, { 2, 3 }, Palette::LightMagenta, f.dirCB, f.dirCD, !(f.dirCB > f.dirCD) },
        { { 2, 3 }, { 3, 4 }, Palette::LightBlue, f.dirDC, f.dirDE, !(f.dirDC > f.dirDE) },
        { { 3, 4 }, { 4, 0 }, Palette::LightGreen, f.dirED, double(f.dirEA), !(f.dirED > double(f.dirEA)) },
    };
    const QRgb white = QBColor(Palette::White);
    const QRgb back = QBColor(Palette::Green);

    const int savedWidth = canvas.drawWidth();
    canvas.setDrawWidth(1);
    for (int k = 0; k < 5; ++k) {
        const Tip &t = tips[k];
        const PointF a1 = v[t.first[0]], b1 = v[t.first[1]];
        const PointF a2 = v[t.second[0]], b2 = v[t.second[1]];
        const PointF c = v[k];
        const int radius = SectorRadius(angleText[k]);

        // The fill stays inside the white ring, and every white pixel is drawn
        // over in the back colour before anything else reads it: the sides
        // matter only near the tip.
        const QRect reach = nearTip(c, radius);
        canvas.line(a1.x, a1.y, b1.x, b1.y, white, reach);
        canvas.line(a2.x, a2.y, b2.x, b2.y, white, reach);
        canvas.circle(c.x, c.y, radius, white);
        canvas.setFillStyle(Canvas::FillStyle::Solid);
        canvas.setFillColor(QBColor(t.colour));

        double m = (t.d1 + t.d2) / 2;
        if (t.sweepPassesZero)
            m += 180;
        const double rad = m * Pi / 180;
        const double sx = std::nearbyint(c.x + 10 * std::cos(rad));
        const double sy = std::nearbyint(c.y - 10 * std::sin(rad));
        // Seeds far outside the canvas simply paint nothing.
        if (std::abs(sx) < 1e9 && std::abs(sy) < 1e9)
            canvas.floodFill(int(sx), int(sy), white);

        canvas.setFillStyle(Canvas::FillStyle::Transparent);
        canvas.circle(c.x, c.y, radius, back);
        canvas.line(a1.x, a1.y, b1.x, b1.y, back);
        canvas.line(a2.x, a2.y, b2.x, b2.y, back);
    }
    canvas.setDrawWidth(savedWidth);
}
