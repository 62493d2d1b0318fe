// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Rgb.h"

// The 16-colour palette by which every colour of the canvas is named.
Rgb QBColor(int n);

namespace Palette {
constexpr int Black = 0;
constexpr int Green = 2;      // the canvas's back colour
constexpr int LightBlue = 9;
constexpr int LightGreen = 10;
constexpr int LightCyan = 11;
constexpr int LightRed = 12;
constexpr int LightMagenta = 13;
constexpr int LightYellow = 14;
constexpr int White = 15;     // sector borders only; never left in the image
}
