// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Window.h"
#include "Gamen.h"
#include "Palette.h"
#include "PrintDialogs.h"
#include "Page.h"
#include "PrintJob.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointingDevice>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <memory>

namespace {

const QString Nothing = QStringLiteral("何も印刷されませんでした。");
const QString Caption = QStringLiteral("名前：");

// A mark far from the star, in a colour the sectors never use.
void DrawMark(Window &form)
{
    form.gamen->canvas().setDrawWidth(3);
    form.gamen->canvas().line(700, 40, 790, 60, QBColor(Palette::LightCyan));
}

QRgb MarkPixel(const QImage &image)
{
    return image.pixel(745, 50);
}

void DragVertexA(Window &form, QPoint by)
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
    std::unique_ptr<Window> form;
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
        form = std::make_unique<Window>();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

    void cleanup() { form.reset(); }

    // The same prompt for a print and for Ctrl+S's PDF, under the title of
    // what the name is for.
    void promptAsksForTheName_data()
    {
        QTest::addColumn<bool>("ctrlS");
        QTest::addColumn<QString>("title");
        QTest::newRow("印刷") << false << QStringLiteral("印刷");
        QTest::newRow("Ctrl+S") << true << QStringLiteral("PDFとして保存");
    }

    void promptAsksForTheName()
    {
        QFETCH(bool, ctrlS);
        QFETCH(QString, title);
        PrintDialogs dialogs;
        if (ctrlS) {
            // The offscreen platform gives no window back its activation after a dialog.
            form->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(form.get()));
            QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
        } else {
            QTest::mouseClick(form->Command6, Qt::LeftButton);
        }
        const PrintDialogs::Seen seen = dialogs.seen;
        QCOMPARE(seen.prompts.size(), 1);
        const PrintDialogs::Prompt &p = seen.prompts[0];
        QCOMPARE(p.title, title);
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

