// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Board.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStyleOptionButton>

using namespace board;

class TestWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { form = shownForm(); }
    void cleanup() { form.reset(); }

    void layout_data();
    void layout();
    void japaneseFacesRenderEveryCaption();
    void optionsSelectFromIndicatorAndCaption_data();
    void optionsSelectFromIndicatorAndCaption();
    void valueLabelsStayWholeBesideTheirDegreeSigns();
    void startupState();
    void sidesAndLettersAfterStartupAndReset();
    void resetRestoresTheInitialScreen();
    void programSetValueRaisesClickOnlyOnChange();
    void sixteenOptionsShareOneGroup();

private:
    std::unique_ptr<Form1> form;
};

void TestWindow::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("geometry"); // width or height 0: sized to the text

    const auto row = [](const char *name, const char *caption, QRect g) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromUtf8(caption) << g;
    };
    row("Label1", "星形の先端の角", { 8, 10, 0, 0 });
    row("Command5", "直線", { 232, 8, 57, 33 });
    row("Option2_0", "赤", { 296, 8, 33, 0 });
    row("Option2_3", "白", { 416, 8, 33, 0 });
    row("Check1_0", "1", { 296, 24, 0, 17 });
    row("Check1_4", "5", { 424, 24, 0, 17 });
    row("Command3", "メモ", { 464, 8, 57, 33 });
    row("Label4_0", "太字", { 528, 10, 0, 0 });
    row("Label4_1", "細字", { 528, 27, 0, 0 });
    row("Option1_4", "赤", { 560, 8, 0, 0 });
    row("Option1_0", "赤", { 560, 24, 0, 17 });
    row("Option1_11", "紫", { 720, 8, 0, 0 });
    row("Option1_7", "消しゴム", { 760, 8, 65, 0 });
    row("Option1_3", "消しゴム", { 760, 24, 65, 17 });
    row("Command6", "印刷", { 840, 8, 65, 33 });
    row("Command1", "初期画面", { 824, 56, 81, 33 });
    row("Command4", "方眼", { 840, 104, 65, 33 });
    row("Label3_0", "∠Ａ＝", { 824, 152, 0, 0 });
    row("Label3_5", "合　計", { 824, 472, 0, 0 });
    row("Label6_3", "°", { 896, 368, 9, 25 });
    row("Check2_0", "angle", { 840, 536, 65, 25 });
    row("Check2_1", "angle2", { 840, 560, 65, 25 });
    row("Check3", "nonClear", { 840, 600, 73, 25 });
    row("Command2", "終了", { 824, 640, 81, 33 });
    row("gamen", "", { 8, 48, 806, 630 });
    row("Label2_3", "D", { 50, 230, 0, 0 });
    row("Label2_4", "Ｅ", { 665, 575, 0, 0 });
    row("Label7", "", { 8, 0, 0, 0 });
}

void TestWindow::layout()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QRect, geometry);

    QCOMPARE(form->size(), QSize(917, 687));
    QCOMPARE(form->windowTitle(), QStringLiteral("Quintora"));
    auto *w = form->findChild<QWidget *>(name);
    QVERIFY(w);
    QCOMPARE(w->pos(), geometry.topLeft());
    if (geometry.width())
        QCOMPARE(w->width(), geometry.width());
    if (geometry.height())
        QCOMPARE(w->height(), geometry.height());
    if (auto *label = qobject_cast<QLabel *>(w)) {
        QCOMPARE(label->text(), caption);
        // Sized to the text: nothing cut off.
        if (!caption.isEmpty() && !geometry.width())
            QVERIFY(label->width() >= label->sizeHint().width());
    } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
        QCOMPARE(button->text(), caption);
    }
}

void TestWindow::japaneseFacesRenderEveryCaption()
{
    const QString gothic = QFontInfo(form->Command1->font()).family();
    QVERIFY2(gothic == QLatin1String("IPAPGothic") || gothic == QStringLiteral("ＭＳ Ｐゴシック"), qPrintable(gothic));
    const QString mincho = QFontInfo(form->Label2[0]->font()).family();
    QVERIFY2(mincho == QLatin1String("IPAPMincho") || mincho == QStringLiteral("ＭＳ Ｐ明朝"), qPrintable(mincho));
    QCOMPARE(QFontInfo(form->Label1->font()).bold(), true);

    const QList<QWidget *> all = form->findChildren<QWidget *>();
    for (QWidget *w : all) {
        QString text;
        if (auto *label = qobject_cast<QLabel *>(w))
            text = label->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            text = button->text();
        const QFontMetrics metrics(w->font());
        for (QChar ch : text)
            QVERIFY2(metrics.inFont(ch), qPrintable(w->objectName() + QLatin1Char(' ') + ch));
    }
}

