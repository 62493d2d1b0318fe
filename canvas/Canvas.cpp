// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Canvas.h"

#include "Palette.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Bit k set when byte k of w has any bit set.
std::uint64_t nonZeroBytes(std::uint64_t w)
{
    // Each shift folds a byte's upper bits onto its lower ones, so bit 0 of every byte ends as the
    // OR of its own eight bits; what spills in from the byte above lands only in higher bits,
    // which the mask drops.
    w |= w >> 4;
    w |= w >> 2;
    w |= w >> 1;
    // The product moves bit 8k to bit 56 + k without carries, so the top byte holds the answer:
    // bytes 1 and 2 non-zero give 6.
    return ((w & 0x0101010101010101ull) * 0x0102040810204080ull) >> 56;
}

} // namespace

// The image starts filled with m_back, so the empty clear marks are true from the start. m_bits
// relies on m_image being declared before it.
Canvas::Canvas()
    : m_image(Width, Height, QBColor(Palette::Green))
    , m_bits(m_image.bits())
    , m_back(QBColor(Palette::Green))
    , m_fill(Width, Height)
{
}

void Canvas::deferRepaint(std::function<void(Canvas &)> repaint)
{
    m_deferred = std::move(repaint);
}

void Canvas::staleRead()
{
    std::fputs("The canvas was read with a repaint waiting: settle() it first.\n", stderr);
    std::abort();
}

void Canvas::runDeferred()
{
    // Emptied before the call: the repaint draws through methods that call settle() themselves,
    // which would otherwise start it again without end.
    const auto repaint = std::move(m_deferred);
    m_deferred = nullptr;
    repaint(*this);
}

void Canvas::clear()
{
    settle();
    m_toClear.take([&](int y, int x0, int x1) {
        Rgb *dst = row(y) + x0;
        if (m_pictureBits)
            std::copy_n(m_pictureBits + std::ptrdiff_t(y) * Width + x0, x1 - x0 + 1, dst);
        else
            Pixels::fillRun(dst, x1 - x0 + 1, m_back);
        m_touched.markSpan(y, x0, x1);
    });
}

void Canvas::copySpan(int y, int x0, int x1, Rgb *to) const
{
    requireSettled();
    const Rgb *from = m_bits + std::ptrdiff_t(y) * Width;
    if (isClearSpan(y, x0, x1)) {
        Pixels::fillRun(to, x1 - x0 + 1, m_back);
        return;
    }
    // Over a picture an unmarked pixel equals the picture's, not m_back, so the image is read.
    if (m_pictureBits) {
        std::copy_n(from + x0, x1 - x0 + 1, to);
        return;
    }
    // A mask word at a time: 64 pixels either all the back colour or read.
    for (int x = x0; x <= x1;) {
        // x | 63 is the last pixel of x's mask word: 70..200 goes as 70..127, 128..191 and
        // 192..200.
        const int end = std::min(x1, x | 63);
        if (m_toClear.anyInWord(y, x, end))
            std::copy_n(from + x, end - x + 1, to);
        else
            Pixels::fillRun(to, end - x + 1, m_back);
        to += end - x + 1;
        x = end + 1;
    }
}

void Canvas::takePicture()
{
    // A waiting repaint belongs in the picture, so it runs before the copy.
    settle();
    m_picture = m_image;
    m_pictureBits = m_picture->bits();
    ++m_pictureCount;
    // The image now equals what a clear brings back; no pixel changed.
    m_toClear.reset();
}

void Canvas::line(float x1, float y1, float x2, float y2, Rgb colour)
{
    line(x1, y1, x2, y2, colour, Rect(0, 0, Width, Height));
}

void Canvas::line(float x1, float y1, float x2, float y2, Rgb colour, const Rect &within)
{
    // Must come before m_drawWidth is read, since a waiting repaint may change it.
    settle();
    const Rect r = within & Rect(0, 0, Width, Height);
    if (r.isEmpty())
        return;
    // The clip's bounds are inclusive; the end points go on unclipped, so the segment keeps its
    // pixels.
    const Clip clip{ r.left(), r.top(), r.right(), r.bottom() };
    if (m_drawWidth <= 1)
        thinLine(x1, y1, x2, y2, colour, clip);
    else
        wideLine(x1, y1, x2, y2, colour, clip);
}

void Canvas::circle(float x, float y, float radius, Rgb colour)
{
    settle();
    drawCircle(x, y, radius, colour);
}

bool Canvas::floodFill(int x, int y, Rgb border)
{
    settle();
    // The fill writes to m_bits directly, past put() and span(), so the marks are brought up to
    // date afterwards.
    const bool painted = m_fill.fill(m_bits, x, y, border, m_fillColor);
    if (painted) {
        // Inside the image already; the screen is told the fill's box once.
        m_fill.forEachRun([this](int ry, int x0, int x1) { markClear(ry, x0, x1, m_fillColor); });
        m_touched.markRect(m_fill.box());
    }
    return painted;
}

void Canvas::addUnclearTiles(Tiles &to, const Tiles &within) const
{
    requireSettled();
    static_assert(Tiles::CellWidth == 8, "a byte of a mask word is a tile column");
    Tiles marked;
    for (int tr = 0; tr < Tiles::Rows; ++tr) {
        if (!within.rowAny(tr))
            continue;
        // The tile row's pixel rows folded into one, then a bit per 8 pixels.
        std::uint64_t folded[ClearMask::WordsPerRow] = {};
        // 630 is no multiple of 16: the last tile row has only pixel rows 624 to 629.
        const int yEnd = std::min((tr + 1) * Tiles::CellHeight, Height);
        for (int y = tr * Tiles::CellHeight; y < yEnd; ++y)
            m_toClear.forEachWord(y, [&](int word, std::uint64_t bits) { folded[word] |= bits; });
        for (int word = 0; word < ClearMask::WordsPerRow; ++word) {
            // Eight mask words make one tile word: word 9, from pixel 576, goes to tile word 1
            // shifted by 8, column 72.
            if (folded[word])
                marked.markWord(tr, word >> 3, nonZeroBytes(folded[word]) << ((word * 8) & 63));
        }
    }
    // Only whole rows were skipped above, so columns outside `within` are dropped here, in a
    // separate mask that leaves the tiles already in `to` alone.
    marked.intersect(within);
    to.unite(marked);
}
