// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

// A colour as one word, 0xAARRGGBB with the alpha byte 0xff: the layout a
// front end's 32-bit raster uses, so rows of the canvas are shown as they are.
using Rgb = std::uint32_t;

constexpr Rgb rgb(int r, int g, int b)
{
    return 0xff000000u | (Rgb(r & 0xff) << 16) | (Rgb(g & 0xff) << 8) | Rgb(b & 0xff);
}
constexpr int redOf(Rgb c) { return int((c >> 16) & 0xff); }
constexpr int greenOf(Rgb c) { return int((c >> 8) & 0xff); }
constexpr int blueOf(Rgb c) { return int(c & 0xff); }
