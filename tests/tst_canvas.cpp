// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Canvas.h"
#include "Palette.h"
#include "PixelBlocks.h"
#include "PixelCount.h"
#include "SectorPainter.h"
#include "StarFigure.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QTest>

#include <cmath>

namespace {

// Green is also the canvas's back colour, so the tests below read a green pixel as one that
// nothing has painted.
const QRgb green = QBColor(Palette::Green);
const QRgb white = QBColor(Palette::White);
const QRgb red = QBColor(Palette::LightRed);

using board::count;

// A white box from (10, 10) to (40, 40) cut by its diagonal.
void drawBoxWithDiagonal(Canvas &c)
{
    // With a width of 1 the borders lie on exact pixels, and the diagonal's pixels touch only at
    // their corners, so a fill that stepped diagonally would leak through it.
    c.setDrawWidth(1);
    c.line(10, 10, 40, 10, white);
    c.line(40, 10, 40, 40, white);
    c.line(40, 40, 10, 40, white);
    c.line(10, 40, 10, 10, white);
    c.line(10, 10, 40, 40, white);
}

// The figure is returned and its five tip angles go out through the parameter. Both come from the
// same vertices, as PaintAngleSectors is given them together.
StarFigure initialStar(std::array<int, 5> &shown)
{
    StarFigure f;
    SetInitialVertices(f);
    shown = ComputeTipAngles(f).value;
    return f;
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data runs first and supplies the
// rows for the slot of the same name.
class TestCanvas : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void floodFill_data();
    void floodFill();
    void floodFillPaintsOverEveryColourInside();
    void circle_data();
    void circle();
    void clearBringsBackThePicture();
    void copySpanReadsAsTheImage_data();
    void copySpanReadsAsTheImage();
    void initialSectors_data();
    void initialSectors();
    void sectorPainterLeavesNoWhiteAndRestoresSettings();
    void pixelBlocksAreTheImage_data();
    void pixelBlocksAreTheImage();
};

void TestCanvas::floodFill_data()
{
    QTest::addColumn<QPoint>("seed");
    QTest::addColumn<bool>("painted");
    QTest::addColumn<QPoint>("filled");
    QTest::addColumn<QPoint>("untouched");

    // At (32, 14) x is greater than y, so the seed is above the diagonal. The pixel (38, 12) is in
    // the same triangle and must be filled, while (12, 38) lies across the diagonal.
    QTest::newRow("upper triangle, diagonal holds") << QPoint(32, 14) << true << QPoint(38, 12) << QPoint(12, 38);
    QTest::newRow("lower triangle, diagonal holds") << QPoint(14, 32) << true << QPoint(12, 38) << QPoint(38, 12);
    // When nothing is painted the test returns before it reads the filled point, so (-1, -1) only
    // takes up the column.
    QTest::newRow("seed on the border") << QPoint(10, 25) << false << QPoint(-1, -1) << QPoint(20, 15);
    QTest::newRow("seed left of the canvas") << QPoint(-1, 20) << false << QPoint(-1, -1) << QPoint(0, 20);
    // Rows run from 0 to Height - 1, so Height is the first row below the canvas.
    QTest::newRow("seed below the canvas") << QPoint(20, Canvas::Height) << false << QPoint(-1, -1) << QPoint(20, Canvas::Height - 1);
}

void TestCanvas::floodFill()
{
    QFETCH(QPoint, seed);
    QFETCH(bool, painted);
    QFETCH(QPoint, filled);
    QFETCH(QPoint, untouched);

    Canvas c;
    drawBoxWithDiagonal(c);
    // The copy has pixels of its own, so later painting on the canvas cannot change what the test
    // compares with.
    const QImage before = c.image().copy();
    c.setFillColor(red);
    // White is the colour that stops the fill. The result tells whether the seed could be filled
    // at all.
    QCOMPARE(c.floodFill(seed.x(), seed.y(), white), painted);
    if (!painted) {
        // Comparing the whole image shows that a refused seed changes no pixel anywhere.
        QCOMPARE(c.image(), before);
        return;
    }
    QCOMPARE(c.image().pixel(filled), red);
    QCOMPARE(c.image().pixel(untouched), green);
    QCOMPARE(c.image().pixel(60, 60), green);
    // The white border itself is never painted.
    QCOMPARE(count(c.image(), white), count(before, white));
}

void TestCanvas::floodFillPaintsOverEveryColourInside()
{
    Canvas c;
    drawBoxWithDiagonal(c);
    // A stroke in the fill colour and one in another colour, inside the triangle.
    c.setDrawWidth(3);
    // This stroke already has the fill colour. A fill that took such pixels for a border, or for
    // pixels already visited, could leave parts of the triangle unfilled.
    c.line(30, 14, 37, 14, red);
    c.line(34, 20, 37, 24, QBColor(Palette::LightBlue));
    c.setFillColor(red);
    QVERIFY(c.floodFill(38, 12, white));
    // Only white stops the fill, so the blue stroke must vanish completely, with no pixel left at
    // its edges.
    QCOMPARE(count(c.image(), QBColor(Palette::LightBlue)), 0);
    QCOMPARE(c.image().pixel(32, 15), red);
}

void TestCanvas::circle_data()
{
    QTest::addColumn<bool>("solid");
    QTest::newRow("transparent: outline only") << false;
    QTest::newRow("solid: disc in the fill colour") << true;
}

void TestCanvas::circle()
{
    QFETCH(bool, solid);
    Canvas c;
    c.setDrawWidth(1);
    c.setFillColor(QBColor(Palette::LightYellow));
    c.setFillStyle(solid ? Canvas::FillStyle::Solid : Canvas::FillStyle::Transparent);
    c.circle(100, 100, 30, white);

    // With centre (100, 100) and radius 30, the outline passes through (130, 100) on the right and
    // (100, 70) at the top. It is white in both fill styles.
    QCOMPARE(c.image().pixel(130, 100), white);
    QCOMPARE(c.image().pixel(100, 70), white);
    QCOMPARE(c.image().pixel(100, 100), solid ? QBColor(Palette::LightYellow) : green);
    // This point is about 22 pixels from the centre, well inside the radius of 30, so it tells a
    // filled disc from a mere spot at the centre.
    QCOMPARE(c.image().pixel(120, 110), solid ? QBColor(Palette::LightYellow) : green);
    QCOMPARE(c.image().pixel(132, 100), green);
}

void TestCanvas::clearBringsBackThePicture()
{
    Canvas c;
    c.setDrawWidth(6);
    c.line(10, 10, 300, 200, red);
    c.clear();
    // No picture has been taken yet, so clearing gives the back colour in every pixel.
    QCOMPARE(count(c.image(), green), Canvas::Width * Canvas::Height);

    c.line(10, 10, 300, 200, red);
    // From here on, clear() returns to the canvas as it is now, with the red line, instead of to
    // plain green.
    c.takePicture();
    const QImage printed = c.image().copy();
    c.line(500, 10, 600, 600, QBColor(Palette::LightBlue));
    c.clear();
    QCOMPARE(c.image(), printed);
    // A second clear must give the same result, since the picture is kept and not used up by the
    // first.
    c.clear();
    QCOMPARE(c.image(), printed);
}

void TestCanvas::copySpanReadsAsTheImage_data()
{
    QTest::addColumn<bool>("picture");
    QTest::newRow("back colour under the spans") << false;
    QTest::newRow("a picture under the spans") << true;
}

// Pixels on both sides of the mask's 64-pixel words, and a line drawn and
// erased again, which leaves back-colour pixels that were once marked.
void TestCanvas::copySpanReadsAsTheImage()
{
    QFETCH(bool, picture);
    Canvas c;
    c.setDrawWidth(1);
    if (picture) {
        // The diagonal becomes part of the picture, so the spans must also read red pixels that
        // were not drawn after it was taken.
        c.line(0, 0, Canvas::Width - 1, Canvas::Height - 1, red);
        c.takePicture();
    }
    // Pixels 63 and 64 are the last of one mask word and the first of the next, as are 127 and
    // 128. The strokes cover rows 5 to 9.
    for (int x : { 0, 63, 64, 127, 128, 500, Canvas::Width - 1 })
        c.line(x, 5, x, 9, white);
    c.line(100, 7, 300, 7, red);
    c.line(100, 7, 300, 7, green);
    // Both ends of a span are included. { 64, 64 } is one pixel at the start of a word, { 65, 126
    // } stays inside that word, and { 63, 128 } takes in the whole word and one pixel on each
    // side.
    const int spans[][2] = { { 0, 0 }, { 0, Canvas::Width - 1 }, { 60, 70 }, { 64, 64 }, { 65, 126 },
                             { 63, 128 }, { 129, 499 }, { 100, 300 }, { 700, Canvas::Width - 1 } };
    // One buffer, wide enough for a full row, serves every span. Entries past the current span are
    // left from earlier ones and are not compared.
    std::vector<QRgb> got(Canvas::Width);
    for (int y = 4; y <= 10; ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(c.image().constScanLine(y));
        for (const auto &span : spans) {
            const int x0 = span[0], x1 = span[1];
            c.copySpan(y, x0, x1, got.data());
            QVERIFY2(std::equal(got.begin(), got.begin() + (x1 - x0 + 1), row + x0),
                     qPrintable(QStringLiteral("row %1, pixels %2 to %3").arg(y).arg(x0).arg(x1)));
        }
    }
}

void TestCanvas::initialSectors_data()
{
    QTest::addColumn<int>("tip");
    // Each seed stands about ten pixels from its tip along the bisector. initialSectors derives
    // its direction from that distance, so a seed cannot be moved nearer or farther alone.
    QTest::addColumn<QPoint>("seed");
    QTest::addColumn<int>("colour");
    QTest::newRow("A light yellow") << 0 << QPoint(400, 110) << Palette::LightYellow;
    QTest::newRow("B light red") << 1 << QPoint(157, 493) << Palette::LightRed;
    QTest::newRow("C light magenta") << 2 << QPoint(591, 203) << Palette::LightMagenta;
    QTest::newRow("D light blue") << 3 << QPoint(110, 252) << Palette::LightBlue;
    QTest::newRow("E light green") << 4 << QPoint(643, 543) << Palette::LightGreen;
}

void TestCanvas::initialSectors()
{
    QFETCH(int, tip);
    QFETCH(QPoint, seed);
    QFETCH(int, colour);

    std::array<int, 5> shown;
    const StarFigure f = initialStar(shown);
    Canvas c;
    c.setDrawWidth(3);
    PaintAngleSectors(c, f, shown);
    const QImage &img = c.image();

    QCOMPARE(img.pixel(seed), QBColor(colour));
    // Along the bisector: coloured well inside the disc, background just outside it.
    const PointF v = f.vertex[tip];
    // Dividing by the ten pixels between tip and seed gives a vector of about unit length, so the
    // offsets below are distances in pixels.
    const double ux = (seed.x() - v.x) / 10.0, uy = (seed.y() - v.y) / 10.0;
    // The radius depends on the angle shown at the tip, so it is asked for each tip. The margins
    // of 4 and 3 pixels keep the samples off the rounded edge of the disc.
    const int r = SectorRadius(shown[tip]);
    QCOMPARE(img.pixel(qRound(v.x + ux * (r - 4)), qRound(v.y + uy * (r - 4))), QBColor(colour));
    QCOMPARE(img.pixel(qRound(v.x + ux * (r + 3)), qRound(v.y + uy * (r + 3))), green);
    // Behind the tip, outside the slice, nothing is painted.
    QCOMPARE(img.pixel(qRound(v.x - ux * 15), qRound(v.y - uy * 15)), green);
}

void TestCanvas::sectorPainterLeavesNoWhiteAndRestoresSettings()
{
    std::array<int, 5> shown;
    const StarFigure f = initialStar(shown);
    QCOMPARE(shown[0], 61);
    Canvas c;
    // A width that the painter is unlikely to use itself makes it visible if the old width is not
    // put back.
    c.setDrawWidth(25);
    PaintAngleSectors(c, f, shown);
    QCOMPARE(count(c.image(), white), 0);
    QCOMPARE(c.drawWidth(), 25);
    QCOMPARE(c.fillStyle(), Canvas::FillStyle::Transparent);
    // The fill colour is not put back: it stays at light green, the colour of tip E.
    QCOMPARE(c.fillColor(), QBColor(Palette::LightGreen));
    // Painting again over itself changes nothing.
    const QImage once = c.image().copy();
    PaintAngleSectors(c, f, shown);
    QCOMPARE(c.image(), once);
}

void TestCanvas::pixelBlocksAreTheImage_data()
{
    QTest::addColumn<QImage>("image");
    // The lambda asks for the colours row by row from the left, once per pixel. The random
    // patterns depend on that order to come out the same in every run.
    const auto make = [](int w, int h, auto colourAt) {
        QImage image(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image.setPixel(x, y, colourAt(x, y));
        return image;
    };
    QTest::newRow("one colour") << make(9, 7, [](int, int) { return QBColor(Palette::Green); });
    // No two pixels that share a side have the same colour, so no run is longer than one pixel.
    QTest::newRow("chequers") << make(9, 7, [](int x, int y) { return QBColor((x + y) % 2 ? 11 : 6); });
    QTest::newRow("stripes that end at the edges") << make(10, 6, [](int x, int) { return QBColor(x < 3 ? 2 : x < 9 ? 12 : 9); });
    // Runs that repeat, end and start again from row to row.
    QTest::newRow("steps") << make(12, 12, [](int x, int y) { return QBColor(x >= y / 2 && x < 6 + y / 3 ? 13 : 2); });
    QRandomGenerator random(7);
    QTest::newRow("random, four colours") << make(37, 23, [&](int, int) { return QBColor(int(random.bounded(4)) * 3); });
    // Blocks of 5 by 3 pixels, one in four, get colour 14 in about two pixels of three. The
    // generator is asked only inside those blocks.
    QTest::newRow("random runs, mostly green") << make(40, 30, [&](int x, int y) {
        return (x / 5 + y / 3) % 4 == 0 && random.bounded(3) ? QBColor(14) : QBColor(Palette::Green);
    });
}

// Scaled by a whole factor on a raster device, the squares are the image enlarged.
void TestCanvas::pixelBlocksAreTheImage()
{
    QFETCH(QImage, image);
    constexpr int factor = 3;
    QImage painted(image.size() * factor, QImage::Format_RGB32);
    painted.fill(Qt::black);
    {
        // The painter must be finished before the image is compared, hence the inner scope.
        QPainter painter(&painted);
        painter.scale(factor, factor);
        PaintPixelBlocks(painter, image);
    }
    // The fast transformation repeats pixels without blending, so each source pixel becomes an
    // exact square of 3 by 3.
    QCOMPARE(painted, image.scaled(image.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

QTEST_GUILESS_MAIN(TestCanvas)
#include "tst_canvas.moc"
