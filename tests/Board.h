// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Drives a Form1 the way a pupil does: real button clicks, pointer events on the canvas.

#include "Form1.h"
#include "Gamen.h"
#include "Overlay.h"
#include "Palette.h"
#include "PixelCount.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <algorithm>
#include <memory>

namespace board {

inline std::unique_ptr<Form1> shownForm()
{
    auto form = std::make_unique<Form1>();
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get()))
        qFatal("window not exposed");
    return form;
}

// Pointer events are sent straight to the canvas: QTest's own moves only
// arrive while one of its buttons is held.
class Pointer
{
public:
    explicit Pointer(Form1 &form) : m_canvas(form.gamen) { }

    void press(Qt::MouseButton button, QPointF p)
    {
        m_held |= button;
        send(QEvent::MouseButtonPress, button, p);
    }
    void move(QPointF p) { send(QEvent::MouseMove, Qt::NoButton, p); }
    // With the time stamp the platform gives, in milliseconds of the monotonic clock.
    void moveAt(QPointF p, quint64 timestamp) { send(QEvent::MouseMove, Qt::NoButton, p, timestamp); }
    void release(Qt::MouseButton button, QPointF p)
    {
        m_held &= ~Qt::MouseButtons(button);
        send(QEvent::MouseButtonRelease, button, p);
    }
    // Press, move in `steps` straight steps, release.
    void drag(QPointF from, QPointF to, int steps = 4, Qt::MouseButton button = Qt::LeftButton)
    {
        press(button, from);
        for (int i = 1; i <= steps; ++i)
            move(from + (to - from) * (double(i) / steps));
        release(button, to);
    }

private:
    void send(QEvent::Type type, Qt::MouseButton button, QPointF p, quint64 timestamp = 0)
    {
        QMouseEvent e(type, p, m_canvas->mapToGlobal(p), button, m_held, Qt::NoModifier);
        e.setTimestamp(timestamp);
        QApplication::sendEvent(m_canvas, &e);
    }

    Gamen *m_canvas;
    Qt::MouseButtons m_held;
};

inline const QImage &image(Form1 &form)
{
    return form.gamen->canvasImage();
}

} // namespace board
