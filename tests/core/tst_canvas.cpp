// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Canvas.h"
#include "Cases.h"
#include "ImageTools.h"
#include "Palette.h"
#include "PixelBlocks.h"
#include "SectorPainter.h"
#include "StarFigure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using images::count;

// Green is what an untouched canvas holds, as clearBringsBackThePicture shows by counting Width *
// Height pixels of it, so the tests below read a green pixel as one that nothing has painted.
const Rgb green = QBColor(Palette::Green);
const Rgb white = QBColor(Palette::White);
const Rgb red = QBColor(Palette::LightRed);

// A white box from (10, 10) to (40, 40) cut by its diagonal.
void drawBoxWithDiagonal(Canvas &c)
{
    c.setDrawWidth(1);
    c.line(10, 10, 40, 10, white);
    c.line(40, 10, 40, 40, white);
    c.line(40, 40, 10, 40, white);
    c.line(10, 40, 10, 10, white);
    // The diagonal splits the box into an upper triangle, where x > y, and a lower one, where x <
    // y. One pixel wide, its pixels meet only at their corners, so a fill that stepped to diagonal
    // neighbours would leak through it.
    c.line(10, 10, 40, 40, white);
}

// Returns the starting figure and writes its tip angles, in whole numbers, to `shown`. Pass the
// two on together: a sector's radius comes from the shown angle, its place from the figure's
// vertex.
StarFigure initialStar(std::array<int, 5> &shown)
{
    StarFigure f;
    SetInitialVertices(f);
    shown = ComputeTipAngles(f).value;
    return f;
}

// Rounds a half upwards on both sides of zero, 2.5 to 3 and -2.5 to -2, where a bare cast to int
// would cut towards zero.
int nearest(double v)
{
    return int(std::floor(v + 0.5));
}

// One seed and what it must do. Where `painted` is false the test compares the whole image and
// returns, so `filled` and `untouched` are not read and (-1, -1) can stand in `filled`.
struct FillCase
{
    const char *name;
    Point seed;
    bool painted;
    Point filled;
    Point untouched;
};

class FloodFillCases : public testing::TestWithParam<FillCase>
{
};

TEST_P(FloodFillCases, fillsTheSeedsSideOfTheBorder)
{
    const FillCase &c = GetParam();
    Canvas canvas;
    drawBoxWithDiagonal(canvas);
    // A copy from before the fill: a refused fill must leave the image equal to it, and an
    // accepted one must keep its number of white pixels.
    const Image before = canvas.image();
    canvas.setFillColor(red);
    ASSERT_EQ(canvas.floodFill(c.seed.x, c.seed.y, white), c.painted);
    if (!c.painted) {
        EXPECT_EQ(canvas.image(), before);
        return;
    }
    EXPECT_EQ(canvas.image().pixel(c.filled.x, c.filled.y), red);
    EXPECT_EQ(canvas.image().pixel(c.untouched.x, c.untouched.y), green);
    // (60, 60) lies outside the box, so this catches a fill that gets through the outer border
    // rather than the diagonal.
    EXPECT_EQ(canvas.image().pixel(60, 60), green);
    // The white border itself is never painted.
    EXPECT_EQ(count(canvas.image(), white), count(before, white));
}

// The first two cases swap their probe points: (38, 12) is in the upper triangle, (12, 38) in the
// lower. The others must be refused: x = 10 is the box's own left side, and x = -1 and y = Height
// each lie one step off the canvas.
INSTANTIATE_TEST_SUITE_P(Canvas, FloodFillCases,
    testing::Values(
        FillCase{ "upperTriangleDiagonalHolds", { 32, 14 }, true, { 38, 12 }, { 12, 38 } },
        FillCase{ "lowerTriangleDiagonalHolds", { 14, 32 }, true, { 12, 38 }, { 38, 12 } },
        FillCase{ "seedOnTheBorder", { 10, 25 }, false, { -1, -1 }, { 20, 15 } },
        FillCase{ "seedLeftOfTheCanvas", { -1, 20 }, false, { -1, -1 }, { 0, 20 } },
        FillCase{ "seedBelowTheCanvas", { 20, Canvas::Height }, false, { -1, -1 }, { 20, Canvas::Height - 1 } }),
    cases::ByName());

