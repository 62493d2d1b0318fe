// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QRect>
#include <QString>

#include <functional>

class QIODevice;
class QPageLayout;
class QPainter;
class QWidget;

// Draws one page on a painter that is open on a page device; `page` is the
// area inside the margins, in the device's pixels.
using PagePainter = std::function<void(QPainter &painter, const QRect &page)>;

// Where an image of the given size goes on the page: as large as fits with
// its aspect ratio kept, centred.
QRect FitOnPage(const QSize &image, const QRect &page);

// The window's `design` area drawn on the page by the widgets themselves at
// the device's resolution: text stays text, lines stay lines.
void PaintWindowPage(QPainter &painter, QWidget &window, const QSize &design, const QRect &page);

// The page as a one-page PDF document, for a file and for the printer alike;
// false when the device would not take it.
bool WritePdfPage(QIODevice &device, const QPageLayout &layout, const QString &title, const PagePainter &paint);
