// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The board at window sizes other than its own: one scale for every control
// and the canvas, the canvas pixels shown as blocks, the pointer mapped back
// to canvas pixels, full screen, and the size it opens at.
#include "Board.h"
#include "BoardLayout.h"

#include <QBackingStore>
#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPointingDevice>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWindow>

#include <cmath>
#include <map>
#include <memory>

using namespace board;

namespace {

// Each control's rectangle on the window (the canvas's objects on the canvas).
std::map<QString, QRect> placesOf(Window &form)
{
    std::map<QString, QRect> places;
    for (QWidget *parent : { static_cast<QWidget *>(&form), static_cast<QWidget *>(form.gamen) }) {
        for (QWidget *w : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (!w->objectName().isEmpty())
                places[w->objectName()] = w->geometry();
        }
    }
    return places;
}

void showAt(Window &form, QSize size)
{
    form.resize(size);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        qFatal("window not exposed");
    QCoreApplication::processEvents();
}

// At the scale a window of that client size takes; with no size given, a
// large window laid out at the scale s instead.
void showAtScale(Window &form, QSize client, double s)
{
    if (client.isEmpty()) {
        showAt(form, QSize(1400, 1100));
        form.layoutAt(s);
    } else {
        showAt(form, client);
    }
}

// Single-pixel stripes and crossings in five colours: any smoothing or
// misplaced sample shows as a wrong colour.
void drawFinePattern(Window &form)
{
    for (LineObject *side : form.core.Line1)
        side->setVisible(false);
    for (QLabel *letter : form.Label2)
        letter->hide();
    Canvas &canvas = form.gamen->canvas();
    static constexpr int colours[] = { Palette::LightBlue, Palette::LightRed, Palette::LightYellow,
                                       Palette::LightMagenta, Palette::White };
    canvas.setDrawWidth(1);
    for (int i = 0; i < 100; ++i)
        canvas.line(300 + 2 * i, 100, 300 + 2 * i, 500, QBColor(colours[i % 5]));
    for (int j = 0; j < 80; ++j)
        canvas.line(250, 120 + 3 * j, 550, 120 + 3 * j, QBColor(colours[(j + 2) % 5]));
    canvas.setDrawWidth(3);
}

// What the window shows: its backing store.
QImage onScreen(Window &form)
{
    auto *image = dynamic_cast<QImage *>(form.backingStore()->paintDevice());
    return image ? image->convertToFormat(QImage::Format_RGB32) : QImage();
}

} // namespace

class TestScaling : public QObject
{
    Q_OBJECT

private:
    std::map<QString, QRect> design;

private Q_SLOTS:
    void initTestCase()
    {
        Window form;
        showAt(form, QSize(917, 687));
        design = placesOf(form);
        QCOMPARE(design.at(QStringLiteral("gamen")), QRect(8, 48, 806, 630));
    }

    void layoutAtClientSizes_data()
    {
        QTest::addColumn<QSize>("client");
        QTest::newRow("917x687") << QSize(917, 687);
        QTest::newRow("1280x800") << QSize(1280, 800);
        QTest::newRow("1920x1080") << QSize(1920, 1080);
        QTest::newRow("3840x2160") << QSize(3840, 2160);
        QTest::newRow("1093x614") << QSize(1093, 614);
        QTest::newRow("800x600") << QSize(800, 600);
        QTest::newRow("1834x1374, s = 2") << QSize(1834, 1374);
        QTest::newRow("2900x2061, s = 3, wide") << QSize(2900, 2061);
    }

