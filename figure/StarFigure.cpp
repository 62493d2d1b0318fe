// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "StarFigure.h"

#include <cmath>
#include <string>

// Does the star's arithmetic: places and moves vertices and letters, and derives the five tip
// angles. ComputeTipAngles gets two directions at each vertex from Direction and subtracts one
// from the other. The directions stay in the figure between calls, because Direction falls back on
// the last one when two vertices coincide.
void SetInitialVertices(StarFigure &figure)
{
    figure.vertex = kInitialVertex;
}

Segment SideOf(const StarFigure &figure, int k)
{
    // The remainder closes the path: k = 4 joins E back to A.
    return { figure.vertex[k], figure.vertex[(k + 1) % 5] };
}

PointF InitialLetterPosition(const StarFigure &figure, int k)
{
    return { figure.vertex[k].x + kLetterOffset[k].x, figure.vertex[k].y + kLetterOffset[k].y };
}

void MoveVertex(StarFigure &figure, std::array<PointF, 5> &letters, int n, float dx, float dy)
{
    PointF &v = figure.vertex[n - 1];
    v.x = v.x + dx;
    v.y = v.y + dy;
    PointF &letter = letters[n - 1];
    letter.x = letter.x + dx;
    letter.y = letter.y + dy;
}

double Direction(PointF p, PointF q, double previous)
{
    const double dx = double(q.x) - double(p.x);
    const double dy = double(q.y) - double(p.y);
    if (p.x < q.x) {
        // A level ray to the right is answered here, since the return below would turn its zero
        // angle into 360.
        if (q.y == p.y)
            return 0;
        const double a = std::atan(-dy / dx) * 180 / Pi;
        return q.y < p.y ? a : a + 360;
    }
    // From A (400, 100) to B (150, 500), -dy / dx is 1.6, whose arctangent comes to 58.02, so the
    // direction is 238.02.
    if (p.x != q.x)
        return std::atan(-dy / dx) * 180 / Pi + 180;
    if (q.y < p.y)
        return 90;
    if (q.y > p.y)
        return 270;
    return previous;
}

TipAngles ComputeTipAngles(StarFigure &f)
{
    const auto &v = f.vertex;
    TipAngles out;
    double sum = 0;
    // Tips A..C keep a zero difference as 0, D and E turn it into 360.
    auto tip = [&](int k, double difference, bool strict) {
        const bool unchanged = strict ? difference > 0 : difference >= 0;
        if (unchanged) {
            sum += difference;
            out.value[k] = int(std::floor(difference + 0.5));
        } else {
            // At the initial vertices tip D is 5.7 - 331.4 = -325.7, which becomes 34.3 and shows
            // as 34.
            sum += difference + 360;
            out.value[k] = int(std::floor(difference + 360.5));
        }
    };

    f.dirAB = Direction(v[0], v[1], f.dirAB);
    f.dirAE = Direction(v[0], v[4], f.dirAE);
    tip(0, f.dirAE - f.dirAB, false);
    f.dirBA = Direction(v[1], v[0], f.dirBA);
    f.dirBC = Direction(v[1], v[2], f.dirBC);
    tip(1, f.dirBA - f.dirBC, false);
    f.dirCB = Direction(v[2], v[1], f.dirCB);
    f.dirCD = Direction(v[2], v[3], f.dirCD);
    tip(2, f.dirCB - f.dirCD, false);
    f.dirDC = Direction(v[3], v[2], f.dirDC);
    f.dirDE = Direction(v[3], v[4], f.dirDE);
    tip(3, f.dirDC - f.dirDE, true);
    f.dirED = Direction(v[4], v[3], f.dirED);
    f.dirEA = float(Direction(v[4], v[0], f.dirEA));
    tip(4, f.dirED - double(f.dirEA), true);

    // The initial tips show 61, 24, 28, 34 and 32, which add up to 179, while the unrounded sum
    // gives 180.
    out.total = int(std::floor(sum + 0.5));
    return out;
}

std::string ValueText(int value)
{
    return " " + std::to_string(value);
}
