// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Gamen.h"

#include "CanvasQt.h"
#include "OverlayPainter.h"
#include "PixelBlocksPainter.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QTouchEvent>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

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

// Changes this soon after the window was last painted (moves faster than
// about 700 a second) are shown together when the interval is over, to the
// nearest millisecond of the toolkit's timers; a change after a longer pause
// is shown at once. Longer intervals save little more and cost latency.
constexpr qint64 FrameIntervalNs = 1'500'000;
// Input this much later than usual means the board is behind; a pause this
// long means the pointer rested.
constexpr qint64 LateMs = 3;
constexpr qint64 RestNs = 100'000'000;

// Rows of the scaled canvas computed at a time.
constexpr int BandRows = 32;

} // namespace

Gamen::Gamen(QWidget *parent)
    : QWidget(parent)
    , m_canvasView(imageView(m_canvas.image()))
    , m_overlay(Rect(0, 0, Canvas::Width, Canvas::Height))
    , m_onScreen(m_canvas.image())
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_AcceptTouchEvents);
    setMouseTracking(true);
    m_canvas.setChangeNotifier([this] { scheduleFlush(); });
    m_view.setPlainSpans([this](int y, int x0, int x1) { return m_canvas.isClearSpan(y, x0, x1); },
                         m_canvas.backColour());
    m_overlay.setChangeNotifier([this] { scheduleFlush(); });
    m_clock.start();
    watchWindow();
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

void Gamen::scheduleFlush()
{
    if (m_flushPending)
        return;
    m_flushPending = true;
    const qint64 wait = m_presentedAt < 0 ? 0 : m_presentedAt + FrameIntervalNs - m_clock.nsecsElapsed();
    if (wait > 0 && !m_behind)
        m_frameTimer.start(int((wait + 500'000) / 1'000'000), Qt::PreciseTimer, this);
    else
        requestPaint();
}

// A board that is behind, its moves waiting in the queue, shows them as soon
// as it has handled those waiting: holding the screen back would only add to
// the delay. Lateness is measured against the smallest delay seen since the
// pointer last rested, so the clocks of the two ends need not agree.
void Gamen::noteEventTime(quint64 timestamp)
{
    const qint64 now = m_clock.nsecsElapsed();
    const qint64 offset = (m_clock.msecsSinceReference() + now / 1'000'000) - qint64(timestamp);
    if (m_lastInputAt < 0 || now - m_lastInputAt > RestNs || offset < m_onTimeOffset)
        m_onTimeOffset = offset;
    m_lastInputAt = now;
    m_behind = offset - m_onTimeOffset >= LateMs;
    if (m_behind)
        presentNow();
}

void Gamen::presentNow()
{
    if (!m_frameTimer.isActive())
        return;
    m_frameTimer.stop();
    requestPaint();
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
    m_frameTimer.stop();
    requestPaint();
}

bool Gamen::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::UpdateRequest || watched != m_watched)
        return false;
    // The window's own requests wait for the frame too, so that its labels
    // and letters appear with the canvas their handlers drew.
    if (m_frameTimer.isActive())
        return true;
    if (m_flushPending) {
        flush();
        // The paint that runs now holds this update too.
        QCoreApplication::removePostedEvents(m_watched, QEvent::UpdateRequest);
    }
    m_presentedAt = m_clock.nsecsElapsed();
    return false;
}

void Gamen::flush()
{
    m_flushPending = false;
    Canvas::Tiles reported, tiles;
    m_canvas.takeChangedTiles(reported);
    keepChangedTiles(reported, tiles);
    m_overlay.takeDirtyTiles(tiles);
    update(toWidget(toRegion(tiles.rects())));
}

void Gamen::setScale(double s)
{
    if (s == m_scale)
        return;
    m_scale = s;
    update();
}

QPointF Gamen::canvasPoint(QPointF widgetPos) const
{
    return QPointF(std::floor(widgetPos.x() / m_scale), std::floor(widgetPos.y() / m_scale));
}

QRegion Gamen::toWidget(const QRegion &canvasRegion) const
{
    if (m_scale == 1)
        return canvasRegion;
    const double s = m_scale;
    // Every screen pixel whose centre, or whose area when reduced, falls in
    // the rectangle.
    QRegion out;
    for (const QRect &r : canvasRegion) {
        const int left = int(std::floor(r.left() * s)), top = int(std::floor(r.top() * s));
        const int right = int(std::ceil((r.right() + 1) * s)), bottom = int(std::ceil((r.bottom() + 1) * s));
        out += QRect(left, top, right - left, bottom - top);
    }
    return out;
}

QRegion Gamen::toCanvas(const QRegion &widgetRegion) const
{
    if (m_scale == 1)
        return widgetRegion;
    const double s = m_scale;
    QRegion out;
    for (const QRect &r : widgetRegion) {
        const int left = int(std::floor(r.left() / s)) - 1, top = int(std::floor(r.top() / s)) - 1;
        const int right = int(std::ceil((r.right() + 1) / s)) + 1, bottom = int(std::ceil((r.bottom() + 1) / s)) + 1;
        out += QRect(left, top, right - left, bottom - top);
    }
    return out;
}

void Gamen::keepChangedTiles(const Canvas::Tiles &reported, Canvas::Tiles &into)
{
    if (!reported.any())
        return;
    using Tiles = Canvas::Tiles;
    // Both images are Width pixels to the line, without padding.
    const Rgb *canvasBits = m_canvas.image().bits();
    Rgb *shownBits = m_onScreen.bits();
    for (int row = 0; row < Tiles::Rows; ++row) {
        const int y0 = row * Tiles::CellHeight, y1 = std::min(y0 + Tiles::CellHeight, Canvas::Height);
        for (int w = 0; w < Tiles::Words; ++w) {
            std::uint64_t differing = 0;
            for (std::uint64_t bits = reported.word(row, w); bits; bits &= bits - 1) {
                const int bit = std::countr_zero(bits);
                const int x0 = (w * 64 + bit) * Tiles::CellWidth;
                const int n = std::min(Tiles::CellWidth, Canvas::Width - x0) * int(sizeof(Rgb));
                for (int y = y0; y < y1; ++y) {
                    const Rgb *now = canvasBits + qsizetype(y) * Canvas::Width + x0;
                    Rgb *shown = shownBits + qsizetype(y) * Canvas::Width + x0;
                    if (std::memcmp(now, shown, n) != 0) {
                        differing |= std::uint64_t(1) << bit;
                        // The update asked for below paints these pixels.
                        for (; y < y1; ++y, now += Canvas::Width, shown += Canvas::Width)
                            std::memcpy(shown, now, n);
                        break;
                    }
                }
            }
            into.markWord(row, w, differing);
        }
    }
}

QImage *Gamen::directTarget(QPainter &painter)
{
    // Opaque canvas pixels are the same bits in all three formats.
    QPaintDevice *device = painter.paintEngine()->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return nullptr;
    auto *store = static_cast<QImage *>(device);
    const QImage::Format f = store->format();
    if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32_Premultiplied && f != QImage::Format_ARGB32)
        return nullptr;
    const QTransform t = painter.deviceTransform();
    if (t.type() > QTransform::TxScale || t.m11() != 1 || t.m22() != 1 || t.dx() != std::floor(t.dx())
        || t.dy() != std::floor(t.dy()))
        return nullptr;
    return store;
}