TEST(Canvas, floodFillPaintsOverEveryColourInside)
{
    Canvas c;
    drawBoxWithDiagonal(c);
    // A stroke in the fill colour and one in another colour, inside the triangle.
    c.setDrawWidth(3);
    c.line(30, 14, 37, 14, red);
    c.line(34, 20, 37, 24, QBColor(Palette::LightBlue));
    c.setFillColor(red);
    // The fill is bounded by the border colour alone. Pixels of other colours, or already in the
    // fill colour, are no border, so the blue stroke must vanish completely.
    ASSERT_TRUE(c.floodFill(38, 12, white));
    EXPECT_EQ(count(c.image(), QBColor(Palette::LightBlue)), 0);
    EXPECT_EQ(c.image().pixel(32, 15), red);
}

struct CircleCase
{
    const char *name;
    bool solid;
};

class CircleCases : public testing::TestWithParam<CircleCase>
{
};

TEST_P(CircleCases, outlineAndInside)
{
    const bool solid = GetParam().solid;
    Canvas c;
    c.setDrawWidth(1);
    // Set in both cases, so that the fill style alone decides whether the inside is painted.
    c.setFillColor(QBColor(Palette::LightYellow));
    c.setFillStyle(solid ? Canvas::FillStyle::Solid : Canvas::FillStyle::Transparent);
    c.circle(100, 100, 30, white);

    // With centre (100, 100) and radius 30, (130, 100) and (100, 70) are on the outline, (120,
    // 110) is about 22 from the centre and so inside, and (132, 100) is 2 pixels outside.
    EXPECT_EQ(c.image().pixel(130, 100), white);
    EXPECT_EQ(c.image().pixel(100, 70), white);
    EXPECT_EQ(c.image().pixel(100, 100), solid ? QBColor(Palette::LightYellow) : green);
    EXPECT_EQ(c.image().pixel(120, 110), solid ? QBColor(Palette::LightYellow) : green);
    EXPECT_EQ(c.image().pixel(132, 100), green);
}

INSTANTIATE_TEST_SUITE_P(Canvas, CircleCases,
    testing::Values(CircleCase{ "transparentOutlineOnly", false }, CircleCase{ "solidDiscInTheFillColour", true }),
    cases::ByName());

TEST(Canvas, clearBringsBackThePicture)
{
    Canvas c;
    c.setDrawWidth(6);
    c.line(10, 10, 300, 200, red);
    c.clear();
    EXPECT_EQ(count(c.image(), green), Canvas::Width * Canvas::Height);

    c.line(10, 10, 300, 200, red);
    // From here on, clear() goes back to this image instead of plain green. The second clear()
    // below checks that the picture is not used up by the first.
    c.takePicture();
    const Image printed = c.image();
    c.line(500, 10, 600, 600, QBColor(Palette::LightBlue));
    c.clear();
    EXPECT_EQ(c.image(), printed);
    c.clear();
    EXPECT_EQ(c.image(), printed);
}

struct SpanCase
{
    const char *name;
    bool picture;
};

class CopySpan : public testing::TestWithParam<SpanCase>
{
};

