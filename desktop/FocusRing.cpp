// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FocusRing.h"

#include "WindowGeometry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace {

// Dark blue: strong on the light green back colour and on the canvas's edge.
const QColor RingColor(0, 0, 160);

// The window's scale against its layout size (1 at 917 × 687).
double scaleOf(const QWidget *window)
{
    // The tighter of the two directions decides, with 1 as the floor: a window of 1834 × 1030
    // gives min(2, 1.499), about 1.5, and one smaller than the layout still gives 1.
    return std::max(1.0, std::min(window->width() / double(WindowGeometry::Width), window->height() / double(WindowGeometry::Height)));
}

} // namespace

FocusRing::FocusRing(QWidget *window)
    : QWidget(window)
{
    // The ring lies above the controls, so presses have to pass through it to reach them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { follow(now); });
}

void FocusRing::setSuppressed(bool suppressed)
{
    m_suppressed = suppressed;
    place();
}

void FocusRing::follow(QWidget *target)
{
    if (m_target)
        m_target->removeEventFilter(this);
    // The window itself, or a widget of another window such as a dialog, counts as no target, and
    // place() then hides the ring.
    m_target = target && target != parentWidget() && target->window() == parentWidget() ? target : nullptr;
    if (m_target)
        m_target->installEventFilter(this);
    place();
}

bool FocusRing::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin: {
        auto *w = qobject_cast<QWidget *>(watched);
        const bool keyboard = event->type() == QEvent::KeyPress;
        // Only a switch between keys and pointer needs a new layout; further presses of the same
        // sort change nothing.
        if (w && w->window() == parentWidget() && keyboard != m_keyboard) {
            m_keyboard = keyboard;
            place();
        }
        break;
    }
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        // The application's filter also sees the events place() causes on the ring itself;
        // matching the target alone keeps place() from calling itself again.
        if (watched == m_target)
            place();
        break;
    default:
        break;
    }
    // Events are only observed here, so they go on to their widgets.
    return false;
}

// Around a push button or the canvas, the whole widget; around a check box
// or an option button, its box and caption.
void FocusRing::place()
{
    QWidget *target = m_target;
    if (!m_keyboard || m_suppressed || !target || !target->isVisible()) {
        hide();
        return;
    }
    QRect box(target->mapTo(parentWidget(), QPoint()), target->size());
    auto *button = qobject_cast<QAbstractButton *>(target);
    if (button && !qobject_cast<QPushButton *>(button))
        box.setWidth(std::min(box.width(), button->sizeHint().width()));
    const double s = scaleOf(parentWidget());
    // At s = 1.5 the band is 3 pixels wide and the gap 2, so the ring reaches 5 pixels beyond the
    // box on each side.
    const int width = int(std::lround(2 * s)), gap = int(std::lround(s));
    const QRect outer = box.adjusted(-gap - width, -gap - width, gap + width, gap + width);
    setGeometry(outer);
    const QRect local(QPoint(), outer.size());
    // Only the band stays in the mask; without it paintEvent(), which fills the whole rectangle,
    // would cover the control.
    setMask(QRegion(local).subtracted(QRegion(local.adjusted(width, width, -width, -width))));
    raise();
    show();
    update();
}

void FocusRing::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), RingColor);
}
