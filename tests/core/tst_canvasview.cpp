// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The canvas view both front ends show: the image scaled and the overlay
// drawn into a buffer of the front end's pixel format, rectangle by
// rectangle, and which rectangles a change leaves to render.

#include "Canvas.h"
#include "CanvasView.h"
#include "Cases.h"
#include "Image.h"
#include "Overlay.h"
#include "Palette.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// A canvas with a few colours in it and an overlay of lines of both widths
// and both rings.
struct Frame
{
    Image image{ Canvas::Width, Canvas::Height, QBColor(Palette::Green) };
    Overlay overlay{ Rect(0, 0, Canvas::Width, Canvas::Height) };

    Frame()
    {
        for (int y = 100; y < 400; ++y)
            for (int x = 200 + y % 7; x < 500; x += 3)
                image.setPixel(x, y, QBColor((x / 11 + y / 5) % 16));
        const struct
        {
            float x1, y1, x2, y2;
            int width;
        } lines[] = { { 400, 100, 150, 500, 4 }, { 10.3f, 600.7f, 790.1f, 20.9f, 1 }, { -50, -40, 120, 90, 2 },
                      { 700, 300, 9000, 5000, 4 }, { 25, 0, 25, 625, 1 } };
        for (const auto &l : lines) {
            LineObject *line = overlay.addLine();
            line->setStart(l.x1, l.y1);
            line->setEnd(l.x2, l.y2);
            line->setWidth(l.width);
            line->setColor(QBColor(Palette::LightYellow));
        }
        for (ShapeObject *ring : { overlay.shape(), overlay.marker() }) {
            ring->setVisible(true);
            ring->setOutlineColor(QBColor(Palette::LightRed));
            ring->setOutlineWidth(2);
        }
        overlay.shape()->setLeft(300);
        overlay.shape()->setTop(200);
        overlay.shape()->setWidth(40);
        overlay.shape()->setHeight(40);
        overlay.marker()->setLeft(600);
        overlay.marker()->setTop(450);
        overlay.marker()->setWidth(23);
        overlay.marker()->setHeight(23);
    }
};

struct Geometry
{
    const char *name;
    double k;
    double phase;
};

class CanvasViewGeometries : public testing::TestWithParam<Geometry>
{
};

std::vector<std::uint8_t> renderWhole(CanvasView &view, const Frame &frame, const Geometry &g, int &w, int &h)
{
    w = int(std::ceil(Canvas::Width * g.k + g.phase));
    h = int(std::ceil(Canvas::Height * g.k + g.phase));
    view.setGeometry(g.k, g.phase, g.phase, w, h);
    std::vector<std::uint8_t> pixels(std::size_t(w) * std::size_t(h) * 4);
    view.renderRect(frame.image, frame.overlay, Rect(0, 0, w, h), pixels.data(), std::size_t(w) * 4);
    return pixels;
}

} // namespace

// Rendered in small pieces, as changed tiles are, the view is what it is rendered whole.
TEST_P(CanvasViewGeometries, piecesAreTheWholeView)
{
    const Geometry &g = GetParam();
    const Frame frame;
    CanvasView view;
    int w = 0, h = 0;
    const std::vector<std::uint8_t> whole = renderWhole(view, frame, g, w, h);
    std::vector<std::uint8_t> pieces(whole.size());
    for (int y = 0; y < h; y += 17) {
        for (int x = 0; x < w; x += 23) {
            const Rect piece = Rect(x, y, 23, 17) & Rect(0, 0, w, h);
            view.renderRect(frame.image, frame.overlay, piece,
                            pieces.data() + (std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4, std::size_t(w) * 4);
        }
    }
    EXPECT_TRUE(pieces == whole);
}

// The desktop's words and the page's bytes hold the same colour at every pixel.
TEST_P(CanvasViewGeometries, formatsHoldTheSameColours)
{
    const Geometry &g = GetParam();
    const Frame frame;
    CanvasView page(PixelFormat::Rgba8), desktop(PixelFormat::Argb32);
    int w = 0, h = 0;
    const std::vector<std::uint8_t> bytes = renderWhole(page, frame, g, w, h);
    const std::vector<std::uint8_t> words = renderWhole(desktop, frame, g, w, h);
    int differing = 0, notGreen = 0;
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        Rgb word;
        std::memcpy(&word, words.data() + i, 4);
        differing += word != rgb(bytes[i], bytes[i + 1], bytes[i + 2]) || bytes[i + 3] != 255;
        notGreen += word != QBColor(Palette::Green);
    }
    EXPECT_EQ(differing, 0);
    // The image's colours, the lines and the rings are in it.
    EXPECT_GT(notGreen, 20000);
}

