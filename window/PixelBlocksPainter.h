// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class Image;
class QPainter;

// Paints the image as filled squares, one unit square per pixel: the ground
// colour once under everything, then each other colour as one filled path.
void PaintPixelBlocks(QPainter &painter, const Image &image);
