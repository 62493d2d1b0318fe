// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// What a screen reader learns about the window, read through Qt's
// accessibility interfaces, and the order in which Tab visits the controls.
#include "Announcer.h"
#include "Window.h"
#include "Gamen.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTest>

namespace {

QAccessibleInterface *accessible(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

QStringList names(const QList<QWidget *> &widgets)
{
    QStringList list;
    for (QWidget *w : widgets)
        list << w->objectName();
    return list;
}

QStringList nameChanges;
void recordNameChange(QAccessibleEvent *event)
{
    if (event->type() == QAccessible::NameChanged && event->object())
        nameChanges << event->object()->objectName();
}

// Top row left to right (each group's upper line before its lower line), then
// the right-hand column from top to bottom, then the canvas.
// What the announcer said, one entry per announcement, and how often it was shown anew.
QStringList announced;
int announcerShown = 0;
void recordAnnouncement(QAccessibleEvent *event)
{
    if (!qobject_cast<Announcer *>(event->object()))
        return;
    if (event->type() == QAccessible::NameChanged)
        announced << event->accessibleInterface()->text(QAccessible::Name);
    if (event->type() == QAccessible::ObjectShow)
        ++announcerShown;
}

void hover(QWidget *canvas, QPointF p, Qt::MouseButtons held)
{
    QMouseEvent e(QEvent::MouseMove, p, canvas->mapToGlobal(p), Qt::NoButton, held, Qt::NoModifier);
    QApplication::sendEvent(canvas, &e);
}

const QStringList layoutOrder = {
    "Command5", "Option2_0", "Option2_1", "Option2_2", "Option2_3",
    "Check1_0", "Check1_1", "Check1_2", "Check1_3", "Check1_4",
    "Command3", "Option1_4", "Option1_5", "Option1_6", "Option1_10", "Option1_11", "Option1_7",
    "Option1_0", "Option1_1", "Option1_2", "Option1_8", "Option1_9", "Option1_3",
    "Command6", "Command1", "Command4", "Check2_0", "Check2_1", "Check3", "Command2", "gamen",
};

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Buttons, check boxes, option buttons and labels are named by their
    // captions; the controls that share a caption ("赤" three times, "消しゴム"
    // twice) are told apart by their descriptions.
    void controlsNamedByTheirCaptions()
    {
        Window form;
        const QList<QAbstractButton *> buttons = form.findChildren<QAbstractButton *>();
        QCOMPARE(buttons.size(), 6 + 5 + 2 + 1 + 12 + 4);
        QSet<QString> heard;
        for (QAbstractButton *button : buttons) {
            QAccessibleInterface *iface = accessible(button);
            QVERIFY(iface);
            QCOMPARE(iface->text(QAccessible::Name), button->text());
            const QString description = iface->text(QAccessible::Description);
            QVERIFY2(!description.isEmpty(), qPrintable(button->objectName()));
            const QString both = iface->text(QAccessible::Name) + QLatin1Char('|') + description;
            QVERIFY2(!heard.contains(both), qPrintable(button->objectName() + " sounds like another control"));
            heard.insert(both);
        }
        QCOMPARE(accessible(form.Option1[4])->role(), QAccessible::RadioButton);
        QCOMPARE(accessible(form.Check1[2])->role(), QAccessible::CheckBox);
        QCOMPARE(accessible(form.Command6)->role(), QAccessible::Button);
        QCOMPARE(accessible(form.Label1)->text(QAccessible::Name), QStringLiteral("星形の先端の角"));
        QCOMPARE(accessible(form.Label3[5])->text(QAccessible::Name), QStringLiteral("合　計"));
        QCOMPARE(accessible(form.Label2[3])->text(QAccessible::Name), QStringLiteral("D"));
    }

    // The value labels are named by what they show now. They carry no fixed
    // accessible name, which is what lets the toolkit announce each change.
    void valueLabelsFollowTheirText()
    {
        Window form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QStringList initial = { " 61", " 24", " 28", " 34", " 32", " 180" };
        for (int k = 0; k <= 5; ++k) {
            QAccessibleInterface *iface = accessible(form.Label5[k]);
            QCOMPARE(iface->role(), QAccessible::StaticText);
            QCOMPARE(iface->text(QAccessible::Name), initial[k]);
            QVERIFY(form.Label5[k]->accessibleName().isEmpty());
            QVERIFY(!iface->text(QAccessible::Description).isEmpty());
            QVERIFY(iface->state().invisible);
        }
        QTest::mouseClick(form.Check2[0], Qt::LeftButton);
        QTest::mouseClick(form.Check2[1], Qt::LeftButton);
        QVERIFY(!accessible(form.Label5[0])->state().invisible);
        QVERIFY(!accessible(form.Label5[5])->state().invisible);

        // B dragged from (150, 500) to (400, 500), straight below A.
        QTest::mousePress(form.gamen, Qt::LeftButton, {}, QPoint(150, 500));
        QTest::mouseMove(form.gamen, QPoint(400, 500));
        QTest::mouseRelease(form.gamen, Qt::LeftButton, {}, QPoint(400, 500));
        const QStringList moved = { " 29", " 34", " 51", " 34", " 32", " 180" };
        for (int k = 0; k <= 5; ++k)
            QCOMPARE(accessible(form.Label5[k])->text(QAccessible::Name), moved[k]);
    }

    // With a screen reader's bridge switched on (CTest runs this case once more
    // that way), a drag announces exactly the values that changed.
    void valueChangesAreAnnounced()
    {
        const bool bridge = qEnvironmentVariableIsSet("TST_ACCESSIBILITY_BRIDGE");
        Window form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        if (!bridge)
            QSKIP("needs the accessibility bus");
        QTRY_VERIFY(QAccessible::isActive());
        nameChanges.clear();
        const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler(recordNameChange);
        // B to (400, 500): A, B and C change (29, 34, 51), D, E and the total stay.
        QTest::mousePress(form.gamen, Qt::LeftButton, {}, QPoint(150, 500));
        QTest::mouseMove(form.gamen, QPoint(400, 500));
        QTest::mouseRelease(form.gamen, Qt::LeftButton, {}, QPoint(400, 500));
        QAccessible::installUpdateHandler(previous);
        QStringList values;
        for (const QString &name : std::as_const(nameChanges)) {
            if (name.startsWith(QLatin1String("Label5_")))
                values << name;
        }
        QCOMPARE(values, (QStringList{ "Label5_0", "Label5_1", "Label5_2" }));
    }

    // A dragged vertex is announced with what the window shows of it.
    void announcementSaysWhatChanged_data()
    {
        QTest::addColumn<bool>("angles");
        QTest::addColumn<bool>("total");
        QTest::addColumn<QString>("said");
        QTest::newRow("angles and total shown") << true << true << QStringLiteral("Ｂ 34°、合計 180°");
        QTest::newRow("angles shown") << true << false << QStringLiteral("Ｂ 34°");
        QTest::newRow("total shown") << false << true << QStringLiteral("Ｂ、合計 180°");
        QTest::newRow("nothing shown") << false << false << QStringLiteral("Ｂ");
    }
    void announcementSaysWhatChanged()
    {
        QFETCH(bool, angles);
        QFETCH(bool, total);
        QFETCH(QString, said);
        Window form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.Check2[0]->setChecked(angles);
        form.Check2[1]->setChecked(total);
        QTest::mousePress(form.gamen, Qt::LeftButton, {}, QPoint(150, 500));
        QTest::mouseMove(form.gamen, QPoint(400, 500));
        QTest::mouseRelease(form.gamen, Qt::LeftButton, {}, QPoint(400, 500));
        QAccessibleInterface *iface = accessible(form.announcer);
        QCOMPARE(iface->role(), QAccessible::Notification);
        QCOMPARE(iface->text(QAccessible::Name), said);
        QVERIFY(accessible(&form)->indexOfChild(iface) >= 0);
    }

    // A vertex chosen by its letter or digit is announced as a moved one is;
    // a key that chooses nothing says nothing.
    void choiceOfAVertexIsAnnounced_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("angles");
        QTest::addColumn<bool>("memo");
        QTest::addColumn<QString>("said");
        QTest::newRow("letter, angles shown") << int(Qt::Key_C) << true << false << QStringLiteral("Ｃ 28°");
        QTest::newRow("letter, angles hidden") << int(Qt::Key_C) << false << false << QStringLiteral("Ｃ");
        QTest::newRow("digit, angles shown") << int(Qt::Key_4) << true << false << QStringLiteral("Ｄ 34°");
        QTest::newRow("digit, angles hidden") << int(Qt::Key_5) << false << false << QStringLiteral("Ｅ");
        QTest::newRow("letter past E") << int(Qt::Key_F) << true << false << QString();
        QTest::newRow("letter with the memo pen on") << int(Qt::Key_C) << true << true << QString();
    }
    void choiceOfAVertexIsAnnounced()
    {
        QFETCH(int, key);
        QFETCH(bool, angles);
        QFETCH(bool, memo);
        QFETCH(QString, said);
        Window form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.Check2[0]->setChecked(angles);
        if (memo)
            QTest::mouseClick(form.Command3, Qt::LeftButton);
        QTest::keyClick(form.gamen, Qt::Key(key));
        QCOMPARE(accessible(form.announcer)->text(QAccessible::Name), said);
    }