// At a whole k every canvas pixel is an exact k x k block.
TEST(CanvasView, wholeScalesGiveBlocks)
{
    const Frame frame;
    Overlay none(Rect(0, 0, Canvas::Width, Canvas::Height));
    none.shape()->setVisible(false);
    none.marker()->setVisible(false);
    CanvasView view(PixelFormat::Argb32);
    const int w = 3 * Canvas::Width, h = 3 * Canvas::Height;
    view.setGeometry(3, 0, 0, w, h);
    std::vector<std::uint8_t> words(std::size_t(w) * std::size_t(h) * 4);
    view.renderRect(frame.image, none, Rect(0, 0, w, h), words.data(), std::size_t(w) * 4);
    int differing = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Rgb word;
            std::memcpy(&word, words.data() + (std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4, 4);
            differing += word != frame.image.pixel(x / 3, y / 3);
        }
    }
    EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(CanvasView, CanvasViewGeometries,
    testing::Values(Geometry{ "designSize", 1, 0 }, Geometry{ "twice", 2, 0 },
                    Geometry{ "fullScreen1920x1080", 1080.0 / 687, 0 },
                    Geometry{ "ratio125CornerInsideAPixel", 1.25, 0.25 }, Geometry{ "reduced", 0.75, 0.5 }),
    cases::ByName());

struct PendingCase
{
    const char *name;
    int renderedRows;
    int again;
};

class ChangedTiles : public testing::TestWithParam<PendingCase>
{
};

// Tiles the board changes while the whole view waits to be rendered are
// rendered once, with it; those changed where it was rendered already, again.
TEST_P(ChangedTiles, areRenderedOnce)
{
    const PendingCase &c = GetParam();
    Overlay overlay(Rect(0, 0, Canvas::Width, Canvas::Height));
    overlay.shape()->setVisible(false);
    const Image image(Canvas::Width, Canvas::Height, QBColor(Palette::Green));
    CanvasView view;
    view.setGeometry(1, 0, 0, Canvas::Width, Canvas::Height);
    const std::size_t row = std::size_t(Canvas::Width) * 4;
    long long area = 0;
    const auto render = [&](std::size_t budget) {
        for (const Rect &r : view.render(image, overlay, budget))
            area += (long long)r.width() * r.height();
    };
    if (c.renderedRows > 0)
        render(row * std::size_t(c.renderedRows));
    ASSERT_EQ(area, (long long)Canvas::Width * c.renderedRows);
    Canvas::Tiles tiles;
    tiles.markBox(100, 50, 300, 140);
    view.addTiles(tiles);
    for (long long before = -1; before != area;) {
        before = area;
        render(std::size_t(1) << 30);
    }
    EXPECT_EQ(area, (long long)Canvas::Width * Canvas::Height + c.again);
}

INSTANTIATE_TEST_SUITE_P(CanvasView, ChangedTiles,
    testing::Values(PendingCase{ "noneRenderedYet", 0, 0 },
                    // The tiles' rows 48 to 143 stand half in the 100 rows rendered.
                    PendingCase{ "theFirst100RowsRendered", 100, 208 * 96 }),
    cases::ByName());

struct RingCase
{
    const char *name;
    double k;
    double phase;
    // The ring's box on the canvas.
    float left, top, width, height;
};

class ViewRings : public testing::TestWithParam<RingCase>
{
};

