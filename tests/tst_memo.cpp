// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Board.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace board;

namespace {
// Checks memo mode by drawing with the pointer and reading single pixels and colour counts from
// the canvas image. Strokes and the star's sectors are painted into that image, while sides,
// labels and the eraser's cursor lie above it, so erasing can reach only the former. The eraser is
// a wide pen in the canvas's own green, which is why green serves as the sign of an empty spot.
// Expected colour counts are taken from a new, untouched form, because the sectors use the pen
// colours too.
const QRgb green = QBColor(Palette::Green);
const QRgb red = QBColor(Palette::LightRed);

// Pixels of `colour` in column x.
int columnCount(const QImage &img, int x, QRgb colour)
{
    // Only exact matches count, so a blended edge pixel would make a stroke come out too thin. `x`
    // must lie inside the image.
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        n += img.pixel(x, y) == colour;
    return n;
}
} // namespace

// Every test starts on a new form with memo mode already on, so a test's first click on `Command3`
// switches it off.
class TestMemo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        form = shownForm();
        QTest::mouseClick(form->Command3, Qt::LeftButton);
    }
    void cleanup() { form.reset(); }

    void strokeInThePenColourAndWidth_data();
    void strokeInThePenColourAndWidth();
    void strokeSegmentsJoinWithoutGaps();
    void pressAndReleaseWithoutMoveLeaveNoMark();
    void switchingOnStartsWithTheThinRedPen();
    void eraserCoversStrokesAndSectorsButNoOverlay_data();
    void eraserCoversStrokesAndSectorsButNoOverlay();
    void rightPressClearsAndTheStrokeGoesOnFromThere();
    void modesSwitchEachOtherOff();
    void resetEndsMemoModeAndKeepsThePen();

private:
    std::unique_ptr<Form1> form;
};

// Options 3 and 7 are left out because they are the erasers, which have a test of their own.
void TestMemo::strokeInThePenColourAndWidth_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<int>("colour");
    QTest::addColumn<int>("width");
    QTest::newRow("thin red") << 0 << Palette::LightRed << 3;
    QTest::newRow("thin yellow") << 1 << Palette::LightYellow << 3;
    QTest::newRow("thin blue") << 2 << Palette::LightBlue << 3;
    QTest::newRow("thick red") << 4 << Palette::LightRed << 6;
    QTest::newRow("thick yellow") << 5 << Palette::LightYellow << 6;
    QTest::newRow("thick blue") << 6 << Palette::LightBlue << 6;
    QTest::newRow("thin green") << 8 << Palette::LightGreen << 3;
    QTest::newRow("thin purple") << 9 << Palette::LightMagenta << 3;
    QTest::newRow("thick green") << 10 << Palette::LightGreen << 6;
    QTest::newRow("thick purple") << 11 << Palette::LightMagenta << 6;
}

void TestMemo::strokeInThePenColourAndWidth()
{
    QFETCH(int, option);
    QFETCH(int, colour);
    QFETCH(int, width);
    // The first row makes no click: switching the mode on must already have selected the thin red
    // pen.
    if (option != 0)
        QTest::mouseClick(form->Option1[option], Qt::LeftButton);
    QCOMPARE(form->penColor, colour);
    QCOMPARE(form->gamen->canvas().drawWidth(), width);
    QVERIFY(!form->Shape1->isVisible());

    Pointer(*form).drag({ 100, 600 }, { 300, 600 });
    const QImage &img = image(*form);
    const QRgb c = QBColor(colour);
    QCOMPARE(img.pixel(200, 600), c);
    // Column 200 is halfway along the stroke, away from both caps, so the count is the plain
    // width.
    QCOMPARE(columnCount(img, 200, c), width);
    // Round ends: the cap reaches past the end point but its corners stay clear.
    QCOMPARE(img.pixel(300 + width / 2 - 1, 600), c);
    // For width 6 the stroke covers rows 597 to 602, and the probes are (302, 597) and (97, 602),
    // which a square cap would fill. For width 3 the end column works out as 300, the end point
    // itself, so there is no corner to look at.
    if (width >= 6) {
        QCOMPARE(img.pixel(300 + width / 2 - 1, 600 - width / 2), green);
        QCOMPARE(img.pixel(100 - width / 2, 600 + width / 2 - 1), green);
    }
}

