// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Window.h"
#include "Gamen.h"
#include "Palette.h"
#include "PdfSave.h"
#include "PdfTools.h"
#include "PrintDialogs.h"

#include <QCheckBox>
#include <QDate>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <memory>

#include <fcntl.h>
#include <pwd.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

// Wordings the tests look for in the window, the page and the dialogs, buttons included. Where the
// program's texts change, these have to follow, or the dialogs find no button to press.
const QString Heading = QStringLiteral("星形の先端の角");
const QString Caption = QStringLiteral("名前：");
const QString SaveButton = QStringLiteral("PDFとして保存…");
const QString NotSaved = QStringLiteral("PDFを保存できませんでした。");

QString Today()
{
    return QDate::currentDate().toString(Qt::ISODate);
}

// A file that is missing or cannot be opened gives an empty array, just as an empty file does, so
// a comparison with expected data fails in either case.
QByteArray Contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WriteFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// One-pixel squares in two colours the sectors never use: a viewer that
// smooths the canvas turns them into a blend.
void DrawChequers(Canvas &canvas)
{
    canvas.setDrawWidth(1);
    // At width 1 a line whose ends coincide marks a single pixel. The patch is 40 by 20 pixels;
    // (620, 560) has an even sum and takes colour 6, its neighbour (621, 560) takes colour 11.
    for (int y = 560; y < 580; ++y)
        for (int x = 620; x < 660; ++x)
            canvas.line(float(x), float(y), float(x), float(y), QBColor((x + y) % 2 ? 11 : 6));
    canvas.setDrawWidth(3);
}

// Sets a folder's immutable flag, which stops even root from adding, removing
// or renaming anything in it; clears it again on the way out.
class Immutable
{
public:
    // The flags are read and set through a descriptor of the folder itself. O_DIRECTORY refuses
    // anything else, which leaves -1 in m_fd and isSet() false.
    explicit Immutable(const QString &folder) : m_fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY))
    {
        int flags = 0;
        // Each step runs only if the one before succeeded. The new flag is added to those just
        // read, so the folder's other flags stay as they were, and m_set is true only once the
        // write was accepted.
        m_set = m_fd >= 0 && ::ioctl(m_fd, FS_IOC_GETFLAGS, &flags) == 0
            && (flags |= FS_IMMUTABLE_FL, ::ioctl(m_fd, FS_IOC_SETFLAGS, &flags) == 0);
    }
    ~Immutable()
    {
        int flags = 0;
        // Only a flag that was set here is cleared, from flags read afresh. The clearing has to
        // come before the scratch folder is deleted, as an immutable folder cannot be emptied.
        if (m_set && ::ioctl(m_fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(m_fd, FS_IOC_SETFLAGS, &flags);
        }
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // To be asked after construction: a file system without the flag, or an account that may not
    // set it, leaves the folder writable.
    bool isSet() const { return m_set; }

private:
    int m_fd;
    bool m_set = false;
};

} // namespace

// Saving the page as a PDF file, on a machine without a reachable print
// service, read back with the PDF reader's tools.
class TestPdfSave : public QObject
{
    Q_OBJECT

private:
    // One window for each test: init() makes it and cleanup() drops it, so the name label and the
    // canvas start fresh.
    std::unique_ptr<Window> form;
    // Shared by all the tests and deleted with this object. Each test therefore uses file names of
    // its own, and has to leave its folders in a state that allows deletion.
    QTemporaryDir scratch;
    QString home;
    QString documents;

    // Clicks "印刷", gives the name and, from the failure message, saves to `path`.
    PrintDialogs::Seen printThenSave(const QString &name, const QString &path, std::function<void()> afterChoosing = {},
                                     bool replace = false)
    {
        // The answers are lined up before the click, because the dialogs open and close while the
        // click is being handled; when it returns, `seen` is complete. A dialog without an answer
        // is still recorded, and is dismissed.
        PrintDialogs dialogs;
        dialogs.onPrompt(PrintDialogs::typeThenOk(name));
        dialogs.onMessage(PrintDialogs::press(SaveButton));
        dialogs.onSaveDialog(PrintDialogs::saveAs(path, std::move(afterChoosing)));
        // The second message answer, so it goes to the question about replacing a file, after the
        // first has pressed the save button in the failure message.
        if (replace)
            dialogs.onMessage(PrintDialogs::press(QStringLiteral("置き換える")));
        QTest::mouseClick(form->Command6, Qt::LeftButton);
        return dialogs.seen;
    }

