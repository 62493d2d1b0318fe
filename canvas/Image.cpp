// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Image.h"

#include <algorithm>

// Filling and hashing both walk the pixels as one unbroken run, without stepping row by row.
void Image::fill(Rgb colour)
{
    std::fill(m_pixels.begin(), m_pixels.end(), colour);
}

std::uint64_t ImageHash(const Image &image)
{
    constexpr std::uint64_t Prime = 0x100000001b3ull;
    std::uint64_t h = 0xcbf29ce484222325ull;
    const Rgb *p = image.bits();
    // Widened before multiplying, so the count cannot overflow int; an empty image skips the loop.
    const Rgb *end = p + std::size_t(image.width()) * std::size_t(image.height());
    for (; p != end; ++p) {
        for (const int byte : { redOf(*p), greenOf(*p), blueOf(*p) }) {
            h ^= std::uint64_t(byte);
            // Unsigned overflow wraps modulo 2^64, as FNV needs.
            h *= Prime;
        }
    }
    return h;
}