    // Through the real bridge: one announcement at the end of a pointer drag
    // however many moves it had, one for a vertex chosen by key, one after
    // each key move, and one for each finger lifted off a vertex.
    void oneAnnouncementPerDragEnd()
    {
        if (!qEnvironmentVariableIsSet("TST_ACCESSIBILITY_BRIDGE"))
            QSKIP("needs the accessibility bus");
        Window form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTRY_VERIFY(QAccessible::isActive());
        QTest::mouseClick(form.Check2[0], Qt::LeftButton);
        QTest::mouseClick(form.Check2[1], Qt::LeftButton);
        announced.clear();
        announcerShown = 0;
        const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler(recordAnnouncement);

        QTest::mousePress(form.gamen, Qt::LeftButton, {}, QPoint(150, 500));
        for (int x = 160; x <= 400; x += 10)
            hover(form.gamen, QPointF(x, 500), Qt::LeftButton);
        const QStringList duringTheDrag = announced;
        QTest::mouseRelease(form.gamen, Qt::LeftButton, {}, QPoint(400, 500));
        const QStringList afterTheDrag = announced;

        // Straight to the canvas: a window manager may not give the window the focus.
        QTest::keyClick(form.gamen, Qt::Key_C);
        const QStringList afterTheChoice = announced;
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(form.gamen, Qt::Key_Up, Qt::ShiftModifier);
        const QStringList afterTheKeys = announced;

        const std::unique_ptr<QPointingDevice> device(QTest::createTouchDevice());
        QTest::touchEvent(form.gamen, device.get()).press(0, QPoint(400, 100), form.gamen).press(1, QPoint(650, 550), form.gamen);
        QTest::touchEvent(form.gamen, device.get()).move(0, QPoint(410, 100), form.gamen).move(1, QPoint(660, 550), form.gamen);
        QTest::touchEvent(form.gamen, device.get()).move(0, QPoint(420, 100), form.gamen).move(1, QPoint(670, 550), form.gamen);
        QTest::touchEvent(form.gamen, device.get()).release(0, QPoint(420, 100), form.gamen).release(1, QPoint(670, 550), form.gamen);
        QAccessible::installUpdateHandler(previous);

        QCOMPARE(duringTheDrag, QStringList());
        QCOMPARE(afterTheDrag, QStringList{ QStringLiteral("Ｂ 34°、合計 180°") });
        QCOMPARE(afterTheChoice, afterTheDrag + QStringList{ QStringLiteral("Ｃ 51°、合計 180°") });
        QCOMPARE(afterTheKeys.size(), 5);
        QVERIFY(afterTheKeys[4].startsWith(QStringLiteral("Ｃ ")));
        QCOMPARE(announced.size(), 7);
        QVERIFY(announced[5].startsWith(QStringLiteral("Ａ ")));
        QVERIFY(announced[6].startsWith(QStringLiteral("Ｅ ")));
        QCOMPARE(announcerShown, announced.size());
    }

