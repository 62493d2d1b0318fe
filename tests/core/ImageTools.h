// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Image.h"

#include <algorithm>
#include <set>
#include <utility>

namespace images {

// How many pixels of the image hold exactly this colour.
inline int count(const Image &image, Rgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        n += int(std::count(image.row(y), image.row(y) + image.width(), colour));
    return n;
}

// The pixels of one colour, as a set of (x, y).
inline std::set<std::pair<int, int>> pixelsOf(const Image &image, Rgb colour)
{
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < image.height(); ++y) {
        const Rgb *p = image.row(y);
        for (int x = 0; x < image.width(); ++x) {
            if (p[x] == colour)
                out.insert({ x, y });
        }
    }
    return out;
}

// The first pixel, row by row, where two images of one size differ; (-1, -1) when none.
inline Point firstDifference(const Image &a, const Image &b)
{
    for (int y = 0; y < a.height(); ++y) {
        const Rgb *p = a.row(y), *q = b.row(y);
        const auto at = std::mismatch(p, p + a.width(), q);
        if (at.first != p + a.width())
            return { int(at.first - p), y };
    }
    return { -1, -1 };
}

// An image of w x h with each pixel from colourAt(x, y).
template<typename F> Image make(int w, int h, F colourAt)
{
    Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, colourAt(x, y));
    return image;
}

} // namespace images
