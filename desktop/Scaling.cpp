// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Window.h"

#include "BoardLayout.h"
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
#include <QWheelEvent>

#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// The window that a property of type WINDOW names, or none.
xcb_window_t windowNamedBy(xcb_connection_t *c, xcb_window_t window, xcb_atom_t property)
{
    xcb_get_property_reply_t *reply
            = xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, XCB_ATOM_WINDOW, 0, 1), nullptr);
    xcb_window_t named = XCB_NONE;
    if (reply && xcb_get_property_value_length(reply) == sizeof named)
        std::memcpy(&named, xcb_get_property_value(reply), sizeof named);
    std::free(reply);
    return named;
}

// Whether something puts the window full screen or maximised when asked: on
// X a window manager, which names a window of its own on the root window and
// on that window itself, so that one that has gone is not taken for one
// running; any other platform does it itself.
bool WindowManaged()
{
#if QT_CONFIG(xcb)
    // The offscreen platform answers for X too, without a connection.
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *c = x11 && QGuiApplication::platformName() == QLatin1String("xcb") ? x11->connection() : nullptr;
    if (!c)
        return true;
    static constexpr char name[] = "_NET_SUPPORTING_WM_CHECK";
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof name - 1, name), nullptr);
    const xcb_atom_t check = atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(atom);
    if (check == XCB_ATOM_NONE)
        return false;
    for (auto root = xcb_setup_roots_iterator(xcb_get_setup(c)); root.rem; xcb_screen_next(&root)) {
        const xcb_window_t wm = windowNamedBy(c, root.data->root, check);
        if (wm != XCB_NONE && windowNamedBy(c, wm, check) == wm)
            return true;
    }
    return false;
#else
    return true;
#endif
}

} // namespace

void Window::setUpScrolling()
{
    // Below the smallest scale the board keeps its size and the window scrolls.
    m_hScroll = new QScrollBar(Qt::Horizontal, this);
    m_vScroll = new QScrollBar(Qt::Vertical, this);
    for (QScrollBar *bar : { m_hScroll, m_vScroll }) {
        bar->setFocusPolicy(Qt::NoFocus);
        bar->hide();
        // Steps as in a scrolled page: a notch of the wheel is three of them.
        bar->setSingleStep(20);
        connect(bar, &QScrollBar::valueChanged, this, &Window::layoutForSize);
    }
    // Where the two bars meet, the board is hidden as it is under the bars.
    m_scrollCorner = new QWidget(this);
    m_scrollCorner->setAutoFillBackground(true);
    m_scrollCorner->hide();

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
        m_scrollCorner->hide();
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
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const BoardFit fit = FitBoard(width(), height(), bar);
    QPointF origin(fit.left, fit.top);
    if (!fit.scrolls) {
        m_hScroll->hide();
        m_vScroll->hide();
        m_scrollCorner->hide();
    } else {
        const int w = width(), h = height(), viewW = fit.viewWidth, viewH = fit.viewHeight;
        const QSignalBlocker blockH(m_hScroll), blockV(m_vScroll);
        m_hScroll->setRange(0, fit.acrossRange);
        m_hScroll->setPageStep(viewW);
        m_hScroll->setGeometry(0, h - bar, viewW, bar);
        m_hScroll->setVisible(fit.scrollsAcross);
        m_vScroll->setRange(0, fit.downRange);
        m_vScroll->setPageStep(viewH);
        m_vScroll->setGeometry(w - bar, 0, bar, viewH);
        m_vScroll->setVisible(fit.scrollsDown);
        m_scrollCorner->setGeometry(viewW, viewH, w - viewW, h - viewH);
        m_scrollCorner->setVisible(fit.scrollsAcross && fit.scrollsDown);
        m_hScroll->raise();
        m_vScroll->raise();
        m_scrollCorner->raise();
        if (fit.scrollsAcross)
            origin.rx() -= m_hScroll->value();
        if (fit.scrollsDown)
            origin.ry() -= m_vScroll->value();
    }
    applyScale(fit.scale, origin);
}


// Where the window stands when it is neither maximised nor full screen: its
// own size and place where they fit the work area, else as much of its size
// as fits inside the work area with a frame around it, as much room for the
// frame as its own place leaves above it and to its left.
QRect Window::normalPlace(const QRect &available)
{
    const QRect design(WindowGeometry::Left, WindowGeometry::Top, DesignWidth, DesignHeight);
    if (available.isEmpty() || available.contains(design))
        return design;
    const QRect room = available.marginsRemoved(
            QMargins(WindowGeometry::Left, WindowGeometry::Top, WindowGeometry::Left, WindowGeometry::Left));
    return QRect(room.topLeft(), QSize(std::min(DesignWidth, room.width()), std::min(DesignHeight, room.height())));
}

void Window::showOnScreen(bool fullScreen)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    const QRect normal = normalPlace(available);
    const bool fits = normal.size() == QSize(DesignWidth, DesignHeight) && available.contains(normal);
    m_normalGeometry = normal;
    m_maximizedBeforeFullScreen = !fits;
    if (fullScreen) {
        // Without a window manager the state alone does not cover the screen.
        setGeometry(screen && !WindowManaged() ? screen->geometry() : normal);
        showFullScreen();
    } else if (!screen || fits) {
        setGeometry(normal);
        show();
    } else {
        // The window manager keeps the place for when the window is restored.
        setGeometry(WindowManaged() ? normal : available);
        showMaximized();
    }
}

// Leaving full screen gives back the state before it. A window manager
// restores the place itself and keeps a maximised window inside its work
// area; without one, the window is placed here.
void Window::toggleFullScreen()
{
    const bool managed = WindowManaged();
    QScreen *s = screen();
    if (isFullScreen()) {
        if (m_maximizedBeforeFullScreen) {
            setWindowState(Qt::WindowMaximized);
            if (!managed && s)
                setGeometry(s->availableGeometry());
        } else {
            setWindowState(Qt::WindowNoState);
            if (!managed && !m_normalGeometry.isNull())
                setGeometry(m_normalGeometry);
        }
        return;
    }
    m_maximizedBeforeFullScreen = isMaximized();
    if (!isMaximized())
        m_normalGeometry = geometry();
    if (!managed && s)
        setGeometry(s->geometry());
    setWindowState(Qt::WindowFullScreen);
}

// Below half size the wheel scrolls the board wherever the pointer is, as it
// scrolls a page; the controls under it have no use for it and pass it on.
// Shift turns it sideways, as a tilted wheel or a touch pad moved sideways is.
void Window::wheelEvent(QWheelEvent *event)
{
    const QPoint angle = event->angleDelta(), pixels = event->pixelDelta();
    const bool sideways = (event->modifiers() & Qt::ShiftModifier) || std::abs(angle.x()) > std::abs(angle.y());
    QScrollBar *bar = sideways ? m_hScroll : m_vScroll;
    if (bar->isHidden()) {
        event->ignore();
        return;
    }
    const auto along = [](QPoint d) { return QPoint(0, std::abs(d.x()) > std::abs(d.y()) ? d.x() : d.y()); };
    // Shift on a bar would turn each notch into a whole page.
    QWheelEvent onBar(event->position(), event->globalPosition(), along(pixels), along(angle), event->buttons(),
                      event->modifiers() & ~Qt::ShiftModifier, event->phase(), event->inverted(), event->source(),
                      event->pointingDevice());
    QCoreApplication::sendEvent(bar, &onBar);
    event->setAccepted(onBar.isAccepted());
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
