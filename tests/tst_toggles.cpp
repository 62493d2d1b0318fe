// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Board.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

using namespace board;

// Checks what the toggles for the angle rows, the total row and the grid show, and when the label
// texts are recomputed. Each test function, and each data row of one, gets a new window from
// init() and drops it in cleanup(), so no toggle state or moved vertex carries over. The tests
// click the real controls, then compare widget visibility and text with the state held in the
// form's core.
class TestToggles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { form = shownForm(); }
    void cleanup() { form.reset(); }

    void angleRowsAndTotalRowAreIndependent();
    void showingRecomputes_data();
    void showingRecomputes();
    void hiddenRowsStayCurrentDuringADrag();
    void gridShowsAndHidesAllLines();

private:
    bool rowShown(int k) const
    {
        return form->Label3[k]->isVisible() && form->Label5[k]->isVisible() && form->Label6[k]->isVisible();
    }
    // Not the negation of rowShown(): a row with only some of its three labels visible fails both
    // checks.
    bool rowHidden(int k) const
    {
        return !form->Label3[k]->isVisible() && !form->Label5[k]->isVisible() && !form->Label6[k]->isVisible();
    }
    std::unique_ptr<Window> form;
};

void TestToggles::angleRowsAndTotalRowAreIndependent()
{
    QTest::mouseClick(form->Check2[0], Qt::LeftButton);
    for (int k = 0; k < 5; ++k)
        QVERIFY(rowShown(k));
    QVERIFY(rowHidden(5));
    QCOMPARE(form->core.anglesShown, 1);

    QTest::mouseClick(form->Check2[1], Qt::LeftButton);
    QVERIFY(rowShown(5));
    QTest::mouseClick(form->Check2[0], Qt::LeftButton);
    for (int k = 0; k < 5; ++k)
        QVERIFY(rowHidden(k));
    QVERIFY(rowShown(5));
    QCOMPARE(form->core.anglesShown, 0);
    QCOMPARE(form->core.totalShown, 1);
    // A reset leaves the rows as they are.
    QTest::mouseClick(form->Command1, Qt::LeftButton);
    QVERIFY(rowShown(5));
    QVERIFY(form->Check2[1]->isChecked());
}

void TestToggles::showingRecomputes_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("afterHiding");
    // Box 0 keeps " 34" after hiding although the vertex has moved back, as only showing
    // recomputes; box 1 recomputes both times and ends at " 24".
    QTest::newRow("angle: on showing only") << 0 << 1 << QStringLiteral(" 34");
    QTest::newRow("angle2: on showing and on hiding") << 1 << 5 << QStringLiteral(" 24");
}

// The vertices are changed behind the board's back to see whether a toggle recomputes.
void TestToggles::showingRecomputes()
{
    QFETCH(int, box);
    QFETCH(int, row);
    QFETCH(QString, afterHiding);
    form->core.starFigure.vertex[1] = { 400, 500 };
    QTest::mouseClick(form->Check2[box], Qt::LeftButton);
    QVERIFY(rowShown(row));
    // Row 1 is read for box 1 too, whose own row is 5: the text is updated even while its label
    // stays hidden.
    QCOMPARE(form->Label5[1]->text(), QStringLiteral(" 34"));
    form->core.starFigure.vertex[1] = { 150, 500 };
    QTest::mouseClick(form->Check2[box], Qt::LeftButton);
    QVERIFY(rowHidden(row));
    QCOMPARE(form->Label5[1]->text(), afterHiding);
}

void TestToggles::hiddenRowsStayCurrentDuringADrag()
{
    // No box is ticked here, so the texts below belong to labels that are not visible.
    Pointer(*form).drag({ 150, 500 }, { 400, 500 });
    QCOMPARE(form->Label5[0]->text(), QStringLiteral(" 29"));
    QCOMPARE(form->Label5[2]->text(), QStringLiteral(" 51"));
    QCOMPARE(form->Label5[5]->text(), QStringLiteral(" 180"));
}

void TestToggles::gridShowsAndHidesAllLines()
{
    const auto visibleLines = [&] {
        int n = 0;
        for (LineObject *l : form->core.Line2)
            n += l->isVisible();
        for (LineObject *l : form->core.Line3)
            n += l->isVisible();
        return n;
    };
    // A deep copy, so that drawing done by the click could not alter the pixels compared against.
    const QImage before = image(*form).copy();
    QTest::mouseClick(form->Command4, Qt::LeftButton);
    QCOMPARE(visibleLines(), 59);
    QVERIFY(form->Command4->font().bold());
    // The grid lies above the image, never in it.
    QCOMPARE(image(*form), before);
    QTest::mouseClick(form->Command4, Qt::LeftButton);
    QCOMPARE(visibleLines(), 0);
    QVERIFY(!form->Command4->font().bold());

    // Resetting with the grid on must clear the toggle's state as well as hide the lines: were the
    // state left on, the last click would hide the grid and count 0 instead of 59.
    QTest::mouseClick(form->Command4, Qt::LeftButton);
    QTest::mouseClick(form->Command1, Qt::LeftButton);
    QCOMPARE(visibleLines(), 0);
    QVERIFY(!form->Command4->font().bold());
    QTest::mouseClick(form->Command4, Qt::LeftButton);
    QCOMPARE(visibleLines(), 59);
}

QTEST_MAIN(TestToggles)
#include "tst_toggles.moc"
