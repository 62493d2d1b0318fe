// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Page.h"

#include <QByteArray>
#include <QString>

// Why a print put nothing on paper. Empty once the job is with the printer.
struct PrintFailure
{
    QString reason; // one sentence for the teacher
    QString detail; // what the printing system said, when it said anything, in Japanese

    bool isNull() const { return reason.isEmpty(); }
};

// A printer's state reasons, the print service's keywords such as
// "media-empty-error,paused", as sentences of ours in Japanese; the keywords
// we have no text for follow a sentence that says what they are.
QString PrinterStateText(const QByteArray &reasons);

// Prints one landscape page on the default printer, without a printer dialog.
PrintFailure PrintPage(const PagePainter &paint);
