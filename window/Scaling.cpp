// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Form1.h"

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

// Text stays readable on the smallest board.
constexpr double SmallestTextPixels = 7;

// The toolkit's check marks and option dots keep one size; on a scaled board
// they grow with their captions.
class ScaledIndicators : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        const int base = QProxyStyle::pixelMetric(metric, option, widget);
        switch (metric) {
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight:
        case PM_CheckBoxLabelSpacing:
        case PM_RadioButtonLabelSpacing:
            break;
        default:
            return base;
        }
        const auto *form = widget ? qobject_cast<const Form1 *>(widget->window()) : nullptr;
        const double s = form ? form->scale() : 1;
        return s == 1 ? base : std::max(1, qRound(base * s));
    }
};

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

void Form1::setUpScaling()
{
    auto *indicators = new ScaledIndicators(QStyleFactory::create(QApplication::style()->name()));
    indicators->setParent(this);
    for (QAbstractButton *b : findChildren<QAbstractButton *>()) {
        if (qobject_cast<QCheckBox *>(b) || qobject_cast<QRadioButton *>(b))
            b->setStyle(indicators);
    }

    for (QWidget *parent : { static_cast<QWidget *>(this), static_cast<QWidget *>(gamen) }) {
        for (QWidget *w : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            const QFont f = w->font();
            m_design.push_back({ w, w->geometry(), f.pointSizeF(), f.pixelSize() });
        }
    }

    // Below the smallest scale the board keeps its size and the window scrolls.
    m_hScroll = new QScrollBar(Qt::Horizontal, this);
    m_vScroll = new QScrollBar(Qt::Vertical, this);
    for (QScrollBar *bar : { m_hScroll, m_vScroll }) {
        bar->setFocusPolicy(Qt::NoFocus);
        bar->hide();
        // Steps as in a scrolled page: a notch of the wheel is three of them.
        bar->setSingleStep(20);
        connect(bar, &QScrollBar::valueChanged, this, &Form1::layoutForSize);
    }
    // Where the two bars meet, the board is hidden as it is under the bars.
    m_scrollCorner = new QWidget(this);
    m_scrollCorner->setAutoFillBackground(true);
    m_scrollCorner->hide();

    auto *fullScreen = new QShortcut(QKeySequence(Qt::Key_F11), this);
    fullScreen->setContext(Qt::WindowShortcut);
    connect(fullScreen, &QShortcut::activated, this, &Form1::toggleFullScreen);
}

Form1::Place &Form1::placeOf(const QWidget *widget)
{
    return *std::find_if(m_design.begin(), m_design.end(), [widget](const Place &p) { return p.widget == widget; });
}

QRect Form1::scaled(const QRect &design, bool onWindow) const
{
    const double s = m_scale;
    const QPointF o = onWindow ? m_origin : QPointF();
    const int left = qRound(o.x() + design.left() * s), top = qRound(o.y() + design.top() * s);
    const int right = qRound(o.x() + (design.left() + design.width()) * s);
    const int bottom = qRound(o.y() + (design.top() + design.height()) * s);
    return QRect(left, top, right - left, bottom - top);
}

