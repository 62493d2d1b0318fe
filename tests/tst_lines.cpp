// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Board.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

using namespace board;

// Drives line mode through real mouse clicks and pointer drags on a fresh board, then reads the
// slots, boxes and mode flags back. A press fixes a line's start, moves stretch it, and the
// release ends it, checks its box and looks for the next free slot. `lineSlot` counts from 1 while
// `Line4` and `Check1` count from 0, so slot 3 is index 2; 0 means no slot is waiting. An unused
// line is parked at `OffCanvasX` instead of being hidden, so the tests tell it by its x.
class TestLines : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // A new form for each test, since boxes, colours and slots carry over from one action to
        // the next. Line mode is already on when a test begins, so the first click on `Command5`
        // inside a test switches it off.
        form = shownForm();
        QTest::mouseClick(form->Command5, Qt::LeftButton);
    }
    void cleanup() { form.reset(); }

    void lineTakesTheChosenColour_data();
    void lineTakesTheChosenColour();
    void fiveLinesFillTheSlotsAndEndTheMode();
    void uncheckingRemovesALineInAnyMode();
    void boxCheckedByHandReservesItsSlot();
    void zeroLengthLineTakesItsSlot();
    void switchingOnStartsWithWhite();
    void linesStayAboveEverythingTheCanvasDoes();
    void rightPressWhileDrawingFinishesOnItsRelease();
    void resetRemovesEveryLine();

private:
    // Takes the index from 0, not the slot number. The coordinates come back as qreal, which is
    // why the tests cast `OffCanvasX` before comparing.
    QLineF line(int k) const
    {
        const LineObject *l = form->Line4[k];
        return QLineF(l->x1(), l->y1(), l->x2(), l->y2());
    }
    std::unique_ptr<Form1> form;
};

void TestLines::lineTakesTheChosenColour_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<int>("colour");
    QTest::newRow("赤") << 0 << Palette::LightRed;
    QTest::newRow("黄") << 1 << Palette::LightYellow;
    QTest::newRow("青") << 2 << Palette::LightBlue;
    QTest::newRow("白") << 3 << Palette::White;
}

// The colour is chosen before the press, and choosing it must not use up the slot.
void TestLines::lineTakesTheChosenColour()
{
    QFETCH(int, option);
    QFETCH(int, colour);
    QTest::mouseClick(form->Option2[option], Qt::LeftButton);
    QCOMPARE(form->lineColor, colour);
    QCOMPARE(form->lineSlot, 1);

    Pointer pointer(*form);
    pointer.press(Qt::LeftButton, { 100, 100 });
    pointer.move({ 200, 150 });
    QCOMPARE(line(0), QLineF(100, 100, 200, 150)); // the rubber band
    QCOMPARE(form->dragVertex, 0);
    pointer.move({ 300, 120 });
    // The release is deliberately away from the last move, (310, 130) after (300, 120): the end
    // point has to come from the release itself.
    pointer.release(Qt::LeftButton, { 310, 130 });
    QCOMPARE(line(0), QLineF(100, 100, 310, 130));
    QCOMPARE(form->Line4[0]->color(), QBColor(colour));
    QCOMPARE(form->Line4[0]->width(), 4);
    QVERIFY(form->Check1[0]->isChecked());
    QCOMPARE(form->lineSlot, 2);
}

