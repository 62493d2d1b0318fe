// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Window.h"

#include "Gamen.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProxyStyle>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>

#include <algorithm>
#include <cmath>

namespace {

// Text stays readable on the smallest board.
constexpr double SmallestTextPixels = 7;

} // namespace

void Window::setUpScrolling()
{
    // Below the smallest scale the board keeps its size and the window scrolls.
    m_hScroll = new QScrollBar(Qt::Horizontal, this);
    m_vScroll = new QScrollBar(Qt::Vertical, this);
    for (QScrollBar *bar : { m_hScroll, m_vScroll }) {
        bar->setFocusPolicy(Qt::NoFocus);
        bar->hide();
        connect(bar, &QScrollBar::valueChanged, this, &Window::layoutForSize);
    }

    auto *fullScreen = new QShortcut(QKeySequence(Qt::Key_F11), this);
    fullScreen->setContext(Qt::WindowShortcut);
    connect(fullScreen, &QShortcut::activated, this, &Window::toggleFullScreen);
}





void Window::layoutAt(double s)
{
    if (s > 0) {
        ++m_designHeld;
        m_hScroll->hide();
        m_vScroll->hide();
        applyScale(s, QPointF());
    } else if (m_designHeld == 0 || --m_designHeld == 0) {
        layoutForSize();
    }
}

void Window::resizeEvent(QResizeEvent *)
{
    layoutForSize();
}

void Window::layoutForSize()
{
    if (m_designHeld > 0)
        return;
    const int w = width(), h = height();
    double s = std::min(double(w) / DesignWidth, double(h) / DesignHeight);
    QPointF origin;
    if (s >= SmallestScale) {
        m_hScroll->hide();
        m_vScroll->hide();
        origin = QPointF((w - DesignWidth * s) / 2, (h - DesignHeight * s) / 2);
    } else {
        s = SmallestScale;
        const int boardW = int(std::ceil(DesignWidth * s)), boardH = int(std::ceil(DesignHeight * s));
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        bool needH = w < boardW, needV = h < boardH;
        needV = needV || (needH && h - bar < boardH);
        needH = needH || (needV && w - bar < boardW);
        const int viewW = w - (needV ? bar : 0), viewH = h - (needH ? bar : 0);
        const QSignalBlocker blockH(m_hScroll), blockV(m_vScroll);
        m_hScroll->setRange(0, std::max(0, boardW - viewW));
        m_hScroll->setPageStep(viewW);
        m_hScroll->setGeometry(0, h - bar, viewW, bar);
        m_hScroll->setVisible(needH);
        m_vScroll->setRange(0, std::max(0, boardH - viewH));
        m_vScroll->setPageStep(viewH);
        m_vScroll->setGeometry(w - bar, 0, bar, viewH);
        m_vScroll->setVisible(needV);
        m_hScroll->raise();
        m_vScroll->raise();
        origin = QPointF(needH ? -m_hScroll->value() : (viewW - DesignWidth * s) / 2,
                         needV ? -m_vScroll->value() : (viewH - DesignHeight * s) / 2);
    }
    applyScale(s, origin);
}


void Window::showOnScreen(bool fullScreen)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    const QRect design(WindowGeometry::Left, WindowGeometry::Top, DesignWidth, DesignHeight);
    if (fullScreen) {
        m_normalGeometry = available.contains(design) ? design : available;
        // Without a window manager the state alone does not cover the screen.
        setGeometry(screen ? screen->geometry() : design);
        showFullScreen();
    } else if (!screen || available.contains(design)) {
        setGeometry(design);
        show();
    } else {
        setGeometry(available);
        showMaximized();
    }
}

void Window::toggleFullScreen()
{
    if (isFullScreen()) {
        setWindowState(windowState() & ~Qt::WindowFullScreen);
        if (!m_normalGeometry.isNull() && !isMaximized())
            setGeometry(m_normalGeometry);
        return;
    }
    if (!isMaximized())
        m_normalGeometry = geometry();
    if (QScreen *s = screen())
        setGeometry(s->geometry());
    setWindowState(windowState() | Qt::WindowFullScreen);
}

// Escape leaves full screen and does nothing else; the key reaches the
// window only when no control has used it.
void Window::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && isFullScreen()) {
        toggleFullScreen();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
