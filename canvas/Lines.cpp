// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

using Pixels::Clip;
using Pixels::toCoordinate;
using Pixels::toPixel;

namespace {

// A thin segment as steps along its major axis: step i stands at major
// coordinate m0 + sm * i and minor coordinate n0 + sn * offset(i), the offset
// rounded from the exact slope. Steps lo..hi lie inside the clip.
struct Walk
{
    bool xMajor;
    std::int64_t m0, n0, sm, sn, am, an;
    std::int64_t lo, hi;

    std::int64_t offset(std::int64_t i) const { return am == 0 ? 0 : (2 * i * an + am) / (2 * am); }
    // The first step whose offset reaches k, for k >= 1 (and an > 0).
    std::int64_t firstStepOf(std::int64_t k) const { return ((2 * k - 1) * am + 2 * an - 1) / (2 * an); }
    Point pixel(std::int64_t m, std::int64_t n) const { return xMajor ? Point{ int(m), int(n) } : Point{ int(n), int(m) }; }
    Point step(std::int64_t i) const { return pixel(m0 + sm * i, n0 + sn * offset(i)); }
};

Walk walkOf(float fx1, float fy1, float fx2, float fy2)
{
    const std::int64_t x0 = toPixel(fx1), y0 = toPixel(fy1), x1 = toPixel(fx2), y1 = toPixel(fy2);
    Walk w;
    w.xMajor = std::llabs(x1 - x0) >= std::llabs(y1 - y0);
    w.m0 = w.xMajor ? x0 : y0;
    w.n0 = w.xMajor ? y0 : x0;
    const std::int64_t dm = w.xMajor ? x1 - x0 : y1 - y0, dn = w.xMajor ? y1 - y0 : x1 - x0;
    w.sm = dm < 0 ? -1 : 1;
    w.sn = dn < 0 ? -1 : 1;
    w.am = std::llabs(dm);
    w.an = std::llabs(dn);
    w.lo = 0;
    w.hi = w.am;
    return w;
}

// Narrows the steps to those inside the clip; false when none is. Entering
// directly at the edge makes a far vertex cost no more than a near one.
bool clipWalk(Walk &w, const Clip &clip)
{
    const std::int64_t majorLo = w.xMajor ? clip.x0 : clip.y0, majorHi = w.xMajor ? clip.x1 : clip.y1;
    const std::int64_t minorLo = w.xMajor ? clip.y0 : clip.x0, minorHi = w.xMajor ? clip.y1 : clip.x1;
    if (w.sm > 0) {
        w.lo = std::max(w.lo, majorLo - w.m0);
        w.hi = std::min(w.hi, majorHi - w.m0);
    } else {
        w.lo = std::max(w.lo, w.m0 - majorHi);
        w.hi = std::min(w.hi, w.m0 - majorLo);
    }
    if (w.lo > w.hi)
        return false;
    // The minor offset grows with the step; keep the steps where it is inside too.
    const std::int64_t minOffset = w.sn > 0 ? minorLo - w.n0 : w.n0 - minorHi;
    const std::int64_t maxOffset = w.sn > 0 ? minorHi - w.n0 : w.n0 - minorLo;
    if (w.offset(w.lo) < minOffset)
        w.lo = w.an == 0 ? w.hi + 1 : std::max(w.lo, w.firstStepOf(minOffset));
    if (w.lo > w.hi)
        return false;
    if (w.offset(w.hi) > maxOffset)
        w.hi = maxOffset < 0 ? w.lo - 1 : std::min(w.hi, w.firstStepOf(maxOffset + 1) - 1);
    return w.lo <= w.hi;
}

// Steps lo..hi with the remainder of the rounding carried along: the same
// pixels as offset(i), without a division per pixel.
template<bool xMajor, typename Put> void walkSteps(const Walk &w, Put put)
{
    const std::int64_t twoAm = 2 * w.am, twoAn = 2 * w.an;
    const std::int64_t start = 2 * w.lo * w.an + w.am;
    std::int64_t rem = start % twoAm;
    int m = int(w.m0 + w.sm * w.lo), n = int(w.n0 + w.sn * (start / twoAm));
    const int stepM = int(w.sm), stepN = int(w.sn);
    for (std::int64_t i = w.lo; i <= w.hi; ++i) {
        if constexpr (xMajor)
            put(m, n);
        else
            put(n, m);
        m += stepM;
        rem += twoAn;
        const bool carry = rem >= twoAm;
        rem -= carry ? twoAm : 0;
        n += carry ? stepN : 0;
    }
}

// Calls put(x, y) for each pixel of the walk and gives their box.
template<typename Put> Rect drawWalk(const Walk &w, Put put)
{
    if (w.am == 0) {
        put(int(w.m0), int(w.n0));
        const Point p = w.pixel(w.m0, w.n0);
        return Rect(p, p);
    }
    if (w.xMajor)
        walkSteps<true>(w, put);
    else
        walkSteps<false>(w, put);
    const Point first = w.step(w.lo), last = w.step(w.hi);
    return Rect(Point{ std::min(first.x, last.x), std::min(first.y, last.y) },
                Point{ std::max(first.x, last.x), std::max(first.y, last.y) });
}

// An x-major walk, visiting only the rows that hold marks. Row k starts at the
// first step whose offset reaches k; each row's end is the next row's start.
template<typename Mask, typename Put> void eraseRows(const Walk &w, const Mask &marks, Put put)
{
    const std::int64_t kFirst = w.offset(w.lo), kLast = w.offset(w.hi);
    const int yA = int(w.n0 + w.sn * kFirst), yB = int(w.n0 + w.sn * kLast);
    std::int64_t prevK = kFirst - 2, prevStart = 0, prevEnd = 0;
    marks.forRowsWithAny(std::min(yA, yB), std::max(yA, yB), [&](int y) {
        const std::int64_t k = (y - w.n0) * w.sn;
        const std::int64_t i0 = k == prevK + 1 ? prevEnd : k == kFirst ? w.lo : w.firstStepOf(k);
        const std::int64_t end = k == prevK - 1 ? prevStart : k == kLast ? w.hi + 1 : w.firstStepOf(k + 1);
        const std::int64_t i1 = end - 1;
        prevK = k;
        prevStart = i0;
        prevEnd = end;
        const int xa = int(w.m0 + w.sm * i0), xb = int(w.m0 + w.sm * i1);
        if (!marks.mayHold(y, std::min(xa, xb), std::max(xa, xb)))
            return;
        for (std::int64_t i = i0; i <= i1; ++i)
            put(int(w.m0 + w.sm * i), y);
    });
}

// A y-major walk, one step per row, visiting only the rows that hold marks;
// the column is carried along between neighbouring marked rows.
template<typename Mask, typename Put> void eraseColumn(const Walk &w, const Mask &marks, Put put)
{
    const std::int64_t twoAm = 2 * w.am, twoAn = 2 * w.an;
    std::int64_t carried = -2, rem = 0, off = 0;
    const int yA = int(w.m0 + w.sm * w.lo), yB = int(w.m0 + w.sm * w.hi);
    marks.forRowsWithAny(std::min(yA, yB), std::max(yA, yB), [&](int y) {
        const std::int64_t i = (y - w.m0) * w.sm;
        if (i == carried + 1) {
            rem += twoAn;
            const bool carry = rem >= twoAm;
            rem -= carry ? twoAm : 0;
            off += carry ? 1 : 0;
        } else if (i == carried - 1) {
            rem -= twoAn;
            const bool borrow = rem < 0;
            rem += borrow ? twoAm : 0;
            off -= borrow ? 1 : 0;
        } else {
            const std::int64_t num = 2 * i * w.an + w.am;
            off = num / twoAm;
            rem = num % twoAm;
        }
        carried = i;
        put(int(w.n0 + w.sn * off), y);
    });
}

// Calls put(x, y) for the pixels of the walk in rows that hold marks, in any
// order: erasing a line cannot change an unmarked pixel.
template<typename Mask, typename Put> void eraseWalk(const Walk &w, const Mask &marks, Put put)
{
    if (w.am == 0)
        put(int(w.m0), int(w.n0));
    else if (w.xMajor)
        eraseRows(w, marks, put);
    else
        eraseColumn(w, marks, put);
}

// A wide segment between pixel centres, with round ends.
struct Stroke
{
    double x1, y1, x2, y2, r;
    double dx, dy, l2, k;