// A ring is the circle outline of the board: its diameter the smaller of
// its box's sides, centred in the box, one canvas pixel thick at the
// screen's scale, and closed, so that no step of a fill from its centre
// gets out.
TEST_P(ViewRings, areTheBoardsCircleOutlines)
{
    const RingCase &c = GetParam();
    Overlay overlay(Rect(0, 0, Canvas::Width, Canvas::Height));
    ShapeObject *ring = overlay.shape();
    ring->setVisible(true);
    ring->setLeft(c.left);
    ring->setTop(c.top);
    ring->setWidth(c.width);
    ring->setHeight(c.height);
    const Rgb outline = QBColor(Palette::White);
    ring->setOutlineColor(outline);
    const Image image(Canvas::Width, Canvas::Height, QBColor(Palette::Green));
    const int w = int(std::ceil(Canvas::Width * c.k + c.phase)), h = int(std::ceil(Canvas::Height * c.k + c.phase));
    CanvasView view(PixelFormat::Argb32);
    view.setGeometry(c.k, c.phase, c.phase, w, h);
    std::vector<Rgb> words(std::size_t(w) * std::size_t(h));
    view.renderRect(image, overlay, Rect(0, 0, w, h), reinterpret_cast<std::uint8_t *>(words.data()), std::size_t(w) * 4);
    const auto at = [&](int x, int y) { return words[std::size_t(y) * std::size_t(w) + std::size_t(x)]; };
    int others = 0;
    for (const Rgb word : words)
        others += word != outline && word != QBColor(Palette::Green);
    EXPECT_EQ(others, 0);

    const double cx = (c.left + c.width / 2.0) * c.k + c.phase, cy = (c.top + c.height / 2.0) * c.k + c.phase;
    const double radius = std::min(c.width, c.height) / 2.0 * c.k;
    // Along each axis from the centre, the run of outline pixels: its pixel
    // centres around the radius, as many as one canvas pixel covers.
    const int px = int(std::floor(cx)), py = int(std::floor(cy));
    const struct
    {
        const char *side;
        int dx, dy;
    } sides[] = { { "right", 1, 0 }, { "left", -1, 0 }, { "down", 0, 1 }, { "up", 0, -1 } };
    for (const auto &s : sides) {
        int first = -1, last = -1;
        for (int i = 0; i < 200; ++i) {
            const int x = px + s.dx * i, y = py + s.dy * i;
            if (x < 0 || y < 0 || x >= w || y >= h)
                break;
            if (at(x, y) != outline)
                continue;
            if (first < 0)
                first = i;
            else if (last != i - 1)
                ADD_FAILURE() << s.side << ": a second run at " << i;
            last = i;
        }
        ASSERT_GE(first, 0) << s.side;
        const double from = s.dx ? cx : cy;
        const auto centreOf = [&](int i) { return std::abs(std::floor(from) + (s.dx + s.dy) * i + 0.5 - from); };
        EXPECT_NEAR((centreOf(first) + centreOf(last)) / 2, radius, 0.5) << s.side;
        const int thick = last - first + 1;
        EXPECT_GE(thick, int(std::floor(c.k))) << s.side;
        EXPECT_LE(thick, int(std::floor(c.k)) + 1) << s.side;
    }

    // A fill from the centre by steps that are never diagonal stays inside.
    std::vector<bool> reached(words.size());
    std::vector<std::pair<int, int>> stack{ { px, py } };
    bool escaped = false;
    while (!stack.empty() && !escaped) {
        const auto [x, y] = stack.back();
        stack.pop_back();
        if (x < 0 || y < 0 || x >= w || y >= h || reached[std::size_t(y) * std::size_t(w) + std::size_t(x)] || at(x, y) == outline)
            continue;
        reached[std::size_t(y) * std::size_t(w) + std::size_t(x)] = true;
        escaped = std::hypot(x + 0.5 - cx, y + 0.5 - cy) > radius + c.k + 1;
        stack.insert(stack.end(), { { x + 1, y }, { x - 1, y }, { x, y + 1 }, { x, y - 1 } });
    }
    EXPECT_FALSE(escaped);
}

// The eraser's box is 41 pixels high and centred on the pointer's pixel
// corner; the chosen vertex's marker is square, round a vertex anywhere.
INSTANTIATE_TEST_SUITE_P(CanvasView, ViewRings,
    testing::Values(RingCase{ "eraser15AtDesignSize", 1, 0, 192.5f, 229.5f, 15, 41 },
                    RingCase{ "eraser25AtDesignSize", 1, 0, 187.5f, 229.5f, 25, 41 },
                    RingCase{ "eraser15Twice", 2, 0, 192.5f, 229.5f, 15, 41 },
                    RingCase{ "eraser25FullScreen1920x1080", 1080.0 / 687, 0, 187.5f, 229.5f, 25, 41 },
                    RingCase{ "eraser15Reduced", 0.75, 0.5, 192.5f, 229.5f, 15, 41 },
                    RingCase{ "markerAtRatio125CornerInsideAPixel", 1.25, 0.25, 388.7f, 88.3f, 23, 23 },
                    RingCase{ "markerTwiceAtAVertexInsideAPixel", 2, 0, 388.7f, 88.3f, 23, 23 }),
    cases::ByName());
