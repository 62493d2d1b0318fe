// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Gamen.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPaintEvent>
#include <QTimerEvent>
#include <QTouchEvent>

Gamen::Gamen(QWidget *parent)
    : QWidget(parent)
    // On the clock of the input's timestamps.
    , m_pacer([this] { return m_clock.msecsSinceReference() * 1'000'000 + m_clock.nsecsElapsed(); })
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_AcceptTouchEvents);
    setMouseTracking(true);
    m_clock.start();
    watchWindow();
}

void Gamen::attach(Canvas &canvas, Overlay &overlay, bool onScreen)
{
    m_presenter.attach(canvas, overlay, onScreen);
    if (onScreen)
        update();
}

void Gamen::canvasWaits()
{
    follow(m_pacer.changed());
}

// The canvas follows in the window's own paint, with the letters and labels
// that the same handlers moved, never in a frame of its own.
void Gamen::watchWindow()
{
    QObject *w = window();
    if (w == m_watched)
        return;
    if (m_watched)
        m_watched->removeEventFilter(this);
    m_watched = w;
    if (w != this)
        w->installEventFilter(this);
}

void Gamen::follow(FramePacer::Action action)
{
    switch (action) {
    case FramePacer::Action::None:
        break;
    case FramePacer::Action::Present:
        m_frameTimer.stop();
        requestPaint();
        break;
    case FramePacer::Action::Wait:
        m_frameTimer.start(m_pacer.waitMs(), Qt::PreciseTimer, this);
        break;
    }
}

void Gamen::presentNow()
{
    follow(m_pacer.presentNow());
}

// The toolkit merges this with its own request for the window.
void Gamen::requestPaint()
{
    QCoreApplication::postEvent(m_watched, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
}

void Gamen::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_frameTimer.timerId())
        return QWidget::timerEvent(event);
    follow(m_pacer.presentNow());
}

bool Gamen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_watched)
        return false;
    if (event->type() == QEvent::WindowBlocked)
        Q_EMIT WindowBlocked();
    if (event->type() != QEvent::UpdateRequest)
        return false;
    const bool runs = m_pacer.windowPaint([this] {
        showChanges();
        // The paint that runs now holds this update too.
        QCoreApplication::removePostedEvents(m_watched, QEvent::UpdateRequest);
    });
    return !runs;
}

void Gamen::flush()
{
    m_pacer.changesTaken();
    showChanges();
}

void Gamen::showChanges()
{
    update(m_presenter.takeChanges());
}

void Gamen::setScale(double s)
{
    if (s == m_presenter.scale())
        return;
    m_presenter.setScale(s);
    update();
}

bool Gamen::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::ParentChange:
        watchWindow();
        return QWidget::event(e);
    case QEvent::UpdateRequest:
    case QEvent::WindowBlocked:
        // A canvas that is a window of its own.
        if (m_watched == this && eventFilter(this, e))
            return true;
        return QWidget::event(e);
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        return touchEvent(static_cast<QTouchEvent *>(e)) || QWidget::event(e);
    default:
        return QWidget::event(e);
    }
}

void Gamen::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    m_presenter.paint(painter, event->region(), size());
}
