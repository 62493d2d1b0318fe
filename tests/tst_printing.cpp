// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Form1.h"
#include "Gamen.h"
#include "Palette.h"
#include "PrintDialogs.h"
#include "Page.h"

#include <QCheckBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const QString Nothing = QStringLiteral("何も印刷されませんでした。");
const QString Caption = QStringLiteral("名前：");

// A mark far from the star, in a colour the sectors never use.
void DrawMark(Form1 &form)
{
    form.gamen->canvas().setDrawWidth(3);
    form.gamen->canvas().line(700, 40, 790, 60, QBColor(Palette::LightCyan));
}

QRgb MarkPixel(const QImage &image)
{
    return image.pixel(745, 50);
}

void DragVertexA(Form1 &form, QPoint by)
{
    const QPoint a(400, 100);
    QTest::mousePress(form.gamen, Qt::LeftButton, {}, a);
    QTest::mouseMove(form.gamen, a + by / 2);
    QTest::mouseMove(form.gamen, a + by);
    QTest::mouseRelease(form.gamen, Qt::LeftButton, {}, a + by);
}

bool IsSectorColour(QRgb c)
{
    for (int n : { Palette::LightYellow, Palette::LightRed, Palette::LightMagenta, Palette::LightBlue, Palette::LightGreen })
        if (c == QBColor(n))
            return true;
    return false;
}

} // namespace

