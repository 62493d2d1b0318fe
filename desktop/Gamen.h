// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "CanvasPresenter.h"
#include "FramePacer.h"

#include <QBasicTimer>
#include <QElapsedTimer>
#include <QImage>
#include <QWidget>

class QTouchEvent;

// The canvas as a widget: shows the retained image with the overlay objects
// above it and forwards the pointer to the window. It decides nothing itself.
// What it paints is the presenter's, when it paints the pacer's; its input
// is in GamenInput.cpp.
class Gamen : public QWidget
{
    Q_OBJECT

public:
    explicit Gamen(QWidget *parent = nullptr);

    // Shows this canvas and the objects above it: the board's own. On the
    // screen it shows their changes when told they wait; on a page it draws
    // them once.
    void attach(Canvas &canvas, Overlay &overlay, bool onScreen);
    // The board's frame says the canvas or the objects above it changed: the
    // pacer decides when the screen takes them.
    void canvasWaits();
    Canvas &canvas() { return m_presenter.canvas(); }
    Overlay &overlay() { return m_presenter.overlay(); }
    // The canvas image as the toolkit reads it, over the same rows, after a
    // repaint that waits has run.
    const QImage &canvasImage() { return m_presenter.canvasImage(); }

    // Asks the screen for what changed; runs by itself when the toolkit is
    // about to paint the window after the handlers that changed it.
    void flush();
    // Whether changes are still to be shown: at once after a pause, within
    // one frame interval while the pointer moves fast.
    bool presentationPending() const { return m_pacer.pending(); }
    // The changes at the next turn of the event loop, whatever the interval.
    void presentNow();

    double scale() const { return m_presenter.scale(); }
    void setScale(double s);
    QPointF canvasPoint(QPointF widgetPos) const { return m_presenter.canvasPoint(widgetPos); }
    // An event's position on the widget, to the fraction the toolkit keeps of it.
    QPointF exactPosition(QPointF position, QPointF scenePos, QPointF globalPos) const;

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
    // A dialog or message opened over the window: the pointer and the
    // fingers are its own until it closes, and their releases with them.
    void WindowBlocked();
    // The keys the canvas takes while it has the focus (the board's key codes);
    // repeat: 1 for a held key's auto-repeat, whose release is not reported.
    void KeyDown(int code, int shift, int repeat);
    void KeyUp(int code, int shift);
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
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    bool takesKey(const QKeyEvent *event) const;
    // GamenInput.cpp: the fingers of a touch screen; false for other touches.
    bool touchEvent(QTouchEvent *event);
    void noteInput(quint64 timestamp);

    void follow(FramePacer::Action action);
    void requestPaint();
    void showChanges();
    void watchWindow();

    CanvasPresenter m_presenter;
    QElapsedTimer m_clock;
    FramePacer m_pacer;
    QBasicTimer m_frameTimer; // runs while the pacer waits
    QObject *m_watched = nullptr;
};