    // Every control at its design rectangle times s plus the origin, to a
    // pixel, inside the window; the fonts with it.
    void layoutAtClientSizes()
    {
        QFETCH(QSize, client);
        Window form;
        showAt(form, client);
        // Where the core's rule puts the board.
        const BoardFit fit = FitBoard(client.width(), client.height());
        const double s = fit.scale;
        QCOMPARE(form.scale(), s);
        const QPointF origin(fit.left, fit.top);
        QCOMPARE(form.boardOrigin(), origin);
        const QRect window(QPoint(), client);
        for (const auto &[name, now] : placesOf(form)) {
            if (!design.count(name))
                continue;
            const QRect d = design.at(name);
            const bool inCanvas = form.findChild<QWidget *>(name)->parentWidget() == form.gamen;
            const QPointF o = inCanvas ? QPointF() : origin;
            const QRectF want(o.x() + d.x() * s, o.y() + d.y() * s, d.width() * s, d.height() * s);
            const auto near = [](double a, double b) { return std::abs(a - b) <= 1; };
            QVERIFY2(near(now.x(), want.x()) && near(now.y(), want.y()) && near(now.right() + 1, want.right())
                         && near(now.bottom() + 1, want.bottom()),
                     qPrintable(QStringLiteral("%1 at %2,%3 %4x%5, design %6,%7 %8x%9")
                                    .arg(name).arg(now.x()).arg(now.y()).arg(now.width()).arg(now.height())
                                    .arg(d.x()).arg(d.y()).arg(d.width()).arg(d.height())));
            if (!inCanvas && !d.isEmpty())
                QVERIFY2(window.contains(now), qPrintable(name));
        }
        QCOMPARE(form.gamen->scale(), s);
        // Text laid out afresh at the scaled size.
        QCOMPARE(form.Command1->font().pointSizeF(), std::max(12 * s, 7 * 72.0 / form.logicalDpiY()));
        QCOMPARE(form.Label1->font().pointSizeF(), 21.75 * s);
        QVERIFY(form.Label1->fontInfo().bold());
    }

    // At a whole s every canvas pixel is an exact s x s block of its colour.
    void canvasShownInBlocks_data()
    {
        QTest::addColumn<QSize>("client");
        QTest::addColumn<int>("s");
        QTest::newRow("917x687") << QSize(917, 687) << 1;
        QTest::newRow("1834x1374") << QSize(1834, 1374) << 2;
        QTest::newRow("2900x2061") << QSize(2900, 2061) << 3;
    }

    void canvasShownInBlocks()
    {
        QFETCH(QSize, client);
        QFETCH(int, s);
        Window form;
        showAt(form, client);
        drawFinePattern(form);
        QCOMPARE(form.gamen->size(), QSize(806, 630) * s);
        const QImage shown = form.gamen->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage &raster = image(form);
        QCOMPARE(shown.size(), QSize(806, 630) * s);
        for (int y = 0; y < Canvas::Height; ++y) {
            for (int x = 0; x < Canvas::Width; ++x) {
                const QRgb want = raster.pixel(x, y);
                for (int dy = 0; dy < s; ++dy)
                    for (int dx = 0; dx < s; ++dx)
                        if (shown.pixel(x * s + dx, y * s + dy) != want)
                            QFAIL(qPrintable(QStringLiteral("canvas pixel (%1, %2) not a block of its colour").arg(x).arg(y)));
            }
        }
    }

    // Reduced, a one-pixel line fades but stays: every row across a thin
    // vertical line and every column across a horizontal one shows it.
    void reductionKeepsThinLines()
    {
        Window form;
        showAt(form, QSize(800, 600));
        QVERIFY(form.scale() < 1);
        for (LineObject *side : form.core.Line1)
            side->setVisible(false);
        Canvas &canvas = form.gamen->canvas();
        canvas.clear();
        canvas.setDrawWidth(1);
        for (int x = 101; x < 140; x += 7)
            canvas.line(float(x), 300, float(x), 400, QBColor(Palette::White));
        for (int y = 451; y < 490; y += 7)
            canvas.line(300, float(y), 400, float(y), QBColor(Palette::White));
        const QImage shown = form.gamen->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const double s = form.scale();
        const auto lit = [](QRgb c) { return qRed(c) >= 80; }; // the green has no red at all
        for (int x = 101; x < 140; x += 7) {
            for (int Y = int(std::ceil(300 * s)); Y < int(400 * s); ++Y) {
                const int X = int(x * s);
                QVERIFY2(lit(shown.pixel(X, Y)) || lit(shown.pixel(X + 1, Y)),
                         qPrintable(QStringLiteral("line x = %1 lost at row %2").arg(x).arg(Y)));
            }
        }
        for (int y = 451; y < 490; y += 7) {
            for (int X = int(std::ceil(300 * s)); X < int(400 * s); ++X) {
                const int Y = int(y * s);
                QVERIFY2(lit(shown.pixel(X, Y)) || lit(shown.pixel(X, Y + 1)),
                         qPrintable(QStringLiteral("line y = %1 lost at column %2").arg(y).arg(X)));
            }
        }
    }