void Gamen::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QImage &image = m_canvasView;
    // On a page (a PDF, a printer) every canvas pixel is a filled square,
    // since viewers and printers smooth an embedded image.
    if (painter.paintEngine()->type() != QPaintEngine::Raster) {
        painter.scale(m_scale, m_scale);
        PaintPixelBlocks(painter, m_canvas.image());
        PaintOverlay(painter, m_overlay, toCanvas(event->region()));
        return;
    }
    if (m_scale != 1) {
        paintScaled(painter, event->region());
        return;
    }
    if (QImage *store = directTarget(painter)) {
        const QPoint at = painter.deviceTransform().map(QPoint(0, 0));
        // Inside both the raster and the canvas, whatever size the widget is given.
        const QRect inStore = store->rect().translated(-at) & image.rect();
        // Row addresses worked out here: the image's own accessors cost a call
        // and a check for sharing on every row.
        uchar *to = store->bits();
        const qsizetype toStride = store->bytesPerLine();
        for (const QRect &region : event->region()) {
            const QRect r = region & inStore;
            if (r.isEmpty())
                continue;
            uchar *out = to + (r.top() + at.y()) * toStride + (r.left() + at.x()) * qsizetype(sizeof(QRgb));
            for (int y = r.top(); y <= r.bottom(); ++y, out += toStride)
                m_canvas.copySpan(y, r.left(), r.right(), reinterpret_cast<QRgb *>(out));
        }
        PaintOverlay(painter, m_overlay, event->region());
        return;
    }
    // A view of each rectangle, not the whole image with a source rectangle:
    // the painter then copies it in place instead of handing the whole image
    // to its worker threads once per rectangle.
    for (const QRect &r : event->region()) {
        const QImage part(image.constScanLine(r.top()) + r.left() * int(sizeof(QRgb)), r.width(), r.height(),
                          image.bytesPerLine(), image.format());
        painter.drawImage(r.topLeft(), part);
    }
    PaintOverlay(painter, m_overlay, event->region());
}

