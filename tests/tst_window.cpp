// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Announcer.h"
#include "Board.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStyleOptionButton>

#include <clocale>

using namespace board;

// Drives the whole board window through Qt Test and checks its captions, fonts, geometry, option
// groups, startup values, reset and rendered pixels. Qt Test runs init() before and cleanup()
// after every test function, and for data-driven ones around every row, so a test works on its own
// form and may leave it in any state. The functions ending in _data fill the rows that the
// function of the same name fetches. Tests act through simulated clicks or setChecked(), then read
// the result back from the widgets, from form->core and from the canvas image.
class TestWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { form = shownForm(); }
    // Destroys the window before the next init(). The assignment there would build the new window
    // first and delete the old one after it, so two would exist for a moment.
    void cleanup() { form.reset(); }

    void titleAndSize();
    void captionsAreTheTexts_data();
    void captionsAreTheTexts();
    void controlsDoNotOverlap();
    void eachControlTakesAClickAtItsMiddle();
    void japaneseFacesRenderEveryCaption();
    void optionsSelectFromIndicatorAndCaption_data();
    void optionsSelectFromIndicatorAndCaption();
    void valueLabelsStayWholeBesideTheirDegreeSigns();
    void startupState();
    void sidesAndLettersAfterStartupAndReset();
    void resetRestoresTheInitialScreen();
    void programSetValueRaisesClickOnlyOnChange();
    void sixteenOptionsShareOneGroup();
    void looksTheSameInEveryLocale();

private:
    // Changes the window although it is const: it clicks both Check2 boxes to show the angle rows.
    // Call it once per test, since a second call would untick the boxes and hide the rows again.
    QWidgetList controls() const;
    std::unique_ptr<Window> form;
};

void TestWindow::titleAndSize()
{
    QCOMPARE(form->windowTitle(), QStringLiteral("Quintora"));
    QCOMPARE(form->size(), QSize(917, 687));
}

void TestWindow::captionsAreTheTexts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    // The name serves twice, as the row's tag in the test log and as the object name to look up.
    // Captions go through UTF-8 because most are Japanese, which Latin-1 cannot hold.
    const auto row = [](const char *name, const char *caption) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromUtf8(caption);
    };
    row("Label1", "星形の先端の角");
    row("Command5", "直線");
    row("Option2_0", "赤");
    row("Option2_3", "白");
    row("Check1_0", "1");
    row("Check1_4", "5");
    row("Command3", "メモ");
    row("Label4_0", "太字");
    row("Label4_1", "細字");
    row("Option1_4", "赤");
    row("Option1_0", "赤");
    row("Option1_11", "紫");
    row("Option1_7", "消しゴム");
    row("Option1_3", "消しゴム");
    row("Command6", "印刷");
    row("Command1", "初期画面");
    row("Command4", "方眼");
    row("Label3_0", "∠Ａ＝");
    row("Label3_5", "合　計");
    row("Label6_3", "°");
    row("Check2_0", "angle");
    row("Check2_1", "angle2");
    row("Check3", "nonClear");
    row("Command2", "終了");
    row("Label2_3", "D");
    row("Label2_4", "Ｅ");
    row("Label7", "");
}

void TestWindow::captionsAreTheTexts()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    // Searches by object name at any depth. A name that matches nothing gives null, and QVERIFY
    // ends the row before w is used.
    auto *w = form->findChild<QWidget *>(name);
    QVERIFY(w);
    if (auto *label = qobject_cast<QLabel *>(w)) {
        QCOMPARE(label->text(), caption);
        // Nothing of the text is cut off.
        QVERIFY(label->width() >= label->sizeHint().width());
    } else {
        // Whatever is not a label must be a button. QAbstractButton covers push buttons, check
        // boxes and radio buttons alike.
        auto *button = qobject_cast<QAbstractButton *>(w);
        QVERIFY(button);
        QCOMPARE(button->text(), caption);
    }
}

