// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The web page's canvas view against the desktop's: the overlay's lines as
// the page renders them (PageView) and as the desktop paints them
// (PaintOverlay with the toolkit's raster painter), over the same image, at
// the scales and corner phases a screen gives.

#include "Canvas.h"
#include "CanvasQt.h"
#include "Image.h"
#include "Overlay.h"
#include "OverlayPainter.h"
#include "PageView.h"
#include "Palette.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <vector>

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

QImage desktopPixels(const Overlay &overlay, const Image &image, double k, double phase, QSize size)
{
    QImage out(size, QImage::Format_RGB32);
    out.fill(QBColor(Palette::Green));
    QPainter p(&out);
    // Blocks of the image where the desktop also takes the nearest pixel.
    p.translate(phase, phase);
    p.scale(k, k);
    p.drawImage(0, 0, imageView(image));
    PaintOverlay(p, overlay, QRegion(0, 0, Canvas::Width, Canvas::Height));
    return out;
}

} // namespace

class tst_PageView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void linesCoverTheDesktopsPixels_data()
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
    }
    void linesCoverTheDesktopsPixels()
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

        PageView view;
        view.setGeometry(k, phase, phase, w, h);
        std::vector<std::uint8_t> rgba(std::size_t(w) * std::size_t(h) * 4);
        view.renderRect(image, overlay, Rect(0, 0, w, h), rgba.data(), std::size_t(w) * 4);
        // Rendered in small pieces, as changed tiles are, the view is the same.
        std::vector<std::uint8_t> pieces(rgba.size());
        for (int y = 0; y < h; y += 17) {
            for (int x = 0; x < w; x += 23) {
                const Rect piece = Rect(x, y, 23, 17) & Rect(0, 0, w, h);
                view.renderRect(image, overlay, piece, pieces.data() + (std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4, std::size_t(w) * 4);
            }
        }
        QVERIFY(pieces == rgba);
        const QImage desktop = desktopPixels(overlay, image, k, phase, QSize(w, h));

        // Only where the desktop drew a line: the image's own blocks are the
        // two views' business, the lines must agree to the pixel.
        int differing = 0, lined = 0;
        QPoint first(-1, -1);
        // The device pixels the image covers whole.
        const int inW = int(std::floor(Canvas::Width * k + phase)), inH = int(std::floor(Canvas::Height * k + phase));
        for (int y = 0; y < inH; ++y) {
            for (int x = 0; x < inW; ++x) {
                const std::uint8_t *p = rgba.data() + (std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4;
                const QRgb page = qRgb(p[0], p[1], p[2]);
                const QRgb shown = desktop.pixel(x, y);
                const bool line = qGreen(shown) != 128 || qGreen(page) != 128;
                lined += line;
                if (line && page != shown && ++differing == 1)
                    first = QPoint(x, y);
            }
        }
        QVERIFY(lined > 10000);
        QVERIFY2(differing == 0, qPrintable(QStringLiteral("%1 pixels differ, the first at (%2, %3)")
                                                .arg(differing).arg(first.x()).arg(first.y())));
    }

    // Tiles the board changes while the whole view waits to be rendered are
    // rendered once, with it; those changed where it was rendered already,
    // again.
    void changedTilesAreRenderedOnce_data()
    {
        QTest::addColumn<int>("renderedRows");
        QTest::addColumn<int>("again");
        QTest::newRow("none rendered yet") << 0 << 0;
        // The tiles' rows 48 to 143 stand half in the 100 rows rendered.
        QTest::newRow("the first 100 rows rendered") << 100 << 208 * 96;
    }
    void changedTilesAreRenderedOnce()
    {
        QFETCH(int, renderedRows);
        QFETCH(int, again);
        Overlay overlay(Rect(0, 0, Canvas::Width, Canvas::Height));
        overlay.shape()->setVisible(false);
        const Image image(Canvas::Width, Canvas::Height, QBColor(Palette::Green));
        PageView view;
        view.setGeometry(1, 0, 0, Canvas::Width, Canvas::Height);
        const std::size_t row = std::size_t(Canvas::Width) * 4;
        long long area = 0;
        const auto render = [&](std::size_t budget) {
            for (const Rect &r : view.render(image, overlay, budget))
                area += (long long)r.width() * r.height();
        };
        if (renderedRows > 0)
            render(row * std::size_t(renderedRows));
        QCOMPARE(area, (long long)Canvas::Width * renderedRows);
        Canvas::Tiles tiles;
        tiles.markBox(100, 50, 300, 140);
        view.addTiles(tiles);
        for (long long before = -1; before != area;) {
            before = area;
            render(std::size_t(1) << 30);
        }
        QCOMPARE(area, (long long)Canvas::Width * Canvas::Height + again);
    }
};

QTEST_GUILESS_MAIN(tst_PageView)
#include "tst_pageview.moc"
