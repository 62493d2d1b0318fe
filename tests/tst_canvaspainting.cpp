// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The desktop's drawing of the core's canvas with the toolkit's painter.
#include "CanvasQt.h"
#include "Image.h"
#include "Palette.h"
#include "PixelBlocksPainter.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QTest>

Q_DECLARE_METATYPE(Image)

class TestCanvasPainting : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pixelBlocksAreTheImage_data();
    void pixelBlocksAreTheImage();
};

void TestCanvasPainting::pixelBlocksAreTheImage_data()
{
    QTest::addColumn<Image>("image");
    const auto make = [](int w, int h, auto colourAt) {
        Image image(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image.setPixel(x, y, colourAt(x, y));
        return image;
    };
    QTest::newRow("one colour") << make(9, 7, [](int, int) { return QBColor(Palette::Green); });
    QTest::newRow("chequers") << make(9, 7, [](int x, int y) { return QBColor((x + y) % 2 ? 11 : 6); });
    QTest::newRow("stripes that end at the edges") << make(10, 6, [](int x, int) { return QBColor(x < 3 ? 2 : x < 9 ? 12 : 9); });
    // Runs that repeat, end and start again from row to row.
    QTest::newRow("steps") << make(12, 12, [](int x, int y) { return QBColor(x >= y / 2 && x < 6 + y / 3 ? 13 : 2); });
    QRandomGenerator random(7);
    QTest::newRow("random, four colours") << make(37, 23, [&](int, int) { return QBColor(int(random.bounded(4)) * 3); });
    QTest::newRow("random runs, mostly green") << make(40, 30, [&](int x, int y) {
        return (x / 5 + y / 3) % 4 == 0 && random.bounded(3) ? QBColor(14) : QBColor(Palette::Green);
    });
}

// Scaled by a whole factor on a raster device, the squares are the image enlarged.
void TestCanvasPainting::pixelBlocksAreTheImage()
{
    QFETCH(Image, image);
    constexpr int factor = 3;
    const QImage view = imageView(image);
    QImage painted(view.size() * factor, QImage::Format_RGB32);
    painted.fill(Qt::black);
    {
        QPainter painter(&painted);
        painter.scale(factor, factor);
        PaintPixelBlocks(painter, image);
    }
    QCOMPARE(painted, view.scaled(view.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

QTEST_GUILESS_MAIN(TestCanvasPainting)
#include "tst_canvaspainting.moc"
