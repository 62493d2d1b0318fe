// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The board without a mouse, and the mouse while the keyboard changes modes.
#include "Board.h"

#include "FocusRing.h"

#include <QCheckBox>
#include <QSignalSpy>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

using namespace board;

namespace {

using Button = QPushButton *FormView::*;

struct Snapshot
{
    QImage image;
    StarFigure figure;
    QList<QLineF> lines;
    QList<bool> boxes;

    explicit Snapshot(Window &form)
        : image(board::image(form).copy())
        , figure(form.core.starFigure)
    {
        for (int i = 0; i < 5; ++i) {
            const LineObject *l = form.core.Line4[i];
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

// Tab from the last control of the right-hand column onto the canvas.
void tabToTheCanvas(Window &form)
{
    form.Command2->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form.Command2, Qt::Key_Tab);
}

void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), k, m);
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
    void keysActivateLikeAClick_data();
    void keysActivateLikeAClick();
    void focusRingOnlyOnceTheKeyboardIsUsed();
    void keysDragTheChosenVertex_data();
    void keysDragTheChosenVertex();
    void keysMoveNothingOutsideDragMode_data();
    void keysMoveNothingOutsideDragMode();
    void escapeLetsTheVertexGo();
    void chosenVertexMarkedWhileTheCanvasHasTheFocus();
    void keyboardMarksNeverOnThePage();

private:
    std::unique_ptr<Window> form;
};

void TestKeyboard::releaseEndsWhatItsPressBegan_data()
{
    QTest::addColumn<Button>("pressMode"); // nullptr: drag mode
    QTest::addColumn<QList<Button>>("keyed");  // pressed by keyboard while the mouse button is held

    const struct
    {
        const char *name;
        Button mode;
    } modes[] = { { "drag", nullptr }, { "memo", &Window::Command3 }, { "line", &Window::Command5 } };
    const struct
    {
        const char *name;
        QList<Button> buttons;
    } keys[] = {
        { "メモ", { &Window::Command3 } },
        { "直線", { &Window::Command5 } },
        { "メモ twice", { &Window::Command3, &Window::Command3 } },
        { "直線 twice", { &Window::Command5, &Window::Command5 } },
        { "初期画面", { &Window::Command1 } },
    };
    for (const auto &mode : modes) {
        for (const auto &key : keys) {
            QTest::addRow("%s, %s during the press", mode.name, key.name) << mode.mode << key.buttons;
        }
    }
}

// Whatever mode is on at the release, it ends the drag, stroke or line of
// the press: afterwards, and after switching back to the press's mode,
// moving the pointer with no button held changes nothing. A line whose mode
// was switched off meanwhile is not finished: its slot stays free.
void TestKeyboard::releaseEndsWhatItsPressBegan()
{
    QFETCH(Button, pressMode);
    QFETCH(QList<Button>, keyed);
    Window &f = *form;
    if (pressMode)
        QTest::mouseClick(f.*pressMode, Qt::LeftButton);
    Pointer pointer(f);
    pointer.press(Qt::LeftButton, { 400, 100 });
    pointer.move({ 420, 130 });
    for (Button b : keyed)
        pressByKeyboard(f.*b);
    pointer.move({ 440, 160 });
    pointer.release(Qt::LeftButton, { 440, 160 });

    QCOMPARE(f.core.dragVertex, 0);
    QCOMPARE(f.core.penDown, 0);
    QCOMPARE(f.core.lineDragging, 0);
    for (int i = 0; i < 5; ++i) {
        QVERIFY(!f.Check1[i]->isChecked());
        QCOMPARE(f.core.Line4[i]->x1(), 1000.f); // a free slot's line stays off the canvas
    }

    const Snapshot released(f);
    const auto hover = [&](QPointF p) {
        QMouseEvent e(QEvent::MouseMove, p, f.gamen->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(f.gamen, &e);
    };
    hover({ 500, 300 });
    hover({ 520, 330 });
    QVERIFY(Snapshot(f) == released);

    // Back to the mode of the press, by keyboard.
    const bool memoWanted = pressMode == &Window::Command3, lineWanted = pressMode == &Window::Command5;
    if (f.core.memoMode != memoWanted)
        pressByKeyboard(f.Command3);
    if (f.core.lineMode != lineWanted)
        pressByKeyboard(f.Command5);
    QCOMPARE(f.core.memoMode, int(memoWanted));
    QCOMPARE(f.core.lineMode, int(lineWanted));
    const Snapshot switchedBack(f);
    hover({ 300, 400 });
    hover({ 250, 450 });
    QVERIFY(Snapshot(f) == switchedBack);
}

void TestKeyboard::keysActivateLikeAClick_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<Qt::Key>("key");
    for (const char *control : { "Command4", "Check2_0", "Option1_5" }) {
        for (Qt::Key key : { Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter })
            QTest::addRow("%s, %s", control, qPrintable(QKeySequence(key).toString())) << QString::fromLatin1(control) << key;
    }
}