// Pixels on both sides of the mask's 64-pixel words, and a line drawn and
// erased again, which leaves back-colour pixels that were once marked.
TEST_P(CopySpan, readsAsTheImage)
{
    Canvas c;
    c.setDrawWidth(1);
    if (GetParam().picture) {
        // Starts at the top-left corner, so it crosses the tested rows near their left end and
        // puts picture pixels, not only back colour, under the spans there.
        c.line(0, 0, Canvas::Width - 1, Canvas::Height - 1, red);
        c.takePicture();
    }
    // 63 and 64, and 127 and 128, are the pixels on either side of a word's edge. The strokes run
    // from row 5 to row 9, so rows 4 and 10 of the loop below test rows just past their ends.
    for (int x : { 0, 63, 64, 127, 128, 500, Canvas::Width - 1 })
        c.line(float(x), 5, float(x), 9, white);
    c.line(100, 7, 300, 7, red);
    // This also wipes the white pixels of columns 127 and 128 on row 7, which the red line had
    // crossed.
    c.line(100, 7, 300, 7, green);
    // Both ends are included. { 64, 64 } is a single pixel, { 65, 126 } stays inside one word
    // without touching its ends, and { 63, 128 } takes the last pixel of one word, all of the next
    // and the first of a third.
    const int spans[][2] = { { 0, 0 }, { 0, Canvas::Width - 1 }, { 60, 70 }, { 64, 64 }, { 65, 126 },
                             { 63, 128 }, { 129, 499 }, { 100, 300 }, { 700, Canvas::Width - 1 } };
    std::vector<Rgb> got(Canvas::Width);
    for (int y = 4; y <= 10; ++y) {
        const Rgb *row = c.image().row(y);
        for (const auto &span : spans) {
            const int x0 = span[0], x1 = span[1];
            // The span is written from the start of the buffer, not at x0: pixels 60 to 70 land in
            // got[0] to got[10]. What lies beyond is left from earlier spans, so only x1 - x0 + 1
            // entries are compared.
            c.copySpan(y, x0, x1, got.data());
            EXPECT_TRUE(std::equal(got.begin(), got.begin() + (x1 - x0 + 1), row + x0))
                    << "row " << y << ", pixels " << x0 << " to " << x1;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Canvas, CopySpan,
    testing::Values(SpanCase{ "backColourUnderTheSpans", false }, SpanCase{ "aPictureUnderTheSpans", true }),
    cases::ByName());

// `tip` indexes both the figure's vertices and the shown angles. `seed` must lie on the slice's
// bisector about 10 pixels from that tip, since the test takes its direction from it.
struct SectorCase
{
    const char *name;
    int tip;
    Point seed;
    int colour;
};

class InitialSectors : public testing::TestWithParam<SectorCase>
{
};

TEST_P(InitialSectors, fillTheirSlice)
{
    const SectorCase &c = GetParam();
    std::array<int, 5> shown;
    const StarFigure f = initialStar(shown);
    Canvas canvas;
    canvas.setDrawWidth(3);
    PaintAngleSectors(canvas, f, shown);
    const Image &img = canvas.image();

    EXPECT_EQ(img.pixel(c.seed.x, c.seed.y), QBColor(c.colour));
    // Along the bisector: coloured well inside the disc, background just outside it.
    const PointF v = f.vertex[c.tip];
    // Dividing by the seed's distance of 10 gives a step of about one pixel along the bisector.
    // The seed is in whole pixels, so the direction is slightly rounded, and the probes keep 4
    // pixels inside the radius and 3 outside it.
    const double ux = (c.seed.x - v.x) / 10.0, uy = (c.seed.y - v.y) / 10.0;
    const int r = SectorRadius(shown[c.tip]);
    EXPECT_EQ(img.pixel(nearest(v.x + ux * (r - 4)), nearest(v.y + uy * (r - 4))), QBColor(c.colour));
    EXPECT_EQ(img.pixel(nearest(v.x + ux * (r + 3)), nearest(v.y + uy * (r + 3))), green);
    // Behind the tip, outside the slice, nothing is painted.
    EXPECT_EQ(img.pixel(nearest(v.x - ux * 15), nearest(v.y - uy * 15)), green);
}

INSTANTIATE_TEST_SUITE_P(Canvas, InitialSectors,
    testing::Values(
        SectorCase{ "ALightYellow", 0, { 400, 110 }, Palette::LightYellow },
        SectorCase{ "BLightRed", 1, { 157, 493 }, Palette::LightRed },
        SectorCase{ "CLightMagenta", 2, { 591, 203 }, Palette::LightMagenta },
        SectorCase{ "DLightBlue", 3, { 110, 252 }, Palette::LightBlue },
        SectorCase{ "ELightGreen", 4, { 643, 543 }, Palette::LightGreen }),
    cases::ByName());

TEST(Canvas, sectorPainterLeavesNoWhiteAndRestoresSettings)
{
    std::array<int, 5> shown;
    const StarFigure f = initialStar(shown);
    // Pins the starting angle of tip 0, so a changed start figure stops the test here.
    ASSERT_EQ(shown[0], 61);
    Canvas c;
    // An unusual width, so that a painter which left its own behind would show in the check of
    // drawWidth() below.
    c.setDrawWidth(25);
    PaintAngleSectors(c, f, shown);
    EXPECT_EQ(count(c.image(), white), 0);
    EXPECT_EQ(c.drawWidth(), 25);
    EXPECT_EQ(c.fillStyle(), Canvas::FillStyle::Transparent);
    // The fill colour expected afterwards is LightGreen, which is tip 4's colour in the
    // InitialSectors table.
    EXPECT_EQ(c.fillColor(), QBColor(Palette::LightGreen));
    // Painting again over itself changes nothing.
    const Image once = c.image();
    PaintAngleSectors(c, f, shown);
    EXPECT_EQ(c.image(), once);
}

// A repaint held back runs where the canvas is settled or drawn on, never
// inside a const read: such a read stops the program rather than give the
// image as it was before the repaint.
TEST(CanvasDeathTest, constReadWithARepaintWaitingStops)
{
    Canvas c;
    int runs = 0;
    c.deferRepaint([&](Canvas &canvas) {
        ++runs;
        canvas.line(10, 10, 40, 10, white);
    });
    // The const reference picks the const overload of image(), which may not run the repaint; the
    // same call on `c` may.
    const Canvas &reader = c;
    // The statement runs in a child process, and "settle" is matched against what that prints to
    // standard error. The canvas here is untouched, so the repaint is still waiting for the checks
    // that follow.
    EXPECT_DEATH(reader.image(), "settle");
    EXPECT_DEATH(reader.isClearSpan(10, 0, 50), "settle");
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(c.waiting());
    // The non-const read runs the waiting repaint first. After it the const read below is allowed,
    // and the repaint must have run just once.
    EXPECT_EQ(c.image().pixel(20, 10), white);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(reader.image().pixel(20, 10), white);
}

// The image the board shows at start-up, as a number every build and every
// front end must give: the same pixels from any compiler and library.
TEST(Canvas, startUpSectorsHash)
{
    std::array<int, 5> shown;
    const StarFigure f = initialStar(shown);
    Canvas c;
    c.setDrawWidth(3);
    PaintAngleSectors(c, f, shown);
    EXPECT_EQ(ImageHash(c.image()), 0x0a730c088106986full);
}

TEST(Canvas, imageHashTakesTheRgbBytesOnly)
{
    Image image(2, 1);
    image.setPixel(0, 0, rgb(1, 2, 3));
    image.setPixel(1, 0, rgb(4, 5, 6));
    // FNV-1a of the bytes 1, 2, 3, 4, 5, 6.
    EXPECT_EQ(ImageHash(image), 0x9746a713f3a6584aull);
    // The same red, green and blue with a top byte of zero: the hash must not change with that
    // byte.
    image.setPixel(0, 0, 0x00010203u);
    EXPECT_EQ(ImageHash(image), 0x9746a713f3a6584aull);
    // The last two bytes swapped, which shows that their order counts.
    image.setPixel(1, 0, rgb(4, 6, 5));
    EXPECT_NE(ImageHash(image), 0x9746a713f3a6584aull);
}

struct BlocksCase
{
    const char *name;
    Image image;
};

class PixelBlocksCases : public testing::TestWithParam<BlocksCase>
{
};

// Every pixel not of the ground colour lies in exactly one rectangle, of its
// own colour; ground pixels lie in none.
TEST_P(PixelBlocksCases, coverTheImageOnce)
{
    const Image &image = GetParam().image;
    const PixelBlocks blocks = GatherPixelBlocks(image);
    // Starts as all ground, so painting the rectangles over it must rebuild the image. That alone
    // would miss two overlapping rectangles of one colour, which is why `times` counts how often
    // each pixel is covered.
    Image covered(image.width(), image.height(), blocks.ground);
    Image times(image.width(), image.height(), 0);
    for (const auto &[colour, rects] : blocks.rects) {
        EXPECT_NE(colour, blocks.ground);
        for (const Rect &r : rects) {
            ASSERT_FALSE(r.isEmpty());
            // right() and bottom() are the last pixels inside the rectangle. Checked before the
            // loops, so that setPixel stays within both images.
            ASSERT_TRUE(image.rect().contains(r.left(), r.top()) && image.rect().contains(r.right(), r.bottom()));
            for (int y = r.top(); y <= r.bottom(); ++y) {
                for (int x = r.left(); x <= r.right(); ++x) {
                    covered.setPixel(x, y, colour);
                    times.setPixel(x, y, times.pixel(x, y) + 1);
                }
            }
        }
    }
    EXPECT_EQ(covered, image);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(times.pixel(x, y), image.pixel(x, y) == blocks.ground ? 0u : 1u) << x << "," << y;
}

std::vector<BlocksCase> blocksCases()
{
    using images::make;
    // The fixed seed repeats the same images from run to run. Another standard library may spread
    // the numbers differently, which does no harm, as the test compares against the image it was
    // given and not against stored results.
    std::mt19937 random(7);
    const auto bounded = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    std::vector<BlocksCase> out;
    out.push_back({ "oneColour", make(9, 7, [](int, int) { return QBColor(Palette::Green); }) });
    // No two neighbours share a colour, so each rectangle can only be one pixel: of the 63 pixels,
    // 32 are colour 6, the ground, and 31 need a rectangle.
    out.push_back({ "chequers", make(9, 7, [](int x, int y) { return QBColor((x + y) % 2 ? 11 : 6); }) });
    // Columns 0 to 2, 3 to 8 and 9: colour 12 is the ground with six columns of ten, and the other
    // two stripes touch the left and right edges.
    out.push_back({ "stripesThatEndAtTheEdges", make(10, 6, [](int x, int) { return QBColor(x < 3 ? 2 : x < 9 ? 12 : 9); }) });
    // Runs that repeat, end and start again from row to row.
    out.push_back({ "steps", make(12, 12, [](int x, int y) { return QBColor(x >= y / 2 && x < 6 + y / 3 ? 13 : 2); }) });
    out.push_back({ "randomFourColours", make(37, 23, [&](int, int) { return QBColor(bounded(4) * 3); }) });
    // Blocks of 5 by 3 pixels, one in four along a row, in which about two pixels in three take
    // colour 14. This gives short broken runs on a wide ground.
    out.push_back({ "randomRunsMostlyGreen", make(40, 30, [&](int x, int y) {
                        return (x / 5 + y / 3) % 4 == 0 && bounded(3) ? QBColor(14) : QBColor(Palette::Green);
                    }) });
    return out;
}

INSTANTIATE_TEST_SUITE_P(Canvas, PixelBlocksCases, testing::ValuesIn(blocksCases()), cases::ByName());

TEST(Canvas, pixelBlocksGroundIsTheCommonestColour)
{
    // Only (0, 0), (1, 0) and (0, 1) are red, so white leads by 12 pixels to 3 although the first
    // pixel is red.
    EXPECT_EQ(GatherPixelBlocks(images::make(5, 3, [](int x, int y) { return x + y < 2 ? red : white; })).ground, white);
    // Equally common: the lower word.
    EXPECT_EQ(GatherPixelBlocks(images::make(4, 1, [](int x, int) { return x < 2 ? red : white; })).ground,
              std::min(red, white));
}

} // namespace
