// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Rgb.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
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
constexpr std::int64_t CoordinateLimit = std::int64_t(1) << 29;

// The nearest pixel centre, halves rounded up; not-a-number goes to 0.
inline std::int64_t toPixel(double v)
{
    if (!(v == v))
        return 0;
    const double r = std::floor(v + 0.5);
    return std::int64_t(std::clamp(r, double(-CoordinateLimit), double(CoordinateLimit)));
}

inline double toCoordinate(double v)
{
    return double(toPixel(v));
}

// Two pixels per store: the spans of a fill are short and many.
inline void fillRun(Rgb *p, int n, Rgb colour)
{
    const std::uint64_t two = std::uint64_t(colour) | (std::uint64_t(colour) << 32);
    for (; n >= 4; n -= 4, p += 4) {
        std::memcpy(p, &two, 8);
        std::memcpy(p + 2, &two, 8);
    }
    for (; n > 0; --n)
        *p++ = colour;
}

} // namespace Pixels
