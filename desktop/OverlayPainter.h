// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class Overlay;
class QPainter;
class QRegion;

// Paints the overlay's objects that reach into `region` (canvas pixels), line
// edges without smoothing, the rings (the eraser circle, the chosen vertex's
// marker) as the toolkit's ellipses: for a painter that draws vectors, such
// as the printed page's. The painter is clipped to the region.
void PaintOverlay(QPainter &painter, const Overlay &overlay, const QRegion &region);
