// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Reads PDF files back with the PDF reader's command-line tools.

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

// Runs a tool; true when it succeeded.
inline bool Run(const QString &program, const QStringList &arguments, QString *output = nullptr)
{
    QProcess p;
    // Error output lands in the same text as standard output, so `output` also carries a tool's
    // warnings.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    // False both when the tool cannot be started and when it runs longer than 60 seconds; `output`
    // is then left untouched.
    if (!p.waitForFinished(60000))
        return false;
    if (output)
        *output = QString::fromUtf8(p.readAll());
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

inline bool HavePdfTools()
{
    for (const char *tool : { "pdfinfo", "pdftotext", "pdftoppm" })
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return false;
    return true;
}

// The defaults double as the answer when pdfinfo fails: no pages, an invalid size and no text.
struct PdfFacts
{
    int pages = 0;
    QSizeF size; // of the first page as shown, in points
    QString text;
};

inline PdfFacts ReadPdf(const QString &pdf)
{
    PdfFacts facts;
    QString info;
    if (!Run(QStringLiteral("pdfinfo"), { pdf }, &info))
        return facts;
    // The multiline option lets ^ and $ match at each line of the report; without a match the
    // capture is empty and the count becomes 0.
    const auto pages = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"), QRegularExpression::MultilineOption).match(info);
    facts.pages = pages.captured(1).toInt();
    const auto size = QRegularExpression(QStringLiteral("^Page size:\\s+([\\d.]+) x ([\\d.]+) pts"),
                                         QRegularExpression::MultilineOption).match(info);
    const auto rot = QRegularExpression(QStringLiteral("^Page rot:\\s+(\\d+)$"), QRegularExpression::MultilineOption).match(info);
    facts.size = QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble());
    // The reported size is taken before rotation, so a quarter turn swaps it: 595 x 842 at 90 or
    // 270 becomes 842 x 595.
    if (rot.captured(1).toInt() % 180 == 90)
        facts.size.transpose();
    // The final "-" sends the text to standard output, where Run collects it.
    Run(QStringLiteral("pdftotext"), { QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-") }, &facts.text);
    return facts;
}

// The first page as an image at `dpi`, through a file in `scratch`.
inline QImage Rasterise(const QString &pdf, int dpi, const QDir &scratch)
{
    // The resolution is part of the name, so rasters of one PDF at different resolutions do not
    // overwrite each other: a.pdf at 150 becomes a-150.
    const QString base = scratch.filePath(QFileInfo(pdf).completeBaseName() + QStringLiteral("-%1").arg(dpi));
    if (!Run(QStringLiteral("pdftoppm"), { QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                                           QStringLiteral("-singlefile"), pdf, base }))
        return {};
    // With -singlefile pdftoppm adds only ".png" to the base, no page number. The fixed format
    // gives 32-bit pixels that can be compared as QRgb values.
    return QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}