    // A name too long for the canvas is cut between whole characters: never
    // inside a surrogate pair, nor between a base and its mark or selector.
    void nameCutBetweenWholeCharacters_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("unit"); // one character, repeated past the canvas edge
        QTest::newRow("outside the BMP") << QString() << QStringLiteral("𠮷");
        QTest::newRow("outside the BMP, after one letter") << QStringLiteral("a") << QStringLiteral("𠮷");
        QTest::newRow("combining mark") << QString() << QStringLiteral("か\u3099");
        QTest::newRow("combining mark, after one letter") << QStringLiteral("a") << QStringLiteral("か\u3099");
        QTest::newRow("variation selector") << QString() << QStringLiteral("葛\U000E0100");
        QTest::newRow("variation selector, after two letters") << QStringLiteral("ab") << QStringLiteral("葛\U000E0100");
    }
    void nameCutBetweenWholeCharacters()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, unit);
        const QString name = prefix + unit.repeated(200);
        print(PrintDialogs::typeThenOk(name));
        const QString shown = form->Label7->text();
        QVERIFY2(shown.endsWith(QChar(u'…')), qPrintable(shown));
        const QString kept = shown.mid(Caption.size()).chopped(1);
        QVERIFY(kept.size() > prefix.size());
        QVERIFY(name.startsWith(kept));
        QCOMPARE((kept.size() - prefix.size()) % unit.size(), 0);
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
        Window fresh;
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
        QVERIFY2(JapaneseOnEveryLine(message), qPrintable(message));
        // The name and the picture stay set, and the board still answers.
        QCOMPARE(form->Label7->text(), Caption + QStringLiteral("山田"));
        QVERIFY(form->gamen->canvas().hasPicture());
        QTest::mouseClick(form->Check2[0], Qt::LeftButton);
        QVERIFY(form->Label5[0]->isVisible());
        QCOMPARE(print(PrintDialogs::typeThenOk(QStringLiteral("山田"))).messages, QStringList{ message });
    }

    // A dialog that opens while a button or a finger is held ends what the
    // press began, as its release would. Every event goes through the window,
    // as the platform delivers it: the release while the dialog is open is
    // the dialog's, and the canvas never hears of it.
    void dialogEndsThePress_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<bool>("ctrlS"); // otherwise 印刷 from the keyboard
        for (const char *tool : { "drag", "memo", "line", "finger" }) {
            QTest::addRow("%s, Ctrl+S", tool) << QString::fromLatin1(tool) << true;
            QTest::addRow("%s, 印刷 by keyboard", tool) << QString::fromLatin1(tool) << false;
        }
    }

    void dialogEndsThePress()
    {
        QFETCH(QString, tool);
        QFETCH(bool, ctrlS);
        const bool finger = tool == QStringLiteral("finger");
        if (tool == QStringLiteral("memo"))
            QTest::mouseClick(form->Command3, Qt::LeftButton);
        if (tool == QStringLiteral("line"))
            QTest::mouseClick(form->Command5, Qt::LeftButton);
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QWindow *window = form->windowHandle();
        const auto at = [&](QPointF p) { return form->gamen->mapTo(form.get(), p.toPoint()); };
        const std::unique_ptr<QPointingDevice> screen(QTest::createTouchDevice());

        // On vertex A in drag mode, far from the star with a tool.
        const QPointF from = tool == QStringLiteral("memo") || tool == QStringLiteral("line") ? QPointF(600, 400) : QPointF(400, 100);
        const QPointF to = from + QPointF(40, 30);
        if (finger) {
            QTest::touchEvent(window, screen.get()).press(0, at(from), window);
            QTest::touchEvent(window, screen.get()).move(0, at(to), window);
        } else {
            QTest::mousePress(window, Qt::LeftButton, {}, at(from));
            QTest::mouseMove(window, at(to));
        }
        QCOMPARE(form->core.starFigure.vertex[0].x, finger || tool == QStringLiteral("drag") ? 440.f : 400.f);

        PrintDialogs dialogs;
        dialogs.onPrompt([&](QInputDialog *dialog, QLineEdit *) {
            // The finger stays down: it goes on moving once the dialog is closed.
            if (!finger)
                QTest::mouseRelease(window, Qt::LeftButton, {}, at(to));
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        if (ctrlS) {
            QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
        } else {
            form->Command6->setFocus();
            QTest::keyClick(form->Command6, Qt::Key_Space);
        }
        QCOMPARE(dialogs.seen.prompts.size(), 1);

        // Ended as a release ends it: a line stays where the pointer was last.
        if (tool == QStringLiteral("line")) {
            QVERIFY(form->Check1[0]->isChecked());
            QCOMPARE(QPointF(form->core.Line4[0]->x2(), form->core.Line4[0]->y2()), to);
        }
        const StarFigure star = form->core.starFigure;
        const QImage canvas = form->gamen->canvasImage().copy();
        const QLineF line(form->core.Line4[0]->x1(), form->core.Line4[0]->y1(), form->core.Line4[0]->x2(), form->core.Line4[0]->y2());
        const QPointF further = to + QPointF(60, 50);
        if (finger) {
            QTest::touchEvent(window, screen.get()).move(0, at(further), window);
            QTest::touchEvent(window, screen.get()).release(0, at(further), window);
        }
        QTest::mouseMove(window, at(further));
        QTest::mouseMove(window, at(further + QPointF(20, 0)));
        for (int n = 0; n < 5; ++n) {
            QCOMPARE(form->core.starFigure.vertex[n].x, star.vertex[n].x);
            QCOMPARE(form->core.starFigure.vertex[n].y, star.vertex[n].y);
        }
        QCOMPARE(form->gamen->canvasImage(), canvas);
        QCOMPARE(QLineF(form->core.Line4[0]->x1(), form->core.Line4[0]->y1(), form->core.Line4[0]->x2(), form->core.Line4[0]->y2()), line);

        // The board answers the next presses as ever, a button's too.
        QTest::mouseClick(window, Qt::LeftButton, {}, form->Command1->mapTo(form.get(), form->Command1->rect().center()));
        QCOMPARE(form->core.starFigure.vertex[0].x, 400.f);
        QTest::mousePress(window, Qt::LeftButton, {}, at(QPointF(400, 100)));
        QTest::mouseMove(window, at(QPointF(410, 100)));
        QTest::mouseRelease(window, Qt::LeftButton, {}, at(QPointF(410, 100)));
        QCOMPARE(form->core.starFigure.vertex[0].x, 410.f);
    }

    // What a queue's state reasons become in the message: our sentences for
    // the keywords we know, the others after a sentence that says what they are.
    void printerStatesInJapanese_data()
    {
        QTest::addColumn<QByteArray>("reasons");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("quoted"); // keywords shown as the service gave them
        QTest::newRow("disabled queue") << QByteArray("paused") << QStringLiteral("プリンターが一時停止に設定されています。") << QString();
        QTest::newRow("two reasons with their severities")
            << QByteArray("media-empty-error,toner-low-warning")
            << QStringLiteral("用紙がありません。トナーかインクが残り少なくなっています。") << QString();
        QTest::newRow("nothing to report") << QByteArray("none") << QString() << QString();
        QTest::newRow("a keyword we have no text for, after a known one")
            << QByteArray("paused,com.example-frobnicated-error") << QStringLiteral("プリンターが一時停止に設定されています。")
            << QStringLiteral("com.example-frobnicated-error");
    }

    void printerStatesInJapanese()
    {
        QFETCH(QByteArray, reasons);
        QFETCH(QString, shown);
        QFETCH(QString, quoted);
        const QString text = PrinterStateText(reasons);
        QVERIFY2(text.startsWith(shown), qPrintable(text));
        if (quoted.isEmpty()) {
            QCOMPARE(text, shown);
        } else {
            QVERIFY2(text.endsWith(QStringLiteral("：") + quoted), qPrintable(text));
            QVERIFY2(JapaneseOnEveryLine(text.mid(shown.size()).chopped(quoted.size())), qPrintable(text));
        }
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
