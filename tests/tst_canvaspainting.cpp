// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The desktop's drawing of the core's canvas with the toolkit's painter, as
// the printed page has it, against the canvas view the screens show.
#include "Canvas.h"
#include "CanvasQt.h"
#include "CanvasView.h"
#include "Image.h"
#include "Overlay.h"
#include "OverlayPainter.h"
#include "Palette.h"
#include "PixelBlocksPainter.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <vector>

Q_DECLARE_METATYPE(Image)

namespace {

struct Line
{
    float x1, y1, x2, y2;
    int width;
};

// The sides of the first star, lines at the angles where the filling's
// rounding differs most, one through a corner and one far off the canvas.
const std::vector<Line> Fixture = {
    { 400, 100, 150, 500, 4 }, { 150, 500, 600, 200, 4 }, { 600, 200, 100, 250, 4 },
    { 100, 250, 650, 550, 4 }, { 650, 550, 400, 100, 4 }, { 20.5f, 30.25f, 780.75f, 31.5f, 4 },
    { 300.5f, 10, 300.5f, 620, 4 }, { 10.3f, 600.7f, 790.1f, 20.9f, 4 }, { -50, -40, 120, 90, 4 },
    { 700, 300, 9000, 5000, 4 }, { 233.4f, 401.6f, 233.4f, 401.6f, 4 },
};

QImage painterPixels(const Overlay &overlay, const Image &image, double k, double phase, QSize size)
{
    QImage out(size, QImage::Format_RGB32);
    out.fill(QBColor(Palette::Green));
    QPainter p(&out);
    // Blocks of the image where the view also takes the nearest pixel.
    p.translate(phase, phase);
    p.scale(k, k);
    p.drawImage(0, 0, imageView(image));
    PaintOverlay(p, overlay, QRegion(0, 0, Canvas::Width, Canvas::Height));
    return out;
}

} // namespace

class TestCanvasPainting : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pixelBlocksAreTheImage_data();
    void pixelBlocksAreTheImage();
    void viewLinesAreThePaintersPixels_data();
    void viewLinesAreThePaintersPixels();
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

void TestCanvasPainting::viewLinesAreThePaintersPixels_data()
{
    QTest::addColumn<double>("k");
    QTest::addColumn<double>("phase");
    QTest::addColumn<bool>("grid");
    QTest::newRow("design size") << 1.0 << 0.0 << false;
    QTest::newRow("design size with the grid") << 1.0 << 0.0 << true;
    QTest::newRow("twice") << 2.0 << 0.0 << false;
    QTest::newRow("full screen 1920x1080") << 1080.0 / 687 << 0.0 << false;
    QTest::newRow("ratio 1.25, corner inside a pixel") << 1.25 << 0.25 << false;
    QTest::newRow("reduced") << 0.75 << 0.5 << false;
    QTest::newRow("reduced with the grid") << 0.75 << 0.5 << true;
    QTest::newRow("half size with the grid") << 0.5 << 0.0 << true;
    QTest::newRow("full screen 1920x1080 with the grid") << 1080.0 / 687 << 0.0 << true;
}

// The overlay's lines as the canvas view renders them and as the toolkit's
// raster painter paints them, over the same image.
void TestCanvasPainting::viewLinesAreThePaintersPixels()
{
    QFETCH(double, k);
    QFETCH(double, phase);
    QFETCH(bool, grid);
    Overlay overlay(Rect(0, 0, Canvas::Width, Canvas::Height));
    for (const Line &l : Fixture) {
        LineObject *line = overlay.addLine();
        line->setStart(l.x1, l.y1);
        line->setEnd(l.x2, l.y2);
        line->setWidth(l.width);
        line->setColor(QBColor(Palette::White));
    }
    for (int i = 0; grid && i <= 25; ++i) {
        LineObject *line = overlay.addLine();
        line->setStart(0, 25.0f * i);
        line->setEnd(800, 25.0f * i);
    }
    for (int i = 0; grid && i <= 32; ++i) {
        LineObject *line = overlay.addLine();
        line->setStart(25.0f * i, 0);
        line->setEnd(25.0f * i, 625);
    }
    overlay.shape()->setVisible(false);
    const Image image(Canvas::Width, Canvas::Height, QBColor(Palette::Green));
    const int w = int(std::ceil(Canvas::Width * k + phase)), h = int(std::ceil(Canvas::Height * k + phase));

    CanvasView view(PixelFormat::Argb32);
    view.setGeometry(k, phase, phase, w, h);
    QImage rendered(w, h, QImage::Format_RGB32);
    view.renderRect(image, overlay, Rect(0, 0, w, h), rendered.bits(), std::size_t(rendered.bytesPerLine()));
    const QImage painted = painterPixels(overlay, image, k, phase, QSize(w, h));

    // Only where the painter drew a line: the image's own blocks are the
    // view's business, the lines must agree to the pixel.
    int differing = 0, lined = 0;
    QPoint first(-1, -1);
    // The device pixels the image covers whole.
    const int inW = int(std::floor(Canvas::Width * k + phase)), inH = int(std::floor(Canvas::Height * k + phase));
    for (int y = 0; y < inH; ++y) {
        for (int x = 0; x < inW; ++x) {
            const QRgb fromView = rendered.pixel(x, y);
            const QRgb shown = painted.pixel(x, y);
            const bool line = qGreen(shown) != 128 || qGreen(fromView) != 128;
            lined += line;
            if (line && fromView != shown && ++differing == 1)
                first = QPoint(x, y);
        }
    }
    QVERIFY(lined > 10000);
    QVERIFY2(differing == 0, qPrintable(QStringLiteral("%1 pixels differ, the first at (%2, %3)")
                                            .arg(differing).arg(first.x()).arg(first.y())));
}

QTEST_GUILESS_MAIN(TestCanvasPainting)
#include "tst_canvaspainting.moc"
