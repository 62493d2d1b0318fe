// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PixelBlocks.h"

#include <QHash>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <map>
#include <vector>

namespace {

struct Run
{
    int x0, x1; // x1 past the end
    QRgb colour;
    int y0; // first row of the rectangle the run belongs to
};

} // namespace

void PaintPixelBlocks(QPainter &painter, const QImage &source)
{
    if (source.isNull())
        return;
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int w = image.width(), h = image.height();

    // The commonest colour is laid down once, under everything else.
    QHash<QRgb, qsizetype> count;
    for (int y = 0; y < h; ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < w;) {
            int end = x + 1;
            while (end < w && row[end] == row[x])
                ++end;
            count[row[x]] += end - x;
            x = end;
        }
    }
    QRgb ground = 0;
    qsizetype most = -1;
    for (auto it = count.cbegin(); it != count.cend(); ++it) {
        if (it.value() > most || (it.value() == most && it.key() < ground)) {
            ground = it.key();
            most = it.value();
        }
    }

    // Runs of a row that repeat the row above exactly extend its rectangles.
    std::map<QRgb, std::vector<QRect>> rects;
    std::vector<Run> open, next;
    const auto close = [&](const Run &r, int yEnd) { rects[r.colour].emplace_back(r.x0, r.y0, r.x1 - r.x0, yEnd - r.y0); };
    for (int y = 0; y <= h; ++y) {
        next.clear();
        if (y < h) {
            const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < w;) {
                int end = x + 1;
                while (end < w && row[end] == row[x])
                    ++end;
                if (row[x] != ground)
                    next.push_back({ x, end, row[x], y });
                x = end;
            }
        }
        auto above = open.begin();
        for (Run &r : next) {
            while (above != open.end() && above->x0 < r.x0)
                close(*above++, y);
            if (above != open.end() && above->x0 == r.x0 && above->x1 == r.x1 && above->colour == r.colour)
                r.y0 = (above++)->y0;
        }
        while (above != open.end())
            close(*above++, y);
        std::swap(open, next);
    }

    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRect(0, 0, w, h), QColor::fromRgb(ground));
    for (const auto &[colour, list] : rects) {
        painter.setBrush(QColor::fromRgb(colour));
        painter.drawRects(list.data(), int(list.size()));
    }
    painter.restore();
}
