// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The canvas's own rasteriser and its bookkeeping: a clear that restores only
// what was drawn must give what a clear of the whole image gives, the tiles
// handed to the screen must hold every changed pixel and no tile that is as
// the screen shows it, and lines and circles
// keep the properties the sector painter relies on.
#include "Canvas.h"
#include "Cases.h"
#include "ImageTools.h"
#include "Palette.h"
#include "SectorPainter.h"
#include "ShownCanvas.h"
#include "StarFigure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using images::firstDifference;
using images::pixelsOf;

const Rgb green = QBColor(Palette::Green);
const Rgb white = QBColor(Palette::White);
const Rgb colours[] = { QBColor(Palette::White), QBColor(Palette::Green), QBColor(Palette::LightRed),
                        QBColor(Palette::LightBlue), QBColor(Palette::LightYellow), QBColor(Palette::Black) };

int nearest(double v)
{
    return int(std::floor(v + 0.5));
}

bool eightConnected(const std::set<std::pair<int, int>> &pixels)
{
    if (pixels.empty())
        return true;
    std::set<std::pair<int, int>> seen{ *pixels.begin() };
    std::vector<std::pair<int, int>> todo{ *pixels.begin() };
    while (!todo.empty()) {
        const auto [x, y] = todo.back();
        todo.pop_back();
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const std::pair<int, int> n{ x + dx, y + dy };
                if (pixels.count(n) && seen.insert(n).second)
                    todo.push_back(n);
            }
        }
    }
    return seen.size() == pixels.size();
}

// Distance from (px, py) to the segment from (ax, ay) to (bx, by).
double distanceToSegment(double px, double py, double ax, double ay, double bx, double by)
{
    const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
    const double u = len2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / len2, 0.0, 1.0) : 0;
    return std::hypot(px - (ax + u * dx), py - (ay + u * dy));
}

// A random use of the canvas: strokes of every width, near and far, discs,
// fills, star sectors, clears and prints.
class Scribbler
{
public:
    explicit Scribbler(std::uint32_t seed) : m_rng(seed) { }

    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    float coordinate(float lo, float hi)
    {
        if (pick(0, 9) == 0)
            return float(std::uniform_real_distribution<double>(-1e6, 1e6)(m_rng));
        const double v = std::uniform_real_distribution<double>(lo, hi)(m_rng);
        return float(pick(0, 1) ? std::round(v) : v);
    }
    Rgb colour() { return colours[pick(0, int(std::size(colours)) - 1)]; }

    // One operation; says which, for the failure message. Every draw is taken
    // in a fixed order, so a seed gives the same run on every compiler.
    std::string step(Canvas &c)
    {
        const int k = pick(0, 99);
        if (k < 42) {
            c.setDrawWidth(k >= 35 || pick(0, 2) ? 1 : pick(2, 25));
            const float x1 = coordinate(-60, 866), y1 = coordinate(-60, 690);
            const float x2 = coordinate(-60, 866), y2 = coordinate(-60, 690);
            const Rgb ink = colour();
            if (k < 35) {
                c.line(x1, y1, x2, y2, ink);
                return "line";
            }
            const int left = pick(-20, 800), top = pick(-20, 620), w = pick(0, 120), h = pick(0, 120);
            c.line(x1, y1, x2, y2, ink, Rect(left, top, w, h));
            return "clipped line";
        }
        if (k < 57) {
            c.setDrawWidth(pick(0, 2) ? 1 : pick(2, 25));
            c.setFillStyle(pick(0, 3) ? Canvas::FillStyle::Transparent : Canvas::FillStyle::Solid);
            c.setFillColor(colour());
            const float x = coordinate(-60, 866), y = coordinate(-60, 690);
            const float r = float(pick(0, 90));
            c.circle(x, y, r, colour());
            c.setFillStyle(Canvas::FillStyle::Transparent);
            return "circle";
        }
        if (k < 72) {
            c.setFillColor(colour());
            const int x = pick(-5, Canvas::Width + 5), y = pick(-5, Canvas::Height + 5);
            c.floodFill(x, y, pick(0, 1) ? white : colour());
            return "fill";
        }
        if (k < 84) {
            StarFigure f;
            for (PointF &v : f.vertex) {
                v.x = coordinate(-100, 900);
                v.y = coordinate(-100, 730);
            }
            c.setDrawWidth(pick(1, 25));
            PaintAngleSectors(c, f, ComputeTipAngles(f).value);
            return "sectors";
        }
        if (k < 97)
            return "clear";
        return "picture";
    }

private:
    std::mt19937 m_rng;
};

