// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "CellMask.h"
#include "PixelMask.h"

#include <QImage>
#include <QRegion>

#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

// The canvas's retained image and its drawing operations. Everything is drawn
// with exact colours (no smoothing): the sector painter's fill stops only at
// pure white, and its erasing must cover exactly what it drew.
//
// Pixel centres sit on whole coordinates. Every pixel that differs from what a
// clear gives is marked, so a clear restores only those, and the screen is
// asked for only the tiles that may have changed.
class Canvas
{
public:
    static constexpr int Width = 806;
    static constexpr int Height = 630;

    enum class FillStyle { Transparent, Solid };

    Canvas();
    Canvas(const Canvas &) = delete;
    Canvas &operator=(const Canvas &) = delete;

    const QImage &image() const { return m_image; }

    // Back colour everywhere, or the persistent picture once there is one.
    void clear();
    void line(float x1, float y1, float x2, float y2, QRgb colour);
    // Only the pixels of that same segment that lie inside `within`.
    void line(float x1, float y1, float x2, float y2, QRgb colour, const QRect &within);
    void circle(float x, float y, float radius, QRgb colour);
    // Border-mode fill, 4-connected; false when the seed is outside or on the border.
    bool floodFill(int x, int y, QRgb border);
    void takePicture();
    bool hasPicture() const { return m_picture.has_value(); }

    int drawWidth() const { return m_drawWidth; }
    void setDrawWidth(int width) { m_drawWidth = width < 1 ? 1 : width; }
    FillStyle fillStyle() const { return m_fillStyle; }
    void setFillStyle(FillStyle style) { m_fillStyle = style; }
    QRgb fillColor() const { return m_fillColor; }
    void setFillColor(QRgb colour) { m_fillColor = colour; }

    // Kept for completeness of the canvas's settings; nothing draws with them.
    QRgb foreColor() const { return m_foreColor; }
    void setForeColor(QRgb colour) { m_foreColor = colour; }
    int fontSize() const { return m_fontSize; }
    void setFontSize(int points) { m_fontSize = points; }

    // The screen's grid: tiles 8 pixels wide and 16 high over the canvas.
    using Tiles = CellMask<Width, Height, 4>;

    // The pixels that may have changed since the last call, in tiles; the
    // second form adds them to `into`.
    QRegion takeChangedRegion();
    void takeChangedTiles(Tiles &into);
    // Called when the image first changes after takeChangedRegion().
    void setChangeNotifier(std::function<void()> notify) { m_notify = std::move(notify); }

private:
    // Clear tracking by the pixel. The screen needs the tiles where a pixel
    // differs from a clear now or did at the last takeChangedRegion(), but
    // only where something was drawn since: anything else is as it was shown.
    using ClearMask = PixelMask<Width, Height>;
    using ScreenMask = Tiles;
    // Inclusive pixel bounds, inside the image.
    struct Clip
    {
        int x0, y0, x1, y1;
    };
    static constexpr Clip WholeImage{ 0, 0, Width - 1, Height - 1 };

    QRgb *row(int y) { return m_bits + qsizetype(y) * Width; }
    void beginDrawing();
    void endDrawing();
    // How a write changes the clear marks: the back colour while there is no
    // picture unmarks, any other colour marks, and over a picture it depends
    // on the picture's pixel.
    enum class Ink { Back, Other, OverPicture };
    Ink inkOf(QRgb colour) const { return m_pictureBits ? Ink::OverPicture : colour == m_back ? Ink::Back : Ink::Other; }
    // A pixel inside the image. A pixel that now equals what a clear gives
    // needs no clearing any more: a border drawn and erased again leaves
    // nothing to clear.
    template<Ink ink> void put(int x, int y, QRgb colour)
    {
        m_bits[qsizetype(y) * Width + x] = colour;
        if constexpr (ink == Ink::Back)
            m_toClear.unset(x, y);
        else if constexpr (ink == Ink::Other)
            m_toClear.set(x, y);
        else if (m_pictureBits[qsizetype(y) * Width + x] != colour)
            m_toClear.set(x, y);
        else
            m_toClear.unset(x, y);
    }
    // Runs f with the ink of the colour as a compile-time value.
    template<typename F> void withInk(QRgb colour, F f)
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
    void span(int y, int x0, int x1, QRgb colour, const Clip &clip = WholeImage);
    void thinLine(float x1, float y1, float x2, float y2, QRgb colour, const Clip &clip);
    // Calls put(x, y) for each pixel of the segment inside the clip and gives
    // the box of those pixels; with `erasing`, only in rows that hold marked
    // pixels, and no box.
    template<bool erasing = false, typename Put>
    QRect walkLine(float x1, float y1, float x2, float y2, const Clip &clip, Put put);
    // Adds the tiles holding marked pixels, in the tile rows where `rows` has any.
    void addMarkedTiles(ScreenMask &to, const ScreenMask *rows) const;
    void wideLine(float x1, float y1, float x2, float y2, QRgb colour, const Clip &clip);
    void drawCircle(float x, float y, float radius, QRgb colour);
    template<Ink ink, bool clipped> void ring(int cx, int cy, int r, QRgb colour);
    template<Ink ink> void farRing(qint64 cx, qint64 cy, qint64 r, QRgb colour);
    bool fill(int x, int y, QRgb border);

    QImage m_image;
    QRgb *m_bits = nullptr;
    std::optional<QImage> m_picture;
    const QRgb *m_pictureBits = nullptr;
    QRgb m_back;
    int m_drawWidth = 1;
    FillStyle m_fillStyle = FillStyle::Transparent;
    QRgb m_fillColor = 0;
    QRgb m_foreColor = 0xff000000;
    int m_fontSize = 9;

    // Pixels that may differ from what a clear gives (every pixel that does is
    // marked); tiles drawn into since takeChangedRegion(); tiles that may have
    // held marked pixels at that time.
    ClearMask m_toClear;
    ScreenMask m_touched;
    ScreenMask m_shown;
    bool m_notified = false;
    std::function<void()> m_notify;

    // The flood fill's runs so far, listed per row; a row's list counts only
    // when its stamp is the current fill's, so nothing is cleared between fills.
    struct Run
    {
        int x0, x1, next;
    };
    const Run *filledRunAt(int x, int y) const;
    std::vector<Run> m_runs;
    std::vector<int> m_rowFirstRun;
    std::vector<quint32> m_rowStamp;
    quint32 m_generation = 0;
    struct Seed
    {
        int x, y;
        int right; // the stretch's last pixel when already known, else -1
    };
    std::vector<Seed> m_stack;
};
