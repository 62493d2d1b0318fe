// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Board.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointingDevice>

using namespace board;

namespace {
// The tests read A's sector as yellow and the bare canvas as green, so pixel checks against these
// two show where the sector is and where it has been wiped.
const QRgb yellow = QBColor(Palette::LightYellow);
const QRgb green = QBColor(Palette::Green);
} // namespace

// Drives a shown board through mouse and touch input and checks the state the handlers leave:
// dragVertex (0 for none, 1 to 5 for A to E), lastX and lastY, the vertices, lines, labels and
// pixels. The expected numbers rest on the starting figure, with A at (400, 100), B at (150, 500),
// C at (600, 200) and E at (650, 550).
class TestPointer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs this before every test function and again for each data row, so no row sees a
    // figure dragged by another.
    void init() { form = shownForm(); }
    void cleanup() { form.reset(); }

    void pickVertex_data();
    void pickVertex();
    void lastVertexInReachWins();
    void dragEndsWhereThePointerLeads_data();
    void dragEndsWhereThePointerLeads();
    void pressAwayFromTheStarOnlyMovesTheCursor();
    void rightPressRepaintsWithoutRecomputingAndEndsTheDrag();
    void middlePressOnlyRecordsThePosition();
    void dragFarOutsideTheCanvasAndBack();
    void nonClearLeavesATrailUntilTheNextClear_data();
    void nonClearLeavesATrailUntilTheNextClear();
    void fingerDragsLikeTheLeftButton();

private:
    std::unique_ptr<Window> form;
};

// The reach is a square of 50 pixels either way, edges included: for A at (400, 100), x = 450
// still hits and 450.5 misses. E's row is 40 off on both axes.
void TestPointer::pickVertex_data()
{
    QTest::addColumn<QPointF>("press");
    QTest::addColumn<int>("vertex");
    QTest::newRow("A at the corner of its reach") << QPointF(450, 150) << 1;
    QTest::newRow("A at the opposite corner") << QPointF(350, 50) << 1;
    QTest::newRow("half a pixel right of the reach") << QPointF(450.5, 150) << 0;
    QTest::newRow("half a pixel below the reach") << QPointF(450, 150.5) << 0;
    QTest::newRow("E in reach") << QPointF(690, 510) << 5;
    QTest::newRow("in the middle of the star") << QPointF(380, 350) << 0;
}

void TestPointer::pickVertex()
{
    QFETCH(QPointF, press);
    QFETCH(int, vertex);
    // The handlers themselves: the canvas widget hands them whole canvas
    // pixels, but their reach is defined for any position.
    form->core.gamen_MouseDown(1, 0, 152, 498); // B picked first: a miss must reset it
    form->core.gamen_MouseUp(1, 0, 152, 498);
    form->core.gamen_MouseDown(1, 0, float(press.x()), float(press.y()));
    // For the miss rows this proves that the press itself writes 0.
    QCOMPARE(form->core.dragVertex, vertex);
    QCOMPARE(form->core.lastX, float(press.x()));
    QCOMPARE(form->core.lastY, float(press.y()));
    form->core.gamen_MouseUp(1, 0, float(press.x()), float(press.y()));
    QCOMPARE(form->core.dragVertex, 0);
}

void TestPointer::lastVertexInReachWins()
{
    Pointer pointer(*form);
    // E lands at (640, 260). The press at (615, 215) is then 15 and 15 away from C but 25 and 45
    // from E, both within 50, and the higher number is picked.
    pointer.drag({ 650, 550 }, { 640, 260 }); // E next to C
    pointer.press(Qt::LeftButton, { 615, 215 }); // nearest to C, but E is in reach too
    QCOMPARE(form->core.dragVertex, 5);
}

// Every path ends at (510, 205), so one set of expected values serves all rows, whatever the
// route.
void TestPointer::dragEndsWhereThePointerLeads_data()
{
    QTest::addColumn<QList<QPointF>>("path");
    QTest::newRow("one move") << QList<QPointF>{ { 510, 205 } };
    QTest::newRow("two moves") << QList<QPointF>{ { 460, 105 }, { 510, 205 } };
    QTest::newRow("detour off the canvas") << QList<QPointF>{ { 900, -40 }, { 0, 700 }, { 509, 204 }, { 510, 205 } };
    QList<QPointF> many;
    for (int i = 1; i <= 100; ++i)
        many << QPointF(410 + i, 105 + i);
    QTest::newRow("a hundred one-pixel moves") << many;
}

