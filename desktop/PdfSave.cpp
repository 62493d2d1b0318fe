// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PdfSave.h"

#include "DesignTable.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextBoundaryFinder>

#include <cerrno>
#include <string_view>

#include <pwd.h>
#include <unistd.h>

namespace {

// The heading as the form shows it.
const QString Heading = QString::fromUtf8(DesignOf("Label1").caption);

// File systems allow 255 bytes to a name; the save's temporary file adds ".XXXXXX".
constexpr qsizetype MaxFileNameBytes = 255 - 7;

bool breaksLine(char32_t c)
{
    return c == u'\n' || c == u'\r' || c == u'\t' || c == 0x0b || c == 0x0c || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// Characters that some file system refuses, that hide or reorder what the name
// shows, or that a shell or a path reads as its own.
bool unfit(char32_t c)
{
    if (c == 0xfffd) // what an unpaired surrogate reads as
        return true;
    if (c < 0x80 && std::u16string_view(u"/\\:*?\"<>|").find(char16_t(c)) != std::u16string_view::npos)
        return true;
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_NotAssigned:
    case QChar::Other_PrivateUse:
        return true;
    default:
        return false;
    }
}

// The longest start of `text`, cut between characters as the eye sees them,
// whose UTF-8 form has at most `bytes` bytes.
QString cutToBytes(const QString &text, qsizetype bytes)
{
    if (text.toUtf8().size() <= bytes)
        return text;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype fits = 0;
    for (qsizetype at = graphemes.toNextBoundary(); at > 0; at = graphemes.toNextBoundary()) {
        if (QStringView(text).left(at).toUtf8().size() > bytes)
            break;
        fits = at;
    }
    return text.left(fits);
}

SaveFailure failure(const QString &folder, bool opened, const QString &systemWords)
{
    const QString detail = FileErrorText(systemWords);
    const QString shown = QDir::toNativeSeparators(folder);
    if (!QFileInfo(folder).isDir())
        return { QStringLiteral("フォルダー「%1」が見つかりません。").arg(shown), detail };
    if (!opened)
        return { QStringLiteral("フォルダー「%1」に書き込めません。").arg(shown), detail };
    return { QStringLiteral("フォルダー「%1」にファイルを書き終えられませんでした。ディスクの空きが足りないのかもしれません。").arg(shown),
             detail };
}

} // namespace

QString FileErrorText(const QString &systemWords)
{
    static const std::pair<int, const char16_t *> known[] = {
        { EROFS, u"読み取り専用の場所なので、書き込めません。" },
        { EACCES, u"この場所に書き込む権限がありません。" },
        { EPERM, u"この場所への書き込みは許可されていません。" },
        { ENOSPC, u"ディスクの空きがありません。" },
        { EDQUOT, u"この利用者が使えるディスクの量の上限に達しています。" },
        { ENOENT, u"フォルダーかファイルが見つかりません。" },
        { ENOTDIR, u"途中の名前がフォルダーではありません。" },
        { EISDIR, u"同じ名前のフォルダーがあります。" },
        { ENAMETOOLONG, u"ファイル名が長すぎます。" },
        { EFBIG, u"ファイルが大きすぎます。" },
        { EMFILE, u"開いているファイルが多すぎます。" },
        { ENFILE, u"開いているファイルが多すぎます。" },
        { EBUSY, u"ファイルが使用中です。" },
        { ETXTBSY, u"ファイルが使用中です。" },
        { EIO, u"ディスクの読み書きでエラーが起きました。" },
    };
    if (systemWords.isEmpty())
        return {};
    for (const auto &[code, text] : known) {
        if (systemWords == qt_error_string(code))
            return QString::fromUtf16(text);
    }
    return QStringLiteral("システムからの知らせ：") + systemWords;
}

QString ProposedFileName(const QString &name, const QDate &date)
{
    QString cleaned;
    for (char32_t c : name.toUcs4()) {
        if (breaksLine(c))
            cleaned += QLatin1Char(' ');
        else if (unfit(c))
            cleaned += QLatin1Char('_');
        else
            cleaned += QString::fromUcs4(&c, 1);
    }
    cleaned = cleaned.simplified();
    const QString tail = QLatin1Char('_') + date.toString(Qt::ISODate) + QStringLiteral(".pdf");
    const qsizetype room = MaxFileNameBytes - (Heading + QLatin1Char('_') + tail).toUtf8().size();
    cleaned = cutToBytes(cleaned, room).trimmed();
    if (cleaned.isEmpty())
        return Heading + tail;
    return Heading + QLatin1Char('_') + cleaned + tail;
}

QString DocumentsFolder()
{
    if (qEnvironmentVariableIsEmpty("HOME")) {
        // Started by a service or with a cleared environment: the toolkit
        // would take the root folder, where a pupil cannot write.
        const passwd *account = ::getpwuid(::getuid());
        const QString home = account && account->pw_dir ? QFile::decodeName(account->pw_dir) : QString();
        if (!home.isEmpty() && QFileInfo(home).isDir()) {
            const QString documents = QDir(home).filePath(QStringLiteral("Documents"));
            return QFileInfo(documents).isDir() ? documents : QDir::cleanPath(home);
        }
    }
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

SaveFailure WritePdf(const QString &path, const QString &title, const PagePainter &paint)
{
    const QString folder = QFileInfo(path).absolutePath();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        // Of an earlier file that cannot be written, Qt says only that; the system says why.
        QString why = file.errorString();
        if (QFileInfo::exists(path) && ::access(QFile::encodeName(path).constData(), W_OK) != 0)
            why = qt_error_string(errno);
        return failure(folder, false, why);
    }
    const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    if (!WritePdfPage(file, a4, title, paint)) {
        // Cancelling puts its own words in place of the cause.
        const QString why = file.errorString();
        file.cancelWriting();
        return failure(folder, true, why);
    }
    if (!file.commit())
        return failure(folder, true, file.errorString());
    return {};
}
