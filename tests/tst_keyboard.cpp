// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The board without a mouse, and the mouse while the keyboard changes modes.
#include "Board.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace board;

namespace {

using Button = QPushButton *Form1::*;

struct Snapshot
{
    QImage image;
    StarFigure figure;
    QList<QLineF> lines;
    QList<bool> boxes;

    explicit Snapshot(Form1 &form)
        : image(board::image(form).copy())
        , figure(form.starFigure)
    {
        for (int i = 0; i < 5; ++i) {
            const LineObject *l = form.Line4[i];
            lines << QLineF(l->x1(), l->y1(), l->x2(), l->y2());
            boxes << form.Check1[i]->isChecked();
        }
    }
    bool operator==(const Snapshot &o) const
    {
        for (int k = 0; k < 5; ++k) {
            if (figure.vertex[k].x != o.figure.vertex[k].x || figure.vertex[k].y != o.figure.vertex[k].y)
                return false;
        }
        return image == o.image && lines == o.lines && boxes == o.boxes;
    }
};

void pressByKeyboard(QAbstractButton *button)
{
    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button, Qt::Key_Space);
}

} // namespace

class TestKeyboard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { form = shownForm(); }
    void cleanup() { form.reset(); }

    void releaseEndsWhatItsPressBegan_data();
    void releaseEndsWhatItsPressBegan();

private:
    std::unique_ptr<Form1> form;
};

void TestKeyboard::releaseEndsWhatItsPressBegan_data()
{
    QTest::addColumn<Button>("pressMode"); // nullptr: drag mode
    QTest::addColumn<QList<Button>>("keyed");  // pressed by keyboard while the mouse button is held
    QTest::addColumn<bool>("lineFinished");

    const struct
    {
        const char *name;
        Button mode;
    } modes[] = { { "drag", nullptr }, { "memo", &Form1::Command3 }, { "line", &Form1::Command5 } };
    const struct
    {
        const char *name;
        QList<Button> buttons;
    } keys[] = {
        { "メモ", { &Form1::Command3 } },
        { "直線", { &Form1::Command5 } },
        { "メモ twice", { &Form1::Command3, &Form1::Command3 } },
        { "直線 twice", { &Form1::Command5, &Form1::Command5 } },
        { "初期画面", { &Form1::Command1 } },
    };
    for (const auto &mode : modes) {
        for (const auto &key : keys) {
            const bool finished = mode.mode == &Form1::Command5 && key.buttons == QList<Button>{ &Form1::Command5, &Form1::Command5 };
            QTest::addRow("%s, %s during the press", mode.name, key.name) << mode.mode << key.buttons << finished;
        }
    }
}

// Whatever mode is on at the release, it ends the drag, stroke or line of
// the press: afterwards, and after switching back to the press's mode,
// moving the pointer with no button held changes nothing.
void TestKeyboard::releaseEndsWhatItsPressBegan()
{
    QFETCH(Button, pressMode);
    QFETCH(QList<Button>, keyed);
    QFETCH(bool, lineFinished);
    Form1 &f = *form;
    if (pressMode)
        QTest::mouseClick(f.*pressMode, Qt::LeftButton);
    Pointer pointer(f);
    pointer.press(Qt::LeftButton, { 400, 100 });
    pointer.move({ 420, 130 });
    for (Button b : keyed)
        pressByKeyboard(f.*b);
    pointer.move({ 440, 160 });
    pointer.release(Qt::LeftButton, { 440, 160 });

    QCOMPARE(f.dragVertex, 0);
    QCOMPARE(f.penDown, 0);
    QCOMPARE(f.lineDragging, 0);
    QCOMPARE(f.Check1[0]->isChecked(), lineFinished);
    if (lineFinished)
        QCOMPARE(QPointF(f.Line4[0]->x2(), f.Line4[0]->y2()), QPointF(440, 160));
    else
        QCOMPARE(f.Line4[0]->x1(), 1000.f); // a free slot's line stays off the canvas

    const Snapshot released(f);
    const auto hover = [&](QPointF p) {
        QMouseEvent e(QEvent::MouseMove, p, f.gamen->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(f.gamen, &e);
    };
    hover({ 500, 300 });
    hover({ 520, 330 });
    QVERIFY(Snapshot(f) == released);

    // Back to the mode of the press, by keyboard.
    const bool memoWanted = pressMode == &Form1::Command3, lineWanted = pressMode == &Form1::Command5;
    if (f.memoMode != memoWanted)
        pressByKeyboard(f.Command3);
    if (f.lineMode != lineWanted)
        pressByKeyboard(f.Command5);
    QCOMPARE(f.memoMode, int(memoWanted));
    QCOMPARE(f.lineMode, int(lineWanted));
    const Snapshot switchedBack(f);
    hover({ 300, 400 });
    hover({ 250, 450 });
    QVERIFY(Snapshot(f) == switchedBack);
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