void TestPointer::dragEndsWhereThePointerLeads()
{
    QFETCH(QList<QPointF>, path);
    Pointer pointer(*form);
    // The press is off the tip by (10, 5) on purpose. A vertex moves by the pointer's way, not to
    // the pointer: (510, 205) less (410, 105) is (100, 100), which takes A to (500, 200).
    pointer.press(Qt::LeftButton, { 410, 105 });
    for (const QPointF &p : path)
        pointer.move(p);
    pointer.release(Qt::LeftButton, path.last());

    QCOMPARE(form->core.starFigure.vertex[0].x, 500.f);
    QCOMPARE(form->core.starFigure.vertex[0].y, 200.f);
    // A's letter sits at (-10, -60) from its vertex.
    QCOMPARE(form->Label2[0]->pos(), QPoint(490, 140));
    QCOMPARE(form->core.Line1[0]->x1(), 500.f);
    QCOMPARE(form->core.Line1[0]->y1(), 200.f);
    // Side 4 runs from E to A and side 0 from A to B, so A is the start of one and the end of the
    // other; a drag has to update both.
    QCOMPARE(form->core.Line1[4]->x2(), 500.f);
    QCOMPARE(form->core.Line1[4]->y2(), 200.f);
    // The other sides' ends stay.
    QCOMPARE(form->core.Line1[0]->x2(), 150.f);
    QCOMPARE(form->core.Line1[4]->x1(), 650.f);
    QCOMPARE(form->core.Line1[2]->x1(), 600.f);
    QCOMPARE(form->Label2[1]->pos(), QPoint(110, 520));
    // The values follow, and the new tip carries its sector.
    Window reference;
    // The expected texts come from a second board whose A is set directly and computed once, so
    // errors piling up over many small moves would show as a difference.
    reference.core.starFigure.vertex[0] = { 500, 200 };
    reference.core.ComputeAngles();
    reference.sync();
    for (int k = 0; k < 6; ++k)
        QCOMPARE(form->Label5[k]->text(), reference.Label5[k]->text());
    // This point is ten pixels below A's old tip, inside its first sector, so green means that
    // sector was wiped.
    QCOMPARE(image(*form).pixel(400, 110), green);
    QCOMPARE(count(image(*form), QBColor(Palette::White)), 0);
}

void TestPointer::pressAwayFromTheStarOnlyMovesTheCursor()
{
    const QImage before = image(*form).copy();
    const StarFigure figure = form->core.starFigure;
    Pointer pointer(*form);
    // B is the nearest vertex, but it is 90 and 100 pixels away, beyond the reach.
    pointer.press(Qt::LeftButton, { 60, 600 });
    pointer.move({ 300, 200 });
    QCOMPARE(image(*form), before);
    QCOMPARE(form->core.starFigure.vertex[0].x, figure.vertex[0].x);
    // Shape1 is placed half of 81 left of the pointer and half of 41 above it, at (259.5, 179.5),
    // even with no drag going on.
    QCOMPARE(form->core.Shape1->left(), 300 - 81 / 2.f);
    QCOMPARE(form->core.Shape1->top(), 200 - 41 / 2.f);
    QCOMPARE(form->core.lastX, 300.f);
    pointer.release(Qt::LeftButton, { 320, 210 });
    QCOMPARE(form->core.lastX, 300.f); // a release keeps the last position
}

void TestPointer::rightPressRepaintsWithoutRecomputingAndEndsTheDrag()
{
    Pointer pointer(*form);
    pointer.press(Qt::LeftButton, { 400, 100 });
    pointer.move({ 420, 110 });
    const QImage dragged = image(*form).copy();
    // Both values depend on where B is, so recomputing after B is moved below would change them.
    const double dirAB = form->core.starFigure.dirAB;
    const QString angleAtB = form->Label5[1]->text();

    // The vertex moves behind the board's back: a right press must not pick that up.
    form->core.starFigure.vertex[1] = { 300, 300 };
    pointer.press(Qt::RightButton, { 430, 120 });
    QCOMPARE(form->core.starFigure.dirAB, dirAB);
    QCOMPARE(form->Label5[1]->text(), angleAtB);
    QCOMPARE(form->core.dragVertex, 1);
    // B goes back first, so that the second repaint can be compared with the picture taken before
    // B was touched.
    form->core.starFigure.vertex[1] = { 150, 500 };
    pointer.press(Qt::RightButton, { 430, 120 });
    QCOMPARE(image(*form), dragged);

    pointer.release(Qt::RightButton, { 430, 120 });
    QCOMPARE(form->core.dragVertex, 0);
    pointer.move({ 500, 300 }); // left still held: nothing drags
    QCOMPARE(form->core.starFigure.vertex[0].x, 420.f);
    QCOMPARE(image(*form), dragged);
}

