// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SectorPainter.h"

#include "Canvas.h"
#include "Palette.h"
#include "Rect.h"

#include <algorithm>
#include <cmath>

namespace {

// A box around the ring of radius r at c, with room for the rounding of the
// centre; empty when it misses the canvas.
Rect nearTip(PointF c, int r)
{
    const double reach = r + 2;
    const double x0 = std::max(std::floor(c.x - reach), -1.0), x1 = std::min(std::ceil(c.x + reach), double(Canvas::Width));
    const double y0 = std::max(std::floor(c.y - reach), -1.0), y1 = std::min(std::ceil(c.y + reach), double(Canvas::Height));
    if (!(x0 <= x1 && y0 <= y1))
        return {};
    return Rect(Point{ int(x0), int(y0) }, Point{ int(x1), int(y1) });
}

// One tip's sector: the two sides that meet there, the tip's colour, and the
// mean direction between them, into which the fill is seeded.
struct Tip
{
    PointF a1, b1, a2, b2, c;
    int colour;
    double mean;
};

Tip tipOf(const StarFigure &f, int k)
{
    struct Sides
    {
        int first[2];  // vertex indices of the first side, drawn from the first
        int second[2];
        int colour;
        double d1, d2;
        bool sweepPassesZero;  // when true, the mean is turned by 180
    };
    const Sides sides[5] = {
        { { 0, 1 }, { 4, 0 }, Palette::LightYellow, f.dirAB, f.dirAE, !(f.dirAB < f.dirAE) },
        { { 0, 1 }, { 1, 2 }, Palette::LightRed, f.dirBA, f.dirBC, !(f.dirBA > f.dirBC) },
        { { 1, 2 }, { 2, 3 }, Palette::LightMagenta, f.dirCB, f.dirCD, !(f.dirCB > f.dirCD) },
        { { 2, 3 }, { 3, 4 }, Palette::LightBlue, f.dirDC, f.dirDE, !(f.dirDC > f.dirDE) },
        { { 3, 4 }, { 4, 0 }, Palette::LightGreen, f.dirED, double(f.dirEA), !(f.dirED > double(f.dirEA)) },
    };
    const Sides &t = sides[k];
    const auto &v = f.vertex;
    double m = (t.d1 + t.d2) / 2;
    if (t.sweepPassesZero)
        m += 180;
    return { v[t.first[0]], v[t.first[1]], v[t.second[0]], v[t.second[1]], v[k], t.colour, m };
}

void paintSector(Canvas &canvas, const Tip &t, int radius, SectorBorder border)
{
    const Rgb white = QBColor(Palette::White);
    const Rgb back = QBColor(Palette::Green);
    // The fill stays inside the white ring, and every white pixel is drawn
    // over in the back colour before anything else reads it: the sides
    // matter only near the tip.
    const Rect reach = border == SectorBorder::NearTip ? nearTip(t.c, radius) : Rect(0, 0, Canvas::Width, Canvas::Height);
    canvas.line(t.a1.x, t.a1.y, t.b1.x, t.b1.y, white, reach);
    canvas.line(t.a2.x, t.a2.y, t.b2.x, t.b2.y, white, reach);
    canvas.circle(t.c.x, t.c.y, radius, white);
    canvas.setFillStyle(Canvas::FillStyle::Solid);
    canvas.setFillColor(QBColor(t.colour));

    const double rad = t.mean * Pi / 180;
    const double sx = std::nearbyint(t.c.x + 10 * std::cos(rad));
    const double sy = std::nearbyint(t.c.y - 10 * std::sin(rad));
    // Seeds far outside the canvas simply paint nothing.
    if (std::abs(sx) < 1e9 && std::abs(sy) < 1e9)
        canvas.floodFill(int(sx), int(sy), white);

    canvas.setFillStyle(Canvas::FillStyle::Transparent);
    canvas.circle(t.c.x, t.c.y, radius, back);
    canvas.line(t.a1.x, t.a1.y, t.b1.x, t.b1.y, back);
    canvas.line(t.a2.x, t.a2.y, t.b2.x, t.b2.y, back);
}

} // namespace

void PaintAngleSectors(Canvas &canvas, const StarFigure &f, const std::array<int, 5> &angleText, SectorBorder border)
{
    const int savedWidth = canvas.drawWidth();
    canvas.setDrawWidth(1);
    for (int k = 0; k < 5; ++k)
        paintSector(canvas, tipOf(f, k), SectorRadius(angleText[k]), border);
    canvas.setDrawWidth(savedWidth);
}