// A table of random runs, one case per seed.
struct SeedCase
{
    std::string name;
    std::uint32_t seed;
};

std::vector<SeedCase> seeds(std::initializer_list<std::uint32_t> list)
{
    std::vector<SeedCase> out;
    for (std::uint32_t s : list)
        out.push_back({ "seed" + std::to_string(s), s });
    return out;
}

class TrackedClear : public testing::TestWithParam<SeedCase>
{
};

// A mirror of the screen follows the canvas through the drawn tiles only;
// every clear is checked against the image a clear of everything gives.
TEST_P(TrackedClear, equalsAFullClear)
{
    Scribbler scribbler(GetParam().seed);
    Canvas c;
    Image cleared(Canvas::Width, Canvas::Height, green);
    Image screen = c.image();
    for (int i = 0; i < 600; ++i) {
        const std::string op = scribbler.step(c);
        if (op == "clear") {
            c.clear();
            const Point at = firstDifference(c.image(), cleared);
            ASSERT_LT(at.x, 0) << "step " << i << ": a clear leaves " << at.x << "," << at.y << " off";
        } else if (op == "picture") {
            c.takePicture();
            cleared = c.image();
        }
        Canvas::Tiles changed;
        c.takeDrawnTiles(changed);
        for (const Rect &r : changed.rects()) {
            for (int y = r.top(); y <= r.bottom(); ++y)
                std::copy_n(c.image().row(y) + r.left(), r.width(), screen.row(y) + r.left());
        }
        const Point at = firstDifference(c.image(), screen);
        ASSERT_LT(at.x, 0) << "step " << i << " (" << op << "): " << at.x << "," << at.y << " changed outside the tiles";
    }
}

INSTANTIATE_TEST_SUITE_P(Raster, TrackedClear, testing::ValuesIn(seeds({ 1, 2, 3, 4, 5, 6, 7, 8 })), cases::ByName());

// The tiles of the canvas where two images differ, tile by tile.
Canvas::Tiles differingTiles(const Image &a, const Image &b)
{
    using Tiles = Canvas::Tiles;
    Tiles out;
    for (int y = 0; y < Canvas::Height; ++y) {
        for (int x = 0; x < Canvas::Width; ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                out.mark(x, y);
        }
    }
    return out;
}

class ShownTiles : public testing::TestWithParam<SeedCase>
{
};

