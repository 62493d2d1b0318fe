// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QRgb>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstring>

// Rounding to the pixel grid and writing runs of pixels, shared by the
// drawing operations of the canvas.
namespace Pixels {

// Inclusive pixel bounds, inside the image.
struct Clip
{
    int x0, y0, x1, y1;
};

// Far enough out to keep every product of the rasterisers in 64 bits; a vertex
// dragged that far is off the canvas anyway.
constexpr qint64 CoordinateLimit = qint64(1) << 29;

// The nearest pixel centre, halves rounded up; not-a-number goes to 0.
inline qint64 toPixel(double v)
{
    if (!(v == v))
        return 0;
    const double r = std::floor(v + 0.5);
    return qint64(std::clamp(r, double(-CoordinateLimit), double(CoordinateLimit)));
}

inline double toCoordinate(double v)
{
    return double(toPixel(v));
}

// Two pixels per store: the spans of a fill are short and many.
inline void fillRun(QRgb *p, int n, QRgb colour)
{
    const quint64 two = quint64(colour) | (quint64(colour) << 32);
    for (; n >= 4; n -= 4, p += 4) {
        std::memcpy(p, &two, 8);
        std::memcpy(p + 2, &two, 8);
    }
    for (; n > 0; --n)
        *p++ = colour;
}

} // namespace Pixels