void Form1::applyPlace(const Place &place)
{
    QWidget *w = place.widget;
    const QRect r = scaled(place.rect, w->parentWidget() == this);
    if (w->geometry() != r)
        w->setGeometry(r);
    QFont f = w->font();
    if (place.pixels > 0)
        f.setPixelSize(std::max(int(SmallestTextPixels), qRound(place.pixels * m_scale)));
    else
        f.setPointSizeF(std::max(place.points * m_scale, SmallestTextPixels * 72 / w->logicalDpiY()));
    // A check box's or option button's caption, just fitting its box at
    // scale 1, may come out a pixel or two wider scaled: a little smaller then
    // rather than cut.
    auto *button = qobject_cast<QAbstractButton *>(w);
    const bool radio = qobject_cast<QRadioButton *>(w) != nullptr;
    if (m_scale != 1 && button && (radio || qobject_cast<QCheckBox *>(w)) && place.pixels <= 0) {
        QStyleOptionButton option;
        option.initFrom(w);
        option.rect = QRect(QPoint(), r.size());
        option.text = button->text();
        const int textLeft = w->style()->subElementRect(radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents,
                                                        &option, w).x();
        const double smallest = SmallestTextPixels * 72 / w->logicalDpiY();
        for (int tries = 0; tries < 4; ++tries) {
            const QRect ink = QFontMetrics(f, w).boundingRect(option.text);
            const int need = ink.x() + ink.width(), room = r.width() - textLeft;
            if (need <= room || need <= 0 || room <= 0 || f.pointSizeF() <= smallest)
                break;
            f.setPointSizeF(std::max(f.pointSizeF() * (room - 0.5) / need, smallest));
        }
    }
    if (f != w->font())
        w->setFont(f);
}

// What the label's own size hint gives in its design font.
QSize Form1::designTextSize(const QLabel *label) const
{
    const Place &p = const_cast<Form1 *>(this)->placeOf(label);
    QFont f = label->font();
    if (p.pixels > 0)
        f.setPixelSize(p.pixels);
    else
        f.setPointSizeF(p.points);
    const QFontMetrics fm(f, label);
    const int flags = int(label->alignment() & ~(Qt::AlignVCenter | Qt::AlignHCenter));
    const int extra = 2 * label->margin();
    const QRect br = fm.boundingRect(0, 0, 2000 - extra, 2000, flags, label->text());
    return QSize(br.width() + extra, br.height() + extra);
}

void Form1::layoutAt(double s)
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

void Form1::resizeEvent(QResizeEvent *)
{
    layoutForSize();
}

void Form1::layoutForSize()
{
    if (m_designHeld > 0 || m_design.empty())
        return;
    const int w = width(), h = height();
    double s = std::min(double(w) / DesignWidth, double(h) / DesignHeight);
    QPointF origin;
    if (s >= SmallestScale) {
        m_hScroll->hide();
        m_vScroll->hide();
        m_scrollCorner->hide();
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
        m_scrollCorner->setGeometry(viewW, viewH, w - viewW, h - viewH);
        m_scrollCorner->setVisible(needH && needV);
        m_hScroll->raise();
        m_vScroll->raise();
        m_scrollCorner->raise();
        origin = QPointF(needH ? -m_hScroll->value() : (viewW - DesignWidth * s) / 2,
                         needV ? -m_vScroll->value() : (viewH - DesignHeight * s) / 2);
    }
    applyScale(s, origin);
}

void Form1::applyScale(double s, QPointF origin)
{
    if (s == m_scale && origin == m_origin)
        return;
    m_scale = s;
    m_origin = origin;
    gamen->setScale(s);
    for (const Place &p : m_design)
        applyPlace(p);
    for (int k = 0; k < int(Label2.size()); ++k)
        placeLetter(k);
}

// Where the window stands when it is neither maximised nor full screen: its
// own size and place where they fit the work area, else as much of its size
// as fits inside the work area with a frame around it, as much room for the
// frame as its own place leaves above it and to its left.
QRect Form1::normalPlace(const QRect &available)
{
    const QRect design(WindowGeometry::Left, WindowGeometry::Top, DesignWidth, DesignHeight);
    if (available.isEmpty() || available.contains(design))
        return design;
    const QRect room = available.marginsRemoved(
            QMargins(WindowGeometry::Left, WindowGeometry::Top, WindowGeometry::Left, WindowGeometry::Left));
    return QRect(room.topLeft(), QSize(std::min(DesignWidth, room.width()), std::min(DesignHeight, room.height())));
}

void Form1::showOnScreen(bool fullScreen)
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
void Form1::toggleFullScreen()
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
void Form1::wheelEvent(QWheelEvent *event)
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
void Form1::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && isFullScreen()) {
        toggleFullScreen();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
