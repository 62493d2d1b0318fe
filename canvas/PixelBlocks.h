// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QImage;
class QPainter;

// Paints the image as filled squares, one unit square per pixel, for devices
// that keep shapes (a PDF, a printer): an embedded raster is smoothed by many
// viewers and printers, squares keep hard edges at any resolution. Equal
// pixels are gathered into rectangles, and each colour is one filled path.
void PaintPixelBlocks(QPainter &painter, const QImage &image);
