// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Page.h"

#include <QPainter>
#include <QWidget>

// Prints a window on a page: the design size is scaled to the largest centred rectangle that keeps
// its proportions, and the window is rendered into it. A 917 × 687 design on an 1834 × 2000 page
// becomes 1834 × 1374.
QRect FitOnPage(const QSize &image, const QRect &page)
{
    QSize size = image;
    size.scale(page.size(), Qt::KeepAspectRatio);
    QRect placed(QPoint(), size);
    placed.moveCenter(page.center());
    return placed;
}

void PaintWindowPage(QPainter &painter, QWidget &window, const QSize &design, const QRect &page)
{
    const QRect placed = FitOnPage(design, page);
    // Keeps the shift and scaling below from outlasting this call.
    painter.save();
    painter.translate(placed.topLeft());
    painter.scale(double(placed.width()) / design.width(), double(placed.height()) / design.height());
    window.render(&painter, QPoint(), QRegion(QRect(QPoint(), design)),
                  QWidget::DrawWindowBackground | QWidget::DrawChildren);
    painter.restore();
}
