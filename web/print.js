// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The printed page: the browser's print dialog, which also saves a PDF.

export function printPage() {
    window.print();
}