// The same handler runs once, and the board ends up as a click leaves it.
void TestKeyboard::keysActivateLikeAClick()
{
    QFETCH(QString, control);
    QFETCH(Qt::Key, key);
    auto byMouse = shownForm();
    for (Window *f : { form.get(), byMouse.get() })
        QTest::mouseClick(f->Command3, Qt::LeftButton); // the pen palette enabled
    auto *keyed = form->findChild<QAbstractButton *>(control);
    auto *clicked = byMouse->findChild<QAbstractButton *>(control);
    QSignalSpy keyedClicks(keyed, &QAbstractButton::clicked);
    QSignalSpy mouseClicks(clicked, &QAbstractButton::clicked);
    keyed->setFocus(Qt::TabFocusReason);
    QTest::keyClick(keyed, key);
    QTest::mouseClick(clicked, Qt::LeftButton);
    QCOMPARE(keyedClicks.size(), 1);
    QCOMPARE(mouseClicks.size(), 1);
    QCOMPARE(keyed->isChecked(), clicked->isChecked());
    QCOMPARE(form->core.gridShown, byMouse->core.gridShown);
    QCOMPARE(form->core.anglesShown, byMouse->core.anglesShown);
    QCOMPARE(form->core.penColor, byMouse->core.penColor);
    QCOMPARE(form->gamen->canvas().drawWidth(), byMouse->gamen->canvas().drawWidth());
    QCOMPARE(form->Label5[0]->isVisible(), byMouse->Label5[0]->isVisible());
}

// No ring while only the mouse is used; a key shows it around the focused
// control, the next mouse press takes it away, and it never goes on paper.
void TestKeyboard::focusRingOnlyOnceTheKeyboardIsUsed()
{
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    const QRgb ringColour = qRgb(0, 0, 160);
    const auto ringPixels = [&] { return count(form->grab().toImage().convertToFormat(QImage::Format_RGB32), ringColour); };
    QTest::mouseClick(form->Command4, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), form->Command4);
    QVERIFY(!form->focusRing->isVisible());
    QCOMPARE(ringPixels(), 0);

    QTest::keyClick(form->Command4, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form->Check2[0]);
    QVERIFY(form->focusRing->isVisible());
    QVERIFY(form->focusRing->geometry().contains(form->Check2[0]->geometry().topLeft() - QPoint(2, 2)));
    QVERIFY(ringPixels() > 100);
    tabToTheCanvas(*form);
    QVERIFY(form->focusRing->geometry().contains(form->gamen->geometry().adjusted(-2, -2, 2, 2)));

    form->ShowKeyboardMarks(false);
    QCOMPARE(ringPixels(), 0);
    form->ShowKeyboardMarks(true);
    QVERIFY(ringPixels() > 100);

    QTest::mouseClick(form->Command1, Qt::LeftButton);
    QVERIFY(!form->focusRing->isVisible());
    QCOMPARE(ringPixels(), 0);
}

void TestKeyboard::keysDragTheChosenVertex_data()
{
    QTest::addColumn<Qt::Key>("choose");
    QTest::addColumn<bool>("nonClear");
    QTest::newRow("C by its letter") << Qt::Key_C << false;
    QTest::newRow("C by its number") << Qt::Key_3 << false;
    QTest::newRow("C by its letter, nonClear") << Qt::Key_C << true;
}

