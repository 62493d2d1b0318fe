// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Canvas.h"
#include "Overlay.h"
#include "Rect.h"
#include "ShownCanvas.h"

#include <array>
#include <cstdint>
#include <vector>

class Image;

// How a front end's buffer holds one pixel, four bytes each.
enum class PixelFormat {
    // Red, green, blue, alpha bytes in that order: an HTML canvas's ImageData.
    Rgba8,
    // One 0xAARRGGBB word in the processor's byte order: a 32-bit raster
    // such as the toolkit's RGB32 and ARGB32 images; the canvas's own words.
    Argb32,
};

// The canvas as a screen shows it, at k device pixels per canvas pixel, in a
// buffer of the front end's pixel format. Enlarged, each device pixel takes
// the canvas pixel its centre falls in, so at a whole k every canvas pixel is
// an exact block; reduced, each device pixel is the average of the canvas
// area it covers, so a one-pixel line fades but never drops out. The
// overlay's lines are laid down as the toolkit's raster painter lays them
// without smoothing (filled: a pixel whose centre lies inside, with the same
// fixed-point steps; narrower than a pixel on the screen: one pixel, as
// opaque as the line is wide), so both front ends show the lines alike.
class CanvasView
{
public:
    explicit CanvasView(PixelFormat format = PixelFormat::Rgba8)
        : m_format(format)
    {
    }

    // The canvas's corner stands `phaseX`, `phaseY` into the first device
    // pixel. A new geometry leaves the whole view to render.
    void setGeometry(double k, double phaseX, double phaseY, int width, int height);
    double scale() const { return m_k; }
    double phaseX() const { return m_phaseX; }
    double phaseY() const { return m_phaseY; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    // The canvas whose image is rendered, whose clear marks tell which spans
    // of image rows hold only its back colour: enlarged, their blocks are
    // then filled without reading the image.
    void setPlainSpans(const Canvas *canvas) { m_plain = canvas; }

    // Takes what changed on the board since the last call: runs a repaint the
    // canvas holds back, compares the tiles drawn into with what this view's
    // screen was given, and adds those that differ and those under objects
    // that moved; their device pixels are rendered next. The tiles are
    // returned too, for a front end that asks its toolkit for the paint.
    // Before the first call nothing was shown: it takes the whole canvas.
    Canvas::Tiles takeChanges(Canvas &canvas, Overlay &overlay);
    // The same tiles, kept nowhere here: for a front end whose toolkit asks
    // for the paint of what changed and renders it with renderPrepared().
    Canvas::Tiles takeChangedTiles(Canvas &canvas, Overlay &overlay);
    // Whether the image's own pixels were among what the last takeChanges
    // found, not only objects that moved: for a front end that keeps a copy
    // of the image elsewhere too.
    bool imageChanged() const { return m_imageChanged; }
    // What the canvas and the objects show now is on the screen already.
    void showAll(Canvas &canvas, Overlay &overlay);

    // The device pixels that show these canvas tiles: every pixel whose
    // centre, or whose area when reduced, falls in one.
    void addTiles(const Canvas::Tiles &tiles);
    void addAll();
    // Takes the next changed rectangles whose pixels fit in `budget` bytes
    // (at least one), rendered one after the other into pixels().
    std::vector<Rect> render(const Image &image, const Overlay &overlay, std::size_t budget);
    const std::uint8_t *pixels() const { return m_pixels.data(); }

    // One device rectangle of the view written at `to`, its first pixel,
    // `stride` bytes to the row; the rectangle lies inside the view.
    void renderRect(const Image &image, const Overlay &overlay, const Rect &r, std::uint8_t *to, std::size_t stride);
    // The same for the several rectangles of one screen update: the overlay's
    // lines are outlined once by prepare(), then each rectangle is rendered
    // with them by renderPrepared().
    void prepare(const Overlay &overlay);
    void renderPrepared(const Image &image, const Overlay &overlay, const Rect &r, std::uint8_t *to, std::size_t stride);

    // An edge of a filled outline, in the raster painter's fixed-point steps.
    struct Edge
    {
        std::int64_t x;
        std::int64_t slope;
        int top, bottom, winding;
    };
    static constexpr int MaxEdges = 18;

private:
    struct Taps
    {
        int first = 0;
        int count = 0;
        int weight[3] = {};
    };
    // A shown line of the overlay, cut to the canvas, with the edges of its
    // outline: made once for all the rectangles of a render.
    struct Stroke
    {
        LineF seg;
        Rgb colour;
        bool filled;
        // A thin line's share of its pixels, of 255: narrower than a pixel
        // on the screen, it is drawn as one pixel that much opaque.
        int coverage;
        // The device pixels it may cover.
        Rect box;
        std::array<Edge, MaxEdges> edges;
        int edgeCount;
    };
    static int outlineEdges(const std::array<std::int64_t, 18> &px, const std::array<std::int64_t, 18> &py, Edge *edges);
    void renderImage(const Image &image, const Rect &r, std::uint8_t *to, std::size_t stride);
    void renderOverlay(const Overlay &overlay, const Rect &r, std::uint8_t *to, std::size_t stride) const;
    // The word whose four bytes in memory are the colour in this format.
    std::uint32_t word(Rgb c) const;

    PixelFormat m_format;
    // The canvas as this view's screen was last given it.
    ShownCanvas m_shown;
    double m_k = 0;
    double m_phaseX = 0;
    double m_phaseY = 0;
    int m_width = 0;
    int m_height = 0;
    std::vector<int> m_nearX, m_nearY;
    std::vector<Taps> m_tapsX, m_tapsY;
    std::vector<std::uint32_t> m_rowSums;
    std::vector<Rect> m_pending;
    std::vector<Stroke> m_strokes;
    std::vector<std::uint8_t> m_pixels;
    const Canvas *m_plain = nullptr;
    bool m_imageChanged = false;
};

// A hash of the whole view of one frame at one geometry, in the page's bytes,
// rings included: two builds of the view (the native one and the page's
// WebAssembly) that render the frame alike give the same hash.
std::uint64_t ViewHash(const Image &image, const Overlay &overlay, double k, double phase);
