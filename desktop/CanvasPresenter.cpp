// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CanvasPresenter.h"

#include "CanvasQt.h"
#include "OverlayPainter.h"
#include "PixelBlocksPainter.h"

#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Rows of the scaled canvas computed at a time.
constexpr int BandRows = 32;

} // namespace

void CanvasPresenter::attach(Canvas &canvas, Overlay &overlay, bool onScreen)
{
    m_canvas = &canvas;
    m_overlay = &overlay;
    m_canvasView = imageView(m_canvas->image());
    m_view.setPlainSpans(m_canvas);
    if (!onScreen)
        return;
    // The widget's first paint shows all of it: what was drawn before is no change to it.
    m_view.showAll(canvas, overlay);
}

QPointF CanvasPresenter::canvasPoint(QPointF widgetPos) const
{
    return QPointF(std::floor(widgetPos.x() / m_scale), std::floor(widgetPos.y() / m_scale));
}

QRegion CanvasPresenter::takeChanges()
{
    return toWidget(toRegion(m_view.takeChangedTiles(*m_canvas, *m_overlay).rects()));
}

QRegion CanvasPresenter::toWidget(const QRegion &canvasRegion) const
{
    if (m_scale == 1)
        return canvasRegion;
    const double s = m_scale;
    // Every screen pixel whose centre, or whose area when reduced, falls in
    // the rectangle.
    QRegion out;
    for (const QRect &r : canvasRegion) {
        const int left = int(std::floor(r.left() * s)), top = int(std::floor(r.top() * s));
        const int right = int(std::ceil((r.right() + 1) * s)), bottom = int(std::ceil((r.bottom() + 1) * s));
        out += QRect(left, top, right - left, bottom - top);
    }
    return out;
}

QRegion CanvasPresenter::toCanvas(const QRegion &widgetRegion) const
{
    if (m_scale == 1)
        return widgetRegion;
    const double s = m_scale;
    QRegion out;
    for (const QRect &r : widgetRegion) {
        const int left = int(std::floor(r.left() / s)) - 1, top = int(std::floor(r.top() / s)) - 1;
        const int right = int(std::ceil((r.right() + 1) / s)) + 1, bottom = int(std::ceil((r.bottom() + 1) / s)) + 1;
        out += QRect(left, top, right - left, bottom - top);
    }
    return out;
}

QImage *CanvasPresenter::directTarget(QPainter &painter)
{
    // Opaque canvas pixels are the same bits in all three formats.
    QPaintDevice *device = painter.paintEngine()->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return nullptr;
    auto *store = static_cast<QImage *>(device);
    const QImage::Format f = store->format();
    if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32_Premultiplied && f != QImage::Format_ARGB32)
        return nullptr;
    const QTransform t = painter.deviceTransform();
    if (t.type() > QTransform::TxScale || t.m11() != 1 || t.m22() != 1 || t.dx() != std::floor(t.dx())
        || t.dy() != std::floor(t.dy()))
        return nullptr;
    return store;
}

void CanvasPresenter::paint(QPainter &painter, const QRegion &region, QSize widgetSize)
{
    // A repaint the canvas holds back is run before its pixels are read.
    m_canvas->settle();
    // On a page (a PDF, a printer) every canvas pixel is a filled square,
    // since viewers and printers smooth an embedded image.
    if (painter.paintEngine()->type() != QPaintEngine::Raster) {
        painter.scale(m_scale, m_scale);
        PaintPixelBlocks(painter, m_canvas->image());
        PaintOverlay(painter, *m_overlay, toCanvas(region));
        return;
    }
    paintView(painter, region, widgetSize);
}

// The core's canvas view, in the pixels of the device itself, which the
// widget's corner need not meet exactly: a move of the drag changes a few
// tiles, and only their pixels are rendered again.
void CanvasPresenter::paintView(QPainter &painter, const QRegion &region, QSize widgetSize)
{
    const QTransform toDevice = painter.deviceTransform();
    const qreal ratio = toDevice.m11();
    const QPointF corner(toDevice.dx(), toDevice.dy());
    const QPoint first(int(std::floor(corner.x())), int(std::floor(corner.y())));
    const QPoint end(int(std::ceil(corner.x() + widgetSize.width() * ratio)),
                     int(std::ceil(corner.y() + widgetSize.height() * ratio)));
    const double k = m_scale * ratio;
    const QPointF phase = corner - QPointF(first);
    const QSize device(end.x() - first.x(), end.y() - first.y());
    if (k != m_view.scale() || phase.x() != m_view.phaseX() || phase.y() != m_view.phaseY()
        || device.width() != m_view.width() || device.height() != m_view.height())
        m_view.setGeometry(k, phase.x(), phase.y(), device.width(), device.height());
    const QRect view(QPoint(), device);
    // Straight into the window's raster where it allows, else through the painter.
    QImage *store = directTarget(painter);
    const QRect writable = store ? store->rect().translated(-first) & view : view;
    if (!store) {
        painter.save();
        painter.setWorldTransform(QTransform::fromTranslate(-corner.x(), -corner.y())
                                  * QTransform::fromScale(1 / ratio, 1 / ratio) * painter.worldTransform());
    }
    const Image &image = m_canvas->image();
    m_view.prepare(*m_overlay);
    for (const QRect &r : region) {
        const int left = int(std::floor(r.left() * ratio + corner.x())), top = int(std::floor(r.top() * ratio + corner.y()));
        const int right = int(std::ceil((r.right() + 1) * ratio + corner.x()));
        const int bottom = int(std::ceil((r.bottom() + 1) * ratio + corner.y()));
        const QRect d = QRect(left - first.x(), top - first.y(), right - left, bottom - top) & writable;
        if (d.isEmpty())
            continue;
        if (store) {
            const qsizetype stride = store->bytesPerLine();
            m_view.renderPrepared(image, *m_overlay, Rect(d.x(), d.y(), d.width(), d.height()),
                                  store->bits() + (d.top() + first.y()) * stride + (d.left() + first.x()) * qsizetype(sizeof(QRgb)),
                                  std::size_t(stride));
            continue;
        }
        // In bands of a few rows, each drawn while it is still in the cache.
        for (int y = d.top(); y <= d.bottom(); y += BandRows) {
            const QRect band(d.left(), y, d.width(), std::min(BandRows, d.bottom() + 1 - y));
            if (m_band.width() < band.width())
                m_band = QImage(band.width(), BandRows, QImage::Format_RGB32);
            m_view.renderPrepared(image, *m_overlay, Rect(band.x(), band.y(), band.width(), band.height()), m_band.bits(),
                                  std::size_t(m_band.bytesPerLine()));
            painter.drawImage(band.topLeft() + first, m_band, QRect(0, 0, band.width(), band.height()));
        }
    }
    if (!store)
        painter.restore();
}