// Through random use, the tiles reported are exactly those whose pixels
// differ from what the screen was given: every changed pixel lies in one,
// and no tile is reported whose pixels are as shown. The screen takes the
// changes after one to three operations, a print among them now and then.
TEST_P(ShownTiles, areExactlyThoseThatDiffer)
{
    Scribbler scribbler(GetParam().seed);
    Canvas c;
    ShownCanvas shown;
    shown.showAll(c);
    Image screen = c.image();
    for (int i = 0; i < 400; ++i) {
        std::string op;
        for (int k = scribbler.pick(1, 3); k > 0; --k) {
            op = scribbler.step(c);
            if (op == "clear")
                c.clear();
            else if (op == "picture")
                c.takePicture();
        }
        Canvas::Tiles changed;
        shown.takeChangedTiles(c, changed);
        const Canvas::Tiles expected = differingTiles(c.image(), screen);
        ASSERT_EQ(changed.rects(), expected.rects()) << "step " << i << " (" << op << ")";
        for (const Rect &r : changed.rects()) {
            for (int y = r.top(); y <= r.bottom(); ++y)
                std::copy_n(c.image().row(y) + r.left(), r.width(), screen.row(y) + r.left());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Raster, ShownTiles, testing::ValuesIn(seeds({ 1, 2, 3, 4 })), cases::ByName());

// A drag clears and paints the sectors again on every move: drawn to the
// same pixels, they are no change, and a move of one pixel changes only the
// tiles whose pixels it changed.
TEST(ShownTiles, repaintedSectorsAreOnlyTheirChange)
{
    Canvas c;
    StarFigure f;
    SetInitialVertices(f);
    PaintAngleSectors(c, f, ComputeTipAngles(f).value);
    ShownCanvas shown;
    Canvas::Tiles all;
    shown.takeChangedTiles(c, all);
    EXPECT_EQ(all.rects(), std::vector<Rect>{ Rect(0, 0, Canvas::Width, Canvas::Height) })
        << "before anything was shown, all of it is a change";

    c.clear();
    PaintAngleSectors(c, f, ComputeTipAngles(f).value);
    Canvas::Tiles changed;
    const Image before = c.image();
    shown.takeChangedTiles(c, changed);
    EXPECT_FALSE(changed.any());

    c.clear();
    f.vertex[0].x += 1;
    PaintAngleSectors(c, f, ComputeTipAngles(f).value);
    shown.takeChangedTiles(c, changed);
    EXPECT_EQ(changed.rects(), differingTiles(c.image(), before).rects());
    EXPECT_TRUE(changed.any());
}

// Sectors on the canvas when the screen first shows it, then cleared away.
TEST(ShownTiles, clearingWhatWasFirstShownIsAChange)
{
    Canvas c;
    StarFigure f;
    SetInitialVertices(f);
    PaintAngleSectors(c, f, ComputeTipAngles(f).value);
    ShownCanvas shown;
    shown.showAll(c);
    const Image before = c.image();
    c.clear();
    Canvas::Tiles changed;
    shown.takeChangedTiles(c, changed);
    EXPECT_EQ(changed.rects(), differingTiles(c.image(), before).rects());
    EXPECT_TRUE(changed.any());
}

// Sectors drawn, then kept as the picture that a clear brings back, before
// the screen took them: a clear now gives them, and they are still a change.
TEST(ShownTiles, drawingKeptAsThePictureIsAChange)
{
    Canvas c;
    ShownCanvas shown;
    shown.showAll(c);
    const Image before = c.image();
    StarFigure f;
    SetInitialVertices(f);
    PaintAngleSectors(c, f, ComputeTipAngles(f).value);
    c.takePicture();
    c.clear();
    Canvas::Tiles changed;
    shown.takeChangedTiles(c, changed);
    EXPECT_EQ(changed.rects(), differingTiles(c.image(), before).rects());
    EXPECT_TRUE(changed.any());
}

struct SegmentCase
{
    const char *name;
    double x1, y1, x2, y2;
};

class ThinLines : public testing::TestWithParam<SegmentCase>
{
};

// Every pixel touches the next at an edge or a corner, and a line inside the
// canvas is one pixel per step along its longer axis, ends included.
TEST_P(ThinLines, areGapFree)
{
    const SegmentCase &s = GetParam();
    Canvas c;
    c.setDrawWidth(1);
    c.line(float(s.x1), float(s.y1), float(s.x2), float(s.y2), white);
    const auto pixels = pixelsOf(c.image(), white);
    EXPECT_TRUE(eightConnected(pixels));
    const auto inside = [](double x, double y) { return x >= 0 && x <= Canvas::Width - 1 && y >= 0 && y <= Canvas::Height - 1; };
    if (inside(s.x1, s.y1) && inside(s.x2, s.y2)) {
        const Point a{ nearest(s.x1), nearest(s.y1) }, b{ nearest(s.x2), nearest(s.y2) };
        EXPECT_EQ(int(pixels.size()), std::max(std::abs(b.x - a.x), std::abs(b.y - a.y)) + 1);
        EXPECT_TRUE(pixels.count({ a.x, a.y }));
        EXPECT_TRUE(pixels.count({ b.x, b.y }));
    }
    if (s.x1 == -1e6 && s.y1 == 300) {
        EXPECT_EQ(int(pixels.size()), Canvas::Width);
    }
}

INSTANTIATE_TEST_SUITE_P(Raster, ThinLines,
    testing::Values(
        SegmentCase{ "flat", 10, 300, 790, 300 },
        SegmentCase{ "steepFractional", 100.4, 10.6, 130.5, 600.5 },
        SegmentCase{ "diagonal", 0, 0, 629, 629 },
        SegmentCase{ "shallowRightToLeft", 700, 20.5, 3, 80.25 },
        SegmentCase{ "onePixel", 50.2, 50.4, 50.3, 49.6 },
        SegmentCase{ "endsFarOutside", -1e6, 300, 1e6, 310 },
        SegmentCase{ "steepFarOutside", 420, -1e6, 380, 1e6 },
        SegmentCase{ "grazingACorner", -100, 50, 50, -100 }),
    cases::ByName());

// The sector painter draws its white border only near the tip; the pixels
// there must be exactly those of the whole side.
TEST(Raster, clippedLineIsPartOfTheWholeLine)
{
    std::mt19937 rng(11);
    auto real = [&](double lo, double hi) { return float(std::uniform_real_distribution<double>(lo, hi)(rng)); };
    for (int i = 0; i < 200; ++i) {
        const float x1 = real(-300, 1100), y1 = real(-300, 900), x2 = real(-300, 1100), y2 = real(-300, 900);
        const Rect within(int(real(-50, 800)), int(real(-50, 620)), int(real(0, 200)), int(real(0, 200)));
        Canvas whole, part;
        whole.line(x1, y1, x2, y2, white);
        part.line(x1, y1, x2, y2, white, within);
        std::set<std::pair<int, int>> expected;
        for (const auto &p : pixelsOf(whole.image(), white)) {
            if (within.contains(p.first, p.second))
                expected.insert(p);
        }
        ASSERT_EQ(pixelsOf(part.image(), white), expected) << "segment " << i;
    }
}

struct RingCase
{
    std::string name;
    double x, y;
    int radius;
};

class Rings : public testing::TestWithParam<RingCase>
{
};

// A fill from the centre stays inside the ring, and the ring keeps to its radius.
TEST_P(Rings, areClosed)
{
    const RingCase &ring = GetParam();
    Canvas c;
    c.setDrawWidth(1);
    c.circle(float(ring.x), float(ring.y), float(ring.radius), white);
    const Point m{ nearest(ring.x), nearest(ring.y) };
    for (const auto &[x, y] : pixelsOf(c.image(), white))
        ASSERT_LE(std::abs(std::hypot(x - m.x, y - m.y) - ring.radius), 1) << x << "," << y;
    if (ring.radius < 2)
        return;
    c.setFillColor(QBColor(Palette::LightRed));
    ASSERT_TRUE(c.floodFill(m.x, m.y, white));
    for (const auto &[x, y] : pixelsOf(c.image(), QBColor(Palette::LightRed)))
        ASSERT_LT(std::hypot(x - m.x, y - m.y), ring.radius) << x << "," << y;
}

std::vector<RingCase> ringCases()
{
    std::vector<RingCase> out;
    for (int r : { 1, 2, 3, 7, 30, 40, 99 })
        out.push_back({ "radius" + std::to_string(r), 400.4, 300.6, r });
    out.push_back({ "cutByTheLeftEdge", 10, 300, 40 });
    out.push_back({ "cutByACorner", 800, 625, 30 });
    return out;
}

INSTANTIATE_TEST_SUITE_P(Raster, Rings, testing::ValuesIn(ringCases()), cases::ByName());

struct WideCase
{
    std::string name;
    int width;
    double x1, y1, x2, y2;
};

class WideLines : public testing::TestWithParam<WideCase>
{
};

// Around each end the stroke is a disc of the width: pixels well inside half
// the width of an end are painted, whichever way they lie from it, and pixels
// beyond half the width of the segment are not.
TEST_P(WideLines, haveRoundEnds)
{
    const WideCase &s = GetParam();
    Canvas c;
    c.setDrawWidth(s.width);
    c.line(float(s.x1), float(s.y1), float(s.x2), float(s.y2), white);
    const Image &img = c.image();
    const double r = s.width / 2.0;
    const double ends[2][2] = { { std::floor(s.x1 + 0.5), std::floor(s.y1 + 0.5) },
                                { std::floor(s.x2 + 0.5), std::floor(s.y2 + 0.5) } };
    for (const auto &e : ends) {
        for (int deg = 0; deg < 360; deg += 15) {
            const double t = deg * (M_PI / 180);
            const int px = nearest(e[0] + (r - 1.5) * std::cos(t)), py = nearest(e[1] + (r - 1.5) * std::sin(t));
            EXPECT_EQ(img.pixel(px, py), white) << deg << " degrees off an end";
        }
    }
    // Distance from the segment, with the half-pixel shift of even widths.
    const double shift = s.width % 2 ? 0 : 0.5;
    for (const auto &[x, y] : pixelsOf(img, white)) {
        const double d = distanceToSegment(x + shift, y + shift, ends[0][0], ends[0][1], ends[1][0], ends[1][1]);
        ASSERT_LE(d, r + 1) << x << "," << y << " lies " << d << " off";
    }
}

std::vector<WideCase> wideCases()
{
    std::vector<WideCase> out;
    for (int w : { 3, 6, 15, 25 }) {
        const std::string width = "width" + std::to_string(w);
        out.push_back({ width + "Flat", w, 200, 300, 500, 300 });
        out.push_back({ width + "Slanted", w, 200.5, 200.25, 520, 410 });
        out.push_back({ width + "OnePoint", w, 300, 300, 300, 300 });
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Raster, WideLines, testing::ValuesIn(wideCases()), cases::ByName());

class ColourOnly : public testing::TestWithParam<SeedCase>
{
};

// The same call in three colours covers the same pixels: on a fresh canvas,
// in the back colour over a painted one, and over a printed picture.
TEST_P(ColourOnly, changesNotThePixels)
{
    Scribbler scribbler(GetParam().seed);
    const Rgb blue = QBColor(Palette::LightBlue), red = QBColor(Palette::LightRed);
    for (int i = 0; i < 40; ++i) {
        Canvas fresh, painted, printed;
        for (Canvas *c : { &painted, &printed }) {
            c->setFillColor(blue);
            c->floodFill(0, 0, white);
        }
        printed.takePicture();
        const int width = scribbler.pick(0, 1) ? 1 : scribbler.pick(2, 25);
        // (each draw in its own statement: a fixed order)
        const float x1 = scribbler.coordinate(-60, 866), y1 = scribbler.coordinate(-60, 690);
        const float x2 = scribbler.coordinate(-60, 866), y2 = scribbler.coordinate(-60, 690);
        const float radius = float(scribbler.pick(0, 90));
        const std::pair<Canvas *, Rgb> calls[] = { { &fresh, white }, { &painted, green }, { &printed, red } };
        for (const auto &[c, colour] : calls) {
            c->setDrawWidth(width);
            if (i % 2)
                c->line(x1, y1, x2, y2, colour);
            else
                c->circle(x1, y1, radius, colour);
        }
        const auto pixels = pixelsOf(fresh.image(), white);
        ASSERT_EQ(pixelsOf(painted.image(), green), pixels) << "call " << i;
        ASSERT_EQ(pixelsOf(printed.image(), red), pixels) << "call " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Raster, ColourOnly, testing::ValuesIn(seeds({ 21, 22, 23 })), cases::ByName());

class NearTipBorder : public testing::TestWithParam<SeedCase>
{
};

// The painter draws the white border only where its fill can meet it. With
// the whole sides drawn instead, the image comes out the same: over
// scribbles, for stars near and far, flat, pointed and folded onto one point.
TEST_P(NearTipBorder, paintsAsTheWholeSides)
{
    const std::uint32_t seed = GetParam().seed;
    Scribbler mineScribbler(seed), theirScribbler(seed), shapes(seed + 100);
    for (int i = 0; i < 40; ++i) {
        // The same scribbles under both.
        Canvas mine, theirs;
        for (int k = 0; k < 4; ++k) {
            mineScribbler.step(mine);
            const std::string op = theirScribbler.step(theirs);
            for (Canvas *c : { &mine, &theirs }) {
                if (op == "clear")
                    c->clear();
                else if (op == "picture")
                    c->takePicture();
            }
        }
        StarFigure f;
        const int shape = shapes.pick(0, 3);
        for (PointF &v : f.vertex) {
            v.x = shape == 0 ? 400 : shapes.coordinate(-100, 900);
            v.y = shape == 0 ? 300 : shapes.coordinate(-100, 730);
            if (shape == 1)
                v.y = 325 + (v.y - 325) * 0.01f;
        }
        const std::array<int, 5> shown = ComputeTipAngles(f).value;
        PaintAngleSectors(mine, f, shown);
        PaintAngleSectors(theirs, f, shown, SectorBorder::WholeSides);
        const Point at = firstDifference(mine.image(), theirs.image());
        ASSERT_LT(at.x, 0) << "star " << i << ": pixel " << at.x << "," << at.y;
    }
}

INSTANTIATE_TEST_SUITE_P(Raster, NearTipBorder, testing::ValuesIn(seeds({ 31, 32, 33, 34 })), cases::ByName());

class SectorSlices : public testing::TestWithParam<SeedCase>
{
};

// Each tip's colour fills the slice of its disc that the tip's angle spans:
// counter-clockwise (y up) from the side toward the next vertex to the side
// toward the one before, for tips whose disc is clear of the others and whose
// sides leave it. Nothing of the colour lies outside that slice; everything
// inside it, away from the star's sides and the ring, has the colour.
TEST_P(SectorSlices, lieWithinTheirTipsAngle)
{
    const Rgb tipColour[5] = { QBColor(Palette::LightYellow), QBColor(Palette::LightRed), QBColor(Palette::LightMagenta),
                               QBColor(Palette::LightBlue), QBColor(Palette::LightGreen) };
    std::mt19937 rng(GetParam().seed);
    const auto real = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    int checked = 0;
    for (int i = 0; i < 60; ++i) {
        StarFigure f;
        for (PointF &v : f.vertex)
            v = { float(real(0, Canvas::Width)), float(real(0, Canvas::Height)) };
        const std::array<int, 5> shown = ComputeTipAngles(f).value;
        Canvas c;
        PaintAngleSectors(c, f, shown);
        const Image &img = c.image();
        const auto &v = f.vertex;
        const auto angleOf = [&](int k, double x, double y) { return std::atan2(-(y - v[k].y), x - v[k].x); };
        for (int k = 0; k < 5; ++k) {
            const int r = SectorRadius(shown[k]);
            const int next = (k + 1) % 5, before = (k + 4) % 5;
            bool clear = v[k].x >= r + 3 && v[k].x <= Canvas::Width - 1 - r - 3 && v[k].y >= r + 3
                    && v[k].y <= Canvas::Height - 1 - r - 3;
            for (int j = 0; j < 5; ++j) {
                if (j != k)
                    clear = clear && std::hypot(v[j].x - v[k].x, v[j].y - v[k].y) > r + SectorRadius(shown[j]) + 4;
            }
            const double from = angleOf(k, v[next].x, v[next].y);
            const double span = std::fmod(angleOf(k, v[before].x, v[before].y) - from + 4 * M_PI, 2 * M_PI);
            // A slice too thin for its seed to fall inside it is left out.
            if (!clear || span < 40 * M_PI / 180 || span > 320 * M_PI / 180)
                continue;
            ++checked;
            const auto inSlice = [&](double x, double y) { return std::fmod(angleOf(k, x, y) - from + 4 * M_PI, 2 * M_PI) < span; };
            const auto toSide = [&](double x, double y, int a, int b) {
                return distanceToSegment(x, y, v[a].x, v[a].y, v[b].x, v[b].y);
            };
            for (int y = nearest(v[k].y) - r - 3; y <= nearest(v[k].y) + r + 3; ++y) {
                for (int x = nearest(v[k].x) - r - 3; x <= nearest(v[k].x) + r + 3; ++x) {
                    const double d = std::hypot(x - v[k].x, y - v[k].y);
                    const double nearSide = std::min(toSide(x, y, k, next), toSide(x, y, before, k));
                    if (img.pixel(x, y) == tipColour[k]) {
                        ASSERT_LE(d, r + 1) << "star " << i << ", tip " << k << ": " << x << "," << y;
                        ASSERT_TRUE(inSlice(x, y) || nearSide <= 1.5) << "star " << i << ", tip " << k << ": " << x << "," << y;
                        continue;
                    }
                    double nearAnySide = nearSide;
                    for (int s = 0; s < 5; ++s)
                        nearAnySide = std::min(nearAnySide, toSide(x, y, s, (s + 1) % 5));
                    ASSERT_FALSE(d <= r - 2 && inSlice(x, y) && nearAnySide >= 2)
                            << "star " << i << ", tip " << k << ": " << x << "," << y << " left unpainted";
                }
            }
            // And nowhere else on the canvas.
            for (const auto &[x, y] : pixelsOf(img, tipColour[k]))
                ASSERT_LE(std::hypot(x - v[k].x, y - v[k].y), r + 1) << "star " << i << ", tip " << k << ": " << x << "," << y;
        }
    }
    EXPECT_GT(checked, 100);
}

INSTANTIATE_TEST_SUITE_P(Raster, SectorSlices, testing::ValuesIn(seeds({ 41, 42, 43 })), cases::ByName());

} // namespace