void TestWindow::optionsSelectFromIndicatorAndCaption_data()
{
    QTest::addColumn<int>("index"); // 0..11 Option1, 12..15 Option2
    QTest::addColumn<bool>("onIndicator");
    for (int i = 0; i < 16; ++i) {
        const QString name = i < 12 ? QStringLiteral("Option1(%1)").arg(i) : QStringLiteral("Option2(%1)").arg(i - 12);
        QTest::newRow(qPrintable(name + QLatin1String(" indicator"))) << i << true;
        QTest::newRow(qPrintable(name + QLatin1String(" caption"))) << i << false;
    }
}

void TestWindow::optionsSelectFromIndicatorAndCaption()
{
    QFETCH(int, index);
    QFETCH(bool, onIndicator);

    QTest::mouseClick(index < 12 ? form->Command3 : form->Command5, Qt::LeftButton);
    QRadioButton *option = index < 12 ? form->Option1[index] : form->Option2[index - 12];
    QVERIFY(option->isEnabled());
    // Start from another selection so that the click has something to change.
    QRadioButton *other = index < 12 ? form->Option1[index == 1 ? 2 : 1] : form->Option2[index == 13 ? 0 : 1];
    other->setChecked(true);

    QStyleOptionButton opt;
    opt.initFrom(option);
    opt.text = option->text();
    const QRect area = option->style()->subElementRect(
            onIndicator ? QStyle::SE_RadioButtonIndicator : QStyle::SE_RadioButtonContents, &opt, option);
    const QPoint inForm = option->mapTo(form.get(), area.center());
    // Whatever widget lies on top there must be the option itself.
    QCOMPARE(form->childAt(inForm), static_cast<QWidget *>(option));
    QTest::mouseClick(form->childAt(inForm), Qt::LeftButton, {}, area.center());
    QVERIFY(option->isChecked());
}

void TestWindow::valueLabelsStayWholeBesideTheirDegreeSigns()
{
    QTest::mouseClick(form->Check2[0], Qt::LeftButton);
    QTest::mouseClick(form->Check2[1], Qt::LeftButton);
    const char *expected[6] = { " 61", " 24", " 28", " 34", " 32", " 180" };
    for (int k = 0; k < 6; ++k) {
        QLabel *value = form->Label5[k];
        QVERIFY(value->isVisible());
        QCOMPARE(value->text(), QString::fromLatin1(expected[k]));
        QVERIFY(value->width() >= value->sizeHint().width());
        QVERIFY2(value->geometry().right() < form->Label6[k]->x(), qPrintable(QString::number(k)));
        QVERIFY(value->x() > form->gamen->geometry().right());
        QVERIFY(value->alignment() & Qt::AlignRight);
    }
}

void TestWindow::startupState()
{
    for (QPushButton *b : { form->Command1, form->Command2, form->Command3, form->Command4, form->Command5, form->Command6 })
        QVERIFY(!b->font().bold());
    for (QCheckBox *c : form->Check1)
        QVERIFY(!c->isChecked());
    for (QCheckBox *c : { form->Check2[0], form->Check2[1], form->Check3 })
        QVERIFY(!c->isChecked());
    for (QRadioButton *o : form->Option1) {
        QVERIFY(!o->isEnabled());
        QVERIFY(!o->isChecked());
    }
    for (QRadioButton *o : form->Option2)
        QVERIFY(!o->isEnabled());
    QVERIFY(form->Option2[3]->isChecked());
    for (int k = 0; k <= 5; ++k) {
        QVERIFY(!form->Label3[k]->isVisible());
        QVERIFY(!form->Label5[k]->isVisible());
        QVERIFY(!form->Label6[k]->isVisible());
    }
    QCOMPARE(form->Label5[0]->text(), QStringLiteral(" 61"));
    QCOMPARE(form->Label5[5]->text(), QStringLiteral(" 180"));

    QCOMPARE(form->Line2.size(), size_t(26));
    QCOMPARE(form->Line3.size(), size_t(33));
    for (LineObject *l : form->Line2)
        QVERIFY(!l->isVisible());
    for (LineObject *l : form->Line3)
        QVERIFY(!l->isVisible());
    QCOMPARE(form->Line2[25]->y1(), 625.f);
    QCOMPARE(form->Line2[25]->x2(), 800.f);
    QCOMPARE(form->Line3[32]->x1(), 800.f);
    QCOMPARE(form->Line3[32]->y2(), 625.f);
    for (LineObject *l : form->Line4) {
        QCOMPARE(l->x1(), 1000.f);
        QCOMPARE(l->x2(), 1000.f);
    }
    QVERIFY(!form->Shape1->isVisible());

    QCOMPARE(form->anglesShown, 0);
    QCOMPARE(form->totalShown, 0);
    QCOMPARE(form->gridShown, 0);
    QCOMPARE(form->penColor, 12);
    QCOMPARE(form->lineColor, 15);
    QCOMPARE(form->memoMode, 0);
    QCOMPARE(form->lineMode, 0);
    QCOMPARE(form->lineSlot, 0);
    QCOMPARE(form->dragVertex, 0);
    QCOMPARE(form->gamen->canvas().drawWidth(), 3);
    QCOMPARE(form->gamen->canvas().foreColor(), QBColor(Palette::White));
    QCOMPARE(count(image(*form), QBColor(Palette::White)), 0);
    QCOMPARE(image(*form).pixel(400, 110), QBColor(Palette::LightYellow));
}

