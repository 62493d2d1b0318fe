// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The canvas widget's input: the toolkit's pointer, touch and key events as
// the window's signals, in canvas pixels and the board's codes.
#include "Gamen.h"

#include "Form1.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTouchEvent>

#include <cmath>

namespace {

int buttonCode(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

int buttonsCode(Qt::MouseButtons b)
{
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
}

int shiftCode(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

// A touch that the platform also passes on as the mouse: the finger is
// already handled as a finger.
bool fromTouch(const QMouseEvent *e)
{
    return e->pointingDevice() && e->pointingDevice()->type() == QInputDevice::DeviceType::TouchScreen;
}

} // namespace

// When a move arrived tells the pacer whether the board is behind.
void Gamen::noteInput(quint64 timestamp)
{
    follow(m_pacer.input(qint64(timestamp)));
}

// The toolkit hands a widget its event positions rounded to whole logical
// pixels: at a device pixel ratio of 2 an odd device pixel would land in the
// next canvas pixel. The fraction is kept in the position on the window, or,
// where the pointer came from another widget, on the screen.
QPointF Gamen::exactPosition(QPointF position, QPointF scenePos, QPointF globalPos) const
{
    for (const QPointF exact : { scenePos - mapTo(window(), QPointF()), globalPos - mapToGlobal(QPointF()) }) {
        if (std::abs(exact.x() - position.x()) <= 0.5 && std::abs(exact.y() - position.y()) <= 0.5)
            return exact;
    }
    return position;
}

void Gamen::mousePressEvent(QMouseEvent *e)
{
    if (fromTouch(e))
        return;
    const QPointF p = canvasPoint(exactPosition(e->position(), e->scenePosition(), e->globalPosition()));
    Q_EMIT MouseDown(buttonCode(e->button()), shiftCode(e->modifiers()), float(p.x()), float(p.y()));
}

void Gamen::mouseMoveEvent(QMouseEvent *e)
{
    if (fromTouch(e))
        return;
    noteInput(e->timestamp());
    const QPointF p = canvasPoint(exactPosition(e->position(), e->scenePosition(), e->globalPosition()));
    Q_EMIT MouseMove(buttonsCode(e->buttons()), shiftCode(e->modifiers()), float(p.x()), float(p.y()));
}

void Gamen::mouseReleaseEvent(QMouseEvent *e)
{
    if (fromTouch(e))
        return;
    const QPointF p = canvasPoint(exactPosition(e->position(), e->scenePosition(), e->globalPosition()));
    Q_EMIT MouseUp(buttonCode(e->button()), shiftCode(e->modifiers()), float(p.x()), float(p.y()));
}

// Each finger of a touch screen is a pointer of its own; a touch pad's
// points are no places on the canvas, and its pointer arrives as the mouse.
bool Gamen::touchEvent(QTouchEvent *te)
{
    if (te->device() && te->device()->type() != QInputDevice::DeviceType::TouchScreen)
        return false;
    if (te->type() == QEvent::TouchCancel) {
        Q_EMIT TouchCancel();
        te->accept();
        return true;
    }
    const int shift = shiftCode(te->modifiers());
    noteInput(te->timestamp());
    for (const QEventPoint &pt : te->points()) {
        const QPointF p = canvasPoint(exactPosition(pt.position(), pt.scenePosition(), pt.globalPosition()));
        const float x = float(p.x()), y = float(p.y());
        switch (pt.state()) {
        case QEventPoint::Pressed:
            Q_EMIT FingerDown(pt.id(), shift, x, y);
            break;
        case QEventPoint::Updated:
            Q_EMIT FingerMove(pt.id(), shift, x, y);
            break;
        case QEventPoint::Released:
            Q_EMIT FingerUp(pt.id(), shift, x, y);
            break;
        default:
            break;
        }
    }
    te->accept();
    return true;
}

namespace {

// The board's key code of each key the canvas takes; 0 for the others.
int boardKeyCode(int key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_E)
        return KeyCode::A + (key - Qt::Key_A);
    if (key >= Qt::Key_1 && key <= Qt::Key_5)
        return KeyCode::Digit1 + (key - Qt::Key_1);
    switch (key) {
    case Qt::Key_Escape:
        return KeyCode::Escape;
    case Qt::Key_Left:
        return KeyCode::Left;
    case Qt::Key_Right:
        return KeyCode::Right;
    case Qt::Key_Up:
        return KeyCode::Up;
    case Qt::Key_Down:
        return KeyCode::Down;
    default:
        return 0;
    }
}

} // namespace

// Letters and digits choose a vertex, the arrows move it, Escape lets it go.
// Everything else goes on to the window: in full screen, Escape is the
// window's own.
bool Gamen::takesKey(const QKeyEvent *e) const
{
    const int code = boardKeyCode(e->key());
    const bool plain = !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    return plain && code != 0 && !(code == KeyCode::Escape && window()->isFullScreen());
}

void Gamen::keyPressEvent(QKeyEvent *e)
{
    if (!takesKey(e)) {
        QWidget::keyPressEvent(e);
        return;
    }
    Q_EMIT KeyDown(boardKeyCode(e->key()), shiftCode(e->modifiers()), e->isAutoRepeat() ? 1 : 0);
}

// Some platforms release a held key before each of its repeats: only the
// last release is the key's. It is reported whatever modifiers are held by
// then, and goes on to the window as before.
void Gamen::keyReleaseEvent(QKeyEvent *e)
{
    const int code = boardKeyCode(e->key());
    if (!e->isAutoRepeat() && code != 0)
        Q_EMIT KeyUp(code, shiftCode(e->modifiers()));
    QWidget::keyReleaseEvent(e);
}

// The canvas looks the same with or without the focus: no repaint.
void Gamen::focusInEvent(QFocusEvent *)
{
    Q_EMIT GotFocus();
}

void Gamen::focusOutEvent(QFocusEvent *)
{
    Q_EMIT LostFocus();
}
