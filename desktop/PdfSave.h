// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Page.h"

#include <QString>

class QDate;

// Why a save left no file. Empty once the file is in place.
struct SaveFailure
{
    QString reason; // one sentence for the teacher, naming the folder
    QString detail; // what the system said, in Japanese

    bool isNull() const { return reason.isEmpty(); }
};

// The file name a save proposes: heading, name and date. Whatever the name
// holds, the result is one plain, visible file name that fits every file
// system's limit with room for the temporary file of the save.
QString ProposedFileName(const QString &name, const QDate &date);

// Where a save starts: the user's documents folder, or home where there is
// none. Without HOME, the home the password database gives the account.
QString DocumentsFolder();

// The system's words for why a file could not be written, as a sentence of
// ours in Japanese; words we have no text for follow a sentence that says
// whose they are. Qt passes on only the words, so they are matched back to
// the error they name.
QString FileErrorText(const QString &systemWords);

// Writes one landscape page as a PDF. The page goes to a temporary file in the
// same folder that takes the file's place only once it is complete: a failed
// write leaves no file behind and an earlier file at `path` as it was.
SaveFailure WritePdf(const QString &path, const QString &title, const PagePainter &paint);