    // An arrow key held on the canvas repeats its move, and is heard once,
    // where its release leaves the vertex; each single press is heard once.
    void aHeldArrowIsAnnouncedOnce()
    {
        if (!qEnvironmentVariableIsSet("TST_ACCESSIBILITY_BRIDGE"))
            QSKIP("needs the accessibility bus");
        Window form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTRY_VERIFY(QAccessible::isActive());
        QTest::mouseClick(form.Check2[0], Qt::LeftButton);
        QTest::keyClick(form.gamen, Qt::Key_C);
        announced.clear();
        const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler(recordAnnouncement);
        // As X11 reports a held key: a release and a press for every repeat.
        const auto send = [&](QEvent::Type type, bool repeat) {
            QKeyEvent e(type, Qt::Key_Down, Qt::NoModifier, QString(), repeat);
            QApplication::sendEvent(form.gamen, &e);
        };
        send(QEvent::KeyPress, false);
        for (int i = 0; i < 30; ++i) {
            send(QEvent::KeyRelease, true);
            send(QEvent::KeyPress, true);
        }
        const QStringList whileHeld = announced;
        send(QEvent::KeyRelease, false);
        const QStringList afterTheRelease = announced;
        const float y = form.core.starFigure.vertex[2].y;
        QTest::keyClick(form.gamen, Qt::Key_Up);
        QAccessible::installUpdateHandler(previous);

        QCOMPARE(y, 231.f); // moved at every repeat
        QCOMPARE(whileHeld, QStringList());
        QCOMPARE(afterTheRelease, QStringList{ QStringLiteral("Ｃ 29°") });
        QCOMPARE(announced.size(), 2);
    }

