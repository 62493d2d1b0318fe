// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Page.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QWidget>

namespace {

// A printer's resolution: the page's own drawing is exact at any, and its
// few style images are drawn this fine.
constexpr int Resolution = 1200;

} // namespace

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
    painter.save();
    painter.translate(placed.topLeft());
    painter.scale(double(placed.width()) / design.width(), double(placed.height()) / design.height());
    // A style caches the panels it draws under a plain scale as small images
    // and enlarges those; under a shear too small to see it draws them as shapes.
    painter.shear(0, 1e-9);
    window.render(&painter, QPoint(), QRegion(QRect(QPoint(), design)),
                  QWidget::DrawWindowBackground | QWidget::DrawChildren);
    painter.restore();
}

bool WritePdfPage(QIODevice &device, const QPageLayout &layout, const QString &title, const PagePainter &paint)
{
    QPdfWriter writer(&device);
    writer.setResolution(Resolution);
    writer.setPageLayout(layout);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Quintora"));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    paint(painter, QRect(0, 0, writer.width(), writer.height()));
    return painter.end();
}