    PrintDialogs::Seen ctrlSThenSave(const QString &name, const QString &path)
    {
        PrintDialogs dialogs;
        dialogs.onPrompt(PrintDialogs::typeThenOk(name));
        dialogs.onSaveDialog(PrintDialogs::saveAs(path));
        // The offscreen platform gives no window back its activation after a dialog.
        form->activateWindow();
        // Only a warning, since QVERIFY leaves with a bare return, which a function that gives a
        // value cannot use. The caller's checks on what was seen then fail.
        if (!QTest::qWaitForWindowActive(form.get()))
            qWarning("the window is not active: Ctrl+S does not reach it");
        QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
        return dialogs.seen;
    }

    // Where the window lies on the rasterised page, to a fraction of a pixel:
    // the edge pixels of its light green background are partly covered.
    static QRectF WindowOnPage(const QImage &page)
    {
        // Red falls from 255 on white paper to 192 on the background, so the share covered is the
        // drop divided by 63. A red of 239 gives 16 / 63, about a quarter.
        const auto covered = [&](int x, int y) { return (255 - qRed(page.pixel(x, y))) / double(255 - 192); };
        const int midY = page.height() / 2, midX = page.width() / 2;
        int left = 0, right = page.width() - 1, top = 0, bottom = page.height() - 1;
        // The limit of 0.02 lets a single step of red pass as paper (1 / 63 is about 0.016), while
        // two steps count as the window. On a blank page the scans meet at the far edge and the
        // result has a width of -1, which the scale check in checkCanvasBlocks refuses.
        while (left < right && covered(left, midY) < 0.02)
            ++left;
        while (right > left && covered(right, midY) < 0.02)
            --right;
        while (top < bottom && covered(midX, top) < 0.02)
            ++top;
        while (bottom > top && covered(midX, bottom) < 0.02)
            --bottom;
        // The covered part of an edge pixel lies on its inner side. With a quarter covered, a left
        // edge in pixel 100 is at 100.75, and a right edge in pixel 900 is at 900.25.
        return QRectF(QPointF(left + 1 - covered(left, midY), top + 1 - covered(midX, top)),
                      QPointF(right + covered(right, midY), bottom + covered(midX, bottom)));
    }

