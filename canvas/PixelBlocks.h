// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Image.h"
#include "Rect.h"
#include "Rgb.h"

#include <map>
#include <vector>

// An image as filled rectangles, one unit square per pixel, for devices that
// keep shapes (a PDF, a printer): an embedded raster is smoothed by many
// viewers and printers, squares keep hard edges at any resolution. Each row's
// runs of one colour become rectangles, carried down while the rows below
// repeat them exactly.
struct PixelBlocks
{
    // The commonest colour (of equally common ones the lowest word), laid
    // down once under the whole image: it has no rectangles of its own.
    Rgb ground = 0;
    // The rectangles of every other colour, the colours in ascending order.
    std::map<Rgb, std::vector<Rect>> rects;
};

PixelBlocks GatherPixelBlocks(const Image &image);
