#include "FramePacer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>

FramePacer::FramePacer(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &FramePacer::sendRequest);
    window->installEventFilter(this);
}

qint64 FramePacer::frameNanoseconds() const
{
    const QScreen *screen = m_window->screen();
    qreal hz = screen ? screen->refreshRate() : 0;
    if (!(hz >= 24 && hz <= 1000)) // unknown or nonsense: a common display
        hz = 60;
    return qint64(1e9 / hz);
}

void FramePacer::paintNow()
{
    if (m_timer.isActive())
        sendRequest();
}

void FramePacer::sendRequest()
{
    m_timer.stop();
    m_sending = true;
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(m_window, &request);
    m_sending = false;
}

// The toolkit asks a window to paint with one update request and asks no more
// until that one is served; holding it back gathers every change until the
// frame is due.
bool FramePacer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window || event->type() != QEvent::UpdateRequest)
        return false;
    const qint64 frame = frameNanoseconds();
    if (m_sending || !m_sincePaint.isValid() || m_sincePaint.nsecsElapsed() >= frame) {
        m_timer.stop();
        m_sincePaint.start();
        for (const auto &work : m_beforeFrame)
            work();
        return false;
    }
    if (!m_timer.isActive())
        m_timer.start(int((frame - m_sincePaint.nsecsElapsed() + 999999) / 1000000));
    return true;
}