    // Every canvas pixel that the screen shows as the retained image has it,
    // with its neighbours, is on the page as a square of exactly its colour.
    void checkCanvasBlocks(const QImage &page, const QImage &image, const QImage &screen)
    {
        const QRectF window = WindowOnPage(page);
        // Page pixels for each window pixel, taken from the width; the window is 917 by 687. The
        // height must give the same scale within 0.2 percent, or the window was stretched or its
        // edges were misread.
        const double s = window.width() / 917.0;
        QVERIFY2(qAbs(window.height() / 687.0 - s) < 0.002 * s,
                 qPrintable(QStringLiteral("%1 x %2").arg(window.width()).arg(window.height())));
        // The canvas begins 8 pixels from the left and 48 from the top of the window.
        const QPointF origin = window.topLeft() + QPointF(8, 48) * s;
        int compared = 0, wrong = 0;
        QString first;
        // The outermost pixels are left out because the comparison below reads all eight
        // neighbours. Both images are read at the same places, so they must be of the same size.
        for (int j = 1; j < image.height() - 1; ++j) {
            for (int i = 1; i < image.width() - 1; ++i) {
                // What lies over the canvas is in the grabbed screen but not in the retained
                // image. One differing neighbour is enough to skip the pixel.
                bool shown = true;
                for (int dy = -1; dy <= 1 && shown; ++dy)
                    for (int dx = -1; dx <= 1 && shown; ++dx)
                        shown = screen.pixel(i + dx, j + dy) == image.pixel(i + dx, j + dy);
                if (!shown)
                    continue;
                ++compared;
                const QRgb want = image.pixel(i, j);
                // The page pixels that lie wholly inside the square, by a margin
                // for the reader's snapping of edges to its pixels.
                const double x0 = origin.x() + i * s, y0 = origin.y() + j * s, m = 0.75;
                // A page pixel counts if it lies at least 0.75 inside the square on both sides.
                // With s = 3.5 and x0 = 100 the range runs from 100.75 to 102.75, which leaves
                // pixel 101 alone. Below s = 2.5 no pixel fits, so the page has to be rasterised
                // finely enough.
                for (int py = int(std::ceil(y0 + m)); py + 1 <= y0 + s - m; ++py) {
                    for (int px = int(std::ceil(x0 + m)); px + 1 <= x0 + s - m; ++px) {
                        const QRgb got = page.pixel(px, py);
                        if (qAbs(qRed(got) - qRed(want)) > 1 || qAbs(qGreen(got) - qGreen(want)) > 1 || qAbs(qBlue(got) - qBlue(want)) > 1) {
                            // Only the first mismatch is described, the rest are counted. arg()
                            // fills the markers by number and not by their place in the text, so
                            // the image's colour is the fourth argument although it is printed
                            // last.
                            if (!wrong++)
                                first = QStringLiteral("canvas (%1, %2) is #%3 on the page at (%5, %6), #%4 in the image")
                                            .arg(i).arg(j).arg(got & 0xffffff, 6, 16, QLatin1Char('0')).arg(want & 0xffffff, 6, 16, QLatin1Char('0')).arg(px).arg(py);
                        }
                    }
                }
            }
        }
        QVERIFY2(wrong == 0, qPrintable(QStringLiteral("%1 wrong page pixels; first: %2").arg(wrong).arg(first)));
        // At least 80 percent of the canvas has to take part. Otherwise a screen that differs from
        // the image everywhere would pass with nothing compared.
        QVERIFY2(compared > image.width() * image.height() * 8 / 10, qPrintable(QString::number(compared)));
    }

    // One landscape page with the heading and the name as text.
    void checkPdf(const QString &pdf, const QString &name)
    {
        // A failed check here returns from this function only: the test is marked as failed, but
        // its caller runs on.
        const PdfFacts facts = ReadPdf(pdf);
        QCOMPARE(facts.pages, 1);
        QVERIFY2(facts.size.width() > facts.size.height(), qPrintable(QStringLiteral("%1 x %2").arg(facts.size.width()).arg(facts.size.height())));
        QVERIFY2(facts.text.contains(Heading), qPrintable(facts.text));
        QVERIFY2(facts.text.contains(Caption + name), qPrintable(facts.text));
    }

