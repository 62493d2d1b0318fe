// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// What the canvas widget asks the screen to repaint after a drag step: every
// pixel that changed and the sides that moved, and not much more.
#include "Board.h"

#include <QBackingStore>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPaintEvent>
#include <QPointingDevice>
#include <QPushButton>
#include <QRadioButton>

#include <cstring>
#include <random>

using namespace board;

namespace {

class PaintRecorder : public QObject
{
public:
    QRegion region;
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            region += static_cast<QPaintEvent *>(event)->region();
            ++paints;
        }
        return false;
    }
};

qint64 area(const QRegion &region)
{
    qint64 a = 0;
    for (const QRect &r : region)
        a += qint64(r.width()) * r.height();
    return a;
}

// Whether the window's backing store shows, over the canvas, what a full
// repaint of the window shows now; the first differing row otherwise.
int firstStaleRow(Window &form)
{
    auto *store = dynamic_cast<QImage *>(form.backingStore()->paintDevice());
    if (!store)
        return -2;
    const QImage shown = store->convertToFormat(QImage::Format_RGB32);
    const QImage full = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect canvas = form.gamen->geometry();
    for (int y = canvas.top(); y <= canvas.bottom(); ++y) {
        if (std::memcmp(shown.constScanLine(y) + canvas.left() * 4, full.constScanLine(y) + canvas.left() * 4,
                        canvas.width() * 4) != 0)
            return y - canvas.top();
    }
    return -1;
}

} // namespace

class TestRepaint : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dragStepRepaintsWhatChanged_data();
    void dragStepRepaintsWhatChanged();
    void screenCatchesUpWithTheBoard_data();
    void screenCatchesUpWithTheBoard();
    void lateMoveIsShownAtOnce();
    void canvasIsShownFromTheFrameAlone_data();
    void canvasIsShownFromTheFrameAlone();
};

void TestRepaint::dragStepRepaintsWhatChanged_data()
{
    QTest::addColumn<int>("vertex");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<bool>("trail");
    QTest::newRow("A by one pixel") << 1 << QPointF(401, 100) << false;
    QTest::newRow("C by one pixel up") << 3 << QPointF(600, 199) << false;
    QTest::newRow("E by twenty pixels") << 5 << QPointF(630, 540) << false;
    QTest::newRow("A by one pixel, nonClear") << 1 << QPointF(401, 101) << true;
}

void TestRepaint::dragStepRepaintsWhatChanged()
{
    QFETCH(int, vertex);
    QFETCH(QPointF, to);
    QFETCH(bool, trail);
    auto form = shownForm();
    form->Check3->setChecked(trail);
    Pointer pointer(*form);
    const PointF v = form->core.starFigure.vertex[vertex - 1];
    pointer.press(Qt::LeftButton, { v.x, v.y });
    QCOMPARE(form->core.dragVertex, vertex);

    // Whatever the press and the start-up left to paint is painted first.
    PaintRecorder recorder;
    form->gamen->installEventFilter(&recorder);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    recorder.region = QRegion();
    recorder.paints = 0;

    const int sides[2] = { SideStartingAt(vertex), SideEndingAt(vertex) };
    QLineF before[2];
    for (int i = 0; i < 2; ++i) {
        const LineObject *s = form->core.Line1[sides[i]];
        before[i] = QLineF(s->x1(), s->y1(), s->x2(), s->y2());
    }
    const QImage old = image(*form).copy();
    pointer.move(to);
    const QImage now = image(*form).copy();
    QVERIFY(old != now);
    QTRY_VERIFY(recorder.paints > 0);
    QCoreApplication::processEvents();

    for (int y = 0; y < now.height(); ++y) {
        for (int x = 0; x < now.width(); ++x) {
            if (old.pixel(x, y) != now.pixel(x, y) && !recorder.region.contains(QPoint(x, y)))
                QFAIL(qPrintable(QStringLiteral("changed pixel %1,%2 not repainted").arg(x).arg(y)));
        }
    }
    // Both ends of both sides that moved, and every point along them, where
    // no letter covers the canvas.
    for (int i = 0; i < 2; ++i) {
        const LineObject *s = form->core.Line1[sides[i]];
        for (const QLineF &line : { before[i], QLineF(s->x1(), s->y1(), s->x2(), s->y2()) }) {
            for (double t = 0; t <= 1; t += 1.0 / 256) {
                const QPoint p = line.pointAt(t).toPoint();
                bool underLetter = false;
                for (const QLabel *letter : form->Label2)
                    underLetter = underLetter || letter->geometry().adjusted(-2, -2, 2, 2).contains(p);
                if (!underLetter && form->gamen->rect().contains(p) && !recorder.region.contains(p))
                    QFAIL(qPrintable(QStringLiteral("side %1 at %2,%3 not repainted").arg(sides[i]).arg(p.x()).arg(p.y())));
            }
        }
    }
    QVERIFY2(area(recorder.region) < qint64(Canvas::Width) * Canvas::Height / 4,
             qPrintable(QStringLiteral("%1 pixels repainted").arg(area(recorder.region))));
}

void TestRepaint::screenCatchesUpWithTheBoard_data()
{
    QTest::addColumn<quint32>("seed");
    for (quint32 seed : { 1u, 2u, 3u })
        QTest::addRow("seed %u", seed) << seed;
}