    Stroke(double x1, double y1, double x2, double y2, double r)
        : x1(x1), y1(y1), x2(x2), y2(y2), r(r), dx(x2 - x1), dy(y2 - y1), l2(dx * dx + dy * dy), k(r * std::sqrt(l2))
    {
    }

    // The open interval of x that the stroke covers in row y: the two end
    // discs and the band between them; empty when lo >= hi.
    std::pair<double, double> rowCover(int y) const
    {
        double lo = HUGE_VAL, hi = -HUGE_VAL;
        auto unite = [&](double a, double b) {
            if (a < b) {
                lo = std::min(lo, a);
                hi = std::max(hi, b);
            }
        };
        for (const auto &[cx, cy] : { std::pair{ x1, y1 }, std::pair{ x2, y2 } }) {
            const double t = r * r - (y - cy) * (y - cy);
            if (t > 0)
                unite(cx - std::sqrt(t), cx + std::sqrt(t));
        }
        if (l2 > 0) {
            const auto [a, b] = bandCover(y);
            unite(a, b);
        }
        return { lo, hi };
    }

    // The part of row y within half the width of the segment's line and
    // between the perpendiculars at its ends.
    std::pair<double, double> bandCover(int y) const
    {
        double a = -HUGE_VAL, b = HUGE_VAL;
        const double along = (y - y1) * dy;   // 0 < (x - x1) dx + along < l2
        const double across = (y - y1) * dx;  // |(x - x1) dy - across| < k
        bool inside = true;
        if (dx != 0) {
            const double p = x1 - along / dx, q = x1 + (l2 - along) / dx;
            a = std::max(a, std::min(p, q));
            b = std::min(b, std::max(p, q));
        } else {
            inside = along > 0 && along < l2;
        }
        if (dy != 0) {
            const double p = x1 + (across - k) / dy, q = x1 + (across + k) / dy;
            a = std::max(a, std::min(p, q));
            b = std::min(b, std::max(p, q));
        } else {
            inside = inside && std::abs(across) < k;
        }
        return inside ? std::pair{ a, b } : std::pair{ 0.0, 0.0 };
    }
};

} // namespace

