// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ScaledView.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Turns the source image into device pixels in two steps: this method builds one lookup table per
// axis, and render() fills the requested rectangle of m_image from them. At a k of 1 or more a
// table holds one source index per device pixel, below 1 a few weighted source pixels. Unchanged
// values keep the tables and pixels; any change starts an image with undefined pixels, which must
// be rendered before it is shown.
void ScaledView::setGeometry(double k, QPointF phase, QSize source, QSize device)
{
    if (k == m_k && phase == m_phase && source == m_source && device == m_image.size())
        return;
    m_k = k;
    m_phase = phase;
    m_source = source;
    m_image = QImage(device, QImage::Format_RGB32);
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

// Samples at the device pixel's centre: with k 1.5 and phase 0, pixels 0 to 3 read source 0, 1, 1,
// 2. The clamp repeats the edge pixels outside the source.
std::vector<int> ScaledView::nearestTable(double k, double phase, int source, int device)
{
    std::vector<int> table(size_t(std::max(device, 0)));
    for (int d = 0; d < device; ++d)
        table[size_t(d)] = std::clamp(int(std::floor((d + 0.5 - phase) / k)), 0, source - 1);
    return table;
}

// Weighs each source pixel by its share of the interval: with k 0.75 and phase 0, device pixel 0
// covers 0 to 1.33 and gets weights 192 and 64.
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
        b = std::min(b, double(source));
        Taps &t = taps[size_t(d)];
        t.first = int(std::floor(a));
        std::array<double, 3> cover{};
        int n = 0;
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
        // Rounded weights may not add up to 256; the largest takes the difference, so an area of
        // one colour keeps that colour exactly.
        t.weight[size_t(largest)] += 256 - sum;
    }
    return taps;
}

void ScaledView::render(const QImage &source, const QRect &deviceRect)
{
    const QRect r = deviceRect & m_image.rect();
    // The tables index into an image of size m_source; for any other size m_image stays as it was.
    if (r.isEmpty() || source.size() != m_source)
        return;
    if (m_k >= 1)
        renderNearest(source, r);
    else
        renderReduced(source, r);
}

void ScaledView::renderNearest(const QImage &source, const QRect &r)
{
    const int *nearX = m_nearX.data();
    // No table entry is negative, so the first row is computed and previous is set before anything
    // is copied from it.
    int previousRow = -1;
    QRgb *previous = nullptr;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        QRgb *out = reinterpret_cast<QRgb *>(m_image.scanLine(y)) + r.left();
        const int sy = m_nearY[size_t(y)];
        // The rows of one block are the same: copy the first.
        if (sy == previousRow) {
            std::memcpy(out, previous, size_t(r.width()) * sizeof(QRgb));
            continue;
        }
        const QRgb *in = reinterpret_cast<const QRgb *>(source.constScanLine(sy));
        for (int x = r.left(), i = 0; x <= r.right(); ++x, ++i)
            out[i] = in[nearX[x]];
        previousRow = sy;
        previous = out;
    }
}

void ScaledView::renderReduced(const QImage &source, const QRect &r)
{
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const Taps &ty = m_tapsY[size_t(y)];
        QRgb *out = reinterpret_cast<QRgb *>(m_image.scanLine(y));
        for (int x = r.left(); x <= r.right(); ++x) {
            const Taps &tx = m_tapsX[size_t(x)];
            unsigned red = 0, green = 0, blue = 0;
            for (int j = 0; j < ty.count; ++j) {
                const QRgb *in = reinterpret_cast<const QRgb *>(source.constScanLine(ty.first + j)) + tx.first;
                for (int i = 0; i < tx.count; ++i) {
                    const unsigned w = unsigned(ty.weight[size_t(j)] * tx.weight[size_t(i)]);
                    red += w * unsigned(qRed(in[i]));
                    green += w * unsigned(qGreen(in[i]));
                    blue += w * unsigned(qBlue(in[i]));
                }
            }
            // The weights of each axis sum to 256, so the sums are in 1/65536 and adding 32768
            // rounds to nearest: black and white at half each give 128.
            out[x] = qRgb(int((red + 32768) >> 16), int((green + 32768) >> 16), int((blue + 32768) >> 16));
        }
    }
}