void TestWindow::sidesAndLettersAfterStartupAndReset()
{
    const QLineF sides[5] = { { 400, 100, 150, 500 }, { 150, 500, 600, 200 }, { 600, 200, 100, 250 },
                              { 100, 250, 650, 550 }, { 650, 550, 400, 100 } };
    const QPoint letters[5] = { { 390, 40 }, { 110, 520 }, { 630, 175 }, { 50, 230 }, { 665, 575 } };
    for (int pass = 0; pass < 2; ++pass) {
        for (int k = 0; k < 5; ++k) {
            const LineObject *l = form->Line1[k];
            QCOMPARE(QLineF(l->x1(), l->y1(), l->x2(), l->y2()), sides[k]);
            QVERIFY(l->isVisible());
            QCOMPARE(l->color(), QBColor(Palette::White));
            QCOMPARE(l->width(), 4);
            QCOMPARE(form->Label2[k]->pos(), letters[k]);
        }
        Pointer(*form).drag({ 152, 498 }, { 300, 90 });
        QCOMPARE(form->starFigure.vertex[1].x, 298.f);
        QTest::mouseClick(form->Command1, Qt::LeftButton);
    }
}

void TestWindow::resetRestoresTheInitialScreen()
{
    const QImage fresh = image(*form).copy();
    Pointer pointer(*form);
    form->Check3->setChecked(true);
    pointer.drag({ 400, 100 }, { 480, 160 }, 10); // a trail of sectors
    QTest::mouseClick(form->Command4, Qt::LeftButton);
    QTest::mouseClick(form->Command3, Qt::LeftButton);
    QTest::mouseClick(form->Option1[7], Qt::LeftButton);
    pointer.drag({ 100, 100 }, { 700, 600 });
    QVERIFY(image(*form) != fresh);

    QTest::mouseClick(form->Command1, Qt::LeftButton);
    QCOMPARE(image(*form), fresh);
    QCOMPARE(form->gamen->canvas().drawWidth(), 3);
    QCOMPARE(form->memoMode, 0);
    QCOMPARE(form->gridShown, 0);
    QVERIFY(!form->Command4->font().bold());
    QVERIFY(!form->Shape1->isVisible());
    QVERIFY(form->Check3->isChecked()); // a reset leaves the toggles alone
    QVERIFY(form->Option1[7]->isChecked());
    QCOMPARE(form->penColor, 2);

    QTest::mouseClick(form->Command1, Qt::LeftButton);
    QCOMPARE(image(*form), fresh);
}

void TestWindow::programSetValueRaisesClickOnlyOnChange()
{
    // An unchecked box set to unchecked raises nothing: its line stays where it is.
    form->Line4[0]->setX1(50);
    QSignalSpy spy(form->Check1[0], &QCheckBox::toggled);
    form->Check1[0]->setChecked(false);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(form->Line4[0]->x1(), 50.f);
    form->Check1[0]->setChecked(true);
    form->Check1[0]->setChecked(true);
    QCOMPARE(spy.count(), 1);
    form->Check1[0]->setChecked(false); // its Click moves the line off the canvas
    QCOMPARE(spy.count(), 2);
    QCOMPARE(form->Line4[0]->x1(), 1000.f);

    // Selecting an option raises its Click once; selecting it again raises nothing.
    form->Option1[3]->setChecked(true);
    QVERIFY(form->Shape1->isVisible());
    QCOMPARE(form->gamen->canvas().drawWidth(), 15);
    form->Shape1->setVisible(false);
    form->Option1[3]->setChecked(true);
    QVERIFY(!form->Shape1->isVisible());
}

void TestWindow::sixteenOptionsShareOneGroup()
{
    QVERIFY(form->Option2[3]->isChecked());
    form->Option1[5]->setChecked(true);
    QVERIFY(!form->Option2[3]->isChecked());
    form->Option2[3]->setChecked(true);
    QVERIFY(!form->Option1[5]->isChecked());
    int selected = 0;
    for (QRadioButton *o : form->Option1)
        selected += o->isChecked();
    for (QRadioButton *o : form->Option2)
        selected += o->isChecked();
    QCOMPARE(selected, 1);
}

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