void TestMemo::strokeSegmentsJoinWithoutGaps()
{
    QTest::mouseClick(form->Option1[4], Qt::LeftButton);
    Pointer pointer(*form);
    // A sharp zigzag: the joints must be filled.
    pointer.press(Qt::LeftButton, { 100, 300 });
    pointer.move({ 140, 250 });
    pointer.move({ 180, 300 });
    pointer.move({ 220, 250 });
    pointer.release(Qt::LeftButton, { 220, 250 });
    const QImage &img = image(*form);
    for (const QPoint &joint : { QPoint(140, 250), QPoint(180, 300) }) {
        // A diamond of 13 pixels around each joint, which fits inside the round end of a pen 6
        // wide. Segments that merely met at their centre lines would leave a notch on the outer
        // side of the bend.
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (qAbs(dx) + qAbs(dy) <= 2)
                    QCOMPARE(img.pixel(joint + QPoint(dx, dy)), red);
    }
}

void TestMemo::pressAndReleaseWithoutMoveLeaveNoMark()
{
    // A deep copy, to stay as it was whatever is painted next.
    const QImage before = image(*form).copy();
    Pointer pointer(*form);
    pointer.press(Qt::LeftButton, { 300, 300 });
    QCOMPARE(form->penDown, 1);
    QCOMPARE(form->dragVertex, 0);
    pointer.release(Qt::LeftButton, { 300, 300 });
    QCOMPARE(form->penDown, 0);
    QCOMPARE(image(*form), before);
    // While memo mode is on, a press on a vertex does not pick it.
    pointer.press(Qt::LeftButton, { 400, 100 });
    QCOMPARE(form->dragVertex, 0);
}

// Starts from the thick eraser, the choice furthest from the default, so that colour, width and
// cursor all have to change back.
void TestMemo::switchingOnStartsWithTheThinRedPen()
{
    QTest::mouseClick(form->Option1[7], Qt::LeftButton);
    QVERIFY(form->Shape1->isVisible());
    QTest::mouseClick(form->Command3, Qt::LeftButton);
    QVERIFY(!form->Shape1->isVisible());
    for (QRadioButton *o : form->Option1)
        QVERIFY(!o->isEnabled());
    // A disabled button can still be checked. The selection is replaced only when the mode is
    // switched on again.
    QVERIFY(form->Option1[7]->isChecked()); // keeps its selection while off

    QTest::mouseClick(form->Command3, Qt::LeftButton);
    QVERIFY(form->Option1[0]->isChecked());
    QCOMPARE(form->penColor, 12);
    QCOMPARE(form->gamen->canvas().drawWidth(), 3);
    QVERIFY(!form->Shape1->isVisible());
    QVERIFY(form->Command3->font().bold());
}

void TestMemo::eraserCoversStrokesAndSectorsButNoOverlay_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<int>("width");
    QTest::newRow("thin eraser") << 3 << 15;
    QTest::newRow("thick eraser") << 7 << 25;
}

void TestMemo::eraserCoversStrokesAndSectorsButNoOverlay()
{
    QFETCH(int, option);
    QFETCH(int, width);
    Pointer pointer(*form);
    const QRgb blue = QBColor(Palette::LightBlue);
    QTest::mouseClick(form->Option1[2], Qt::LeftButton);
    pointer.drag({ 140, 510 }, { 190, 460 }); // a stroke across B's sector
    QVERIFY(count(image(*form), blue) > 100);

    QTest::mouseClick(form->Option1[option], Qt::LeftButton);
    QVERIFY(form->Shape1->isVisible());
    // The cursor is as wide as the eraser but 41 high for both sizes.
    QCOMPARE(form->Shape1->width(), float(width));
    QCOMPARE(form->Shape1->height(), 41.f);
    QCOMPARE(form->gamen->canvas().drawWidth(), width);
    QCOMPARE(form->penColor, Palette::Green);

    // The side's position before erasing, to show that the eraser passing over the sector doesn't
    // touch the star's outline.
    const QLineF side(form->Line1[0]->x1(), form->Line1[0]->y1(), form->Line1[0]->x2(), form->Line1[0]->y2());
    pointer.press(Qt::LeftButton, { 130, 520 });
    // x + y stays 650, the same diagonal as the blue stroke from (140, 510) to (190, 460). The
    // eraser starts and ends 10 pixels beyond it on both axes, at (130, 520) and (200, 450), so
    // the whole stroke is covered.
    for (int x = 130; x <= 200; x += 5)
        pointer.move({ double(x), 650.0 - x });
    // The cursor follows the pointer, centred.
    QCOMPARE(form->Shape1->left() + width / 2.f, 200.f);
    // With the pointer at y = 450 the top is 429.5: half of the odd height is kept as a fraction,
    // not rounded.
    QCOMPARE(form->Shape1->top() + 41 / 2.f, 450.f);
    pointer.release(Qt::LeftButton, { 200, 450 });

    QCOMPARE(count(image(*form), blue), count(Form1().gamen->canvasImage(), blue)); // D's sector alone
    QCOMPARE(image(*form).pixel(157, 493), green); // B's sector under the eraser
    QCOMPARE(QLineF(form->Line1[0]->x1(), form->Line1[0]->y1(), form->Line1[0]->x2(), form->Line1[0]->y2()), side);
    QVERIFY(form->Line1[0]->isVisible());
    QVERIFY(form->Label2[1]->isVisible());
    QCOMPARE(form->gamen->canvas().drawWidth(), width);

    // A colour choice hides the cursor again.
    QTest::mouseClick(form->Option1[2], Qt::LeftButton);
    QVERIFY(!form->Shape1->isVisible());
}

