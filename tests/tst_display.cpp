// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The window on screens of different device pixel ratios. CTest runs this file
// once per ratio; TST_DISPLAY_RATIO says which ratio that run must get.
#include "Window.h"
#include "Gamen.h"
#include "Overlay.h"
#include "Palette.h"

#include <QBackingStore>
#include <QLabel>
#include <QTest>
#include <QWindow>

#include <cmath>

namespace {

constexpr QPoint CanvasOrigin(8, 48);

// Counts the paint events of one widget, so a test can wait for the screen.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *w) { w->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// What the window shows: its backing store, in device pixels.
QImage onScreen(Window &form)
{
    auto *image = dynamic_cast<QImage *>(form.backingStore()->paintDevice());
    return image ? image->copy() : QImage();
}

// Single-pixel stripes and crossings in five colours, where no overlay object lies:
// any smoothing or misplaced sample shows up as a wrong colour.
void drawFinePattern(Canvas &canvas)
{
    static constexpr int colours[] = { Palette::LightBlue, Palette::LightRed, Palette::LightYellow,
                                       Palette::LightMagenta, Palette::White };
    canvas.setDrawWidth(1);
    for (int i = 0; i < 55; ++i)
        canvas.line(690 + 2 * i, 270, 690 + 2 * i, 450, QBColor(colours[i % 5]));
    for (int j = 0; j < 60; ++j)
        canvas.line(690, 270 + 3 * j, 800, 270 + 3 * j, QBColor(colours[(j + 2) % 5]));
    canvas.setDrawWidth(3);
}

void hideOverlay(Window &form)
{
    for (LineObject *side : form.core.Line1)
        side->setVisible(false);
    for (QLabel *letter : form.Label2)
        letter->hide();
}

// Device pixels whose 2 x 2 (or r x r) block is not of one colour: there are
// some where something was drawn at the device's own resolution.
int mixedBlocks(const QImage &screen, QRect logical, int r)
{
    int mixed = 0;
    for (int y = logical.top(); y <= logical.bottom(); ++y) {
        for (int x = logical.left(); x <= logical.right(); ++x) {
            const QRgb first = screen.pixel(x * r, y * r);
            bool uniform = true;
            for (int dy = 0; dy < r && uniform; ++dy)
                for (int dx = 0; dx < r && uniform; ++dx)
                    uniform = screen.pixel(x * r + dx, y * r + dy) == first;
            mixed += uniform ? 0 : 1;
        }
    }
    return mixed;
}

} // namespace

class TestDisplay : public QObject
{
    Q_OBJECT

private:
    qreal ratio = 1;
    bool waitForPaint(PaintCounter &counter, int before)
    {
        return QTest::qWaitFor([&] { return counter.count > before; });
    }

private Q_SLOTS:
    void initTestCase()
    {
        ratio = qEnvironmentVariable("TST_DISPLAY_RATIO", QStringLiteral("1")).toDouble();
    }