// The window's own controls, with the angle rows shown, as one sees them all
// (the screen reader's announcer takes no room and draws nothing).
QWidgetList TestWindow::controls() const
{
    QTest::mouseClick(form->Check2[0], Qt::LeftButton);
    QTest::mouseClick(form->Check2[1], Qt::LeftButton);
    QWidgetList all;
    // Direct children only, so each widget's pos() and geometry() are in the form's coordinates.
    // The callers rely on that.
    for (QObject *child : form->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if (w && w->isVisible() && !qobject_cast<Announcer *>(w))
            all.append(w);
    }
    return all;
}

// What a control draws other than the window colour, in the window's pixels.
// A box may reach under its neighbour's by a blank margin without hiding anything.
QRect inkOf(QWidget *w)
{
    // RGB32 pixels read back as opaque, as does the palette colour's rgb(), so the two can be
    // compared directly.
    const QImage image = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb back = w->palette().color(QPalette::Window).rgb();
    // Starts as a null rectangle, and uniting it with a pixel gives just that pixel. A control
    // that draws nothing keeps it null, and a null rectangle intersects nothing.
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != back)
                ink |= QRect(x, y, 1, 1);
    // From the control's own pixels to the form's: ink from x 3 to 20 in a control at x 100
    // becomes 103 to 120.
    return ink.translated(w->pos());
}

// No control draws over another.
void TestWindow::controlsDoNotOverlap()
{
    const QWidgetList all = controls();
    // Pins the number of controls, so that one gone missing or hidden fails here instead of
    // quietly dropping out of the comparison.
    QCOMPARE(all.size(), 52);
    for (qsizetype i = 0; i < all.size(); ++i) {
        // Starting at i + 1 takes each pair once and never a control with itself: 52 × 51 / 2 =
        // 1326 pairs.
        for (qsizetype j = i + 1; j < all.size(); ++j) {
            QVERIFY2(!inkOf(all[i]).intersects(inkOf(all[j])), qPrintable(all[i]->objectName() + QLatin1String(" / ") + all[j]->objectName()));
        }
    }
}

// A click at the middle of each button and box reaches it and only it.
void TestWindow::eachControlTakesAClickAtItsMiddle()
{
    for (QWidget *w : controls()) {
        auto *button = qobject_cast<QAbstractButton *>(w);
        if (!button)
            continue;
        // The form's coordinates, as childAt() expects. mousePress() wants the button's own, hence
        // the mapFrom() below.
        const QPoint middle = w->geometry().center();
        QCOMPARE(form->childAt(middle), w);
        // A disabled button must still be the widget on top at its middle, but it ignores a press,
        // so isDown() would stay false.
        if (!button->isEnabled())
            continue;
        // Pressed and let go beside it: pressed, but nothing runs.
        QTest::mousePress(button, Qt::LeftButton, {}, button->mapFrom(form.get(), middle));
        // Shows that the point lies in the area where the button accepts a press. childAt() alone
        // proves only that the widget covers it.
        QVERIFY2(button->isDown(), qPrintable(w->objectName()));
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(-20, -20));
        QVERIFY(!button->isDown());
    }
    // The canvas hears a press where it stands, in its own pixels.
    QSignalSpy down(form->gamen, &Gamen::MouseDown);
    // The same point twice: (400, 100) in canvas pixels, and onA in the form's.
    const QPoint onA = form->gamen->mapTo(form.get(), QPoint(400, 100));
    QCOMPARE(form->childAt(onA), static_cast<QWidget *>(form->gamen));
    QTest::mousePress(form->gamen, Qt::LeftButton, {}, QPoint(400, 100));
    QTest::mouseRelease(form->gamen, Qt::LeftButton, {}, QPoint(400, 100));
    QCOMPARE(down.size(), 1);
    // Arguments 2 and 3 of the signal are x and y. They must arrive in canvas pixels, without the
    // canvas's offset in the form.
    QCOMPARE(down[0][2].toFloat(), 400.f);
    QCOMPARE(down[0][3].toFloat(), 100.f);
    // Fixes the canvas's top left corner at (8, 48) in the form, so onA is (408, 148).
    QCOMPARE(onA, QPoint(8 + 400, 48 + 100));
}

