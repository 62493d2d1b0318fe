// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PrintJob.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <cups/cups.h>

namespace {

// A print service that has stopped answering must not hold the window for long.
constexpr int ConnectTimeoutMs = 3000;
constexpr double RequestTimeoutS = 5.0;

QString printerText(const char *format, const QString &printer)
{
    return QString::fromUtf8(format).arg(printer);
}

QString serverText()
{
    return QStringLiteral("接続先：") + QString::fromLocal8Bit(cupsServer());
}

QString lastCupsError()
{
    return QString::fromUtf8(cupsLastErrorString());
}

// The print service asked directly, on a connection of our own with short
// time limits. Qt tells neither that a queue rejects jobs nor that it is stopped.
class PrintService
{
public:
    PrintService()
        : m_http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                              ConnectTimeoutMs, nullptr))
    {
        if (m_http)
            httpSetTimeout(m_http, RequestTimeoutS, nullptr, nullptr);
    }
    ~PrintService()
    {
        if (m_http)
            httpClose(m_http);
    }
    PrintService(const PrintService &) = delete;
    PrintService &operator=(const PrintService &) = delete;

    bool reachable() const { return m_http != nullptr; }

    // A daemon that takes connections but does not serve them is found out here,
    // before Qt asks it anything without a time limit.
    bool answers() const
    {
        cupsGetDefault2(m_http);
        const ipp_status_t status = cupsLastError();
        return status <= IPP_STATUS_OK_CONFLICTING || status == IPP_STATUS_ERROR_NOT_FOUND;
    }

    // Why the queue would not print now; a null failure when it would.
    PrintFailure queueProblem(const QString &printerId) const
    {
        // Qt names an instance of a queue "queue/instance".
        const QByteArray queue = printerId.section(QLatin1Char('/'), 0, 0).toLocal8Bit();
        const QByteArray instance = printerId.section(QLatin1Char('/'), 1).toLocal8Bit();
        cups_dest_t *dest = cupsGetNamedDest(m_http, queue.constData(),
                                             instance.isEmpty() ? nullptr : instance.constData());
        if (!dest) {
            if (cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND)
                return { printerText("プリンター「%1」が見つかりません。", printerId), lastCupsError() };
            return { printerText("プリンター「%1」の様子を印刷サービス（CUPS）から聞けませんでした。", printerId),
                     lastCupsError() };
        }
        const char *accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
        const char *state = cupsGetOption("printer-state", dest->num_options, dest->options);
        const char *reasons = cupsGetOption("printer-state-reasons", dest->num_options, dest->options);
        const QString detail = reasons && qstrcmp(reasons, "none") != 0 ? QString::fromUtf8(reasons) : QString();
        PrintFailure problem;
        if (accepting && qstrcmp(accepting, "false") == 0)
            problem = { printerText("プリンター「%1」が印刷を受け付けていません。", printerId), detail };
        else if (state && QByteArray(state).toInt() == IPP_PSTATE_STOPPED)
            problem = { printerText("プリンター「%1」が停止しています。", printerId), detail };
        cupsFreeDests(1, dest);
        return problem;
    }

private:
    http_t *m_http;
};

} // namespace

PrintFailure PrintPage(const PagePainter &paint)
{
    // Asked first: Qt's own calls to a service that does not answer wait without end.
    const PrintService service;
    if (!service.reachable())
        return { QStringLiteral("印刷サービス（CUPS）に接続できません。"), serverText() };
    if (!service.answers())
        return { QStringLiteral("印刷サービス（CUPS）から返事がありません。"), serverText() };

    const QPrinterInfo target = QPrinterInfo::defaultPrinter();
    if (target.isNull())
        return { QStringLiteral("既定のプリンターが設定されていません。"), {} };
    const QString name = target.printerName();
    if (PrintFailure problem = service.queueProblem(name); !problem.isNull())
        return problem;

    QPrinter printer(target, QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Quintora"));
    printer.setPageOrientation(QPageLayout::Landscape);
    QPainter painter;
    if (!painter.begin(&printer))
        return { printerText("プリンター「%1」で印刷を始められませんでした。", name), {} };
    paint(painter, QRect(0, 0, printer.width(), printer.height()));
    if (!painter.end())
        return { printerText("プリンター「%1」への印刷を終えられませんでした。", name), {} };
    // Qt hands the page to the service through the same library on this
    // thread and drops the answer; the library keeps it for us.
    if (cupsLastError() > IPP_STATUS_OK_CONFLICTING)
        return { printerText("プリンター「%1」が印刷を受け付けませんでした。", name), lastCupsError() };
    return {};
}
