// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Which tiles the screen must be given: the pixels that differ from a clear
// are kept in the clear marks, the tiles drawn into in m_touched, and the
// tiles that held marked pixels when the screen last took them in m_shown.
#include "Canvas.h"

#include <algorithm>
#include <cstdint>

namespace {

// Bit k set when byte k of w has any bit set.
std::uint64_t nonZeroBytes(std::uint64_t w)
{
    w |= w >> 4;
    w |= w >> 2;
    w |= w >> 1;
    return ((w & 0x0101010101010101ull) * 0x0102040810204080ull) >> 56;
}

} // namespace

void Canvas::addMarkedTiles(ScreenMask &to, const ScreenMask *rows) const
{
    static_assert(ScreenMask::CellWidth == 8, "a byte of a mask word is a tile column");
    for (int tr = 0; tr < ScreenMask::Rows; ++tr) {
        if (rows && !rows->rowAny(tr))
            continue;
        // The tile row's pixel rows folded into one, then a bit per 8 pixels.
        std::uint64_t folded[ClearMask::WordsPerRow] = {};
        const int yEnd = std::min((tr + 1) * ScreenMask::CellHeight, Height);
        for (int y = tr * ScreenMask::CellHeight; y < yEnd; ++y)
            m_toClear.forEachWord(y, [&](int word, std::uint64_t bits) { folded[word] |= bits; });
        for (int word = 0; word < ClearMask::WordsPerRow; ++word) {
            if (folded[word])
                to.markWord(tr, word >> 3, nonZeroBytes(folded[word]) << ((word * 8) & 63));
        }
    }
}

void Canvas::takeChangedTiles(Tiles &into)
{
    ScreenMask now;
    addMarkedTiles(now, &m_touched);
    now.intersect(m_touched);
    ScreenMask changed = m_shown;
    changed.intersect(m_touched);
    changed.unite(now);
    m_shown.subtract(m_touched);
    m_shown.unite(now);
    m_touched.reset();
    m_notified = false;
    into.unite(changed);
}
