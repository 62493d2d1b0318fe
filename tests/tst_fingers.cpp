// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Several fingers on a touch screen at once, each its own pointer.
#include "Board.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointingDevice>
#include <QPushButton>

using namespace board;

namespace {

const QRgb green = QBColor(Palette::Green);
const QRgb red = QBColor(Palette::LightRed);

// The initial vertices A to E.
const QList<QPointF> initial = { { 400, 100 }, { 150, 500 }, { 600, 200 }, { 100, 250 }, { 650, 550 } };

QPointF vertex(const Window &form, int n)
{
    return { form.core.starFigure.vertex[n - 1].x, form.core.starFigure.vertex[n - 1].y };
}

// Touch points on the canvas; every event names all fingers that are down.
class Fingers
{
public:
    explicit Fingers(Window &form) : m_canvas(form.gamen), m_device(QTest::createTouchDevice()) { }

    void press(int id, QPointF p) { send(id, p, Press); }
    void move(int id, QPointF p) { send(id, p, Move); }
    void release(int id, QPointF p) { send(id, p, Release); }
    QPointingDevice *device() { return m_device.get(); }

private:
    enum Step { Press, Move, Release };
    void send(int id, QPointF p, Step step)
    {
        auto sequence = QTest::touchEvent(m_canvas, m_device.get());
        for (auto it = m_at.cbegin(); it != m_at.cend(); ++it) {
            if (it.key() != id)
                sequence.stationary(it.key());
        }
        const QPoint at = p.toPoint();
        if (step == Press)
            sequence.press(id, at, m_canvas);
        else if (step == Move)
            sequence.move(id, at, m_canvas);
        else
            sequence.release(id, at, m_canvas);
        sequence.commit();
        if (step == Release)
            m_at.remove(id);
        else
            m_at[id] = p;
    }

    Gamen *m_canvas;
    std::unique_ptr<QPointingDevice> m_device;
    QMap<int, QPointF> m_at;
};

} // namespace

class TestFingers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { form = shownForm(); }
    void cleanup() { form.reset(); }

    void fingersDragDifferentVertices_data();
    void fingersDragDifferentVertices();
    void aHeldVertexIsNotTakenByAnotherFinger();
    void twoFingersDrawTwoStrokes();
    void lineModeHeedsTheFirstFingerUntilAllAreLifted();
    void touchPassedOnAsTheMouseIsNotHandledTwice();
    void theMouseBesideAFingerKeepsItsOwnVertex_data();
    void theMouseBesideAFingerKeepsItsOwnVertex();

private:
    std::unique_ptr<Window> form;
};

void TestFingers::fingersDragDifferentVertices_data()
{
    QTest::addColumn<QList<int>>("vertices"); // the vertex under each finger, A = 1
    QTest::addColumn<bool>("nonClear");
    QTest::newRow("two fingers, A and C") << QList<int>{ 1, 3 } << false;
    QTest::newRow("two fingers, E and B, nonClear") << QList<int>{ 5, 2 } << true;
    QTest::newRow("five fingers") << QList<int>{ 1, 2, 3, 4, 5 } << false;
}

// Moves taken in turns, each finger by its own offsets: every vertex ends
// where its finger led it, and the board shows exactly what the mouse would
// have made of the same drags one after the other.
void TestFingers::fingersDragDifferentVertices()
{
    QFETCH(QList<int>, vertices);
    QFETCH(bool, nonClear);
    form->Check3->setChecked(nonClear);
    Fingers fingers(*form);
    const auto offset = [](int i, int step) { return QPointF((i + 1) * 3 * step, (i % 2 ? -2 : 2) * step); };
    for (int i = 0; i < vertices.size(); ++i)
        fingers.press(i, initial[vertices[i] - 1]);
    const int steps = 8;
    for (int step = 1; step <= steps; ++step) {
        for (int i = 0; i < vertices.size(); ++i)
            fingers.move(i, initial[vertices[i] - 1] + offset(i, step));
    }
    for (int i = 0; i < vertices.size(); ++i)
        fingers.release(i, initial[vertices[i] - 1] + offset(i, steps));
    for (int i = 0; i < vertices.size(); ++i)
        QCOMPARE(vertex(*form, vertices[i]), initial[vertices[i] - 1] + offset(i, steps));
    QCOMPARE(form->core.dragVertex, 0);

    // The mouse, one vertex after the other, in the same steps.
    auto byMouse = shownForm();
    byMouse->Check3->setChecked(nonClear);
    Pointer pointer(*byMouse);
    for (int i = 0; i < vertices.size(); ++i)
        pointer.drag(initial[vertices[i] - 1], initial[vertices[i] - 1] + offset(i, steps), steps);
    QCOMPARE(image(*form), image(*byMouse));
    // With "nonClear" the fingers left a trail; a right press shows the figure alone.
    if (nonClear) {
        const QImage trail = image(*form).copy();
        for (Window *f : { form.get(), byMouse.get() }) {
            Pointer right(*f);
            right.press(Qt::RightButton, { 10, 10 });
            right.release(Qt::RightButton, { 10, 10 });
        }
        QVERIFY(image(*form) != trail);
    }
    QCOMPARE(image(*form), image(*byMouse));
    for (int k = 0; k < 6; ++k)
        QCOMPARE(form->Label5[k]->text(), byMouse->Label5[k]->text());
    for (int k = 0; k < 5; ++k)
        QCOMPARE(form->Label2[k]->pos(), byMouse->Label2[k]->pos());
}

