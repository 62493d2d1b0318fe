// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Canvas.h"
#include "Overlay.h"
#include "ScaledView.h"

#include <QWidget>

// The canvas as a widget: shows the retained image with the overlay objects
// above it and forwards the pointer to the window. It decides nothing itself.
class Gamen : public QWidget
{
    Q_OBJECT

public:
    explicit Gamen(QWidget *parent = nullptr);

    Canvas &canvas() { return m_canvas; }
    Overlay &overlay() { return m_overlay; }

    // Asks the screen for what changed; runs by itself once the current handler returns.
    void flush();

    // Screen pixels per canvas pixel. The widget is the canvas times this,
    // and the canvas itself never knows it.
    double scale() const { return m_scale; }
    void setScale(double s);
    // The canvas pixel under a position on the widget; outside the canvas the
    // same rule, unclamped.
    QPointF canvasPoint(QPointF widgetPos) const;

Q_SIGNALS:
    // button: 1 left, 2 right, 4 middle; shift: 1 shift, 2 ctrl, 4 alt.
    void MouseDown(int button, int shift, float x, float y);
    void MouseMove(int button, int shift, float x, float y);
    void MouseUp(int button, int shift, float x, float y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    void scheduleFlush();

    // Of the tiles the canvas reports, those whose pixels differ from what the
    // screen shows or is asked to show; those become what it is asked to show.
    void keepChangedTiles(const Canvas::Tiles &reported, Canvas::Tiles &into);
    // Canvas rectangles on the widget and back, widened to whole pixels of either.
    QRegion toWidget(const QRegion &canvasRegion) const;
    QRegion toCanvas(const QRegion &widgetRegion) const;
    void paintScaled(QPainter &painter, const QRegion &region);

    Canvas m_canvas;
    Overlay m_overlay;
    // The canvas pixels as last asked of the screen: a drag repaints every
    // sector on each move, mostly to the same pixels as before.
    QImage m_onScreen;
    double m_scale = 1;
    ScaledView m_view;
    bool m_flushPending = false;
    int m_touchId = -1;
    QPointF m_touchAt; // where the finger that drags was last
};
