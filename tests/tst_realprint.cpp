// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Form1.h"
#include "Gamen.h"
#include "PdfTools.h"
#include "PrintDialogs.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <pwd.h>
#include <signal.h>
#include <unistd.h>

namespace {

const QString Caption = QStringLiteral("名前：");

bool Near(QRgb c, QRgb want, int tolerance)
{
    return qAbs(qRed(c) - qRed(want)) <= tolerance && qAbs(qGreen(c) - qGreen(want)) <= tolerance
        && qAbs(qBlue(c) - qBlue(want)) <= tolerance;
}

double MeanDifference(const QImage &a, const QImage &b, const QRect &area)
{
    double sum = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) + qAbs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * area.width() * area.height());
}

double Share(const QImage &image, const QRect &area, const std::function<bool(QRgb)> &test)
{
    int hits = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            hits += test(image.pixel(x, y));
    return double(hits) / (area.width() * area.height());
}

} // namespace

// Prints through a real CUPS daemon with a PDF queue and reads the pages back.
// realprint.sh starts the daemon with no queue; each function begins with a
// fresh window and the queue ready as the default, so any one of them can run
// alone or in any order. Stopping the daemon cannot be undone, so that case
// runs only where its process has a daemon of its own to lose.
class TestRealPrint : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Form1> form;
    QDir pdfDir;
    QString queue;
    QStringList seenPages;
    QTemporaryDir scratch;

    PrintDialogs::Seen print(const QString &name)
    {
        PrintDialogs dialogs;
        dialogs.onPrompt(PrintDialogs::typeThenOk(name));
        QTest::mouseClick(form->Command6, Qt::LeftButton);
        return dialogs.seen;
    }

    QStringList newPages() const
    {
        QStringList pages = pdfDir.entryList({ QStringLiteral("*.pdf") }, QDir::Files);
        for (const QString &seen : seenPages)
            pages.removeAll(seen);
        return pages;
    }

    bool queueIdle() const
    {
        QString jobs;
        return Run(QStringLiteral("lpstat"), { QStringLiteral("-o"), queue }, &jobs) && jobs.trimmed().isEmpty();
    }

    QString serviceLog() const
    {
        QFile log(qEnvironmentVariable("REALPRINT_LOG"));
        if (!log.open(QIODevice::ReadOnly))
            return {};
        const QStringList lines = QString::fromLocal8Bit(log.readAll()).split(QLatin1Char('\n'));
        return lines.mid(qMax(0, lines.size() - 15)).join(QLatin1Char('\n'));
    }

    // The print that just went out gives exactly one PDF once its queue is idle.
    void waitForPage(QString *path)
    {
        QTRY_VERIFY2_WITH_TIMEOUT(queueIdle() && !newPages().isEmpty(), qPrintable(serviceLog()), 60000);
        const QStringList pages = newPages();
        QCOMPARE(pages.size(), 1);
        seenPages += pages;
        *path = pdfDir.filePath(pages.first());
    }

    // One page holding the window image along its long side: the canvas green
    // and the name label on it, as the window showed them.
    void checkPage(const QString &pdf, const QImage &window)
    {
        QString info;
        QVERIFY2(Run(QStringLiteral("pdfinfo"), { pdf }, &info), qPrintable(info));
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("^Pages:\\s+1$"), QRegularExpression::MultilineOption)),
                 qPrintable(info));

        const QString base = scratch.filePath(QFileInfo(pdf).completeBaseName());
        QString out;
        QVERIFY2(Run(QStringLiteral("pdftoppm"), { QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-png"),
                                                   QStringLiteral("-singlefile"), pdf, base }, &out),
                 qPrintable(out));
        const QImage page = QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
        QVERIFY(!page.isNull());

        // What is printed is everything that is not paper white.
        QRect content;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (!Near(page.pixel(x, y), qRgb(255, 255, 255), 20))
                    content |= QRect(x, y, 1, 1);
        QVERIFY(!content.isEmpty());
        const bool portraitPage = page.height() > page.width();
        QCOMPARE(content.height() > content.width(), portraitPage);
        const double longSide = qMax(content.width(), content.height()), shortSide = qMin(content.width(), content.height());
        QVERIFY2(qAbs(longSide / shortSide - double(window.width()) / window.height()) < 0.02,
                 qPrintable(QStringLiteral("%1 x %2").arg(content.width()).arg(content.height())));

        // A PDF queue may keep a portrait page and turn the landscape content on it.
        QImage upright;
        double best = 1e9;
        for (int turn : portraitPage ? QList<int>{ 90, 270 } : QList<int>{ 0 }) {
            const QImage candidate = page.copy(content)
                                         .transformed(QTransform().rotate(turn))
                                         .scaled(window.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                         .convertToFormat(QImage::Format_RGB32);
            const double d = MeanDifference(candidate, window, window.rect());
            if (d < best) {
                best = d;
                upright = candidate;
            }
        }
        QVERIFY2(best < 12, qPrintable(QStringLiteral("page differs from the window by %1").arg(best)));

        const QRect canvas = form->gamen->geometry();
        QVERIFY(Share(upright, canvas, [](QRgb c) { return Near(c, qRgb(0, 128, 0), 40); }) > 0.6);
        // The white letters of the name stand out of the canvas green, where the
        // canvas below them is plain; softened by the printing, never lost.
        const QRect label = QRect(form->Label7->mapTo(form.get(), QPoint()), form->Label7->size()) & canvas;
        QVERIFY(!label.isEmpty());
        const auto light = [](QRgb c) { return qRed(c) > 128; };
        const double printed = Share(upright, label, light), shown = Share(window, label, light);
        QVERIFY2(printed > 0.02 && printed > shown / 4,
                 qPrintable(QStringLiteral("%1 of the label light, %2 on the screen").arg(printed).arg(shown)));
        QVERIFY(Share(upright, label.translated(0, label.height() + 6), light) < 0.005);
    }

    // A fault that the board reports instead of printing, and after which it goes on.
    void checkRefused(const QString &name, const QString &why)
    {
        const PrintDialogs::Seen seen = print(name);
        QCOMPARE(seen.messages.size(), 1);
        QVERIFY2(seen.messages[0].startsWith(QStringLiteral("何も印刷されませんでした。")), qPrintable(seen.messages[0]));
        QVERIFY2(seen.messages[0].contains(why), qPrintable(seen.messages[0]));
        QVERIFY(seen.messageButtons[0].contains(QStringLiteral("PDFとして保存…")));
        QCOMPARE(form->Label7->text(), Caption + name);
        QVERIFY(form->gamen->canvas().hasPicture());
    }

    void checkPrints(const QString &name)
    {
        const PrintDialogs::Seen seen = print(name);
        QCOMPARE(seen.messages, QStringList());
        QVERIFY2(ShowsName(form->Label7, name, form->gamen->width()), qPrintable(form->Label7->text().left(80)));
        const QImage window = form->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QString pdf;
        waitForPage(&pdf);
        if (QTest::currentTestFailed())
            return;
        checkPage(pdf, window);
        checkSentAsText();
    }

    // The page as the program handed it to the print service has its words as
    // text, as the window shows them. (The PDF queue's own chain of filters
    // turns text into outlines, so its output cannot tell.)
    void checkSentAsText()
    {
        const QDir spool(qEnvironmentVariable("REALPRINT_SPOOL"));
        const QStringList documents = spool.entryList({ QStringLiteral("d*-001") }, QDir::Files, QDir::Name);
        QVERIFY(!documents.isEmpty());
        const QString text = ReadPdf(spool.filePath(documents.last())).text;
        QVERIFY2(text.contains(QStringLiteral("星形の先端の角")), qPrintable(text));
        const QString caption = form->Label7->text();
        if (!caption.trimmed().endsWith(QChar(u'：')))
            QVERIFY2(text.contains(caption.left(5)), qPrintable(text));
    }

    bool serviceAnswers() const { return Run(QStringLiteral("cupsctl"), {}); }

    // The page of a print, as the PDF reader draws it.
    QImage pageOfPrint(const QString &name)
    {
        const PrintDialogs::Seen seen = print(name);
        if (!seen.messages.isEmpty())
            return {};
        QString pdf;
        waitForPage(&pdf);
        return Rasterise(pdf, 100, QDir(scratch.path()));
    }

    // The PDF queue present, the default, accepting, enabled and open to all.
    void readyQueue()
    {
        QString out;
        if (!Run(QStringLiteral("lpstat"), { QStringLiteral("-p"), queue }, &out)) {
            const QString device = QStringLiteral("cups-pdf:/") + queue;
            QVERIFY2(Run(QStringLiteral("lpadmin"), { QStringLiteral("-p"), queue, QStringLiteral("-E"), QStringLiteral("-v"), device,
                                                      QStringLiteral("-P"), qEnvironmentVariable("REALPRINT_PPD") }, &out),
                     qPrintable(out));
        }
        QVERIFY2(Run(QStringLiteral("lpadmin"), { QStringLiteral("-d"), queue }, &out), qPrintable(out));
        QVERIFY2(Run(QStringLiteral("lpadmin"), { QStringLiteral("-p"), queue, QStringLiteral("-u"), QStringLiteral("allow:all") }, &out),
                 qPrintable(out));
        QVERIFY2(Run(QStringLiteral("cupsaccept"), { queue }, &out), qPrintable(out));
        QVERIFY2(Run(QStringLiteral("cupsenable"), { queue }, &out), qPrintable(out));
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("REALPRINT_PDF_DIR"))
            QSKIP("needs the print service that realprint.sh starts");
        pdfDir.setPath(qEnvironmentVariable("REALPRINT_PDF_DIR"));
        queue = qEnvironmentVariable("REALPRINT_QUEUE");
        QVERIFY(scratch.isValid());
    }

    void init()
    {
        QVERIFY2(serviceAnswers(), qPrintable(serviceLog()));
        readyQueue();
        // Pages of earlier functions are theirs.
        seenPages = pdfDir.entryList({ QStringLiteral("*.pdf") }, QDir::Files);
        form = std::make_unique<Form1>();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

    void cleanup() { form.reset(); }

    void noDefaultPrinter()
    {
        QString out;
        QVERIFY2(Run(QStringLiteral("lpadmin"), { QStringLiteral("-x"), queue }, &out), qPrintable(out));
        checkRefused(QStringLiteral("山田"), QStringLiteral("既定のプリンターが設定されていません。"));
        QVERIFY(newPages().isEmpty());
    }

    void printsTheWindow_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("kanji") << QStringLiteral("山田 花子");
        QTest::newRow("blanks only") << QStringLiteral("   ");
        QTest::newRow("markup, right to left, emoji") << QStringLiteral("<b>שלום</b> 🎉 &amp;");
        QTest::newRow("ten thousand characters") << QString(10000, QChar(u'長'));
    }

    void printsTheWindow()
    {
        QFETCH(QString, name);
        checkPrints(name);
    }

    // The page shows the board in its own layout, whatever the window's size.
    void pageIsTheSameAtAnyWindowSize()
    {
        const QImage own = pageOfPrint(QStringLiteral("大きさ"));
        QVERIFY(!own.isNull());
        form->resize(1920, 1080);
        QTRY_COMPARE(form->scale(), 1080 / 687.0);
        const QImage large = pageOfPrint(QStringLiteral("大きさ"));
        form->resize(800, 600);
        QTRY_VERIFY(form->scale() < 1);
        const QImage small = pageOfPrint(QStringLiteral("大きさ"));
        form->resize(917, 687);
        QTRY_COMPARE(form->scale(), 1.0);
        QCOMPARE(large.size(), own.size());
        QCOMPARE(small.size(), own.size());
        QVERIFY2(MeanDifference(large, own, own.rect()) == 0, qPrintable(QString::number(MeanDifference(large, own, own.rect()))));
        QVERIFY2(MeanDifference(small, own, own.rect()) == 0, qPrintable(QString::number(MeanDifference(small, own, own.rect()))));
    }

    // On the queue's A4 paper, the page sent to the printer and the page that
    // Ctrl+S saves are one and the same.
    void printedPageIsTheSavedPage()
    {
        const QString name = QStringLiteral("同じページ");
        checkPrints(name);
        const QDir spool(qEnvironmentVariable("REALPRINT_SPOOL"));
        const QString sent = spool.filePath(spool.entryList({ QStringLiteral("d*-001") }, QDir::Files, QDir::Name).last());
        const QString saved = scratch.filePath(QStringLiteral("saved.pdf"));
        PrintDialogs dialogs;
        dialogs.onPrompt(PrintDialogs::typeThenOk(name));
        dialogs.onSaveDialog(PrintDialogs::saveAs(saved));
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(dialogs.seen.saveDialogs.size(), 1);
        const QImage printedPage = Rasterise(sent, 100, QDir(scratch.path()));
        QVERIFY(!printedPage.isNull());
        QCOMPARE(Rasterise(saved, 100, QDir(scratch.path())), printedPage);
    }

    void queueRejectingJobs()
    {
        QVERIFY(Run(QStringLiteral("cupsreject"), { queue }));
        checkRefused(QStringLiteral("受付停止"), QStringLiteral("印刷を受け付けていません。"));
        QVERIFY(Run(QStringLiteral("cupsaccept"), { queue }));
        // Nothing was left waiting: the next print gives one page.
        checkPrints(QStringLiteral("受付再開"));
    }

    void queueStopped()
    {
        QVERIFY(Run(QStringLiteral("cupsdisable"), { queue }));
        checkRefused(QStringLiteral("停止中"), QStringLiteral("停止しています。"));
        QVERIFY(Run(QStringLiteral("cupsenable"), { queue }));
        checkPrints(QStringLiteral("再開"));
    }

    void jobRefused()
    {
        // The queue looks ready, but the service turns down this user's job.
        const QString user = QString::fromLocal8Bit(getpwuid(getuid())->pw_name);
        QVERIFY(Run(QStringLiteral("lpadmin"), { QStringLiteral("-p"), queue, QStringLiteral("-u"), QStringLiteral("deny:") + user }));
        checkRefused(QStringLiteral("拒否"), QStringLiteral("印刷を受け付けませんでした。"));
        QVERIFY(Run(QStringLiteral("lpadmin"), { QStringLiteral("-p"), queue, QStringLiteral("-u"), QStringLiteral("allow:all") }));
        checkPrints(QStringLiteral("許可"));
    }

    void daemonNotAnswering()
    {
        const pid_t daemon = qEnvironmentVariableIntValue("REALPRINT_CUPSD_PID");
        QVERIFY(daemon > 0);
        // Frozen: it still takes connections but serves none.
        QCOMPARE(::kill(daemon, SIGSTOP), 0);
        struct Resume
        {
            pid_t pid;
            ~Resume() { ::kill(pid, SIGCONT); }
        } resume{ daemon };
        checkRefused(QStringLiteral("無応答"), QStringLiteral("返事がありません。"));
        QCOMPARE(::kill(daemon, SIGCONT), 0);
        checkPrints(QStringLiteral("応答再開"));
    }

    void daemonStoppedBetweenPrints()
    {
        if (!qEnvironmentVariableIsSet("REALPRINT_MAY_STOP_DAEMON"))
            QSKIP("stops the daemon for good: runs as tst_realprint_daemon_stopped, with a daemon of its own");
        checkPrints(QStringLiteral("一回目"));
        if (QTest::currentTestFailed())
            return;
        const pid_t daemon = qEnvironmentVariableIntValue("REALPRINT_CUPSD_PID");
        QVERIFY(daemon > 0);
        QCOMPARE(::kill(daemon, SIGTERM), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!serviceAnswers(), 30000);

        checkRefused(QStringLiteral("二回目"), QStringLiteral("接続できません。"));
        // The board goes on: a reset brings back the canvas of the refused print,
        // and the next try tells again instead of hanging.
        const QImage printed = form->gamen->canvasImage().copy();
        QTest::mouseClick(form->Command1, Qt::LeftButton);
        QCOMPARE(form->gamen->canvasImage(), printed);
        checkRefused(QStringLiteral("三回目"), QStringLiteral("接続できません。"));
        QVERIFY(newPages().isEmpty());
    }
};

QTEST_MAIN(TestRealPrint)
#include "tst_realprint.moc"