    // メモ, 直線 and 方眼 are push buttons to the user; a screen reader hears
    // whether their modes are on as the checked state of a checkable button.
    void toolButtonsSayWhetherTheirModeIsOn_data()
    {
        QTest::addColumn<QStringList>("clicked");
        QTest::addColumn<QStringList>("on");
        QTest::newRow("after load") << QStringList() << QStringList();
        QTest::newRow("memo on") << QStringList{ "Command3" } << QStringList{ "Command3" };
        QTest::newRow("memo on and off") << QStringList{ "Command3", "Command3" } << QStringList();
        QTest::newRow("line mode ends memo") << QStringList{ "Command3", "Command5" } << QStringList{ "Command5" };
        QTest::newRow("grid with memo") << QStringList{ "Command4", "Command3" } << QStringList{ "Command4", "Command3" };
    }
    void toolButtonsSayWhetherTheirModeIsOn()
    {
        QFETCH(QStringList, clicked);
        QFETCH(QStringList, on);
        Window form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        for (const QString &name : std::as_const(clicked))
            QTest::mouseClick(form.findChild<QPushButton *>(name), Qt::LeftButton);
        for (QPushButton *button : form.findChildren<QPushButton *>()) {
            const QString name = button->objectName();
            const bool tool = name == "Command3" || name == "Command4" || name == "Command5";
            QAccessibleInterface *iface = accessible(button);
            QCOMPARE(iface->role(), QAccessible::Button);
            QCOMPARE(iface->text(QAccessible::Name), button->text());
            QVERIFY2(iface->state().checkable == tool, qPrintable(name));
            QVERIFY2(iface->state().checked == on.contains(name), qPrintable(name));
            QVERIFY2(!button->isCheckable(), qPrintable(name));
            QCOMPARE(button->font().bold(), on.contains(name));
        }
    }

    void canvasIsADescribedPicture()
    {
        Window form;
        QAccessibleInterface *canvas = accessible(form.gamen);
        QVERIFY(canvas);
        QCOMPARE(canvas->role(), QAccessible::Canvas);
        QCOMPARE(canvas->text(QAccessible::Name), QStringLiteral("星形の図"));
        QVERIFY(canvas->text(QAccessible::Description).contains(QStringLiteral("ドラッグ")));
        QVERIFY(canvas->text(QAccessible::Description).contains(QStringLiteral("矢印キー")));
        // A reader walking the window's tree finds it, and the letters inside it.
        QAccessibleInterface *window = accessible(&form);
        QVERIFY(window->indexOfChild(canvas) >= 0);
        QCOMPARE(canvas->parent()->object(), &form);
        QVERIFY(canvas->indexOfChild(accessible(form.Label2[0])) >= 0);
    }

    void tabChainFollowsTheLayout()
    {
        Window form;
        QList<QWidget *> chain;
        for (QWidget *w = form.nextInFocusChain(); w != &form; w = w->nextInFocusChain()) {
            if (w->focusPolicy() & Qt::TabFocus)
                chain << w;
        }
        QCOMPARE(names(chain), layoutOrder);
    }

    // What Tab really visits: disabled palettes are skipped, and the exclusive
    // group of option buttons is entered at its selected button (the arrow
    // keys move within it).
    void tabVisitsTheEnabledControls_data()
    {
        QTest::addColumn<bool>("memoOn");
        QTest::addColumn<QStringList>("visited");
        const QStringList right = { "Command6", "Command1", "Command4", "Check2_0", "Check2_1", "Check3", "Command2" };
        QTest::newRow("after load")
            << false << (QStringList{ "gamen", "Command5", "Check1_0", "Check1_1", "Check1_2", "Check1_3", "Check1_4", "Command3" } + right);
        QTest::newRow("memo pen on, enters the palette at the selected pen")
            << true << (QStringList{ "gamen", "Command5", "Check1_0", "Check1_1", "Check1_2", "Check1_3", "Check1_4", "Command3", "Option1_0" } + right);
    }
    void tabVisitsTheEnabledControls()
    {
        QFETCH(bool, memoOn);
        QFETCH(QStringList, visited);
        Window form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        if (memoOn)
            QTest::mouseClick(form.Command3, Qt::LeftButton);
        form.Command2->setFocus();
        QStringList walk;
        for (int i = 0; i < visited.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walk << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(walk, visited);
    }

    void backtabEntersAtTheSelectedPen()
    {
        Window form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QTest::mouseClick(form.Command3, Qt::LeftButton);
        QTest::mouseClick(form.Option1[5], Qt::LeftButton);
        QVERIFY(form.Option1[5]->isChecked());
        form.Command6->setFocus();
        QTest::keyClick(form.Command6, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), form.Option1[5]);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), form.Command3);
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