void TestFingers::aHeldVertexIsNotTakenByAnotherFinger()
{
    Fingers fingers(*form);
    fingers.press(0, { 400, 100 });      // A
    fingers.press(1, { 420, 130 });      // in A's reach only
    fingers.move(1, { 480, 200 });
    fingers.move(0, { 390, 110 });
    fingers.release(1, { 480, 200 });
    fingers.release(0, { 390, 110 });
    QCOMPARE(vertex(*form, 1), QPointF(390, 110));
    for (int n = 2; n <= 5; ++n)
        QCOMPARE(vertex(*form, n), initial[n - 1]);

    // A finger that comes while the mouse drags A gets a vertex of its own.
    Pointer pointer(*form);
    pointer.press(Qt::LeftButton, { 390, 110 });
    fingers.press(5, { 392, 112 });   // A is the mouse's
    fingers.press(6, { 600, 200 });   // C
    pointer.move({ 380, 100 });
    fingers.move(5, { 420, 150 });
    fingers.move(6, { 620, 210 });
    pointer.release(Qt::LeftButton, { 380, 100 });
    fingers.release(6, { 620, 210 });
    fingers.release(5, { 420, 150 });
    QCOMPARE(vertex(*form, 1), QPointF(380, 100));
    QCOMPARE(vertex(*form, 3), QPointF(620, 210));
    QCOMPARE(vertex(*form, 2), initial[1]);
    pointer.press(Qt::LeftButton, { 380, 100 });
    pointer.release(Qt::LeftButton, { 380, 100 });
    pointer.press(Qt::LeftButton, { 620, 210 });
    pointer.release(Qt::LeftButton, { 620, 210 });

    // Nor is a finger's vertex taken by the mouse.
    fingers.press(0, { 380, 100 });
    pointer.press(Qt::LeftButton, { 380, 120 }); // the mouse now drives the first finger's pointer
    fingers.press(1, { 150, 500 });              // B, for the second finger
    pointer.release(Qt::LeftButton, { 380, 120 });
    pointer.press(Qt::LeftButton, { 160, 490 });
    QCOMPARE(form->core.dragVertex, 0);
    pointer.release(Qt::LeftButton, { 160, 490 });
    fingers.release(1, { 150, 500 });
    fingers.release(0, { 380, 100 });
}

void TestFingers::twoFingersDrawTwoStrokes()
{
    QTest::mouseClick(form->Command3, Qt::LeftButton);
    Fingers fingers(*form);
    fingers.press(0, { 100, 580 });
    fingers.press(1, { 100, 620 });
    for (int x = 120; x <= 300; x += 20) {
        fingers.move(0, { double(x), 580 });
        fingers.move(1, { double(x), 620 });
    }
    fingers.release(0, { 300, 580 });
    fingers.release(1, { 300, 620 });
    for (int x = 100; x <= 300; x += 5) {
        QCOMPARE(image(*form).pixel(x, 580), red);
        QCOMPARE(image(*form).pixel(x, 620), red);
        QCOMPARE(image(*form).pixel(x, 600), green); // never a segment from one finger to the other
    }
}

