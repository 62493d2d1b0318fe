// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Palette.h"

#include <array>
#include <cstddef>

// Turns a palette number into an opaque colour word by table lookup, wrapping numbers outside 0 to
// 15.
Rgb QBColor(int n)
{
    static constexpr std::array<Rgb, 16> table{
        rgb(0, 0, 0),       rgb(0, 0, 128),     rgb(0, 128, 0),     rgb(0, 128, 128),
        rgb(128, 0, 0),     rgb(128, 0, 128),   rgb(128, 128, 0),   rgb(192, 192, 192),
        rgb(128, 128, 128), rgb(0, 0, 255),     rgb(0, 255, 0),     rgb(0, 255, 255),
        rgb(255, 0, 0),     rgb(255, 0, 255),   rgb(255, 255, 0),   rgb(255, 255, 255),
    };
    // The mask keeps the index inside the table: 16 gives entry 0, and -1 gives entry 15.
    return table[std::size_t(n) & 15];
}