// Scaled in our own tables, never by the painter's image scaling: a move of
// the drag changes a few tiles, and only their blocks are computed again.
void Gamen::paintScaled(QPainter &painter, const QRegion &region)
{
    // Worked in the pixels of the device itself, which the widget's corner
    // need not meet exactly.
    const QTransform toDevice = painter.deviceTransform();
    const qreal ratio = toDevice.m11();
    const QPointF corner(toDevice.dx(), toDevice.dy());
    const QPoint first(int(std::floor(corner.x())), int(std::floor(corner.y())));
    const QPoint end(int(std::ceil(corner.x() + width() * ratio)), int(std::ceil(corner.y() + height() * ratio)));
    m_view.setGeometry(m_scale * ratio, corner - QPointF(first), m_canvasView.size(),
                       QSize(end.x() - first.x(), end.y() - first.y()));
    const QRect view = m_view.rect();
    // Straight into the window's raster where it allows, else through the painter.
    QImage *store = directTarget(painter);
    const QRect writable = store ? store->rect().translated(-first) & view : view;
    if (!store) {
        painter.save();
        painter.setWorldTransform(QTransform::fromTranslate(-corner.x(), -corner.y())
                                  * QTransform::fromScale(1 / ratio, 1 / ratio) * painter.worldTransform());
    }
    for (const QRect &r : region) {
        const int left = int(std::floor(r.left() * ratio + corner.x())), top = int(std::floor(r.top() * ratio + corner.y()));
        const int right = int(std::ceil((r.right() + 1) * ratio + corner.x()));
        const int bottom = int(std::ceil((r.bottom() + 1) * ratio + corner.y()));
        const QRect d = QRect(left - first.x(), top - first.y(), right - left, bottom - top) & writable;
        if (d.isEmpty())
            continue;
        if (store) {
            const qsizetype stride = store->bytesPerLine();
            m_view.renderInto(m_canvasView, d,
                              store->bits() + (d.top() + first.y()) * stride + (d.left() + first.x()) * qsizetype(sizeof(QRgb)),
                              stride);
            continue;
        }
        // In bands of a few rows, each drawn while it is still in the cache.
        for (int y = d.top(); y <= d.bottom(); y += BandRows) {
            const QRect band(d.left(), y, d.width(), std::min(BandRows, d.bottom() + 1 - y));
            painter.drawImage(band.topLeft() + first, m_view.render(m_canvasView, band));
        }
    }
    if (!store)
        painter.restore();
    // The overlay at the screen's own resolution, its widths scaled with it.
    painter.scale(m_scale, m_scale);
    PaintOverlay(painter, m_overlay, toCanvas(region));
}

namespace {

// A touch that the platform also passes on as the mouse: the finger is
// already handled as a finger.
bool fromTouch(const QMouseEvent *e)
{
    return e->pointingDevice() && e->pointingDevice()->type() == QInputDevice::DeviceType::TouchScreen;
}

} // namespace

void Gamen::mousePressEvent(QMouseEvent *e)
{
    if (fromTouch(e))
        return;
    const QPointF p = canvasPoint(e->position());
    Q_EMIT MouseDown(buttonCode(e->button()), shiftCode(e->modifiers()), float(p.x()), float(p.y()));
}

void Gamen::mouseMoveEvent(QMouseEvent *e)
{
    if (fromTouch(e))
        return;
    noteEventTime(e->timestamp());
    const QPointF p = canvasPoint(e->position());
    Q_EMIT MouseMove(buttonsCode(e->buttons()), shiftCode(e->modifiers()), float(p.x()), float(p.y()));
}

void Gamen::mouseReleaseEvent(QMouseEvent *e)
{
    if (fromTouch(e))
        return;
    const QPointF p = canvasPoint(e->position());
    Q_EMIT MouseUp(buttonCode(e->button()), shiftCode(e->modifiers()), float(p.x()), float(p.y()));
}

bool Gamen::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::ParentChange:
        watchWindow();
        return QWidget::event(e);
    case QEvent::UpdateRequest:
        // A canvas that is a window of its own.
        if (m_watched == this && eventFilter(this, e))
            return true;
        return QWidget::event(e);
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
        // Each finger of a touch screen is a pointer of its own; a touch pad's
        // points are no places on the canvas, and its pointer arrives as the mouse.
        auto *te = static_cast<QTouchEvent *>(e);
        if (te->device() && te->device()->type() != QInputDevice::DeviceType::TouchScreen)
            return QWidget::event(e);
        if (e->type() == QEvent::TouchCancel) {
            Q_EMIT TouchCancel();
            e->accept();
            return true;
        }
        const int shift = shiftCode(te->modifiers());
        noteEventTime(te->timestamp());
        for (const QEventPoint &pt : te->points()) {
            const QPointF p = canvasPoint(pt.position());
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
        e->accept();
        return true;
    }
    default:
        return QWidget::event(e);
    }
}

// Letters and digits choose a vertex, the arrows move it, Escape lets it go.
// Everything else goes on to the window: in full screen, Escape is the
// window's own.
void Gamen::keyPressEvent(QKeyEvent *e)
{
    const int key = e->key();
    const bool plain = !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    const bool taken = plain
            && ((key >= Qt::Key_A && key <= Qt::Key_E) || (key >= Qt::Key_1 && key <= Qt::Key_5) || key == Qt::Key_Left
                || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down
                || (key == Qt::Key_Escape && !window()->isFullScreen()));
    if (!taken) {
        QWidget::keyPressEvent(e);
        return;
    }
    Q_EMIT KeyDown(key, shiftCode(e->modifiers()));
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