// Printing on a machine without a reachable print service: every print that
// gets a name goes as far as the printer and reports that nothing was printed.
class TestPrinting : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Form1> form;
    QTemporaryDir noService;

    // Clicks "印刷" with the given answer to the prompt; gives the dialogs seen.
    PrintDialogs::Seen print(std::function<void(QInputDialog *, QLineEdit *)> answer)
    {
        PrintDialogs dialogs;
        dialogs.onPrompt(std::move(answer));
        QTest::mouseClick(form->Command6, Qt::LeftButton);
        return dialogs.seen;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Never a real printer from a unit test: the service is a socket nobody listens on.
        QVERIFY(noService.isValid());
        qputenv("CUPS_SERVER", noService.filePath(QStringLiteral("cups.sock")).toLocal8Bit());
        qunsetenv("PRINTER");
        qunsetenv("LPDEST");
    }

    void init()
    {
        form = std::make_unique<Form1>();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

    void cleanup() { form.reset(); }

    void promptAsksForTheName()
    {
        const PrintDialogs::Seen seen = print(nullptr);
        QCOMPARE(seen.prompts.size(), 1);
        const PrintDialogs::Prompt &p = seen.prompts[0];
        QCOMPARE(p.title, QStringLiteral("印刷"));
        QCOMPARE(p.label, QStringLiteral("名前を入力してください。\n\n名前を入力しないと印刷できません。"));
        // Two sentences on two lines with an empty line between them.
        QVERIFY2(p.labelHeight >= 3 * p.lineSpacing, qPrintable(QString::number(p.labelHeight)));
        QCOMPARE(p.initialText, QString());
        QVERIFY(p.inputMethod);
    }

    void abandonedPrintChangesNothing_data()
    {
        QTest::addColumn<bool>("printedBefore");
        QTest::addColumn<bool>("typeThenCancel");
        QTest::newRow("cancel after typing") << false << true;
        QTest::newRow("ok on an empty field") << false << false;
        QTest::newRow("cancel after typing, after a print") << true << true;
        QTest::newRow("ok on an empty field, after a print") << true << false;
    }

    void abandonedPrintChangesNothing()
    {
        QFETCH(bool, printedBefore);
        QFETCH(bool, typeThenCancel);
        QString caption;
        QImage printed;
        if (printedBefore) {
            DrawMark(*form);
            printed = form->gamen->canvasImage().copy();
            QCOMPARE(print(PrintDialogs::typeThenOk(QStringLiteral("一郎"))).messages.size(), 1);
            caption = Caption + QStringLiteral("一郎");
        }
        QCOMPARE(form->Label7->text(), caption);
        DragVertexA(*form, QPoint(60, 60));

        const PrintDialogs::Seen seen = print(typeThenCancel ? PrintDialogs::keysThenCancel(QStringLiteral("二郎"))
                                                  : PrintDialogs::keysThenOk(QString()));
        QCOMPARE(seen.prompts.size(), 1);
        QCOMPARE(seen.messages, QStringList());
        QCOMPARE(form->Label7->text(), caption);
        QCOMPARE(form->gamen->canvas().hasPicture(), printedBefore);
        if (printedBefore) {
            // The picture is still the one of the first print, not the dragged star.
            QTest::mouseClick(form->Command1, Qt::LeftButton);
            QCOMPARE(form->gamen->canvasImage(), printed);
        }
    }

    void nameIsKeptExactly_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("throughInputMethod");
        QTest::addColumn<bool>("markup");
        QTest::newRow("kanji through an input method") << QStringLiteral("山田 花子") << true << false;
        QTest::newRow("blanks only, typed") << QStringLiteral("   ") << false << false;
        QTest::newRow("ideographic blanks") << QStringLiteral("\u3000\u3000") << true << false;
        QTest::newRow("bold markup") << QStringLiteral("<b>太郎</b>") << true << true;
        QTest::newRow("html image and entity") << QStringLiteral("<img src=\"x.png\">&amp;<br>") << true << true;
        QTest::newRow("right to left") << QStringLiteral("محمد עברית") << true << false;
        QTest::newRow("emoji sequences") << QStringLiteral("👩‍🏫🇯🇵😀") << true << false;
        QTest::newRow("direction overrides") << QStringLiteral("\u202Eabc\u202C\u200F\u2066x") << true << false;
    }

    void nameIsKeptExactly()
    {
        QFETCH(QString, name);
        QFETCH(bool, throughInputMethod);
        QFETCH(bool, markup);
        const PrintDialogs::Seen seen = print(throughInputMethod ? PrintDialogs::typeThenOk(name) : PrintDialogs::keysThenOk(name));
        QCOMPARE(form->Label7->text(), Caption + name);
        QCOMPARE(form->Label7->textFormat(), Qt::PlainText);
        QVERIFY(form->gamen->canvas().hasPicture());
        // The print went as far as the printer, and said so.
        QCOMPARE(seen.messages.size(), 1);
        QVERIFY(seen.messages[0].startsWith(Nothing));
        if (markup) {
            // Shown as typed: as wide as the literal text, tags and all.
            const int literal = form->Label7->fontMetrics().horizontalAdvance(form->Label7->text());
            QVERIFY2(qAbs(form->Label7->width() - literal) <= 3,
                     qPrintable(QStringLiteral("%1 vs %2").arg(form->Label7->width()).arg(literal)));
        }
        // The board goes on: the next print asks again and replaces the caption.
        QCOMPARE(print(PrintDialogs::typeThenOk(QStringLiteral("次"))).messages.size(), 1);
        QCOMPARE(form->Label7->text(), Caption + QStringLiteral("次"));
    }

    // Control characters show as blanks and a long name is cut at the canvas
    // edge: the label is always one line, inside the canvas.
    void nameShownOnOneLine_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown"); // null: cut with "…"
        QTest::newRow("kanji") << QStringLiteral("山田") << QStringLiteral("山田");
        QTest::newRow("two blanks") << QStringLiteral("  ") << QStringLiteral("  ");
        QTest::newRow("line feed") << QStringLiteral("a\nb") << QStringLiteral("a b");
        QTest::newRow("CR LF and tab") << QStringLiteral("a\r\nb\tc") << QStringLiteral("a b c");
        QTest::newRow("other controls") << QStringLiteral("a\u0001b\u001bc\u007fd\u0085e\u2028f") << QStringLiteral("a b c d e f");
        QTest::newRow("500 characters") << QString(500, QChar(u'長')) << QString();
        QTest::newRow("ten thousand with line breaks") << QStringLiteral("長い名前\n").repeated(2000) << QString();
    }

    void nameShownOnOneLine()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        print(PrintDialogs::typeThenOk(name));
        QLabel *label = form->Label7;
        if (!shown.isNull()) {
            QCOMPARE(label->text(), Caption + shown);
        } else {
            QVERIFY(label->text().endsWith(QChar(u'…')));
            QVERIFY(label->text().size() > 20);
            QVERIFY(ShowsName(label, QString(name).replace(QLatin1Char('\n'), QLatin1Char(' ')), Canvas::Width));
        }
        QCOMPARE(label->height(), QLabel(Caption + QStringLiteral("山田"), form->gamen).sizeHint().height());
        QVERIFY2(form->gamen->rect().contains(label->geometry()),
                 qPrintable(QStringLiteral("%1 wide at %2").arg(label->width()).arg(label->x())));
        // Seen on the screen: the canvas green right under the label, and white letters in it.
        const QImage screen = form->gamen->grab().toImage();
        const QRgb green = QBColor(Palette::Green);
        QCOMPARE(screen.pixel(label->x() + 1, label->geometry().bottom() + 3), green);
        if (!shown.trimmed().isEmpty() || shown.isNull()) {
            bool white = false;
            for (int x = label->x(); x <= label->geometry().right() && !white; ++x)
                for (int y = 0; y < label->height() && !white; ++y)
                    white = qRed(screen.pixel(x, y)) > 200;
            QVERIFY(white);
        }
    }

    void secondPrintReplacesCaption()
    {
        print(PrintDialogs::typeThenOk(QStringLiteral("一郎")));
        QCOMPARE(form->Label7->text(), Caption + QStringLiteral("一郎"));
        print(PrintDialogs::keysThenOk(QStringLiteral("Jiro")));
        QCOMPARE(form->Label7->text(), Caption + QStringLiteral("Jiro"));
    }

    void resetBringsBackPrintedCanvas()
    {
        Form1 fresh;
        const QImage initial = fresh.gamen->canvasImage().copy();

        DragVertexA(*form, QPoint(150, 200));
        DrawMark(*form);
        const QImage printed = form->gamen->canvasImage().copy();
        print(PrintDialogs::typeThenOk(QStringLiteral("花子")));
        QTest::mouseClick(form->Command1, Qt::LeftButton);
        const QImage reset = form->gamen->canvasImage();

        // The printed canvas comes back: the mark and the sectors of the dragged star ...
        QCOMPARE(MarkPixel(reset), QBColor(Palette::LightCyan));
        int draggedOnly = 0, kept = 0;
        for (int y = 0; y < Canvas::Height; ++y) {
            for (int x = 0; x < Canvas::Width; ++x) {
                const QRgb before = initial.pixel(x, y);
                const QRgb now = reset.pixel(x, y);
                // ... and the initial sectors are painted over it.
                if (IsSectorColour(before))
                    QCOMPARE(now, before);
                else if (IsSectorColour(printed.pixel(x, y))) {
                    ++draggedOnly;
                    kept += now == printed.pixel(x, y);
                }
            }
        }
        QVERIFY(draggedOnly > 1000);
        // Only the erased border lines of the initial sectors cross them.
        QVERIFY2(kept > draggedOnly * 9 / 10, qPrintable(QStringLiteral("%1 of %2").arg(kept).arg(draggedOnly)));
    }

    void noPrinterTellsAndBoardGoesOn()
    {
        const PrintDialogs::Seen seen = print(PrintDialogs::typeThenOk(QStringLiteral("山田")));
        QCOMPARE(seen.messages.size(), 1);
        const QString message = seen.messages[0];
        QVERIFY2(message.startsWith(Nothing), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("接続できません")), qPrintable(message));
        // The name and the picture stay set, and the board still answers.
        QCOMPARE(form->Label7->text(), Caption + QStringLiteral("山田"));
        QVERIFY(form->gamen->canvas().hasPicture());
        QTest::mouseClick(form->Check2[0], Qt::LeftButton);
        QVERIFY(form->Label5[0]->isVisible());
        QCOMPARE(print(PrintDialogs::typeThenOk(QStringLiteral("山田"))).messages, QStringList{ message });
    }

    void pageFitsKeepingAspect_data()
    {
        QTest::addColumn<QRect>("page");
        QTest::newRow("A4 landscape at 1200 dpi") << QRect(0, 0, 13800, 9600);
        QTest::newRow("wide page, offset") << QRect(50, 70, 3000, 1000);
        QTest::newRow("tall page") << QRect(0, 0, 700, 2000);
        QTest::newRow("window size") << QRect(0, 0, 917, 687);
    }

    void pageFitsKeepingAspect()
    {
        QFETCH(QRect, page);
        const QSize window(917, 687);
        const QRect placed = FitOnPage(window, page);
        QVERIFY(page.contains(placed));
        QVERIFY(placed.width() == page.width() || placed.height() == page.height());
        QVERIFY(qAbs(placed.width() * window.height() - placed.height() * window.width()) <= window.width());
        QVERIFY(qAbs(placed.center().x() - page.center().x()) <= 1);
        QVERIFY(qAbs(placed.center().y() - page.center().y()) <= 1);
    }

    void exitEndsTheProgram_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("終了") << false;
        QTest::newRow("close box") << true;
    }

    void exitEndsTheProgram()
    {
        QFETCH(bool, closeBox);
        QTimer::singleShot(0, form.get(), [&] {
            if (closeBox)
                form->close();
            else
                QTest::mouseClick(form->Command2, Qt::LeftButton);
        });
        // The program's own event loop; a board that does not end fails here.
        QTimer stuck;
        stuck.setSingleShot(true);
        connect(&stuck, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
        stuck.start(10000);
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(!form->isVisible());
    }
};

QTEST_MAIN(TestPrinting)
#include "tst_printing.moc"