void TestPointer::middlePressOnlyRecordsThePosition()
{
    const QImage before = image(*form).copy();
    Pointer pointer(*form);
    pointer.press(Qt::LeftButton, { 400, 100 });
    pointer.press(Qt::MiddleButton, { 700, 20 });
    QCOMPARE(form->core.dragVertex, 1);
    QCOMPARE(form->core.lastX, 700.f);
    QCOMPARE(form->core.lastY, 20.f);
    // The picture was taken before the left press, so this covers both presses.
    QCOMPARE(image(*form), before);
    // The first move then carries the vertex by the way from the middle press.
    pointer.move({ 710, 30 });
    // Measured from the left press instead, the same move would have put A at (710, 30).
    QCOMPARE(form->core.starFigure.vertex[0].x, 410.f);
    QCOMPARE(form->core.starFigure.vertex[0].y, 110.f);
}

void TestPointer::dragFarOutsideTheCanvasAndBack()
{
    const QImage fresh = image(*form).copy();
    Pointer pointer(*form);
    pointer.press(Qt::LeftButton, { 150, 500 });
    pointer.move({ -5000, 9000 });
    QCOMPARE(form->core.starFigure.vertex[1].x, -5000.f);
    QCOMPARE(form->core.starFigure.vertex[1].y, 9000.f);
    QCOMPARE(form->core.Line1[0]->x2(), -5000.f);
    // B's letter offset is (-40, 20), and it is kept off the canvas too.
    QCOMPARE(form->Label2[1]->pos(), QPoint(-5040, 9020));
    QCOMPARE(count(image(*form), QBColor(Palette::White)), 0);
    pointer.move({ 150, 500 });
    pointer.release(Qt::LeftButton, { 150, 500 });
    // Whole numbers of this size are exact in a float, so the way back restores B without
    // rounding.
    QCOMPARE(form->core.starFigure.vertex[1].x, 150.f);
    QCOMPARE(form->Label2[1]->pos(), QPoint(110, 520));
    QCOMPARE(image(*form), fresh);
}

void TestPointer::nonClearLeavesATrailUntilTheNextClear_data()
{
    QTest::addColumn<bool>("nonClear");
    QTest::newRow("nonClear checked") << true;
    QTest::newRow("nonClear unchecked") << false;
}

void TestPointer::nonClearLeavesATrailUntilTheNextClear()
{
    QFETCH(bool, nonClear);
    form->Check3->setChecked(nonClear);
    Pointer pointer(*form);
    pointer.drag({ 400, 100 }, { 400, 300 }, 20);
    // A's sector now hangs below y = 300; yellow above it is the trail.
    const auto yellowAbove = [&](int y) { return count(image(*form).copy(0, 0, 806, y), yellow); };
    // The sector hangs down from the tip because B and E both lie lower, so without a trail there
    // is no yellow in the rows above 300.
    if (nonClear)
        QVERIFY(yellowAbove(280) > 2000);
    else
        QCOMPARE(yellowAbove(300), 0);
    // The press is out of reach of the star and clears the trail in both rows, even with Check3
    // still checked.
    pointer.press(Qt::RightButton, { 10, 10 });
    QCOMPARE(yellowAbove(300), 0);
    QCOMPARE(image(*form).pixel(400, 310), yellow);
}

void TestPointer::fingerDragsLikeTheLeftButton()
{
    // The test owns the device; deleting it also unregisters it.
    const std::unique_ptr<QPointingDevice> finger(QTest::createTouchDevice());
    // The temporary sequence sends its event when it is destroyed at the end of the statement, so
    // the next line already sees the result.
    QTest::touchEvent(form->gamen, finger.get()).press(0, QPoint(400, 100), form->gamen);
    QCOMPARE(form->core.dragVertex, 1);
    QTest::touchEvent(form->gamen, finger.get()).move(0, QPoint(430, 140), form->gamen);
    QTest::touchEvent(form->gamen, finger.get()).move(0, QPoint(450, 150), form->gamen);
    QTest::touchEvent(form->gamen, finger.get()).release(0, QPoint(450, 150), form->gamen);
    QCOMPARE(form->core.starFigure.vertex[0].x, 450.f);
    QCOMPARE(form->core.starFigure.vertex[0].y, 150.f);
    QCOMPARE(form->core.dragVertex, 0);
    QCOMPARE(form->Label2[0]->pos(), QPoint(440, 90));
}

// The class is declared in a .cpp file, so its moc output has to be included here, after the
// class.
QTEST_MAIN(TestPointer)
#include "tst_pointer.moc"
