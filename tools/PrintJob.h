// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QRect>
#include <QString>

class QPixmap;

// Why a print put nothing on paper. Empty once the job is with the printer.
struct PrintFailure
{
    QString reason; // one sentence for the teacher
    QString detail; // what the printing system said, when it said anything

    bool isNull() const { return reason.isEmpty(); }
};

// Sends the window image on one landscape page to the default printer,
// without a printer dialog.
PrintFailure PrintWindowImage(const QPixmap &window);

// Where an image of the given size goes on the page: as large as fits with
// its aspect ratio kept, centred.
QRect FitOnPage(const QSize &image, const QRect &page);
