// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "CellMask.h"
#include "FloodFill.h"
#include "Image.h"
#include "PixelMask.h"
#include "Pixels.h"
#include "Rect.h"
#include "Rgb.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <type_traits>

// The canvas's retained image and its drawing operations. Everything is drawn
// with exact colours (no smoothing): the sector painter's fill stops only at
// pure white, and its erasing must cover exactly what it drew.
//
// Pixel centres sit on whole coordinates. Every pixel that differs from what a
// clear gives is marked, so a clear restores only those, and every tile drawn
// into is marked, so a front end compares only those with what it shows.
class Canvas
{
public:
    static constexpr int Width = 806;
    static constexpr int Height = 630;

    enum class FillStyle { Transparent, Solid };

    Canvas();
    Canvas(const Canvas &) = delete;
    Canvas &operator=(const Canvas &) = delete;

    // The image after any repaint that waits has run. Reading through a
    // const canvas never draws: a repaint waiting then is the caller's
    // fault, and stops the program rather than show a stale image.
    const Image &image()
    {
        settle();
        return m_image;
    }
    const Image &image() const
    {
        requireSettled();
        return m_image;
    }
    // Pixels x0..x1 of row y into `to`, the same as reading the image. Where
    // nothing differs from a clear the back colour is written without reading
    // it, so that showing a moved line touches the image only where there is
    // something under it.
    void copySpan(int y, int x0, int x1, Rgb *to) const;
    // Whether pixels x0..x1 of row y are all the back colour, by the clear
    // marks alone; false when that is not known.
    bool isClearSpan(int y, int x0, int x1) const
    {
        requireSettled();
        return !m_pictureBits && !m_toClear.mayHold(y, x0, x1);
    }
    Rgb backColour() const { return m_back; }

    // Back colour everywhere, or the persistent picture once there is one.
    void clear();
    void line(float x1, float y1, float x2, float y2, Rgb colour);
    // Only the pixels of that same segment that lie inside `within`.
    void line(float x1, float y1, float x2, float y2, Rgb colour, const Rect &within);
    void circle(float x, float y, float radius, Rgb colour);
    // Border-mode fill, 4-connected; false when the seed is outside or on the border.
    bool floodFill(int x, int y, Rgb border);
    // A repaint that begins with a clear, run only at settle(): when a view
    // takes the changes, before the next drawing, or where pixels are read.
    // Of the steps of a drag between two frames only the last is painted; a
    // later one replaces it, since its clear would undo it.
    void deferRepaint(std::function<void(Canvas &)> repaint);
    void takePicture();
    bool hasPicture() const { return m_picture.has_value(); }
    // What a clear gives changes with each picture taken.
    int pictureCount() const { return m_pictureCount; }

    // A deferred repaint sets these as it goes, and puts the width back:
    // reading them runs it first, or through a const canvas finds none waiting.
    int drawWidth()
    {
        settle();
        return m_drawWidth;
    }
    int drawWidth() const
    {
        requireSettled();
        return m_drawWidth;
    }
    void setDrawWidth(int width)
    {
        settle();
        m_drawWidth = width < 1 ? 1 : width;
    }
    FillStyle fillStyle()
    {
        settle();
        return m_fillStyle;
    }
    FillStyle fillStyle() const
    {
        requireSettled();
        return m_fillStyle;
    }
    void setFillStyle(FillStyle style)
    {
        settle();
        m_fillStyle = style;
    }
    Rgb fillColor()
    {
        settle();
        return m_fillColor;
    }
    Rgb fillColor() const
    {
        requireSettled();
        return m_fillColor;
    }
    void setFillColor(Rgb colour)
    {
        settle();
        m_fillColor = colour;
    }

    // The screen's grid: tiles 8 pixels wide and 16 high over the canvas.
    using Tiles = CellMask<Width, Height, 4>;

    // Adds to `into` the tiles drawn into since the last call: every pixel
    // that changed lies in one, though a tile's pixels may be as they were.
    void takeDrawnTiles(Tiles &into)
    {
        settle();
        into.unite(m_touched);
        m_touched.reset();
    }
    // Whether anything was drawn since takeDrawnTiles(), or a repaint waits.
    bool waiting() const { return m_deferred || m_touched.any(); }
    // Runs a repaint that waits.
    void settle()
    {
        if (m_deferred)
            runDeferred();
    }
    // Adds to `to` the tiles of `within` that hold pixels which may differ
    // from what a clear gives, by the clear marks alone.
    void addUnclearTiles(Tiles &to, const Tiles &within) const;

private:
    // Clear tracking by the pixel.
    using ClearMask = PixelMask<Width, Height>;
    using Clip = Pixels::Clip;
    static constexpr Clip WholeImage{ 0, 0, Width - 1, Height - 1 };