void TestWindow::japaneseFacesRenderEveryCaption()
{
    // QFontInfo tells which font was really matched, not which was asked for, so a fallback for a
    // missing font shows up here. Either of two families will do.
    const QString gothic = QFontInfo(form->Command1->font()).family();
    QVERIFY2(gothic == QLatin1String("IPAPGothic") || gothic == QStringLiteral("ＭＳ Ｐゴシック"), qPrintable(gothic));
    const QString mincho = QFontInfo(form->Label2[0]->font()).family();
    QVERIFY2(mincho == QLatin1String("IPAPMincho") || mincho == QStringLiteral("ＭＳ Ｐ明朝"), qPrintable(mincho));
    QCOMPARE(QFontInfo(form->Label1->font()).bold(), true);

    // Goes through all descendants, not just direct children. A widget that is neither label nor
    // button leaves the text empty and passes.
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
    // Two rows for each of the 16 options, 32 in all. Index 13, for example, is named Option2(1).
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

    // Both groups start disabled. Command3 enables Option1 and Command5 enables Option2, and a
    // click on a disabled option would change nothing.
    QTest::mouseClick(index < 12 ? form->Command3 : form->Command5, Qt::LeftButton);
    QRadioButton *option = index < 12 ? form->Option1[index] : form->Option2[index - 12];
    QVERIFY(option->isEnabled());
    // Start from another selection so that the click has something to change.
    QRadioButton *other = index < 12 ? form->Option1[index == 1 ? 2 : 1] : form->Option2[index == 13 ? 0 : 1];
    // The other option is never the one under test: for index 1 it is Option1[2], for index 13
    // Option2[0], and otherwise the second of the group.
    other->setChecked(true);

    // The style works out both rectangles from this record. initFrom() knows the option only as a
    // plain widget, so the text has to be filled in by hand.
    QStyleOptionButton opt;
    opt.initFrom(option);
    opt.text = option->text();
    const QRect area = option->style()->subElementRect(
            onIndicator ? QStyle::SE_RadioButtonIndicator : QStyle::SE_RadioButtonContents, &opt, option);
    // The form's coordinates are for childAt(). The click below takes area.center() as it is, in
    // the option's own pixels.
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
    // The leading space is part of each text. The five angles shown add up to 179 while the last
    // label reads 180, so the total cannot be checked as the sum of the others.
    const char *expected[6] = { " 61", " 24", " 28", " 34", " 32", " 180" };
    for (int k = 0; k < 6; ++k) {
        QLabel *value = form->Label5[k];
        QVERIFY(value->isVisible());
        QCOMPARE(value->text(), QString::fromLatin1(expected[k]));
        QVERIFY(value->width() >= value->sizeHint().width());
        // right() is the last pixel column inside the label, so "less than" means that the two
        // share no column.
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
    // Selected although its group is disabled. It is the option for White, matching the lineColor
    // checked below.
    QVERIFY(form->Option2[3]->isChecked());
    // The angle rows are hidden, yet their texts are already filled in, as the two values after
    // this loop show.
    for (int k = 0; k <= 5; ++k) {
        QVERIFY(!form->Label3[k]->isVisible());
        QVERIFY(!form->Label5[k]->isVisible());
        QVERIFY(!form->Label6[k]->isVisible());
    }
    QCOMPARE(form->Label5[0]->text(), QStringLiteral(" 61"));
    QCOMPARE(form->Label5[5]->text(), QStringLiteral(" 180"));

    QCOMPARE(form->core.Line2.size(), size_t(26));
    QCOMPARE(form->core.Line3.size(), size_t(33));
    for (LineObject *l : form->core.Line2)
        QVERIFY(!l->isVisible());
    for (LineObject *l : form->core.Line3)
        QVERIFY(!l->isVisible());
    // The last grid lines lie at 25 × 25 = 625 and 32 × 25 = 800, which fits 26 and 33 lines
    // counted from 0 in steps of 25 pixels.
    QCOMPARE(form->core.Line2[25]->y1(), 625.f);
    QCOMPARE(form->core.Line2[25]->x2(), 800.f);
    QCOMPARE(form->core.Line3[32]->x1(), 800.f);
    QCOMPARE(form->core.Line3[32]->y2(), 625.f);
    // All line slots are free at the start, and a free slot's line is parked with both ends at
    // OffCanvasX.
    for (LineObject *l : form->core.Line4) {
        QCOMPARE(l->x1(), Form1::OffCanvasX);
        QCOMPARE(l->x2(), Form1::OffCanvasX);
    }
    QVERIFY(!form->core.Shape1->isVisible());

    QCOMPARE(form->core.anglesShown, 0);
    QCOMPARE(form->core.totalShown, 0);
    QCOMPARE(form->core.gridShown, 0);
    QCOMPARE(form->core.penColor, Palette::LightRed);
    QCOMPARE(form->core.lineColor, Palette::White);
    QCOMPARE(form->core.memoMode, 0);
    QCOMPARE(form->core.lineMode, 0);
    // Slots and vertices count from 1, so 0 means that no slot is chosen and, in dragVertex, that
    // no vertex is held.
    QCOMPARE(form->core.lineSlot, 0);
    QCOMPARE(form->core.dragVertex, 0);
    QCOMPARE(form->gamen->canvas().drawWidth(), 3);
    // The star's sides are white line objects, yet no white pixel is found: this image holds what
    // is painted on the canvas, not the objects lying over it.
    QCOMPARE(count(image(*form), QBColor(Palette::White)), 0);
    // Ten pixels below the vertex at (400, 100), so inside its sector: the sectors are already
    // painted at startup.
    QCOMPARE(image(*form).pixel(400, 110), QBColor(Palette::LightYellow));
}

void TestWindow::sidesAndLettersAfterStartupAndReset()
{
    // Each side starts where the one before it ends, and the last returns to (400, 100), so the
    // five form one closed star.
    const QLineF sides[5] = { { 400, 100, 150, 500 }, { 150, 500, 600, 200 }, { 600, 200, 100, 250 },
                              { 100, 250, 650, 550 }, { 650, 550, 400, 100 } };
    const QPoint letters[5] = { { 390, 40 }, { 110, 520 }, { 630, 175 }, { 50, 230 }, { 665, 575 } };
    // The first pass checks the startup state, the second the state after a drag and a reset.
    for (int pass = 0; pass < 2; ++pass) {
        for (int k = 0; k < 5; ++k) {
            const LineObject *l = form->core.Line1[k];
            QCOMPARE(QLineF(l->x1(), l->y1(), l->x2(), l->y2()), sides[k]);
            QVERIFY(l->isVisible());
            QCOMPARE(l->color(), QBColor(Palette::White));
            QCOMPARE(l->width(), 4);
            QCOMPARE(form->Label2[k]->pos(), letters[k]);
        }
        // The press is 2 pixels off the vertex at (150, 500), well within its reach of 50. The
        // vertex moves by the pointer's travel and does not jump to it: 150 + (300 - 152) = 298.
        Pointer(*form).drag({ 152, 498 }, { 300, 90 });
        QCOMPARE(form->core.starFigure.vertex[1].x, 298.f);
        QTest::mouseClick(form->Command1, Qt::LeftButton);
    }
}

void TestWindow::resetRestoresTheInitialScreen()
{
    // A deep copy, so that later painting cannot reach the picture kept for comparison.
    const QImage fresh = image(*form).copy();
    Pointer pointer(*form);
    // With this box ticked a drag step paints over the earlier sectors without clearing the canvas
    // first.
    form->Check3->setChecked(true);
    pointer.drag({ 400, 100 }, { 480, 160 }, 10); // a trail of sectors
    QTest::mouseClick(form->Command4, Qt::LeftButton);
    QTest::mouseClick(form->Command3, Qt::LeftButton);
    // Needs memo mode, which the click on Command3 has just switched on. The drag after it is then
    // a stroke and moves no vertex.
    QTest::mouseClick(form->Option1[7], Qt::LeftButton);
    pointer.drag({ 100, 100 }, { 700, 600 });
    QVERIFY(image(*form) != fresh);

    QTest::mouseClick(form->Command1, Qt::LeftButton);
    QCOMPARE(image(*form), fresh);
    // The reset brings back the width of 3 although option 7, with its width of 25, stays selected
    // and its colour stays in penColor.
    QCOMPARE(form->gamen->canvas().drawWidth(), 3);
    QCOMPARE(form->core.memoMode, 0);
    QCOMPARE(form->core.gridShown, 0);
    QVERIFY(!form->Command4->font().bold());
    QVERIFY(!form->core.Shape1->isVisible());
    QVERIFY(form->Check3->isChecked()); // a reset leaves the toggles alone
    QVERIFY(form->Option1[7]->isChecked());
    QCOMPARE(form->core.penColor, 2);

    // A second reset, from a screen already reset, must change nothing.
    QTest::mouseClick(form->Command1, Qt::LeftButton);
    QCOMPARE(image(*form), fresh);
}

void TestWindow::programSetValueRaisesClickOnlyOnChange()
{
    // An unchecked box set to unchecked raises nothing: its line stays where it is.
    form->core.Line4[0]->setX1(50);
    QSignalSpy spy(form->Check1[0], &QCheckBox::toggled);
    form->Check1[0]->setChecked(false);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(form->core.Line4[0]->x1(), 50.f);
    // Two calls but one change, so one signal. Unticking the box below makes it two.
    form->Check1[0]->setChecked(true);
    form->Check1[0]->setChecked(true);
    QCOMPARE(spy.count(), 1);
    form->Check1[0]->setChecked(false); // its Click moves the line off the canvas
    QCOMPARE(spy.count(), 2);
    QCOMPARE(form->core.Line4[0]->x1(), Form1::OffCanvasX);

    // Selecting an option raises its Click once; selecting it again raises nothing.
    form->Option1[3]->setChecked(true);
    QVERIFY(form->core.Shape1->isVisible());
    // Option 3 is an eraser: its Click shows Shape1 and sets the draw width to 15.
    QCOMPARE(form->gamen->canvas().drawWidth(), 15);
    // Hidden by hand as a probe: a second Click would show the shape again.
    form->core.Shape1->setVisible(false);
    form->Option1[3]->setChecked(true);
    QVERIFY(!form->core.Shape1->isVisible());
}

void TestWindow::sixteenOptionsShareOneGroup()
{
    QVERIFY(form->Option2[3]->isChecked());
    // setChecked() works on a disabled option too, so no mode has to be switched on first.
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

// The board as the README shows it, pixel for pixel, whatever the locale:
// CTest runs this once under each of several, made for the run where the
// system has none of them.
void TestWindow::looksTheSameInEveryLocale()
{
    // Unset or empty means a plain run with no locale to check. Otherwise setlocale() with a null
    // name only asks for the locale in force: had it not taken effect, the comparison would pass
    // without testing it.
    const QByteArray wanted = qgetenv("TST_WINDOW_LOCALE");
    if (!wanted.isEmpty())
        QCOMPARE(QByteArray(::setlocale(LC_MESSAGES, nullptr)), wanted);
    form->Check2[0]->setChecked(true);
    form->Check2[1]->setChecked(true);
    const QImage shown = form->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // An image that fails to load is null, and its empty size fails the comparison below before
    // any pixel is read.
    const QImage readme = QImage(QStringLiteral(QUINTORA_SCREENSHOT)).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), readme.size());
    // Counts every difference instead of stopping at the first, so that the message can give their
    // number and the rectangle around them.
    int differ = 0;
    QRect where;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (shown.pixel(x, y) != readme.pixel(x, y)) {
                ++differ;
                where |= QRect(x, y, 1, 1);
            }
        }
    }
    QVERIFY2(differ == 0, qPrintable(QStringLiteral("%1 pixels differ, within %2 x %3 at (%4, %5)")
                                         .arg(differ).arg(where.width()).arg(where.height()).arg(where.x()).arg(where.y())));
}

// Supplies main() with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestWindow)
#include "tst_window.moc"