// Random use with the event loop running now and then, as it does for a
// pupil: once the loop has caught up, the screen equals a full repaint.
void TestRepaint::screenCatchesUpWithTheBoard()
{
    QFETCH(quint32, seed);
    std::mt19937 rng(seed);
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto form = shownForm();
    Pointer pointer(*form);
    for (int action = 0; action < 40; ++action) {
        const int kind = pick(0, 9);
        if (kind <= 4) {
            // A drag, or a stroke in memo mode; a right press now and then.
            const bool memo = kind == 4;
            if (memo != bool(form->core.memoMode))
                form->Command3->click();
            if (memo)
                form->Option1[pick(0, 11)]->click();
            const PointF v = form->core.starFigure.vertex[pick(0, 4)];
            QPointF at(v.x + pick(-20, 20), v.y + pick(-20, 20));
            pointer.press(Qt::LeftButton, at);
            for (int i = pick(1, 30); i > 0; --i) {
                at += QPointF(pick(-6, 6), pick(-6, 6));
                pointer.move(at);
                if (pick(0, 1))
                    QCoreApplication::processEvents();
            }
            pointer.release(Qt::LeftButton, at);
        } else if (kind == 5) {
            pointer.press(Qt::RightButton, { double(pick(0, 805)), double(pick(0, 629)) });
            pointer.release(Qt::RightButton, { 10, 10 });
        } else if (kind == 6) {
            form->Check3->click();
        } else if (kind == 7) {
            form->Command4->click();
        } else if (kind == 8 && pick(0, 3) == 0) {
            form->Command1->click();
        }
        // The update is asked for after the handler and painted after that,
        // within one frame interval while the pointer moves fast.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QTRY_VERIFY(!form->gamen->presentationPending());
        const int stale = firstStaleRow(*form);
        QVERIFY2(stale == -1, qPrintable(QStringLiteral("action %1 (kind %2): canvas row %3 is stale").arg(action).arg(kind).arg(stale)));
    }
}

// Moves that reach the board late, queued behind a busy machine, are shown
// as soon as they are handled, even right after a paint, when moves on time
// would wait for the frame interval.
void TestRepaint::lateMoveIsShownAtOnce()
{
    auto form = shownForm();
    Pointer pointer(*form);
    const PointF v = form->core.starFigure.vertex[0];
    QPointF at(v.x, v.y);
    pointer.press(Qt::LeftButton, at);
    QCOMPARE(form->core.dragVertex, 1);
    QTRY_VERIFY(!form->gamen->presentationPending());
    QElapsedTimer clock;
    clock.start();
    const auto now = [&] { return quint64(clock.msecsSinceReference() + clock.elapsed()); };
    for (int i = 0; i < 3; ++i) {
        at += QPointF(1, 0);
        pointer.moveAt(at, now());
        QCoreApplication::processEvents();
    }
    at += QPointF(1, 0);
    pointer.moveAt(at, now() - 50);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QVERIFY(!form->gamen->presentationPending());
    QCOMPARE(firstStaleRow(*form), -1);
}

enum class Input { Drag, Finger, Keys, Button, CheckBox };
Q_DECLARE_METATYPE(Input)

void TestRepaint::canvasIsShownFromTheFrameAlone_data()
{
    QTest::addColumn<Input>("input");
    QTest::newRow("a drag step") << Input::Drag;
    QTest::newRow("a finger") << Input::Finger;
    QTest::newRow("keys on the canvas") << Input::Keys;
    QTest::newRow("a push button") << Input::Button;
    QTest::newRow("a check box") << Input::CheckBox;
}

// Drawing tells no one: the canvas widget asks for a paint only when the
// window's frame after an input says the canvas waits, and then shows all
// that waits.
void TestRepaint::canvasIsShownFromTheFrameAlone()
{
    QFETCH(Input, input);
    auto form = shownForm();
    if (input == Input::Keys) {
        form->Command2->setFocus(Qt::TabFocusReason);
        QTest::keyClick(form->Command2, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form->gamen);
    }
    QTRY_VERIFY(!form->gamen->presentationPending());
    PaintRecorder recorder;
    form->gamen->installEventFilter(&recorder);
    QCoreApplication::processEvents();
    recorder.paints = 0;
    form->gamen->canvas().line(700, 40, 790, 60, QBColor(Palette::LightCyan));
    form->gamen->overlay().marker()->setVisible(!form->gamen->overlay().marker()->isVisible());
    QVERIFY(!form->gamen->presentationPending());
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(recorder.paints, 0);

    Pointer pointer(*form);
    const std::unique_ptr<QPointingDevice> touch(QTest::createTouchDevice());
    const QPoint a(400, 100);
    switch (input) {
    case Input::Drag:
        pointer.press(Qt::LeftButton, a);
        pointer.move(a + QPoint(3, 2));
        break;
    case Input::Finger:
        QTest::touchEvent(form->gamen, touch.get()).press(0, a, form->gamen);
        QTest::touchEvent(form->gamen, touch.get()).move(0, a + QPoint(3, 2), form->gamen);
        break;
    case Input::Keys:
        QTest::keyClick(form->gamen, Qt::Key_A);
        QTest::keyClick(form->gamen, Qt::Key_Right);
        break;
    case Input::Button:
        form->Command4->click();
        break;
    case Input::CheckBox:
        form->Check1[0]->click();
        break;
    }
    QTRY_VERIFY(recorder.paints > 0 && !form->gamen->presentationPending());
    QCOMPARE(firstStaleRow(*form), -1);
}

QTEST_MAIN(TestRepaint)
#include "tst_repaint.moc"