    QStringList entries(const QString &folder) const
    {
        // Hidden and system entries are listed too, so that a temporary file left behind by a save
        // shows up.
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Skipping in initTestCase() skips all the tests of the class, which read their PDFs with
        // these tools.
        if (!HavePdfTools())
            QSKIP("needs pdfinfo, pdftotext and pdftoppm (poppler-utils; scripts/deps.sh installs them)");
        QVERIFY(scratch.isValid());
        // Never a real printer, and a home of the test's own.
        qputenv("CUPS_SERVER", scratch.filePath(QStringLiteral("cups.sock")).toLocal8Bit());
        // Both variables can name a default printer, and the environment the test is started from
        // may have them set.
        qunsetenv("PRINTER");
        qunsetenv("LPDEST");
        home = scratch.filePath(QStringLiteral("home"));
        documents = home + QStringLiteral("/書類");
        QVERIFY(QDir().mkpath(documents));
        QVERIFY(QDir().mkpath(scratch.filePath(QStringLiteral("config"))));
        // The desktop's list of user folders, looked up under XDG_CONFIG_HOME. It points the
        // documents folder at one whose name is neither the usual one nor ASCII, so a test that
        // finds it knows the list was read.
        QVERIFY(WriteFile(scratch.filePath(QStringLiteral("config/user-dirs.dirs")), "XDG_DOCUMENTS_DIR=\"$HOME/書類\"\n"));
        qputenv("HOME", QFile::encodeName(home));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(scratch.filePath(QStringLiteral("config"))));
    }

    void init()
    {
        form = std::make_unique<Window>();
        form->show();
        // Several tests send Ctrl+S straight away, and the shortcut needs an active window.
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }

    // Runs after a failed or skipped test as well, so no window is left over for the next one.
    void cleanup() { form.reset(); }

    void failedPrintOffersTheSave()
    {
        DrawChequers(form->gamen->canvas());
        const QString path = scratch.filePath(QStringLiteral("printed.pdf"));
        const PrintDialogs::Seen seen = printThenSave(QStringLiteral("山田花子"), path);
        // One message means that only the print failed; the save that followed had nothing to
        // report.
        QCOMPARE(seen.messages.size(), 1);
        QVERIFY2(seen.messages[0].startsWith(QStringLiteral("何も印刷されませんでした。")), qPrintable(seen.messages[0]));
        QCOMPARE(seen.messageButtons[0].size(), 2);
        QVERIFY(seen.messageButtons[0].contains(QStringLiteral("OK")));
        QVERIFY(seen.messageButtons[0].contains(SaveButton));
        // The dialog starts in the documents folder with a name from the heading, the name and the date.
        QCOMPARE(seen.saveDialogs.size(), 1);
        QCOMPARE(seen.saveDialogs[0].folder, documents);
        QCOMPARE(seen.saveDialogs[0].fileName, QStringLiteral("星形の先端の角_山田花子_%1.pdf").arg(Today()));
        // The scratch folder also holds the home, the settings and other tests' files, hence the
        // filter. A leftover with the target's name in it would make the list longer.
        QCOMPARE(entries(scratch.path()).filter(QStringLiteral("printed")), QStringList{ QStringLiteral("printed.pdf") });

        checkPdf(path, QStringLiteral("山田花子"));
        const QImage screen = form->gamen->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // checkCanvasBlocks reads the screen and the image at the same coordinates and relies on
        // this size.
        QCOMPARE(screen.size(), QSize(Canvas::Width, Canvas::Height));
        checkCanvasBlocks(Rasterise(path, 300, QDir(scratch.path())), form->gamen->canvasImage(), screen);
    }

    void ctrlSGivesTheSamePage()
    {
        DrawChequers(form->gamen->canvas());
        const QString printed = scratch.filePath(QStringLiteral("via-print.pdf"));
        printThenSave(QStringLiteral("一郎"), printed);
        // A deep copy, as more is drawn on the canvas before the comparison at the end.
        const QImage picture = form->gamen->canvasImage().copy();

        const QString saved = scratch.filePath(QStringLiteral("via-ctrl-s.pdf"));
        const PrintDialogs::Seen seen = ctrlSThenSave(QStringLiteral("一郎"), saved);
        // The same name dialog as a print, under the PDF's title, with its effects, and no message.
        QCOMPARE(seen.prompts.size(), 1);
        QCOMPARE(seen.prompts[0].title, QStringLiteral("PDFとして保存"));
        QCOMPARE(seen.messages, QStringList());
        QCOMPARE(seen.saveDialogs.size(), 1);
        QCOMPARE(form->Label7->text(), Caption + QStringLiteral("一郎"));

        const PdfFacts a = ReadPdf(printed), b = ReadPdf(saved);
        QCOMPARE(b.pages, 1);
        QCOMPARE(b.text, a.text);
        QCOMPARE(b.size, a.size);
        const QDir dir(scratch.path());
        // Both files go through the same rasteriser with the same settings, so the pictures can be
        // compared exactly, without a tolerance.
        QCOMPARE(Rasterise(saved, 100, dir), Rasterise(printed, 100, dir));

        // Ctrl+S takes the canvas as the persistent picture, as a print does.
        form->gamen->canvas().setDrawWidth(3);
        form->gamen->canvas().line(100, 500, 300, 520, QBColor(11));
        const QImage marked = form->gamen->canvasImage().copy();
        ctrlSThenSave(QStringLiteral("二郎"), scratch.filePath(QStringLiteral("second.pdf")));
        QCOMPARE(form->Label7->text(), Caption + QStringLiteral("二郎"));
        QTest::mouseClick(form->Command1, Qt::LeftButton);
        // (200, 510) is the middle of the line from (100, 500) to (300, 520). It still has the
        // line's colour after the click on Command1, so the second save kept the line in the
        // picture.
        QCOMPARE(form->gamen->canvasImage().pixel(200, 510), QBColor(11));
        // Shows that the line did change the canvas, without which the check above would prove
        // little.
        QVERIFY(marked != picture);
    }

    void abandonedSaveWritesNothing_data()
    {
        QTest::addColumn<bool>("atName");
        QTest::newRow("cancel at the name") << true;
        QTest::newRow("cancel at the file") << false;
    }

    void abandonedSaveWritesNothing()
    {
        QFETCH(bool, atName);
        const QStringList before = entries(documents);
        PrintDialogs dialogs;
        // Cancelling is done by lining up no answer: without one for the name the first dialog is
        // dismissed, with one the file dialog is.
        if (!atName)
            dialogs.onPrompt(PrintDialogs::typeThenOk(QStringLiteral("三郎")));
        QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(dialogs.seen.prompts.size(), 1);
        QCOMPARE(dialogs.seen.saveDialogs.size(), atName ? 0 : 1);
        QCOMPARE(dialogs.seen.messages, QStringList());
        QCOMPARE(entries(documents), before);
        // The name dialog's effects are those of a print: kept once a name was given.
        QCOMPARE(form->Label7->text(), atName ? QString() : Caption + QStringLiteral("三郎"));
        QCOMPARE(form->gamen->canvas().hasPicture(), !atName);
    }

    void startsAtHomeWithoutDocuments()
    {
        const QString moved = home + QStringLiteral("/書類-moved");
        QVERIFY(QDir().rename(documents, moved));
        PrintDialogs dialogs;
        dialogs.onPrompt(PrintDialogs::typeThenOk(QStringLiteral("四郎")));
        QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
        // Moved back before the checks, since a failing one leaves the function and the later
        // tests need the folder.
        QVERIFY(QDir().rename(moved, documents));
        QCOMPARE(dialogs.seen.saveDialogs.size(), 1);
        QCOMPARE(dialogs.seen.saveDialogs[0].folder, home);
    }

    // Started without HOME, as by a service: the account's own home, never the root folder.
    void startsAtTheAccountsHomeWithoutHOME_data()
    {
        QTest::addColumn<bool>("unset");
        QTest::newRow("HOME unset") << true;
        QTest::newRow("HOME empty") << false;
    }

    void startsAtTheAccountsHomeWithoutHOME()
    {
        QFETCH(bool, unset);
        // The home folder from the account database, which does not depend on the environment.
        const passwd *account = ::getpwuid(::getuid());
        QVERIFY(account && account->pw_dir);
        // Cleaned of a trailing or doubled slash, so that it compares equal to the root path and
        // to the dialog's folder.
        const QString accountHome = QDir::cleanPath(QFile::decodeName(account->pw_dir));
        if (accountHome == QDir::rootPath() || !QFileInfo(accountHome).isDir())
            QSKIP("this account has no home folder of its own");
        const QString inside = accountHome + QStringLiteral("/Documents");
        // Restores HOME however the function is left, by a failed check too; the tests that follow
        // expect the scratch home.
        const auto restore = qScopeGuard([this] { qputenv("HOME", QFile::encodeName(home)); });
        if (unset)
            qunsetenv("HOME");
        else
            qputenv("HOME", QByteArray());
        // The file dialog gets no answer, so nothing is written into the account's real home.
        PrintDialogs dialogs;
        dialogs.onPrompt(PrintDialogs::typeThenOk(QStringLiteral("七郎")));
        QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(dialogs.seen.saveDialogs.size(), 1);
        QCOMPARE(dialogs.seen.saveDialogs[0].folder, QFileInfo(inside).isDir() ? inside : accountHome);
    }

    void replacesAnEarlierFileWhenAsked()
    {
        const QString path = documents + QStringLiteral("/earlier.pdf");
        QVERIFY(WriteFile(path, "earlier"));
        PrintDialogs dialogs;
        dialogs.onPrompt(PrintDialogs::typeThenOk(QStringLiteral("五郎")));
        dialogs.onSaveDialog(PrintDialogs::saveAs(path));
        dialogs.onMessage(PrintDialogs::press(QStringLiteral("キャンセル")));
        dialogs.onSaveDialog(PrintDialogs::saveAs(path));
        dialogs.onMessage(PrintDialogs::press(QStringLiteral("置き換える")));
        QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
        // Two file dialogs and two questions: refusing to replace the file leads back to choosing
        // one and does not end the save.
        QCOMPARE(dialogs.seen.saveDialogs.size(), 2);
        QCOMPARE(dialogs.seen.messages.size(), 2);
        QVERIFY(dialogs.seen.messages[0].contains(QStringLiteral("earlier.pdf")));
        QVERIFY(Contents(path).startsWith("%PDF"));
        QVERIFY(QFile::remove(path));
    }

    void failedWriteKeepsWhatWasThere_data()
    {
        // Selects the set-up in the test and is also the name of its folder in the scratch folder,
        // so it must differ from row to row.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("says");
        QTest::addColumn<QString>("explains"); // the system's reason, in Japanese
        QTest::newRow("read-only folder") << QStringLiteral("read-only") << QStringLiteral("に書き込めません。")
                                          << QStringLiteral("（この場所に書き込む権限がありません。）");
        QTest::newRow("read-only file system") << QStringLiteral("read-only-fs") << QStringLiteral("に書き込めません。")
                                               << QStringLiteral("（読み取り専用の場所なので、書き込めません。）");
        QTest::newRow("read-only file system, a new file") << QStringLiteral("read-only-fs-new") << QStringLiteral("に書き込めません。")
                                                           << QStringLiteral("（読み取り専用の場所なので、書き込めません。）");
        QTest::newRow("folder removed before the write") << QStringLiteral("removed") << QStringLiteral("が見つかりません。")
                                                         << QStringLiteral("（フォルダーかファイルが見つかりません。）");
        QTest::newRow("full disk") << QStringLiteral("full") << QStringLiteral("にファイルを書き終えられませんでした。")
                                   << QStringLiteral("（ディスクの空きがありません。）");
    }

    void failedWriteKeepsWhatWasThere()
    {
        QFETCH(QString, fault);
        QFETCH(QString, says);
        QFETCH(QString, explains);
        const QString folder = scratch.filePath(fault);
        QVERIFY(QDir().mkpath(folder));
        const QString earlier = folder + QStringLiteral("/earlier.pdf");
        const QByteArray earlierData = "an earlier page";

        // Takes the mounted file system away however the test ends, skipped or failed included;
        // while mounted, its folder could not be deleted. `at` stays empty until a mount has
        // succeeded, and nothing is unmounted then. MNT_DETACH works even if something in it is
        // still open.
        struct Unmount
        {
            QString at;
            ~Unmount() { if (!at.isEmpty()) ::umount2(QFile::encodeName(at).constData(), MNT_DETACH); }
        } unmount;
        // Held until the end of the test, since the folder becomes writable again as soon as this
        // goes.
        std::unique_ptr<Immutable> immutable;
        std::function<void()> afterChoosing;
        QString target = earlier;
        if (fault == QStringLiteral("read-only")) {
            QVERIFY(WriteFile(earlier, earlierData));
            if (::geteuid() == 0) {
                // Root writes into a folder without write permission: the immutable flag stops it.
                immutable = std::make_unique<Immutable>(folder);
                if (!immutable->isSet())
                    QSKIP("the file system here has no immutable flag, or setting it is not permitted");
                // What the system says of it.
                explains = QStringLiteral("（この場所への書き込みは許可されていません。）");
            } else {
                // Without write permission no entry can be added or renamed, but the folder can
                // still be listed and the earlier file read for the checks below.
                QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
            }
        } else if (fault.startsWith(QStringLiteral("read-only-fs"))) {
            if (::geteuid() != 0)
                QSKIP("a read-only file system is a small one mounted for the test, which needs root");
            const QByteArray at = QFile::encodeName(folder);
            if (::mount("tmpfs", at.constData(), "tmpfs", 0, "size=64k") != 0)
                QSKIP("mounting a small file system is not permitted here");
            unmount.at = folder;
            // The earlier file has to be written first; the remount then makes the same file
            // system read-only with the file in it.
            QVERIFY(WriteFile(earlier, earlierData));
            QCOMPARE(::mount("tmpfs", at.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k"), 0);
            if (fault.endsWith(QStringLiteral("-new")))
                target = folder + QStringLiteral("/page.pdf");
        } else if (fault == QStringLiteral("removed")) {
            target = folder + QStringLiteral("/page.pdf");
            // The folder must exist while the file is chosen and be gone when it is written, so
            // the removal is handed to the dialog helper to run in between.
            afterChoosing = [folder] { QDir(folder).removeRecursively(); };
        } else {
            if (::geteuid() != 0)
                QSKIP("a full file system is a small one mounted for the test, which needs root");
            if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=64k") != 0)
                QSKIP("mounting a small file system is not permitted here");
            unmount.at = folder;
            QVERIFY(WriteFile(earlier, earlierData));
            // Filled to the last block.
            QFile filler(folder + QStringLiteral("/filler"));
            // Unbuffered, so that each write meets the full disk itself and its result can end the
            // loop. The 64k hold at most 16 blocks of 4096 bytes.
            QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            const QByteArray block(4096, 'x');
            while (filler.write(block) == block.size()) { }
            filler.close();
        }
        // Taken once the set-up is complete, so that the filler and the earlier file are part of
        // what must remain.
        const QStringList before = fault == QStringLiteral("removed") ? QStringList() : entries(folder);

        // An existing target brings up the question about replacing it, which needs an answer of
        // its own; a new one does not.
        const PrintDialogs::Seen seen = printThenSave(QStringLiteral("六郎"), target, afterChoosing, QFileInfo::exists(target));
        // The failed save is told last, after the print's message and any question. value() gives
        // an empty text if there was no message, and the next check then fails instead of reading
        // outside the list.
        const QString told = seen.messages.value(seen.messages.size() - 1);
        QVERIFY2(told.startsWith(NotSaved), qPrintable(told));
        QVERIFY2(told.contains(QStringLiteral("フォルダー「%1」").arg(folder) + says), qPrintable(told));
        QVERIFY2(told.endsWith(explains), qPrintable(told));
        QVERIFY2(JapaneseOnEveryLine(told), qPrintable(told));
        // It offers another try, in another folder.
        QVERIFY(seen.messageButtons.last().contains(SaveButton));

        if (fault == QStringLiteral("removed")) {
            QVERIFY(!QFileInfo::exists(folder));
        } else {
            // The same names as before mean that no partly written or temporary file stayed in the
            // folder.
            QCOMPARE(entries(folder), before);
            QCOMPARE(Contents(earlier), earlierData);
        }
        // Without write permission on the folder the scratch folder could not be deleted with its
        // contents. For root, Immutable does this.
        if (fault == QStringLiteral("read-only") && ::geteuid() != 0)
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        // The board goes on.
        QCOMPARE(form->Label7->text(), Caption + QStringLiteral("六郎"));
        // The window still reacts to a click after the failure.
        QTest::mouseClick(form->Check2[0], Qt::LeftButton);
        QVERIFY(form->Label5[0]->isVisible());
    }

    // The system's words for the cause of a failed save, as the file layer
    // passes them on: in Japanese where they are known, else after a sentence
    // that says whose they are.
    void fileErrorsInJapanese_data()
    {
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("shown"); // empty: the words after a Japanese sentence
        // The words are fetched from the system and not written out here, as their exact form is
        // the C library's.
        QTest::newRow("read-only file system") << qt_error_string(EROFS) << QStringLiteral("読み取り専用の場所なので、書き込めません。");
        QTest::newRow("permission denied") << qt_error_string(EACCES) << QStringLiteral("この場所に書き込む権限がありません。");
        QTest::newRow("words we have no text for") << QStringLiteral("Stale file handle on the frobnicator") << QString();
        QTest::newRow("nothing said") << QString() << QString();
    }

    void fileErrorsInJapanese()
    {
        QFETCH(QString, words);
        QFETCH(QString, shown);
        const QString text = FileErrorText(words);
        if (!shown.isEmpty()) {
            QCOMPARE(text, shown);
        } else if (words.isEmpty()) {
            QCOMPARE(text, QString());
        } else {
            QVERIFY2(text.endsWith(QStringLiteral("：") + words), qPrintable(text));
            // The system's words are cut off the end first; only the sentence before them has to
            // be Japanese.
            QVERIFY2(JapaneseOnEveryLine(text.chopped(words.size())), qPrintable(text));
        }
    }

    void proposedFileName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected"); // the part between the heading and the date; null: only the rules
        QTest::newRow("kanji") << QStringLiteral("山田花子") << QStringLiteral("_山田花子");
        QTest::newRow("blanks inside kept as one") << QStringLiteral(" 山田 \u3000 花子 ") << QStringLiteral("_山田 花子");
        // Empty but not null, so the exact name is still compared: the heading and the date with a
        // single underscore between them.
        QTest::newRow("blanks only") << QStringLiteral("   ") << QStringLiteral("");
        // Each slash becomes an underscore and the dots may stay, since the heading stands before
        // them.
        QTest::newRow("a path") << QStringLiteral("../../etc/passwd") << QStringLiteral("_.._.._etc_passwd");
        QTest::newRow("a hidden name") << QStringLiteral(".profile") << QStringLiteral("_.profile");
        QTest::newRow("line breaks and tabs") << QStringLiteral("a\r\nb\tc") << QStringLiteral("_a b c");
        QTest::newRow("refused on other systems") << QStringLiteral("a:b*c?d\"e<f>g|h\\i") << QStringLiteral("_a_b_c_d_e_f_g_h_i");
        QTest::newRow("control and direction characters") << QStringLiteral("x\u0001\u007f\u202Efdp.exe") << QStringLiteral("_x___fdp.exe");
        // 1500 bytes in UTF-8, so the name has to be shortened.
        QTest::newRow("500 kanji") << QString(500, QChar(u'長')) << QString();
        // Each sequence is two emoji and a joiner, 11 bytes in UTF-8. The joiner is a format
        // character, which the loop over the finished name does not accept.
        QTest::newRow("300 emoji sequences") << QStringLiteral("👩‍🏫").repeated(300) << QString();
        QTest::newRow("lone surrogate") << (QStringLiteral("a") + QChar(0xd800) + QStringLiteral("b")) << QStringLiteral("_a_b");
    }

    void proposedFileName()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        const QDate date(2026, 12, 22);
        const QString file = ProposedFileName(name, date);
        if (!expected.isNull())
            QCOMPARE(file, Heading + expected + QStringLiteral("_2026-12-22.pdf"));
        QVERIFY(file.startsWith(Heading));
        QVERIFY(file.endsWith(QStringLiteral("_2026-12-22.pdf")));
        // One name in the chosen folder, within the limit, with the temporary file's suffix.
        const QByteArray bytes = file.toUtf8();
        // 255 bytes is the limit for one file name, and 7 are kept for the suffix. The heading
        // takes 21 bytes and the date with its ending 15, so 212 remain: an underscore and 70
        // kanji of 3 bytes make 211.
        QVERIFY2(bytes.size() + 7 <= 255, qPrintable(QString::number(bytes.size())));
        // A character cut in half would not survive the way to UTF-8 and back.
        QCOMPARE(QString::fromUtf8(bytes), file);
        QCOMPARE(QFileInfo(QDir(QStringLiteral("/chosen")), file).absolutePath(), QStringLiteral("/chosen"));
        for (QChar c : file)
            QVERIFY(c.category() != QChar::Other_Control && c.category() != QChar::Other_Format && c != u'/');
        // The lower bound for the long names: shortening may not throw away much more than the
        // limit demands.
        if (expected.isNull())
            QVERIFY2(bytes.size() > 200, qPrintable(file));
    }
};

// Creates a full QApplication, which the window and its dialogs need.
QTEST_MAIN(TestPdfSave)
#include "tst_pdfsave.moc"
