// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "StarFigure.h"

#include <array>

class Canvas;

// How much of the two sides the white border draws: only the part near the
// tip, where the fill can meet it, or the whole sides, the plain way. The
// image comes out the same; the whole sides cost more.
enum class SectorBorder { NearTip, WholeSides };

// Paints the coloured slice at each tip: a white border of two sides and a
// circle, a flood fill inside it, then the border drawn again in the back
// colour. `angleText` are the shown tip values; they choose each disc's radius.
void PaintAngleSectors(Canvas &canvas, const StarFigure &figure, const std::array<int, 5> &angleText,
                       SectorBorder border = SectorBorder::NearTip);

// Radius of a tip's disc for its shown angle.
constexpr int SectorRadius(int shownAngle) { return shownAngle < 40 ? 40 : 30; }
