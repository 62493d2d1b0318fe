// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PixelBlocksPainter.h"

#include "CanvasQt.h"
#include "PixelBlocks.h"

#include <QList>
#include <QPainter>

// Fills the whole image area with the ground colour, then draws each other colour's rectangles in
// one call on top; a null image paints nothing.
void PaintPixelBlocks(QPainter &painter, const Image &image)
{
    if (image.isNull())
        return;
    const PixelBlocks blocks = GatherPixelBlocks(image);
    painter.save();
    // With a pen, drawRects would also stroke an outline and spill past the rectangles' edges.
    painter.setPen(Qt::NoPen);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRect(0, 0, image.width(), image.height()), QColor::fromRgb(blocks.ground));
    QList<QRect> rects;
    for (const auto &[colour, list] : blocks.rects) {
        rects.clear();
        for (const Rect &r : list)
            rects.append(toQRect(r));
        painter.setBrush(QColor::fromRgb(colour));
        painter.drawRects(rects.constData(), int(rects.size()));
    }
    painter.restore();
}
