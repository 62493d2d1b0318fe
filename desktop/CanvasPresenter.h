// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Canvas.h"
#include "CanvasView.h"
#include "Overlay.h"

#include <QImage>
#include <QPointF>
#include <QRegion>
#include <QSize>

class QPainter;

// The canvas as the widget shows it: the retained image at the widget's
// scale with the overlay objects above it, and which widget pixels a change
// of the board leaves to paint again.
class CanvasPresenter
{
public:
    // On the screen it follows the changes; on a page it draws all once.
    void attach(Canvas &canvas, Overlay &overlay, bool onScreen);
    Canvas &canvas() { return *m_canvas; }
    Overlay &overlay() { return *m_overlay; }
    // After a repaint the canvas holds back has run.
    const QImage &canvasImage()
    {
        m_canvas->settle();
        return m_canvasView;
    }

    // Screen pixels per canvas pixel. The widget is the canvas times this,
    // and the canvas itself never knows it.
    double scale() const { return m_scale; }
    void setScale(double s) { m_scale = s; }
    // The canvas pixel under a position on the widget; outside the canvas the
    // same rule, unclamped.
    QPointF canvasPoint(QPointF widgetPos) const;

    // The widget's pixels to paint again for what changed since the last call.
    QRegion takeChanges();
    void paint(QPainter &painter, const QRegion &region, QSize widgetSize);

private:
    // Canvas rectangles on the widget and back, widened to whole pixels of either.
    QRegion toWidget(const QRegion &canvasRegion) const;
    QRegion toCanvas(const QRegion &widgetRegion) const;
    void paintView(QPainter &painter, const QRegion &region, QSize widgetSize);
    // The image the painter draws into, when the canvas can be written into it
    // directly: a plain raster at one device pixel per widget pixel, at a
    // whole-pixel offset.
    static QImage *directTarget(QPainter &painter);

    Canvas *m_canvas = nullptr;
    QImage m_canvasView;
    Overlay *m_overlay = nullptr;
    double m_scale = 1;
    // In the raster's own words: its rows are written as they are. It keeps
    // the record of what the screen was given.
    CanvasView m_view{ PixelFormat::Argb32 };
    // A band of the view for a painter that cannot be written into directly.
    QImage m_band;
};