// The mode must survive the first four lines and end by itself with the fifth, when the search
// finds no unchecked box.
void TestLines::fiveLinesFillTheSlotsAndEndTheMode()
{
    Pointer pointer(*form);
    for (int k = 0; k < 5; ++k) {
        QCOMPARE(form->lineMode, 1);
        // Five lines share four colours: k = 4 gives 4 % 4 = 0, so the last line is red again, as
        // checked below.
        QTest::mouseClick(form->Option2[k % 4], Qt::LeftButton);
        pointer.drag({ 50.0, 100.0 + 20 * k }, { 700.0, 100.0 + 20 * k });
        QVERIFY(form->Check1[k]->isChecked());
    }
    QCOMPARE(form->lineMode, 0);
    QCOMPARE(form->lineSlot, 0);
    QVERIFY(!form->Command5->font().bold());
    for (QRadioButton *o : form->Option2)
        QVERIFY(!o->isEnabled());
    QCOMPARE(form->Line4[4]->color(), QBColor(Palette::LightRed));

    // No slot free: 直線 changes nothing, and a memo mode that is on stays on.
    QTest::mouseClick(form->Command3, Qt::LeftButton);
    QTest::mouseClick(form->Command5, Qt::LeftButton);
    QCOMPARE(form->lineMode, 0);
    QCOMPARE(form->memoMode, 1);
    QVERIFY(form->Command3->font().bold());

    // Unchecking the third box is enough to make line mode available again; the search then finds
    // index 2, which is slot 3.
    QTest::mouseClick(form->Check1[2], Qt::LeftButton);
    QCOMPARE(line(2).x1(), qreal(Form1::OffCanvasX));
    QTest::mouseClick(form->Command5, Qt::LeftButton);
    QCOMPARE(form->lineMode, 1);
    QCOMPARE(form->lineSlot, 3);
}

void TestLines::uncheckingRemovesALineInAnyMode()
{
    Pointer pointer(*form);
    pointer.drag({ 100, 100 }, { 200, 200 });
    pointer.drag({ 100, 300 }, { 200, 400 });
    QTest::mouseClick(form->Command3, Qt::LeftButton); // memo mode now
    QTest::mouseClick(form->Check1[0], Qt::LeftButton);
    // Only the x coordinates are moved away, so the line keeps y 100 and 200 and the other line is
    // untouched.
    QCOMPARE(line(0), QLineF(Form1::OffCanvasX, 100, Form1::OffCanvasX, 200)); // out of sight, y kept
    QCOMPARE(line(1), QLineF(100, 300, 200, 400));

    // While line mode is on, the next line still goes where the last search pointed.
    QTest::mouseClick(form->Command5, Qt::LeftButton);
    QCOMPARE(form->lineSlot, 1);
    // The search runs when the mode is switched on and when a line is finished, not when a box is
    // clicked. Slot 1 therefore stays the target although its box is now checked and slot 2 is
    // free; only after the drag does `lineSlot` become 2.
    QTest::mouseClick(form->Check1[0], Qt::LeftButton); // taken by hand
    QTest::mouseClick(form->Check1[1], Qt::LeftButton); // slot 2 freed
    QCOMPARE(form->lineSlot, 1);
    pointer.drag({ 300, 300 }, { 400, 300 });
    QCOMPARE(line(0), QLineF(300, 300, 400, 300));
    QCOMPARE(form->lineSlot, 2);
}

// The boxes alone decide which slots are free. Two boxes checked with no line behind them make the
// search skip to slot 3, and their lines stay parked off the canvas.
void TestLines::boxCheckedByHandReservesItsSlot()
{
    QTest::mouseClick(form->Command5, Qt::LeftButton); // off
    QTest::mouseClick(form->Check1[0], Qt::LeftButton);
    QTest::mouseClick(form->Check1[1], Qt::LeftButton);
    QTest::mouseClick(form->Command5, Qt::LeftButton);
    QCOMPARE(form->lineSlot, 3);
    Pointer(*form).drag({ 100, 100 }, { 200, 200 });
    QCOMPARE(line(2), QLineF(100, 100, 200, 200));
    QCOMPARE(line(0).x1(), qreal(Form1::OffCanvasX));
    QCOMPARE(line(1).x2(), qreal(Form1::OffCanvasX));
    QCOMPARE(form->lineSlot, 4);
}

// A press and release on one spot, with no move between, still counts as a line; in memo mode the
// same gesture leaves no mark.
void TestLines::zeroLengthLineTakesItsSlot()
{
    Pointer pointer(*form);
    pointer.press(Qt::LeftButton, { 250, 250 });
    pointer.release(Qt::LeftButton, { 250, 250 });
    QCOMPARE(line(0), QLineF(250, 250, 250, 250));
    QVERIFY(form->Check1[0]->isChecked());
    QCOMPARE(form->lineSlot, 2);
}