// C, ten times Right and Shift+Down: C moves by (10, 10), and the board is
// pixel for pixel what a pointer drag of the same eleven moves makes of it.
void TestKeyboard::keysDragTheChosenVertex()
{
    QFETCH(Qt::Key, choose);
    QFETCH(bool, nonClear);
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    form->Check3->setChecked(nonClear);
    tabToTheCanvas(*form);
    QCOMPARE(QApplication::focusWidget(), form->gamen);
    key(choose);
    QCOMPARE(form->core.keyVertex, 3);
    for (int i = 0; i < 10; ++i)
        key(Qt::Key_Right);
    key(Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(form->core.starFigure.vertex[2].x, 610.f);
    QCOMPARE(form->core.starFigure.vertex[2].y, 210.f);
    QCOMPARE(form->core.dragVertex, 0);

    auto byMouse = shownForm();
    byMouse->Check3->setChecked(nonClear);
    Pointer pointer(*byMouse);
    pointer.press(Qt::LeftButton, { 600, 200 });
    for (int i = 1; i <= 10; ++i)
        pointer.move({ 600.0 + i, 200 });
    pointer.move({ 610, 210 });
    pointer.release(Qt::LeftButton, { 610, 210 });
    QCOMPARE(image(*form), image(*byMouse));
    for (int k = 0; k < 6; ++k)
        QCOMPARE(form->Label5[k]->text(), byMouse->Label5[k]->text());
    for (int k = 0; k < 5; ++k) {
        QCOMPARE(form->Label2[k]->pos(), byMouse->Label2[k]->pos());
        QCOMPARE(form->core.Line1[k]->x1(), byMouse->core.Line1[k]->x1());
        QCOMPARE(form->core.Line1[k]->y1(), byMouse->core.Line1[k]->y1());
    }
}

void TestKeyboard::keysMoveNothingOutsideDragMode_data()
{
    QTest::addColumn<Button>("mode");
    QTest::newRow("memo") << &Window::Command3;
    QTest::newRow("line") << &Window::Command5;
}

void TestKeyboard::keysMoveNothingOutsideDragMode()
{
    QFETCH(Button, mode);
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    tabToTheCanvas(*form);
    key(Qt::Key_C);
    pressByKeyboard(form.get()->*mode);
    tabToTheCanvas(*form);
    QCOMPARE(QApplication::focusWidget(), form->gamen);
    const Snapshot before(*form);
    for (Qt::Key k : { Qt::Key_Right, Qt::Key_Down, Qt::Key_A, Qt::Key_Left, Qt::Key_Up })
        key(k);
    key(Qt::Key_Down, Qt::ShiftModifier);
    QVERIFY(Snapshot(*form) == before);
}

// Escape lets the chosen vertex go; in full screen it is the window's.
void TestKeyboard::escapeLetsTheVertexGo()
{
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    tabToTheCanvas(*form);
    key(Qt::Key_B);
    key(Qt::Key_Escape);
    QCOMPARE(form->core.keyVertex, 0);
    const Snapshot before(*form);
    key(Qt::Key_Right);
    QVERIFY(Snapshot(*form) == before);

    key(Qt::Key_B);
    form->setWindowState(Qt::WindowFullScreen);
    QVERIFY(form->isFullScreen());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(form->gamen, &escape);
    QCOMPARE(form->core.keyVertex, 2);
    QVERIFY(!form->isFullScreen()); // the window's own Escape
}

// A ring on the chosen vertex, above the image and never in it, shown only
// while the canvas has the keyboard focus; it follows the vertex.
void TestKeyboard::chosenVertexMarkedWhileTheCanvasHasTheFocus()
{
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    const QImage before = image(*form).copy();
    const QRgb cyan = qRgb(0, 255, 255);
    const auto ringAt = [&](QPoint centre) {
        const QImage shown = form->gamen->grab(QRect(centre - QPoint(20, 20), QSize(41, 41))).toImage().convertToFormat(QImage::Format_RGB32);
        return count(shown, cyan);
    };
    tabToTheCanvas(*form);
    key(Qt::Key_E);
    QVERIFY(form->core.keyMarker->isVisible());
    QVERIFY(ringAt({ 650, 550 }) > 100);
    QCOMPARE(image(*form), before);
    key(Qt::Key_Left, Qt::ShiftModifier);
    QVERIFY(ringAt({ 640, 550 }) > 100);
    QCOMPARE(count(image(*form), cyan), 0);

    QTest::keyClick(form->gamen, Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != form->gamen);
    QVERIFY(!form->core.keyMarker->isVisible());
    QCOMPARE(ringAt({ 640, 550 }), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), form->gamen);
    QVERIFY(ringAt({ 640, 550 }) > 100);
}

void TestKeyboard::keyboardMarksNeverOnThePage()
{
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    tabToTheCanvas(*form);
    key(Qt::Key_A);
    QVERIFY(form->focusRing->isVisible());
    QVERIFY(form->core.keyMarker->isVisible());
    QImage page(917, 687, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        form->paintPage(painter, page.rect());
    }
    QCOMPARE(count(page, qRgb(0, 0, 160)), 0);
    QCOMPARE(count(page, qRgb(0, 255, 255)), 0);
    QVERIFY(count(page, QBColor(Palette::LightYellow)) > 100); // the page does show the board
    QVERIFY(form->focusRing->isVisible());
    QVERIFY(form->core.keyMarker->isVisible());
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