// The right press wipes the strokes and paints the sectors again, but the pen stays down and its
// position moves to the press.
void TestMemo::rightPressClearsAndTheStrokeGoesOnFromThere()
{
    Pointer pointer(*form);
    pointer.press(Qt::LeftButton, { 100, 300 });
    pointer.move({ 200, 300 });
    QVERIFY(count(image(*form), red) > 0);

    pointer.press(Qt::RightButton, { 300, 200 });
    // The rectangle, x 100 to 219 and y 450 to 549, takes in B's red sector. Red outside it could
    // only be left over from the stroke, so the difference must be 0.
    QCOMPARE(count(image(*form), red) - count(image(*form).copy(100, 450, 120, 100), red), 0);
    QCOMPARE(image(*form).pixel(157, 493), red); // B's sector painted again
    QCOMPARE(form->penDown, 1);
    pointer.move({ 300, 100 });
    // (300, 150) lies on the new segment from (300, 200). (250, 250) is halfway between the old
    // pen position (200, 300) and the right press, and would be red if the two had been joined.
    QCOMPARE(image(*form).pixel(300, 150), red);
    QCOMPARE(image(*form).pixel(250, 250), green);

    // The right button's release ends the stroke although the left one was never released. The
    // next move passes over (400, 100) and must leave it green.
    pointer.release(Qt::RightButton, { 300, 100 });
    QCOMPARE(form->penDown, 0);
    pointer.move({ 500, 100 });
    QCOMPARE(image(*form).pixel(400, 100), green);
}

void TestMemo::modesSwitchEachOtherOff()
{
    QTest::mouseClick(form->Option1[3], Qt::LeftButton);
    QTest::mouseClick(form->Command5, Qt::LeftButton);
    QCOMPARE(form->memoMode, 0);
    QCOMPARE(form->lineMode, 1);
    QVERIFY(!form->Command3->font().bold());
    QVERIFY(form->Command5->font().bold());
    QVERIFY(!form->Shape1->isVisible());
    for (QRadioButton *o : form->Option1)
        QVERIFY(!o->isEnabled());
    for (QRadioButton *o : form->Option2)
        QVERIFY(o->isEnabled());
    QVERIFY(form->Option2[3]->isChecked());
    // Switching memo mode off by its own button keeps the selection, but going over to line mode
    // doesn't: with white checked among the line colours, the eraser is no longer checked.
    QVERIFY(!form->Option1[3]->isChecked());

    QTest::mouseClick(form->Command3, Qt::LeftButton);
    QCOMPARE(form->memoMode, 1);
    QCOMPARE(form->lineMode, 0);
    QVERIFY(form->Command3->font().bold());
    QVERIFY(!form->Command5->font().bold());
    for (QRadioButton *o : form->Option2)
        QVERIFY(!o->isEnabled());
    for (QRadioButton *o : form->Option1)
        QVERIFY(o->isEnabled());
    QVERIFY(form->Option1[0]->isChecked());
}

// What is kept is the colour and the checked button. The width is not: it goes from the thick
// pen's 6 to 3, so after a reset it no longer matches the selected button until the mode is
// switched on again.
void TestMemo::resetEndsMemoModeAndKeepsThePen()
{
    QTest::mouseClick(form->Option1[5], Qt::LeftButton);
    Pointer(*form).drag({ 100, 300 }, { 300, 300 });
    QTest::mouseClick(form->Command1, Qt::LeftButton);
    QCOMPARE(form->memoMode, 0);
    QCOMPARE(count(image(*form), QBColor(Palette::LightYellow)), count(Form1().gamen->canvasImage(), QBColor(Palette::LightYellow)));
    QCOMPARE(form->gamen->canvas().drawWidth(), 3);
    QCOMPARE(form->penColor, Palette::LightYellow);
    QVERIFY(form->Option1[5]->isChecked());
    QVERIFY(!form->Command3->font().bold());
    for (QRadioButton *o : form->Option1)
        QVERIFY(!o->isEnabled());
}

QTEST_MAIN(TestMemo)
#include "tst_memo.moc"