void TestLines::switchingOnStartsWithWhite()
{
    QTest::mouseClick(form->Option2[1], Qt::LeftButton);
    QCOMPARE(form->lineColor, Palette::LightYellow);
    QTest::mouseClick(form->Command5, Qt::LeftButton);
    // Switching off leaves the yellow button checked; it is switching on that sets both the colour
    // and the button back to white.
    QVERIFY(form->Option2[1]->isChecked()); // kept while off
    QTest::mouseClick(form->Command5, Qt::LeftButton);
    QCOMPARE(form->lineColor, Palette::White);
    QVERIFY(form->Option2[3]->isChecked());
}

void TestLines::linesStayAboveEverythingTheCanvasDoes()
{
    // A deep copy, so that later painting on the canvas can't alter the picture compared against.
    const QImage fresh = image(*form).copy();
    Pointer pointer(*form);
    pointer.drag({ 380, 80 }, { 420, 140 }); // right across A's sector
    QCOMPARE(image(*form), fresh); // a line is never part of the image
    const QLineF drawn = line(0);

    // Each action that repaints the image follows in turn: the right button's clearing, a vertex
    // drag from (400, 100), and the thick eraser drawn along the line's own path. The line's
    // coordinates and its box must come through all of them.
    pointer.press(Qt::RightButton, { 10, 10 });
    pointer.release(Qt::RightButton, { 10, 10 });
    QTest::mouseClick(form->Command5, Qt::LeftButton); // off: drag mode
    pointer.drag({ 400, 100 }, { 430, 150 });
    QTest::mouseClick(form->Command3, Qt::LeftButton);
    QTest::mouseClick(form->Option1[7], Qt::LeftButton);
    pointer.drag({ 380, 80 }, { 420, 140 });
    QCOMPARE(line(0), drawn);
    QVERIFY(form->Check1[0]->isChecked());
}

// A second button pressed during a line neither restarts nor ends it; whichever button is released
// first does the finishing.
void TestLines::rightPressWhileDrawingFinishesOnItsRelease()
{
    Pointer pointer(*form);
    pointer.press(Qt::LeftButton, { 100, 100 });
    pointer.move({ 200, 200 });
    pointer.press(Qt::RightButton, { 220, 210 });
    QCOMPARE(form->lineDragging, 1);
    QCOMPARE(line(0).p1(), QPointF(100, 100)); // no new line started
    // The yellow area must match an untouched board's. The temporary form lives until the end of
    // the whole expression, so its image is valid while it is counted.
    QCOMPARE(count(image(*form), QBColor(Palette::LightYellow)), count(Form1().gamen->canvasImage(), QBColor(Palette::LightYellow)));
    pointer.release(Qt::RightButton, { 230, 220 });
    QCOMPARE(line(0), QLineF(100, 100, 230, 220));
    QCOMPARE(form->lineDragging, 0);
    QVERIFY(form->Check1[0]->isChecked());
    // The left button's late release finds no line in progress, so slot 2 must stay empty.
    pointer.move({ 300, 300 });
    pointer.release(Qt::LeftButton, { 300, 300 });
    QCOMPARE(line(1).x1(), qreal(Form1::OffCanvasX));
    QVERIFY(!form->Check1[1]->isChecked());
}

void TestLines::resetRemovesEveryLine()
{
    Pointer pointer(*form);
    pointer.drag({ 100, 100 }, { 200, 200 });
    pointer.drag({ 100, 300 }, { 200, 400 });
    QTest::mouseClick(form->Command1, Qt::LeftButton);
    QCOMPARE(form->lineMode, 0);
    QCOMPARE(form->lineSlot, 0);
    QVERIFY(!form->Command5->font().bold());
    for (int k = 0; k < 5; ++k) {
        QVERIFY(!form->Check1[k]->isChecked());
        QCOMPARE(line(k).x1(), qreal(Form1::OffCanvasX));
        QCOMPARE(line(k).x2(), qreal(Form1::OffCanvasX));
    }
    // Reset parks lines as unchecking does: x goes off the canvas and the old y remains.
    QCOMPARE(line(1).y1(), 300.0);
    for (QRadioButton *o : form->Option2)
        QVERIFY(!o->isEnabled());
}

QTEST_MAIN(TestLines)
#include "tst_lines.moc"