    Rgb *row(int y) { return m_bits + std::ptrdiff_t(y) * Width; }
    void runDeferred();
    // The const readers' check that no repaint waits.
    void requireSettled() const
    {
        if (m_deferred)
            staleRead();
    }
    [[noreturn]] static void staleRead();
    // How a write changes the clear marks: the back colour while there is no
    // picture unmarks, any other colour marks, and over a picture it depends
    // on the picture's pixel.
    enum class Ink { Back, Other, OverPicture };
    Ink inkOf(Rgb colour) const { return m_pictureBits ? Ink::OverPicture : colour == m_back ? Ink::Back : Ink::Other; }
    // A pixel inside the image. A pixel that now equals what a clear gives
    // needs no clearing any more: a border drawn and erased again leaves
    // nothing to clear.
    template<Ink ink> void put(int x, int y, Rgb colour)
    {
        m_bits[std::ptrdiff_t(y) * Width + x] = colour;
        if constexpr (ink == Ink::Back)
            m_toClear.unset(x, y);
        else if constexpr (ink == Ink::Other)
            m_toClear.set(x, y);
        else if (m_pictureBits[std::ptrdiff_t(y) * Width + x] != colour)
            m_toClear.set(x, y);
        else
            m_toClear.unset(x, y);
    }
    // Runs f with the ink of the colour as a compile-time value.
    template<typename F> void withInk(Rgb colour, F f)
    {
        switch (inkOf(colour)) {
        case Ink::Back:
            f(std::integral_constant<Ink, Ink::Back>());
            break;
        case Ink::Other:
            f(std::integral_constant<Ink, Ink::Other>());
            break;
        case Ink::OverPicture:
            f(std::integral_constant<Ink, Ink::OverPicture>());
            break;
        }
    }
    // The same for the back colour while there is no picture: an unmarked
    // pixel is known to hold it, so the image need not even be read there.
    void putBack(int x, int y)
    {
        if (m_toClear.test(x, y)) {
            put<Ink::Back>(x, y, m_back);
            m_touched.mark(x, y);
        }
    }
    // Pixels x0..x1 of row y, as far as they lie inside the clip.
    void span(int y, int x0, int x1, Rgb colour, const Clip &clip = WholeImage)
    {
        if (y < clip.y0 || y > clip.y1)
            return;
        x0 = std::max(x0, clip.x0);
        x1 = std::min(x1, clip.x1);
        if (x0 > x1)
            return;
        Pixels::fillRun(row(y) + x0, x1 - x0 + 1, colour);
        m_touched.markSpan(y, x0, x1);
        markClear(y, x0, x1, colour);
    }
    // The clear marks of pixels x0..x1 of row y, just painted in `colour`.
    void markClear(int y, int x0, int x1, Rgb colour)
    {
        if (m_pictureBits || colour != m_back)
            m_toClear.setSpan(y, x0, x1);
        else
            m_toClear.unsetSpan(y, x0, x1);
    }

    // Lines.cpp
    void thinLine(float x1, float y1, float x2, float y2, Rgb colour, const Clip &clip);
    void wideLine(float x1, float y1, float x2, float y2, Rgb colour, const Clip &clip);

    // Circles.cpp
    void drawCircle(float x, float y, float radius, Rgb colour);
    void solidDisc(std::int64_t cx, std::int64_t cy, std::int64_t r);
    void thinRing(std::int64_t cx, std::int64_t cy, std::int64_t r, Rgb colour);
    void wideRing(std::int64_t cx, std::int64_t cy, std::int64_t r, Rgb colour);
    template<Ink ink, typename Int, bool clipped> void ring(Int cx, Int cy, Int r, Rgb colour);

    Image m_image;
    Rgb *m_bits = nullptr;
    std::optional<Image> m_picture;
    const Rgb *m_pictureBits = nullptr;
    int m_pictureCount = 0;
    Rgb m_back;
    int m_drawWidth = 1;
    FillStyle m_fillStyle = FillStyle::Transparent;
    Rgb m_fillColor = 0;

    // Pixels that may differ from what a clear gives (every pixel that does is
    // marked); tiles drawn into since takeDrawnTiles().
    ClearMask m_toClear;
    Tiles m_touched;
    std::function<void(Canvas &)> m_deferred;

    FloodFill m_fill;
};