    void windowScalesWithTheRatio()
    {
        Window form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.devicePixelRatioF(), ratio);
        QCOMPARE(form.gamen->devicePixelRatioF(), ratio);
        // The layout stays in logical pixels; the screen gets ratio times as many.
        QCOMPARE(form.size(), QSize(917, 687));
        const QImage screen = onScreen(form);
        QCOMPARE(screen.size(), QSize(qRound(917 * ratio), qRound(687 * ratio)));
    }

    // Every device pixel of the canvas shows the raster pixel its centre falls in:
    // at a whole ratio r each raster pixel is an exact r x r block; at a fractional
    // one the blocks are one or two device pixels wide, never a blend. The same
    // on a board scaled to a larger window, at r times its scale.
    void rasterShownAsWholePixels_data()
    {
        QTest::addColumn<QSize>("client");
        QTest::newRow("917x687") << QSize(917, 687);
        QTest::newRow("1834x1374, s = 2") << QSize(1834, 1374);
        QTest::newRow("1280x800, s = 1.16") << QSize(1280, 800);
    }
    void rasterShownAsWholePixels()
    {
        QFETCH(QSize, client);
        Window form;
        form.resize(client);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        PaintCounter paints(form.gamen);
        hideOverlay(form);
        drawFinePattern(form.gamen->canvas());
        // Drawn past the board: its frame tells the canvas widget.
        form.sync();
        QVERIFY(waitForPaint(paints, 0));

        const QImage &raster = form.gamen->canvasImage();
        const QImage screen = onScreen(form);
        const double scale = form.scale();
        const QPoint canvasOrigin = form.gamen->pos();
        auto source = [&](int device, int origin, int size, int &a, int &b) {
            // A centre exactly on a raster pixel's edge may go either way.
            const double s = ((device + 0.5) / ratio - origin) / scale;
            a = int(std::floor(s));
            b = (s == std::floor(s)) ? a - 1 : a;
            return a >= 0 && b >= 0 && a < size && b < size;
        };
        int checked = 0;
        for (int Y = 0; Y < screen.height(); ++Y) {
            int ya, yb;
            if (!source(Y, canvasOrigin.y(), Canvas::Height, ya, yb))
                continue;
            for (int X = 0; X < screen.width(); ++X) {
                int xa, xb;
                if (!source(X, canvasOrigin.x(), Canvas::Width, xa, xb))
                    continue;
                const QRgb shown = screen.pixel(X, Y);
                const bool ok = shown == raster.pixel(xa, ya) || shown == raster.pixel(xb, ya)
                                || shown == raster.pixel(xa, yb) || shown == raster.pixel(xb, yb);
                if (!ok) {
                    QFAIL(qPrintable(QStringLiteral("device pixel (%1, %2) shows %3, raster (%4, %5) is %6")
                                         .arg(X).arg(Y).arg(shown, 8, 16).arg(xa).arg(ya)
                                         .arg(raster.pixel(xa, ya), 8, 16)));
                }
                ++checked;
            }
        }
        // The whole canvas was looked at, a band of half pixels at most excepted.
        const double k = ratio * scale;
        QVERIFY(checked >= int(std::floor(Canvas::Width * k) - 1) * int(std::floor(Canvas::Height * k) - 1));
    }

    // The exact block colours at ratio 2, read off the grabbed window.
    void blocksAtRatioTwo_data()
    {
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<int>("colour");
        QTest::newRow("background") << QPoint(20, 600) << Palette::Green;
        QTest::newRow("stripe blue") << QPoint(690, 271) << Palette::LightBlue;
        QTest::newRow("stripe red") << QPoint(692, 271) << Palette::LightRed;
        QTest::newRow("gap between stripes") << QPoint(691, 271) << Palette::Green;
        QTest::newRow("crossing line") << QPoint(691, 270) << Palette::LightYellow;
        QTest::newRow("last stripe") << QPoint(798, 449) << Palette::White;
    }
    void blocksAtRatioTwo()
    {
        if (ratio != 2)
            QSKIP("runs at device pixel ratio 2");
        QFETCH(QPoint, pixel);
        QFETCH(int, colour);
        Window form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        PaintCounter paints(form.gamen);
        drawFinePattern(form.gamen->canvas());
        // Drawn past the board: its frame tells the canvas widget.
        form.sync();
        QVERIFY(waitForPaint(paints, 0));
        const QImage screen = form.grab().toImage();
        QCOMPARE(screen.size(), QSize(1834, 1374));
        const QPoint d = (CanvasOrigin + pixel) * 2;
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx)
                QCOMPARE(QColor(screen.pixel(d.x() + dx, d.y() + dy)), QColor(QBColor(colour)));
        // The blocks around it belong to their own raster pixels.
        QCOMPARE(QColor(screen.pixel(d.x() - 1, d.y())), QColor(form.gamen->canvasImage().pixel(pixel.x() - 1, pixel.y())));
        QCOMPARE(QColor(screen.pixel(d.x() + 2, d.y())), QColor(form.gamen->canvasImage().pixel(pixel.x() + 1, pixel.y())));
    }

    // The side lines, the letters and the heading are drawn at the device's
    // resolution, not enlarged from the logical one.
    void overlayAndTextAtDeviceResolution()
    {
        if (ratio != 2)
            QSKIP("runs at device pixel ratio 2");
        Window form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QImage screen = form.grab().toImage();
        // Side A-B runs from (400, 100) to (150, 500) on the canvas.
        QVERIFY(mixedBlocks(screen, QRect(CanvasOrigin + QPoint(150, 100), QSize(250, 400)), 2) > 100);
        QVERIFY(mixedBlocks(screen, form.Label2[0]->geometry().translated(CanvasOrigin), 2) > 10);
        QVERIFY(mixedBlocks(screen, form.Label1->geometry(), 2) > 50);
        // A side is 4 logical pixels wide, not 4 device pixels: a horizontal cut
        // through A-B at y = 300 crosses about 4.7 logical, 9.4 device pixels of it.
        int white = 0;
        const int row = (CanvasOrigin.y() + 300) * 2;
        for (int X = (CanvasOrigin.x() + 250) * 2; X < (CanvasOrigin.x() + 300) * 2; ++X)
            white += screen.pixel(X, row) == QBColor(Palette::White) ? 1 : 0;
        QVERIFY2(white >= 8 && white <= 10, qPrintable(QString::number(white)));
    }

    // A drag repaints the screen in small pieces; the pieces fit together into
    // exactly what a full repaint shows, with no seams or stale device pixels.
    void partialRepaintsMatchFullRepaint()
    {
        Window form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        PaintCounter paints(form.gamen);
        QWindow *window = form.windowHandle();
        QPoint at = CanvasOrigin + QPoint(150, 500);
        QTest::mousePress(window, Qt::LeftButton, {}, at);
        for (const QPoint step : { QPoint(7, -3), QPoint(5, 11), QPoint(-13, 1), QPoint(3, 3), QPoint(17, -9) }) {
            const int before = paints.count;
            at += step;
            QTest::mouseMove(window, at);
            QVERIFY(waitForPaint(paints, before));
        }
        QTest::mouseRelease(window, Qt::LeftButton, {}, at);
        QCOMPARE(form.core.dragVertex, 0);

        const QImage shown = onScreen(form).convertToFormat(QImage::Format_RGB32);
        const QImage full = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), full.size());
        const QRect canvas(QPointF(CanvasOrigin * ratio).toPoint(), QSizeF(QSizeF(806, 630) * ratio).toSize());
        for (int Y = canvas.top(); Y <= canvas.bottom(); ++Y) {
            for (int X = canvas.left(); X <= canvas.right(); ++X) {
                if (shown.pixel(X, Y) != full.pixel(X, Y))
                    QFAIL(qPrintable(QStringLiteral("device pixel (%1, %2) differs from a full repaint").arg(X).arg(Y)));
            }
        }
    }

    // Pointer events travel through the screen's device pixels and arrive on
    // the canvas in its own pixels: a drag moves the vertex by what the pointer
    // moved in canvas pixels, whatever the ratio.
    void pointerMapsToCanvasPixels()
    {
        Window form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QWindow *window = form.windowHandle();
        const QPoint labelA = form.Label2[0]->pos();
        QTest::mousePress(window, Qt::LeftButton, {}, CanvasOrigin + QPoint(405, 95));
        QCOMPARE(form.core.dragVertex, 1);
        QTest::mouseMove(window, CanvasOrigin + QPoint(435, 115));
        QTest::mouseRelease(window, Qt::LeftButton, {}, CanvasOrigin + QPoint(435, 115));
        QCOMPARE(form.core.starFigure.vertex[0].x, 430.0f);
        QCOMPARE(form.core.starFigure.vertex[0].y, 120.0f);
        QCOMPARE(form.Label2[0]->pos(), labelA + QPoint(30, 20));
        QCOMPARE(form.core.Line1[0]->x1(), 430.0f);
        QCOMPARE(form.core.Line1[4]->y2(), 120.0f);
    }
};

QTEST_MAIN(TestDisplay)
#include "tst_display.moc"
