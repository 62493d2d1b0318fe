// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QRect>

#include <array>
#include <functional>
#include <vector>

// The canvas image as the screen shows it at k device pixels per canvas pixel.
// Enlarged, each device pixel takes the canvas pixel its centre falls in, so
// at a whole k every canvas pixel is an exact k x k block. Reduced, each device
// pixel is the average of the canvas area it covers, so a one-pixel line fades
// but never drops out. Only the rectangles asked for are computed.
class ScaledView
{
public:
    // Prepares the tables for a source of `source` pixels shown on `device`
    // pixels, the source's corner standing `phase` of a pixel into the first.
    void setGeometry(double k, QPointF phase, QSize source, QSize device);
    // Tells which spans of source rows (y, x0, x1) hold only `colour`: their
    // blocks are then filled without reading the source.
    void setPlainSpans(std::function<bool(int, int, int)> isPlain, QRgb colour);
    QRect rect() const { return QRect(QPoint(), m_device); }

    // `deviceRect` of the view of `source`, in a buffer that the next call
    // reuses: small pieces stay in the processor's cache until they are drawn.
    QImage render(const QImage &source, const QRect &deviceRect);
    // The same written to `bits`, the first pixel of the rectangle, `stride`
    // bytes to the line; the rectangle lies inside rect().
    void renderInto(const QImage &source, const QRect &deviceRect, uchar *bits, qsizetype stride);

private:
    // One device pixel along one axis: up to three source pixels, weights in 1/256.
    struct Taps
    {
        int first = 0;
        int count = 0;
        std::array<int, 3> weight{};
    };
    static std::vector<Taps> reductionTaps(double k, double phase, int source, int device);
    static std::vector<int> nearestTable(double k, double phase, int source, int device);
    void renderNearest(const QImage &source, const QRect &r, uchar *bits, qsizetype stride);
    void renderReduced(const QImage &source, const QRect &r, uchar *bits, qsizetype stride);

    double m_k = 0;
    QPointF m_phase;
    QSize m_source;
    QSize m_device;
    std::vector<QRgb> m_buffer;
    // Source rows reduced along x, three channels, weights in 1/256.
    std::vector<quint16> m_reducedRows;
    std::vector<int> m_nearX, m_nearY;
    std::vector<Taps> m_tapsX, m_tapsY;
    std::function<bool(int, int, int)> m_isPlain;
    QRgb m_plainColour = 0;
};
