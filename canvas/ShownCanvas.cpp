// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ShownCanvas.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

// Keeps a copy of the canvas pixels as last shown and finds the tiles that no longer match it. A
// full show fills the copy and starts the tile records afresh; each later call narrows the tiles
// drawn into down to those worth comparing, compares them, and brings the copy up to date. The
// copy, the unclear tiles and the picture count must change together, since the next call skips
// comparisons on their word.
void ShownCanvas::showAll(Canvas &canvas)
{
    m_pixels = canvas.image();
    Canvas::Tiles all, drawnBefore;
    all.markBox(0, 0, Canvas::Width - 1, Canvas::Height - 1);
    m_unclear.reset();
    canvas.addUnclearTiles(m_unclear, all);
    m_pictureCount = canvas.pictureCount();
    canvas.takeDrawnTiles(drawnBefore);
}

void ShownCanvas::takeChangedTiles(Canvas &canvas, Canvas::Tiles &into)
{
    using Tiles = Canvas::Tiles;
    if (m_pixels.isNull()) {
        showAll(canvas);
        into.markBox(0, 0, Canvas::Width - 1, Canvas::Height - 1);
        return;
    }
    Tiles drawn;
    canvas.takeDrawnTiles(drawn);
    if (!drawn.any())
        return;
    Tiles unclear;
    canvas.addUnclearTiles(unclear, drawn);
    // With another picture a clear gives other pixels: every tile drawn into is compared.
    Tiles candidates = drawn;
    if (canvas.pictureCount() == m_pictureCount) {
        // Unclear when shown or unclear now is enough: an erased sector is only in the old set, a
        // new one only in `unclear`.
        candidates = m_unclear;
        candidates.intersect(drawn);
        candidates.unite(unclear);
    }
    m_pictureCount = canvas.pictureCount();
    // Only after the candidates are built from the old set. Tiles not drawn into keep their mark.
    m_unclear.subtract(drawn);
    m_unclear.unite(unclear);
    // Both images are Width pixels to the line, without padding.
    const Rgb *canvasBits = canvas.image().bits();
    Rgb *shownBits = m_pixels.bits();
    for (int row = 0; row < Tiles::Rows; ++row) {
        const int y0 = row * Tiles::CellHeight, y1 = std::min(y0 + Tiles::CellHeight, Canvas::Height);
        for (int w = 0; w < Tiles::Words; ++w) {
            std::uint64_t differing = 0;
            for (std::uint64_t bits = candidates.word(row, w); bits; bits &= bits - 1) {
                const int bit = std::countr_zero(bits);
                // Bit 3 of word 1 is tile column 67.
                const int x0 = (w * 64 + bit) * Tiles::CellWidth;
                const std::size_t n = std::size_t(std::min(Tiles::CellWidth, Canvas::Width - x0)) * sizeof(Rgb);
                for (int y = y0; y < y1; ++y) {
                    const Rgb *now = canvasBits + std::ptrdiff_t(y) * Canvas::Width + x0;
                    Rgb *shown = shownBits + std::ptrdiff_t(y) * Canvas::Width + x0;
                    // Rows above the first difference are equal already, so copying starts at this
                    // row.
                    if (std::memcmp(now, shown, n) != 0) {
                        differing |= std::uint64_t(1) << bit;
                        // The front end shows these pixels next.
                        for (; y < y1; ++y, now += Canvas::Width, shown += Canvas::Width)
                            std::memcpy(shown, now, n);
                        break;
                    }
                }
            }
            into.markWord(row, w, differing);
        }
    }
}