// One pixel per step along the major axis: gap-free at any slope.
void Canvas::thinLine(float x1, float y1, float x2, float y2, Rgb colour, const Clip &clip)
{
    Walk walk = walkOf(x1, y1, x2, y2);
    if (!clipWalk(walk, clip))
        return;
    if (!m_pictureBits && colour == m_back) {
        eraseWalk(walk, m_toClear, [this](int x, int y) { putBack(x, y); });
        return;
    }
    withInk(colour, [&](auto ink) {
        constexpr Ink I = decltype(ink)::value;
        m_touched.markRect(drawWalk(walk, [this, colour](int x, int y) { put<I>(x, y, colour); }));
    });
}

// The pixels whose centres lie within half the width of the segment: round
// ends, so the segments of a stroke join without gaps. Even widths are centred
// between pixels so that they come out exactly that many pixels across.
void Canvas::wideLine(float fx1, float fy1, float fx2, float fy2, Rgb colour, const Clip &clip)
{
    const double shift = (m_drawWidth % 2 == 0) ? -0.5 : 0.0;
    const Stroke stroke(toCoordinate(fx1) + shift, toCoordinate(fy1) + shift, toCoordinate(fx2) + shift,
                        toCoordinate(fy2) + shift, m_drawWidth / 2.0);
    const double top = std::min(stroke.y1, stroke.y2), bottom = std::max(stroke.y1, stroke.y2);
    const int rowFirst = int(std::max<double>(clip.y0, std::floor(top - stroke.r) + 1));
    const int rowLast = int(std::min<double>(clip.y1, std::ceil(bottom + stroke.r) - 1));
    for (int y = rowFirst; y <= rowLast; ++y) {
        const auto [lo, hi] = stroke.rowCover(y);
        if (lo < hi) {
            const double first = std::max(std::floor(lo) + 1, -1.0);
            const double last = std::min(std::ceil(hi) - 1, double(Width));
            if (first <= last)
                span(y, int(first), int(last), colour, clip);
        }
    }
}