    // A drag repaints the scaled canvas in pieces; they fit together into
    // what a full repaint shows, with no stale or misplaced device pixel.
    void partialRepaintsMatchFullRepaint_data()
    {
        QTest::addColumn<QSize>("client");
        QTest::newRow("1920x1080, s = 1.57") << QSize(1920, 1080);
        QTest::newRow("1834x1374, s = 2") << QSize(1834, 1374);
        QTest::newRow("800x600, s = 0.87") << QSize(800, 600);
    }

    void partialRepaintsMatchFullRepaint()
    {
        QFETCH(QSize, client);
        Window form;
        showAt(form, client);
        QWindow *window = form.windowHandle();
        const double s = form.scale();
        const QPointF canvasAt = QPointF(form.gamen->pos());
        auto toWindow = [&](QPointF c) { return (canvasAt + (c + QPointF(0.5, 0.5)) * s).toPoint(); };
        QPointF at(150, 500);
        QTest::mousePress(window, Qt::LeftButton, {}, toWindow(at));
        QCOMPARE(form.core.dragVertex, 2);
        for (const QPointF step : { QPointF(7, -3), QPointF(5, 11), QPointF(-13, 1), QPointF(3, 3), QPointF(17, -9) }) {
            at += step;
            QTest::mouseMove(window, toWindow(at));
            QCoreApplication::processEvents();
        }
        QTest::mouseRelease(window, Qt::LeftButton, {}, toWindow(at));
        QCOMPARE(form.core.starFigure.vertex[1].x, 150.0f + 19);
        QCoreApplication::processEvents();
        QTRY_VERIFY(!form.gamen->presentationPending());
        const QImage shown = onScreen(form);
        const QImage full = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), full.size());
        const QRect canvas = form.gamen->geometry();
        for (int Y = canvas.top(); Y <= canvas.bottom(); ++Y)
            for (int X = canvas.left(); X <= canvas.right(); ++X)
                if (shown.pixel(X, Y) != full.pixel(X, Y))
                    QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) differs from a full repaint").arg(X).arg(Y)));
    }

    // A press at the centre of canvas pixel (x, y)'s block reaches the
    // handlers as (x, y), through the window and its origin.
    void pointerLandsOnTheCanvasPixel_data()
    {
        QTest::addColumn<QSize>("client");
        QTest::addColumn<double>("s");
        QTest::addColumn<QPoint>("pixel");
        QTest::newRow("s = 2, centred") << QSize(2000, 1374) << 2.0 << QPoint(401, 99);
        QTest::newRow("s = 2, corner") << QSize(1834, 1374) << 2.0 << QPoint(0, 0);
        QTest::newRow("s = 2, last pixel") << QSize(1834, 1374) << 2.0 << QPoint(805, 629);
        QTest::newRow("s = 1.5") << QSize(0, 0) << 1.5 << QPoint(333, 217);
        QTest::newRow("s = 1.5, last pixel") << QSize(0, 0) << 1.5 << QPoint(805, 629);
        QTest::newRow("s = 2, left of the canvas") << QSize(2000, 1374) << 2.0 << QPoint(-3, 40);
        QTest::newRow("s = 1.5, below the canvas") << QSize(0, 0) << 1.5 << QPoint(20, 640);
    }

    void pointerLandsOnTheCanvasPixel()
    {
        QFETCH(QSize, client);
        QFETCH(double, s);
        QFETCH(QPoint, pixel);
        Window form;
        showAtScale(form, client, s);
        QCOMPARE(form.scale(), s);
        const QPointF centre = (QPointF(pixel) + QPointF(0.5, 0.5)) * s;
        QCOMPARE(form.gamen->canvasPoint(centre), QPointF(pixel));
        // Through the window, as the pointer comes: pressed on the canvas,
        // then held and moved there, inside or outside the canvas.
        QWindow *window = form.windowHandle();
        const QPoint press = form.gamen->pos() + QPoint(int(300 * s), int(300 * s));
        const QPointF onWindow = QPointF(form.gamen->pos()) + centre;
        QTest::mousePress(window, Qt::MiddleButton, {}, press);
        QTest::mouseMove(window, onWindow.toPoint());
        QCOMPARE(form.core.lastX, float(pixel.x()));
        QCOMPARE(form.core.lastY, float(pixel.y()));
        QTest::mouseRelease(window, Qt::MiddleButton, {}, onWindow.toPoint());
        // And from the block's edges.
        QCOMPARE(form.gamen->canvasPoint(QPointF(pixel) * s), QPointF(pixel));
        QCOMPARE(form.gamen->canvasPoint((QPointF(pixel) + QPointF(1, 1)) * s - QPointF(0.01, 0.01)), QPointF(pixel));
    }

    // The window hears the pointer between its logical pixels, as a screen
    // at a device pixel ratio of 2 reports an odd device pixel: the pixel
    // under it is the one the fraction lies in, not the one it rounds to.
    void pointerBetweenPixelsLandsOnThePixelUnderIt_data()
    {
        QTest::addColumn<QSize>("client");
        QTest::addColumn<double>("s");
        QTest::addColumn<QPointF>("onCanvas");
        QTest::addColumn<QPoint>("pixel");
        // Held on the canvas, or moved onto it from a button with none held.
        QTest::addColumn<bool>("held");
        QTest::newRow("design size, half a pixel in") << QSize(917, 687) << 1.0 << QPointF(100.5, 50.5) << QPoint(100, 50) << true;
        QTest::newRow("design size, near the next pixel") << QSize(917, 687) << 1.0 << QPointF(100.75, 629.9) << QPoint(100, 629) << true;
        QTest::newRow("design size, just past a pixel's corner") << QSize(917, 687) << 1.0 << QPointF(7.25, 8.0) << QPoint(7, 8) << true;
        QTest::newRow("design size, from a button") << QSize(917, 687) << 1.0 << QPointF(150.5, 110.5) << QPoint(150, 110) << false;
        QTest::newRow("s = 2, half a pixel before a block's end") << QSize(1834, 1374) << 2.0 << QPointF(201.5, 101.5) << QPoint(100, 50) << true;
        QTest::newRow("s = 2, from a button") << QSize(1834, 1374) << 2.0 << QPointF(301.5, 221.5) << QPoint(150, 110) << false;
        QTest::newRow("s = 1.5") << QSize(0, 0) << 1.5 << QPointF(152.9, 152.9) << QPoint(101, 101) << true;
    }

    void pointerBetweenPixelsLandsOnThePixelUnderIt()
    {
        QFETCH(QSize, client);
        QFETCH(double, s);
        QFETCH(QPointF, onCanvas);
        QFETCH(QPoint, pixel);
        QFETCH(bool, held);
        Window form;
        showAtScale(form, client, s);
        QCOMPARE(form.scale(), s);
        QWindow *window = form.windowHandle();
        const QPointF at = QPointF(form.gamen->mapTo(&form, QPoint())) + onCanvas;
        const QPoint press = form.gamen->mapTo(&form, QPoint(300, 300));
        if (held)
            QTest::mousePress(window, Qt::MiddleButton, {}, press);
        else
            QTest::mouseMove(window, form.Command4->geometry().center());
        qt_handleMouseEvent(window, at, window->mapToGlobal(at), held ? Qt::MiddleButton : Qt::NoButton, Qt::NoButton,
                            QEvent::MouseMove, {}, 0);
        QCoreApplication::processEvents();
        // The eraser's box follows every move, centred on the pixel's corner.
        const ShapeObject &cursor = *form.core.Shape1;
        QCOMPARE(QPointF(cursor.left() + cursor.width() / 2, cursor.top() + cursor.height() / 2), QPointF(pixel));
        if (held) {
            QCOMPARE(QPointF(form.core.lastX, form.core.lastY), QPointF(pixel));
            QTest::mouseRelease(window, Qt::MiddleButton, {}, press);
        }
    }

    // 20 screen pixels at s = 2 are 10 canvas pixels; the letter follows on
    // the scaled canvas.
    void dragAtScaleTwo()
    {
        Window form;
        showAt(form, QSize(2000, 1374));
        QWindow *window = form.windowHandle();
        const QPoint a = form.gamen->pos() + QPoint(2 * 400 + 1, 2 * 100 + 1);
        const QPoint letter = form.Label2[0]->pos();
        QTest::mousePress(window, Qt::LeftButton, {}, a);
        QCOMPARE(form.core.dragVertex, 1);
        QTest::mouseMove(window, a + QPoint(10, 0));
        QTest::mouseMove(window, a + QPoint(20, -20));
        QTest::mouseRelease(window, Qt::LeftButton, {}, a + QPoint(20, -20));
        QCOMPARE(form.core.starFigure.vertex[0].x, 410.0f);
        QCOMPARE(form.core.starFigure.vertex[0].y, 90.0f);
        QCOMPARE(form.core.Line1[0]->x1(), 410.0f);
        QCOMPARE(form.Label2[0]->pos(), letter + QPoint(20, -20));
    }

    // A finger goes through the same mapping as the pointer (on vertex D, where
    // the test screen reaches).
    void fingerDragAtScaleTwo()
    {
        Window form;
        showAt(form, QSize(1834, 1374));
        const PointF d = form.core.starFigure.vertex[3];
        const std::unique_ptr<QPointingDevice> finger(QTest::createTouchDevice());
        const QPoint at(int(2 * d.x) + 1, int(2 * d.y) + 1);
        QTest::touchEvent(form.gamen, finger.get()).press(0, at, form.gamen);
        QCOMPARE(form.core.dragVertex, 4);
        QTest::touchEvent(form.gamen, finger.get()).move(0, at + QPoint(20, 40), form.gamen);
        QTest::touchEvent(form.gamen, finger.get()).release(0, at + QPoint(20, 40), form.gamen);
        QCOMPARE(form.core.starFigure.vertex[3].x, d.x + 10);
        QCOMPARE(form.core.starFigure.vertex[3].y, d.y + 20);
    }

    // F11 toggles full screen from whatever control has the focus; Escape
    // leaves it and otherwise does nothing.
    void fullScreenKeys()
    {
        Window form;
        showAt(form, QSize(917, 687));
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.Check3->setFocus();
        QTest::keyClick(form.Check3, Qt::Key_Escape);
        QVERIFY(!form.isFullScreen());
        QVERIFY(!form.Check3->isChecked());
        QTest::keyClick(form.Check3, Qt::Key_F11);
        QTRY_VERIFY(form.isFullScreen());
        const QRect screen = form.screen()->geometry();
        QTRY_COMPARE(form.geometry(), screen);
        QCOMPARE(form.scale(), std::min(screen.width() / 917.0, screen.height() / 687.0));
        form.Command4->setFocus();
        QTest::keyClick(form.Command4, Qt::Key_Escape);
        QTRY_VERIFY(!form.isFullScreen());
        QCOMPARE(form.core.gridShown, 0);
        QTest::keyClick(form.Command4, Qt::Key_F11);
        QTRY_VERIFY(form.isFullScreen());
        QTest::keyClick(form.Command4, Qt::Key_F11);
        QTRY_VERIFY(!form.isFullScreen());
    }

    // The size it opens at: its own size and place where that fits the
    // screen, else the whole available area, every control on it.
    void opensToFitTheScreen()
    {
        Window form;
        form.showOnScreen(false);
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QRect available = form.screen()->availableGeometry();
        if (available.contains(QRect(8, 29, 917, 687))) {
            QCOMPARE(form.geometry(), QRect(8, 29, 917, 687));
            QCOMPARE(form.scale(), 1.0);
        } else {
            QTRY_VERIFY(form.isMaximized());
            QTRY_VERIFY(form.width() > available.width() - 20 && form.height() > available.height() - 40);
            QVERIFY(available.contains(form.frameGeometry()));
            QVERIFY(form.scale() < 1);
            for (QWidget *w : { static_cast<QWidget *>(form.Command2), static_cast<QWidget *>(form.Command6),
                                static_cast<QWidget *>(form.Check3), static_cast<QWidget *>(form.gamen) })
                QVERIFY(QRect(QPoint(), form.size()).contains(w->geometry()));
            // Text never below 7 pixels.
            for (QWidget *w : form.findChildren<QWidget *>())
                QVERIFY2(w->fontInfo().pixelSize() >= 7, qPrintable(w->objectName()));
        }
    }

    // Smaller than half the board: the board stays at half and the window scrolls.
    void scrollsBelowHalfSize()
    {
        Window form;
        showAt(form, QSize(300, 200));
        QCOMPARE(form.scale(), 0.5);
        QCOMPARE(form.Command2->size(), QSize(41, 17));
        // Text never below 7 pixels, where half its size would be less.
        QCOMPARE(form.Check3->fontInfo().pixelSize(), 7);
        for (QWidget *w : form.findChildren<QWidget *>())
            QVERIFY2(w->fontInfo().pixelSize() >= 7, qPrintable(w->objectName()));
        const QPoint exitAt = form.Command2->pos();
        const auto bars = form.findChildren<QScrollBar *>();
        QCOMPARE(bars.size(), 2);
        for (QScrollBar *bar : bars) {
            QVERIFY(bar->isVisible());
            bar->setValue(bar->maximum());
        }
        // Scrolled to the end, the exit button is in the window.
        QVERIFY(QRect(QPoint(), form.size()).contains(form.Command2->geometry()));
        QVERIFY(form.Command2->pos() != exitAt);
        form.resize(917, 687);
        QCOMPARE(form.scale(), 1.0);
        for (QScrollBar *bar : bars)
            QVERIFY(!bar->isVisible());
        QCOMPARE(form.Command2->geometry(), QRect(824, 640, 81, 33));
    }

    // Where the two scroll bars meet, the window's back colour, whatever part
    // of the board lies under it.
    void scrollCornerShowsTheBackColour()
    {
        Window form;
        showAt(form, QSize(300, 200));
        QScrollBar *across = nullptr, *down = nullptr;
        for (QScrollBar *bar : form.findChildren<QScrollBar *>())
            (bar->orientation() == Qt::Horizontal ? across : down) = bar;
        QVERIFY(across && down && across->isVisible() && down->isVisible());
        const QRect corner(down->x(), across->y(), form.width() - down->x(), form.height() - across->y());
        QVERIFY(!corner.isEmpty());
        const QRgb back = qRgb(192, 255, 192);
        const auto wrongPixels = [&] {
            const QImage shown = onScreen(form);
            int wrong = 0;
            for (int y = corner.top(); y <= corner.bottom(); ++y)
                for (int x = corner.left(); x <= corner.right(); ++x)
                    wrong += shown.pixel(x, y) != back;
            return wrong;
        };
        // At the start the canvas lies under the corner, scrolled to the end nothing does.
        for (const double at : { 0.0, 0.5, 1.0 }) {
            across->setValue(qRound(across->maximum() * at));
            down->setValue(qRound(down->maximum() * at));
            QTRY_COMPARE(wrongPixels(), 0);
        }
    }

    // Below half size the wheel scrolls the board wherever the pointer is:
    // down, or with Shift (or a tilted wheel) sideways; at a size that needs
    // no scrolling it moves nothing.
    void wheelScrollsTheBoard_data()
    {
        QTest::addColumn<QSize>("client");
        QTest::addColumn<QString>("over");
        QTest::addColumn<QPoint>("turn");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QPoint>("moved"); // the sign of the board's move in x and y
        const Qt::KeyboardModifiers none, shift = Qt::ShiftModifier;
        QTest::newRow("canvas") << QSize(300, 200) << "gamen" << QPoint(0, -120) << none << QPoint(0, -1);
        QTest::newRow("canvas, back up") << QSize(300, 200) << "gamen" << QPoint(0, 120) << none << QPoint(0, 0);
        QTest::newRow("canvas, Shift") << QSize(300, 200) << "gamen" << QPoint(0, -120) << shift << QPoint(-1, 0);
        QTest::newRow("canvas, tilted") << QSize(300, 200) << "gamen" << QPoint(-120, 0) << none << QPoint(-1, 0);
        QTest::newRow("vertex letter") << QSize(300, 200) << "Label2_0" << QPoint(0, -120) << none << QPoint(0, -1);
        QTest::newRow("button") << QSize(300, 200) << "Command5" << QPoint(0, -120) << none << QPoint(0, -1);
        QTest::newRow("heading, Shift") << QSize(300, 200) << "Label1" << QPoint(0, -120) << shift << QPoint(-1, 0);
        QTest::newRow("only a bar across") << QSize(400, 400) << "gamen" << QPoint(0, -120) << none << QPoint(0, 0);
        QTest::newRow("only a bar across, Shift") << QSize(400, 400) << "gamen" << QPoint(0, -120) << shift << QPoint(-1, 0);
        QTest::newRow("no bars") << QSize(917, 687) << "gamen" << QPoint(0, -120) << none << QPoint(0, 0);
        QTest::newRow("no bars, Shift") << QSize(917, 687) << "gamen" << QPoint(0, -120) << shift << QPoint(0, 0);
    }

    void wheelScrollsTheBoard()
    {
        QFETCH(QSize, client);
        QFETCH(QString, over);
        QFETCH(QPoint, turn);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QPoint, moved);
        Window form;
        showAt(form, client);
        auto *target = form.findChild<QWidget *>(over);
        QVERIFY(target);
        const QPoint at = target->mapTo(&form, QPoint(2, 2));
        QVERIFY(form.childAt(at) == target);
        const QPointF before = form.boardOrigin();
        const auto vertex = form.core.starFigure.vertex;
        // Through the window, as the platform delivers it (as QTest sends its
        // keys): only such a wheel event goes on to the parents of a widget
        // that does not take it.
        QWheelEvent wheel(at, form.mapToGlobal(at), QPoint(), turn, Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&wheel);
        qApp->notify(form.windowHandle(), &wheel);
        const QPointF shift = form.boardOrigin() - before;
        const auto sign = [](double v) { return v < 0 ? -1 : v > 0 ? 1 : 0; };
        QCOMPARE(QPoint(sign(shift.x()), sign(shift.y())), moved);
        // A notch is more than a nudge.
        QVERIFY(std::abs(shift.x()) + std::abs(shift.y()) == 0 || std::abs(shift.x()) + std::abs(shift.y()) >= 20);
        QCOMPARE(form.scale(), FitBoard(client.width(), client.height()).scale);
        for (int n = 0; n < 5; ++n) {
            QCOMPARE(form.core.starFigure.vertex[n].x, vertex[n].x);
            QCOMPARE(form.core.starFigure.vertex[n].y, vertex[n].y);
        }
    }

    // The page shows the design layout whatever the window's size, and the
    // window is as it was afterwards.
    void pageIsTheDesignLayout()
    {
        const auto page = [](Window &form) {
            QImage image(1834, 1374, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            form.paintPage(painter, image.rect());
            return image;
        };
        Window reference;
        showAt(reference, QSize(917, 687));
        const QImage want = page(reference);
        for (const QSize client : { QSize(1920, 1080), QSize(800, 600), QSize(300, 200) }) {
            Window form;
            showAt(form, client);
            const QRect before = form.Command2->geometry();
            QVERIFY2(page(form) == want, qPrintable(QStringLiteral("at %1x%2").arg(client.width()).arg(client.height())));
            QCOMPARE(form.Command2->geometry(), before);
        }
    }
};

QTEST_MAIN(TestScaling)
#include "tst_scaling.moc"
