// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Image.h"
#include "Rect.h"

#include <QImage>
#include <QRect>
#include <QRegion>

#include <vector>

// The canvas's own value types as the toolkit takes them.

inline QRect toQRect(const Rect &r)
{
    return QRect(r.x(), r.y(), r.width(), r.height());
}

// Rectangles as CellMask::rects() gives them: in bands, row by row, left to right.
inline QRegion toRegion(const std::vector<Rect> &rects)
{
    QList<QRect> list;
    list.reserve(qsizetype(rects.size()));
    for (const Rect &r : rects)
        list.append(toQRect(r));
    QRegion region;
    region.setRects(list.constData(), int(list.size()));
    return region;
}

// The image's rows seen as a QImage, without a copy: the same words are
// Format_RGB32 pixels. It reads the image as it is at each read; copy() it to
// keep the pixels of one moment.
inline QImage imageView(const Image &image)
{
    return QImage(reinterpret_cast<const uchar *>(image.bits()), image.width(), image.height(),
                  qsizetype(image.width()) * qsizetype(sizeof(Rgb)), QImage::Format_RGB32);
}
