// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Page.h"

#include <QString>

// Why a print put nothing on paper. Empty once the job is with the printer.
struct PrintFailure
{
    QString reason; // one sentence for the teacher
    QString detail; // what the printing system said, when it said anything

    bool isNull() const { return reason.isEmpty(); }
};

// Prints one landscape page on the default printer, without a printer dialog.
PrintFailure PrintPage(const PagePainter &paint);
