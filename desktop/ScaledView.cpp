// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ScaledView.h"

#include "Pixels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

// Scales a 32-bit source image to device pixels, a rectangle at a time, from lookup tables worked
// out beforehand for each axis. setGeometry builds the tables and has to run before any drawing;
// it rebuilds them only when scale, phase or a size changes. A scale of 1 or more repeats the
// nearest source pixel, a smaller one averages the pixels each device pixel covers. render clips
// the request and draws into the object's own buffer, while renderInto draws into the caller's
// memory; both end in the same two row loops.
void ScaledView::setGeometry(double k, QPointF phase, QSize source, QSize device)
{
    if (k == m_k && phase == m_phase && source == m_source && device == m_device)
        return;
    m_k = k;
    m_phase = phase;
    m_source = source;
    m_device = device;
    m_nearX.clear();
    m_nearY.clear();
    m_tapsX.clear();
    m_tapsY.clear();
    if (k >= 1) {
        m_nearX = nearestTable(k, phase.x(), source.width(), device.width());
        m_nearY = nearestTable(k, phase.y(), source.height(), device.height());
    } else {
        m_tapsX = reductionTaps(k, phase.x(), source.width(), device.width());
        m_tapsY = reductionTaps(k, phase.y(), source.height(), device.height());
    }
}

// The predicate gets a source row and its first and last source columns, both included. Where it
// answers true the source is not read at all, so it must hold for the whole span. Only enlarging
// asks it.
void ScaledView::setPlainSpans(std::function<bool(int, int, int)> isPlain, QRgb colour)
{
    m_isPlain = std::move(isPlain);
    m_plainColour = colour;
}

std::vector<int> ScaledView::nearestTable(double k, double phase, int source, int device)
{
    std::vector<int> table(size_t(std::max(device, 0)));
    // Samples at the device pixel's centre: with k = 1.5 and phase 0, device pixels 0 to 3 take
    // source pixels 0, 1, 1, 2. The clamp gives pixels outside the image its edge pixel.
    for (int d = 0; d < device; ++d)
        table[size_t(d)] = std::clamp(int(std::floor((d + 0.5 - phase) / k)), 0, source - 1);
    return table;
}

std::vector<ScaledView::Taps> ScaledView::reductionTaps(double k, double phase, int source, int device)
{
    std::vector<Taps> taps(size_t(std::max(device, 0)));
    for (int d = 0; d < device; ++d) {
        // The source interval this device pixel covers; past the image's end,
        // its last pixel.
        double a = std::max(0.0, (d - phase) / k), b = (d + 1 - phase) / k;
        if (a >= source) {
            a = source - 1;
            b = source;
        }
        // The total below is taken after this cut, so a pixel half over the edge still gets full
        // weight from what it does cover.
        b = std::min(b, double(source));
        Taps &t = taps[size_t(d)];
        t.first = int(std::floor(a));
        std::array<double, 3> cover{};
        int n = 0;
        // With k = 0.55 and phase 0, device pixel 1 covers 1.82 to 3.64: source pixels 1, 2 and 3
        // by 0.18, 1 and 0.64.
        for (int i = t.first; i < b && n < 3; ++i, ++n)
            cover[size_t(n)] = std::min(b, i + 1.0) - std::max(a, double(i));
        t.count = std::max(n, 1);
        const double total = b - a;
        int sum = 0, largest = 0;
        for (int i = 0; i < t.count; ++i) {
            t.weight[size_t(i)] = int(std::lround(256 * cover[size_t(i)] / total));
            sum += t.weight[size_t(i)];
            if (t.weight[size_t(i)] > t.weight[size_t(largest)])
                largest = i;
        }
        // Rounding can miss 256: the example above gives 26, 141 and 90, or 257, so the largest
        // becomes 140. An exact sum keeps a flat colour unchanged and the 16-bit sums in range.
        t.weight[size_t(largest)] += 256 - sum;
    }
    return taps;
}

// The image returned borrows m_buffer: the next render overwrites or reallocates it, so copy what
// must last. It is null when nothing is visible or the source has another size than setGeometry
// was given.
QImage ScaledView::render(const QImage &source, const QRect &deviceRect)
{
    const QRect r = deviceRect & rect();
    if (r.isEmpty() || source.size() != m_source)
        return QImage();
    const qsizetype stride = r.width();
    if (m_buffer.size() < size_t(stride * r.height()))
        m_buffer.resize(size_t(stride * r.height()));
    uchar *bits = reinterpret_cast<uchar *>(m_buffer.data());
    renderInto(source, r, bits, stride * qsizetype(sizeof(QRgb)));
    return QImage(bits, r.width(), r.height(), stride * qsizetype(sizeof(QRgb)), QImage::Format_RGB32);
}

