// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Canvas.h"
#include "Overlay.h"
#include "ScaledView.h"

#include <QBasicTimer>
#include <QElapsedTimer>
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
    // The canvas image as the toolkit reads it, over the same rows.
    const QImage &canvasImage() const { return m_canvasView; }

    // Asks the screen for what changed; runs by itself when the toolkit is
    // about to paint the window after the handlers that changed it.
    void flush();
    // Whether changes are still to be shown: at once after a pause, within
    // one frame interval while the pointer moves fast.
    bool presentationPending() const { return m_flushPending; }
    // The changes at the next turn of the event loop, whatever the interval.
    void presentNow();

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
    // Each finger on a touch screen, by the toolkit's id of its touch point.
    void FingerDown(int id, int shift, float x, float y);
    void FingerMove(int id, int shift, float x, float y);
    void FingerUp(int id, int shift, float x, float y);
    // The system took the touch away without naming its points.
    void TouchCancel();
    // The keys the canvas takes while it has the focus (Qt key codes).
    void KeyDown(int key, int shift);
    void GotFocus();
    void LostFocus();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    void scheduleFlush();
    void requestPaint();
    void noteEventTime(quint64 timestamp);
    void watchWindow();

    // Of the tiles the canvas reports, those whose pixels differ from what the
    // screen shows or is asked to show; those become what it is asked to show.
    void keepChangedTiles(const Canvas::Tiles &reported, Canvas::Tiles &into);
    // Canvas rectangles on the widget and back, widened to whole pixels of either.
    QRegion toWidget(const QRegion &canvasRegion) const;
    QRegion toCanvas(const QRegion &widgetRegion) const;
    void paintScaled(QPainter &painter, const QRegion &region);
    // The image the painter draws into, when the canvas can be written into it
    // directly: a plain raster at one device pixel per widget pixel, at a
    // whole-pixel offset.
    static QImage *directTarget(QPainter &painter);

    Canvas m_canvas;
    const QImage m_canvasView;
    Overlay m_overlay;
    // The canvas pixels as last asked of the screen: a drag repaints every
    // sector on each move, mostly to the same pixels as before.
    Image m_onScreen;
    double m_scale = 1;
    ScaledView m_view;
    bool m_flushPending = false;
    QElapsedTimer m_clock;
    qint64 m_presentedAt = -1;  // when the window was last painted, on m_clock
    QBasicTimer m_frameTimer;   // runs while changes wait for the frame interval
    qint64 m_lastInputAt = -1;  // the last pointer event, on m_clock
    qint64 m_onTimeOffset = 0;  // the smallest delay of input since the pointer rested, in ms
    bool m_behind = false;
    QObject *m_watched = nullptr;
};