void TestFingers::lineModeHeedsTheFirstFingerUntilAllAreLifted()
{
    QTest::mouseClick(form->Command5, Qt::LeftButton);
    Fingers fingers(*form);
    fingers.press(0, { 100, 100 });
    fingers.press(1, { 300, 500 });
    fingers.move(1, { 320, 520 });
    fingers.move(0, { 200, 150 });
    fingers.release(0, { 200, 150 });
    QCOMPARE(QLineF(form->core.Line4[0]->x1(), form->core.Line4[0]->y1(), form->core.Line4[0]->x2(), form->core.Line4[0]->y2()),
             QLineF(100, 100, 200, 150));
    QVERIFY(form->Check1[0]->isChecked());
    // The second finger is still down: a third one is ignored as well.
    fingers.press(2, { 500, 300 });
    fingers.move(2, { 520, 330 });
    fingers.move(1, { 340, 540 });
    fingers.release(2, { 520, 330 });
    fingers.release(1, { 340, 540 });
    QVERIFY(!form->Check1[1]->isChecked());
    QCOMPARE(form->core.Line4[1]->x1(), 1000.f);
    QCOMPARE(form->core.lineDragging, 0);
    // All lifted: the next finger draws.
    fingers.press(3, { 600, 400 });
    fingers.move(3, { 610, 420 });
    fingers.release(3, { 610, 420 });
    QCOMPARE(QLineF(form->core.Line4[1]->x1(), form->core.Line4[1]->y1(), form->core.Line4[1]->x2(), form->core.Line4[1]->y2()),
             QLineF(600, 400, 610, 420));
}

// What a platform passes on as the mouse from a touch (the toolkit's own
// synthesis, or the X server's pointer emulation) carries the touch screen:
// the finger is already handled, so the canvas leaves it alone.
void TestFingers::touchPassedOnAsTheMouseIsNotHandledTwice()
{
    Fingers fingers(*form);
    const auto mouseFromTouch = [&](QEvent::Type type, QPointF p, Qt::MouseButtons held) {
        QMouseEvent e(type, p, form->gamen->mapToGlobal(p), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      held, Qt::NoModifier, fingers.device());
        QApplication::sendEvent(form->gamen, &e);
    };
    fingers.press(0, { 400, 100 });
    mouseFromTouch(QEvent::MouseButtonPress, { 150, 500 }, Qt::LeftButton); // would pick B instead of A
    fingers.move(0, { 430, 140 });
    mouseFromTouch(QEvent::MouseMove, { 180, 540 }, Qt::LeftButton);
    mouseFromTouch(QEvent::MouseButtonRelease, { 180, 540 }, Qt::NoButton); // would end A's drag
    fingers.move(0, { 450, 150 });
    QCOMPARE(form->core.dragVertex, 1);
    fingers.release(0, { 450, 150 });
    QCOMPARE(vertex(*form, 1), QPointF(450, 150));
    QCOMPARE(vertex(*form, 2), initial[1]);
    QCOMPARE(form->core.lastX, 450.f);
    QCOMPARE(form->core.lastY, 150.f);
}

void TestFingers::theMouseBesideAFingerKeepsItsOwnVertex_data()
{
    QTest::addColumn<bool>("mousePressed"); // else it only passes over the canvas
    QTest::newRow("the mouse drags D") << true;
    QTest::newRow("the mouse passes by") << false;
}

// A finger holds C while the mouse is used: C follows the finger alone, and
// D the mouse alone.
void TestFingers::theMouseBesideAFingerKeepsItsOwnVertex()
{
    QFETCH(bool, mousePressed);
    Fingers fingers(*form);
    Pointer pointer(*form);
    const QPointF c = initial[2], d = initial[3];
    fingers.press(0, c);
    if (mousePressed)
        pointer.press(Qt::LeftButton, d);
    pointer.move(d + QPointF(4, 0));
    QCOMPARE(vertex(*form, 3), c);
    fingers.move(0, c + QPointF(20, 30));
    QCOMPARE(vertex(*form, 3), c + QPointF(20, 30));
    pointer.move(d + QPointF(10, 5));
    QCOMPARE(vertex(*form, 3), c + QPointF(20, 30));
    fingers.move(0, c + QPointF(25, 40));
    if (mousePressed)
        pointer.release(Qt::LeftButton, d + QPointF(10, 5));
    fingers.release(0, c + QPointF(25, 40));
    QCOMPARE(vertex(*form, 3), c + QPointF(25, 40));
    QCOMPARE(vertex(*form, 4), mousePressed ? d + QPointF(10, 5) : d);
    for (int n : { 1, 2, 5 })
        QCOMPARE(vertex(*form, n), initial[n - 1]);
}

QTEST_MAIN(TestFingers)
#include "tst_fingers.moc"