void ScaledView::renderInto(const QImage &source, const QRect &deviceRect, uchar *bits, qsizetype stride)
{
    // Clipping here would move the rectangle's first pixel away from `bits`.
    Q_ASSERT(rect().contains(deviceRect) && source.size() == m_source);
    if (m_k >= 1)
        renderNearest(source, deviceRect, bits, stride);
    else
        renderReduced(source, deviceRect, bits, stride);
}

void ScaledView::renderNearest(const QImage &source, const QRect &r, uchar *bits, qsizetype stride)
{
    const int *nearX = m_nearX.data();
    int previousRow = -1;
    QRgb *previous = nullptr;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        QRgb *out = reinterpret_cast<QRgb *>(bits + (y - r.top()) * stride);
        const int sy = m_nearY[size_t(y)];
        // The rows of one block are the same: copy the first.
        if (sy == previousRow) {
            std::memcpy(out, previous, size_t(r.width()) * sizeof(QRgb));
            continue;
        }
        const int *sx = nearX + r.left();
        // Table entries never decrease, so the first and last bound every column the row reads.
        if (m_isPlain && m_isPlain(sy, sx[0], sx[r.width() - 1])) {
            Pixels::fillRun(out, r.width(), m_plainColour);
        } else {
            const QRgb *in = reinterpret_cast<const QRgb *>(source.constScanLine(sy));
            for (int i = 0, n = r.width(); i < n; ++i)
                out[i] = in[sx[i]];
        }
        previousRow = sy;
        previous = out;
    }
}

// In two passes: each source row the piece needs, reduced along x, then
// the device rows from those.
void ScaledView::renderReduced(const QImage &source, const QRect &r, uchar *bits, qsizetype stride)
{
    // Taps move only forward, so the top and bottom device rows bound the source rows needed. With
    // k = 0.75 and phase 0, device rows 1 and 2 need source rows 1 to 3.
    const int firstRow = m_tapsY[size_t(r.top())].first;
    const Taps &lastTaps = m_tapsY[size_t(r.bottom())];
    const int rows = lastTaps.first + lastTaps.count - firstRow;
    const size_t w = size_t(r.width());
    if (m_reducedRows.size() < size_t(rows) * w * 3)
        m_reducedRows.resize(size_t(rows) * w * 3);
    for (int j = 0; j < rows; ++j) {
        const QRgb *in = reinterpret_cast<const QRgb *>(source.constScanLine(firstRow + j));
        quint16 *h = m_reducedRows.data() + size_t(j) * w * 3;
        for (int x = r.left(); x <= r.right(); ++x, h += 3) {
            const Taps &t = m_tapsX[size_t(x)];
            unsigned red = 0, green = 0, blue = 0;
            for (int i = 0; i < t.count; ++i) {
                const QRgb c = in[t.first + i];
                const unsigned weight = unsigned(t.weight[size_t(i)]);
                red += weight * unsigned(qRed(c));
                green += weight * unsigned(qGreen(c));
                blue += weight * unsigned(qBlue(c));
            }
            // At most 255 * 256 = 65280, which fits 16 bits; rounding waits for the second pass.
            h[0] = quint16(red);
            h[1] = quint16(green);
            h[2] = quint16(blue);
        }
    }
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const Taps &t = m_tapsY[size_t(y)];
        QRgb *out = reinterpret_cast<QRgb *>(bits + (y - r.top()) * stride);
        const quint16 *h[3] = {};
        for (int i = 0; i < t.count; ++i)
            h[i] = m_reducedRows.data() + size_t(t.first + i - firstRow) * w * 3;
        for (size_t x = 0; x < w; ++x) {
            unsigned red = 0, green = 0, blue = 0;
            for (int i = 0; i < t.count; ++i) {
                const unsigned weight = unsigned(t.weight[size_t(i)]);
                red += weight * h[i][3 * x];
                green += weight * h[i][3 * x + 1];
                blue += weight * h[i][3 * x + 2];
            }
            // Both passes weigh by 256, so the sums carry a factor of 65536; adding half of it
            // rounds to nearest.
            out[x] = qRgb(int((red + 32768) >> 16), int((green + 32768) >> 16), int((blue + 32768) >> 16));
        }
    }
}
