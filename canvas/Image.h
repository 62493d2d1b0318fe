// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Rect.h"
#include "Rgb.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// A raster of exact colours, its rows one after the other with no padding
// between them, so a front end can take a row or the whole as it is.
class Image
{
public:
    Image() = default;
    Image(int width, int height, Rgb fill = rgb(0, 0, 0))
        : m_width(width)
        , m_height(height)
        , m_pixels(std::size_t(width) * std::size_t(height), fill)
    {
    }

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool isNull() const { return m_pixels.empty(); }
    Rect rect() const { return Rect(0, 0, m_width, m_height); }

    Rgb *bits() { return m_pixels.data(); }
    const Rgb *bits() const { return m_pixels.data(); }
    Rgb *row(int y) { return m_pixels.data() + std::ptrdiff_t(y) * m_width; }
    const Rgb *row(int y) const { return m_pixels.data() + std::ptrdiff_t(y) * m_width; }
    Rgb pixel(int x, int y) const { return row(y)[x]; }
    void setPixel(int x, int y, Rgb colour) { row(y)[x] = colour; }
    void fill(Rgb colour);

    friend bool operator==(const Image &, const Image &) = default;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<Rgb> m_pixels;
};

// FNV-1a (64 bits) over each pixel's red, green and blue bytes in that order,
// row by row: the same image gives the same number in any build and from any
// front end's copy of the pixels, whatever it keeps in the fourth byte.
std::uint64_t ImageHash(const Image &image);
