// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PrintJob.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>

#include <cups/cups.h>

#include <dlfcn.h>

#include <algorithm>

namespace {

// Words of the system or of the print service that we have no Japanese for
// follow a sentence of ours that says whose they are.
QString systemWords(const QString &words)
{
    return QStringLiteral("システムからの知らせ：") + words;
}

QString serviceWords(const QString &words)
{
    return QStringLiteral("印刷サービス（CUPS）からの知らせ：") + words;
}

// The print service's library and the many it pulls in are loaded at the
// first print, not at every start of the board.
#define CUPS_FUNCTIONS(F) \
    F(cupsCancelDestJob) F(cupsCopyDestInfo) F(cupsCreateDestJob) F(cupsEncryption) F(cupsFindDestDefault) \
    F(cupsFinishDestDocument) F(cupsFreeDestInfo) F(cupsFreeDests) F(cupsGetDefault2) F(cupsGetDestMediaByName) \
    F(cupsGetNamedDest) F(cupsGetOption) F(cupsLastError) F(cupsLastErrorString) F(cupsServer) \
    F(cupsStartDestDocument) F(cupsWriteRequestData) F(httpClose) F(httpConnect2) F(httpSetTimeout) \
    F(ippErrorString) F(ippGetString) F(ippPort)

struct CupsLibrary
{
#define CUPS_POINTER(name) decltype(&::name) name = nullptr;
    CUPS_FUNCTIONS(CUPS_POINTER)
#undef CUPS_POINTER
    QString error; // why it could not be loaded; empty once it is
};

// Loaded once and kept for the life of the process.
const CupsLibrary &cups()
{
    static const CupsLibrary library = [] {
        CupsLibrary l;
        void *handle = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            l.error = systemWords(QString::fromLocal8Bit(dlerror()));
            return l;
        }
#define CUPS_RESOLVE(name) \
    if (l.error.isEmpty() && !(l.name = reinterpret_cast<decltype(l.name)>(dlsym(handle, #name)))) \
        l.error = QStringLiteral("印刷サービスのライブラリー libcups.so.2 に " #name " がありません。");
        CUPS_FUNCTIONS(CUPS_RESOLVE)
#undef CUPS_RESOLVE
        return l;
    }();
    return library;
}

// A print service that has stopped answering must not hold the window for long.
constexpr int ConnectTimeoutMs = 3000;
constexpr double RequestTimeoutS = 5.0;

QString printerText(const char *format, const QString &printer)
{
    return QString::fromUtf8(format).arg(printer);
}

QString serverText()
{
    return QStringLiteral("接続先：") + QString::fromLocal8Bit(cups().cupsServer());
}

// Why the print service turned down the last request, in our Japanese where
// its status is one we know.
QString lastCupsError()
{
    const ipp_status_t status = cups().cupsLastError();
    switch (status) {
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
    case IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED:
        return QStringLiteral("この利用者には、このプリンターで印刷することが許可されていません。");
    case IPP_STATUS_ERROR_ACCOUNT_INFO_NEEDED:
    case IPP_STATUS_ERROR_ACCOUNT_CLOSED:
    case IPP_STATUS_ERROR_ACCOUNT_LIMIT_REACHED:
    case IPP_STATUS_ERROR_ACCOUNT_AUTHORIZATION_FAILED:
    case IPP_STATUS_ERROR_CUPS_ACCOUNT_INFO_NEEDED:
    case IPP_STATUS_ERROR_CUPS_ACCOUNT_CLOSED:
    case IPP_STATUS_ERROR_CUPS_ACCOUNT_LIMIT_REACHED:
    case IPP_STATUS_ERROR_CUPS_ACCOUNT_AUTHORIZATION_FAILED:
        return QStringLiteral("この利用者が印刷できる量の上限に達しているか、印刷の利用が止められています。");
    case IPP_STATUS_ERROR_NOT_FOUND:
    case IPP_STATUS_ERROR_GONE:
        return QStringLiteral("そのプリンターは印刷サービスにありません。");
    case IPP_STATUS_ERROR_TIMEOUT:
        return QStringLiteral("印刷サービスとのやり取りが時間切れになりました。");
    case IPP_STATUS_ERROR_REQUEST_ENTITY:
        return QStringLiteral("ページが大きすぎて受け付けられませんでした。");
    case IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED:
    case IPP_STATUS_ERROR_DOCUMENT_UNPRINTABLE:
        return QStringLiteral("このプリンターはPDFのページを印刷できません。");
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
        return QStringLiteral("プリンターが印刷を受け付けていません。");
    case IPP_STATUS_ERROR_BUSY:
    case IPP_STATUS_ERROR_TOO_MANY_JOBS:
        return QStringLiteral("プリンターが混み合っています。");
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
    case IPP_STATUS_ERROR_TEMPORARY:
        return QStringLiteral("印刷サービスが今は使えません。");
    case IPP_STATUS_ERROR_DEVICE:
        return QStringLiteral("プリンターの装置にエラーがあります。");
    case IPP_STATUS_ERROR_CUPS_PKI:
    case IPP_STATUS_ERROR_CUPS_UPGRADE_REQUIRED:
        return QStringLiteral("印刷サービスと安全に接続できませんでした。");
    default: {
        const QString words = QString::fromUtf8(cups().cupsLastErrorString());
        return serviceWords(words.isEmpty() ? QString::fromUtf8(cups().ippErrorString(status)) : words);
    }
    }
}

// The print service, on a connection of our own with short time limits. It is
// handed the same PDF document that a save writes.
class PrintService
{
public:
    PrintService()
        : m_http(cups().httpConnect2(cups().cupsServer(), cups().ippPort(), nullptr, AF_UNSPEC, cups().cupsEncryption(),
                                     1, ConnectTimeoutMs, nullptr))
    {
        if (m_http)
            cups().httpSetTimeout(m_http, RequestTimeoutS, nullptr, nullptr);
    }
    ~PrintService()
    {
        if (m_http)
            cups().httpClose(m_http);
    }
    PrintService(const PrintService &) = delete;
    PrintService &operator=(const PrintService &) = delete;

    bool reachable() const { return m_http != nullptr; }

    cups_dinfo_t *destInfo(cups_dest_t *dest) const { return cups().cupsCopyDestInfo(m_http, dest); }

    // A daemon that takes connections but does not serve them is found out here.
    bool answers() const
    {
        cups().cupsGetDefault2(m_http);
        const ipp_status_t status = cups().cupsLastError();
        return status <= IPP_STATUS_OK_CONFLICTING || status == IPP_STATUS_ERROR_NOT_FOUND;
    }

    // The default destination, or null with the reason.
    cups_dest_t *defaultDest(PrintFailure *why) const
    {
        cups_dest_t *dest = cups().cupsGetNamedDest(m_http, nullptr, nullptr);
        if (!dest) {
            if (cups().cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND || cups().cupsLastError() <= IPP_STATUS_OK_CONFLICTING)
                *why = { QStringLiteral("既定のプリンターが設定されていません。"), {} };
            else
                *why = { QStringLiteral("既定のプリンターを印刷サービス（CUPS）から聞けませんでした。"), lastCupsError() };
        }
        return dest;
    }

    // Why the queue would not print now; a null failure when it would.
    static PrintFailure queueProblem(const cups_dest_t *dest, const QString &name)
    {
        const char *accepting = cups().cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
        const char *state = cups().cupsGetOption("printer-state", dest->num_options, dest->options);
        const char *reasons = cups().cupsGetOption("printer-state-reasons", dest->num_options, dest->options);
        const QString detail = reasons ? PrinterStateText(reasons) : QString();
        if (accepting && qstrcmp(accepting, "false") == 0)
            return { printerText("プリンター「%1」が印刷を受け付けていません。", name), detail };
        if (state && QByteArray(state).toInt() == IPP_PSTATE_STOPPED)
            return { printerText("プリンター「%1」が停止しています。", name), detail };
        return {};
    }

    // The queue's default paper in landscape; margins as wide as the printer
    // needs, and at least as wide as a saved PDF's, so that on the same paper
    // the two pages are the same.
    QPageLayout pageLayout(cups_dest_t *dest, cups_dinfo_t *info) const
    {
        constexpr double LeastMarginMm = 10;
        QPageSize paper(QPageSize::A4);
        QMarginsF margins(LeastMarginMm, LeastMarginMm, LeastMarginMm, LeastMarginMm);
        const char *media = cups().cupsGetOption(CUPS_MEDIA, dest->num_options, dest->options);
        ipp_attribute_t *byDefault = media || !info ? nullptr : cups().cupsFindDestDefault(m_http, dest, info, CUPS_MEDIA);
        if (!media && byDefault)
            media = cups().ippGetString(byDefault, 0, nullptr);
        cups_size_t size{};
        if (media && info && cups().cupsGetDestMediaByName(m_http, dest, info, media, CUPS_MEDIA_FLAGS_DEFAULT, &size)
            && size.width > 0 && size.length > 0) {
            paper = QPageSize(QSizeF(size.width / 100.0, size.length / 100.0), QPageSize::Millimeter, QString(),
                              QPageSize::FuzzyMatch);
            // Those of the paper upright, turned with it.
            const auto mm = [&](int hundredths) { return std::max(LeastMarginMm, hundredths / 100.0); };
            margins = QMarginsF(mm(size.top), mm(size.right), mm(size.bottom), mm(size.left));
        }
        return QPageLayout(paper, QPageLayout::Landscape, margins, QPageLayout::Millimeter);
    }

    // Hands the document to the queue as one job; a null failure once the service has it.
    PrintFailure submit(cups_dest_t *dest, cups_dinfo_t *info, const QString &name, const QByteArray &pdf) const
    {
        int job = 0;
        if (cups().cupsCreateDestJob(m_http, dest, info, &job, "Quintora", 0, nullptr) > IPP_STATUS_OK_CONFLICTING || job <= 0)
            return { printerText("プリンター「%1」が印刷を受け付けませんでした。", name), lastCupsError() };
        const bool sent = cups().cupsStartDestDocument(m_http, dest, info, job, "Quintora", CUPS_FORMAT_PDF, 0, nullptr, 1)
                == HTTP_STATUS_CONTINUE
            && cups().cupsWriteRequestData(m_http, pdf.constData(), size_t(pdf.size())) == HTTP_STATUS_CONTINUE;
        const ipp_status_t finished = cups().cupsFinishDestDocument(m_http, dest, info);
        if (!sent || finished > IPP_STATUS_OK_CONFLICTING) {
            const QString detail = lastCupsError();
            cups().cupsCancelDestJob(m_http, dest, job);
            return { printerText("プリンター「%1」が印刷を受け付けませんでした。", name), detail };
        }
        return {};
    }

private:
    http_t *m_http;
};

} // namespace

QString PrinterStateText(const QByteArray &reasons)
{
    static const std::pair<const char *, const char16_t *> known[] = {
        { "paused", u"プリンターが一時停止に設定されています。" },
        { "moving-to-paused", u"プリンターが一時停止に入るところです。" },
        { "stopping", u"プリンターが止まるところです。" },
        { "shutdown", u"プリンターが電源を切るところです。" },
        { "offline", u"プリンターがつながっていないか、電源が入っていません。" },
        { "connecting-to-device", u"プリンターにつなごうとしています。" },
        { "timed-out", u"プリンターから返事がありません。" },
        { "media-empty", u"用紙がありません。" },
        { "media-needed", u"用紙がありません。" },
        { "media-low", u"用紙が残り少なくなっています。" },
        { "media-jam", u"用紙が詰まっています。" },
        { "toner-empty", u"トナーかインクがなくなっています。" },
        { "marker-supply-empty", u"トナーかインクがなくなっています。" },
        { "toner-low", u"トナーかインクが残り少なくなっています。" },
        { "marker-supply-low", u"トナーかインクが残り少なくなっています。" },
        { "door-open", u"プリンターのふたが開いています。" },
        { "cover-open", u"プリンターのふたが開いています。" },
        { "interlock-open", u"プリンターのふたが開いています。" },
        { "input-tray-missing", u"用紙トレイが外れています。" },
        { "output-tray-missing", u"排紙トレイが外れています。" },
        { "output-area-full", u"排紙トレイがいっぱいです。" },
        { "spool-area-full", u"印刷サービスの置き場所がいっぱいです。" },
        { "hold-new-jobs", u"新しい印刷を待たせるように設定されています。" },
        { "cups-missing-filter", u"このプリンターに送るための変換プログラムが入っていません。" },
        { "cups-insecure-filter", u"このプリンターに送るための変換プログラムが安全でないため、使われません。" },
        { "other", u"プリンターに何か問題があります。" },
    };
    QStringList sentences, unknown;
    for (const QByteArray &reason : reasons.split(',')) {
        QByteArray keyword = reason.trimmed();
        for (const char *severity : { "-error", "-warning", "-report" }) {
            if (keyword.endsWith(severity)) {
                keyword.chop(qstrlen(severity));
                break;
            }
        }
        if (keyword.isEmpty() || keyword == "none")
            continue;
        const auto *found = std::find_if(std::begin(known), std::end(known),
                                         [&](const auto &entry) { return keyword == entry.first; });
        if (found == std::end(known)) {
            unknown << QString::fromUtf8(reason.trimmed());
            continue;
        }
        const QString sentence = QString::fromUtf16(found->second);
        if (!sentences.contains(sentence))
            sentences << sentence;
    }
    if (!unknown.isEmpty())
        sentences << QStringLiteral("印刷サービス（CUPS）が伝えるプリンターの状態：") + unknown.join(QStringLiteral(", "));
    return sentences.join(QString());
}

PrintFailure PrintPage(const PagePainter &paint)
{
    if (!cups().error.isEmpty())
        return { QStringLiteral("印刷サービス（CUPS）に接続できません。"), cups().error };
    // Asked with time limits of our own: a service that does not answer must
    // not hold the window.
    const PrintService service;
    if (!service.reachable())
        return { QStringLiteral("印刷サービス（CUPS）に接続できません。"), serverText() };
    if (!service.answers())
        return { QStringLiteral("印刷サービス（CUPS）から返事がありません。"), serverText() };

    PrintFailure failure;
    cups_dest_t *dest = service.defaultDest(&failure);
    if (!dest)
        return failure;
    QString name = QString::fromLocal8Bit(dest->name);
    if (dest->instance)
        name += QLatin1Char('/') + QString::fromLocal8Bit(dest->instance);
    failure = PrintService::queueProblem(dest, name);
    if (failure.isNull()) {
        cups_dinfo_t *info = service.destInfo(dest);
        // The same document as a saved PDF, on the queue's paper.
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        if (!WritePdfPage(pdf, service.pageLayout(dest, info), QStringLiteral("Quintora"), paint))
            failure = { printerText("プリンター「%1」に送るページを作れませんでした。", name), {} };
        else
            failure = service.submit(dest, info, name, pdf.data());
        if (info)
            cups().cupsFreeDestInfo(info);
    }
    cups().cupsFreeDests(1, dest);
    return failure;
}
