// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Canvas.h"

#include "Palette.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Far enough out to keep every product below in 64 bits; a vertex dragged that
// far is off the canvas anyway.
constexpr qint64 CoordinateLimit = qint64(1) << 29;

qint64 toPixel(double v)
{
    if (!(v == v))
        return 0;
    const double r = std::floor(v + 0.5);
    return qint64(std::clamp(r, double(-CoordinateLimit), double(CoordinateLimit)));
}

double toCoordinate(double v)
{
    return double(toPixel(v));
}

// Two pixels per store: the spans of a fill are short and many.
void fillPixels(QRgb *p, int n, QRgb colour)
{
    const quint64 two = quint64(colour) | (quint64(colour) << 32);
    for (; n >= 4; n -= 4, p += 4) {
        std::memcpy(p, &two, 8);
        std::memcpy(p + 2, &two, 8);
    }
    for (; n > 0; --n)
        *p++ = colour;
}

} // namespace

Canvas::Canvas()
    : m_image(Width, Height, QImage::Format_RGB32)
    , m_back(QBColor(Palette::Green))
    , m_rowFirstRun(Height, -1)
    , m_rowStamp(Height, 0)
{
    m_image.fill(m_back);
    beginDrawing();
}

void Canvas::beginDrawing()
{
    // bits() detaches a copy someone may hold, so take it afresh per operation.
    m_bits = reinterpret_cast<QRgb *>(m_image.bits());
}

void Canvas::endDrawing()
{
    if (m_touched.any() && !m_notified) {
        m_notified = true;
        if (m_notify)
            m_notify();
    }
}

void Canvas::span(int y, int x0, int x1, QRgb colour, const Clip &clip)
{
    if (y < clip.y0 || y > clip.y1)
        return;
    x0 = std::max(x0, clip.x0);
    x1 = std::min(x1, clip.x1);
    if (x0 > x1)
        return;
    fillPixels(row(y) + x0, x1 - x0 + 1, colour);
    m_touched.markSpan(y, x0, x1);
    if (m_pictureBits || colour != m_back)
        m_toClear.setSpan(y, x0, x1);
    else
        m_toClear.unsetSpan(y, x0, x1);
}

void Canvas::clear()
{
    beginDrawing();
    m_toClear.take([&](int y, int x0, int x1) {
        QRgb *dst = row(y) + x0;
        if (m_pictureBits)
            std::copy_n(m_pictureBits + qsizetype(y) * Width + x0, x1 - x0 + 1, dst);
        else
            fillPixels(dst, x1 - x0 + 1, m_back);
        m_touched.markSpan(y, x0, x1);
    });
    endDrawing();
}

void Canvas::takePicture()
{
    m_picture = m_image.copy();
    m_pictureBits = reinterpret_cast<const QRgb *>(m_picture->constBits());
    // The image now equals what a clear brings back. What differed from the
    // old clear may still differ from what the screen shows.
    addMarkedTiles(m_shown, nullptr);
    m_toClear.reset();
}

void Canvas::line(float x1, float y1, float x2, float y2, QRgb colour)
{
    line(x1, y1, x2, y2, colour, QRect(0, 0, Width, Height));
}

void Canvas::line(float x1, float y1, float x2, float y2, QRgb colour, const QRect &within)
{
    const QRect r = within & QRect(0, 0, Width, Height);
    if (r.isEmpty())
        return;
    const Clip clip{ r.left(), r.top(), r.right(), r.bottom() };
    beginDrawing();
    if (m_drawWidth <= 1)
        thinLine(x1, y1, x2, y2, colour, clip);
    else
        wideLine(x1, y1, x2, y2, colour, clip);
    endDrawing();
}

// One pixel per step along the major axis, the minor coordinate rounded from
// the exact slope: gap-free, and entered directly at the canvas edge so a far
// vertex costs no more than a near one.
void Canvas::thinLine(float x1, float y1, float x2, float y2, QRgb colour, const Clip &clip)
{
    if (!m_pictureBits && colour == m_back)
        walkLine<true>(x1, y1, x2, y2, clip, [this](int x, int y) { putBack(x, y); });
    else
        withInk(colour, [&](auto ink) {
            using I = decltype(ink);
            m_touched.markRect(walkLine(x1, y1, x2, y2, clip, [this, colour](int x, int y) { put<I::value>(x, y, colour); }));
        });
}

template<bool erasing, typename Put>
QRect Canvas::walkLine(float fx1, float fy1, float fx2, float fy2, const Clip &clip, Put put)
{
    const qint64 X0 = toPixel(fx1), Y0 = toPixel(fy1), X1 = toPixel(fx2), Y1 = toPixel(fy2);
    const bool xMajor = std::llabs(X1 - X0) >= std::llabs(Y1 - Y0);
    const qint64 m0 = xMajor ? X0 : Y0, n0 = xMajor ? Y0 : X0;
    const qint64 dm = xMajor ? X1 - X0 : Y1 - Y0, dn = xMajor ? Y1 - Y0 : X1 - X0;
    const qint64 sm = dm < 0 ? -1 : 1, sn = dn < 0 ? -1 : 1;
    const qint64 am = std::llabs(dm), an = std::llabs(dn);
    const qint64 majorLo = xMajor ? clip.x0 : clip.y0, majorHi = xMajor ? clip.x1 : clip.y1;
    const qint64 minorLo = xMajor ? clip.y0 : clip.x0, minorHi = xMajor ? clip.y1 : clip.x1;

    // The minor offset of step i, rounded from the exact slope.
    auto offset = [&](qint64 i) { return am == 0 ? 0 : (2 * i * an + am) / (2 * am); };

    // Steps whose major coordinate lies inside the clip.
    qint64 lo = 0, hi = am;
    if (sm > 0) {
        lo = std::max(lo, majorLo - m0);
        hi = std::min(hi, majorHi - m0);
    } else {
        lo = std::max(lo, m0 - majorHi);
        hi = std::min(hi, m0 - majorLo);
    }
    if (lo > hi)
        return {};
    // The minor offset grows with the step; keep the steps where it is inside too.
    const qint64 minOffset = sn > 0 ? minorLo - n0 : n0 - minorHi;
    const qint64 maxOffset = sn > 0 ? minorHi - n0 : n0 - minorLo;
    // The first step whose offset reaches k, for k >= 1 (and an > 0).
    auto firstStepOf = [&](qint64 k) { return ((2 * k - 1) * am + 2 * an - 1) / (2 * an); };
    if (offset(lo) < minOffset)
        lo = an == 0 ? hi + 1 : std::max(lo, firstStepOf(minOffset));
    if (lo > hi)
        return {};
    if (offset(hi) > maxOffset)
        hi = maxOffset < 0 ? lo - 1 : std::min(hi, firstStepOf(maxOffset + 1) - 1);
    if (lo > hi)
        return {};
    if (am == 0) {
        put(int(X0), int(Y0));
        return QRect(int(X0), int(Y0), 1, 1);
    }
    if constexpr (erasing) {
        // Only rows holding marks are visited; the order of the pixels of one
        // line does not matter.
        if (xMajor) {
            // Row k starts at the first step whose offset reaches k; each row's
            // end is the next row's start.
            const qint64 kFirst = offset(lo), kLast = offset(hi);
            const int yA = int(n0 + sn * kFirst), yB = int(n0 + sn * kLast);
            qint64 prevK = kFirst - 2, prevStart = 0, prevEnd = 0;
            m_toClear.forRowsWithAny(std::min(yA, yB), std::max(yA, yB), [&](int y) {
                const qint64 k = (y - n0) * sn;
                const qint64 i0 = k == prevK + 1 ? prevEnd : k == kFirst ? lo : firstStepOf(k);
                const qint64 end = k == prevK - 1 ? prevStart : k == kLast ? hi + 1 : firstStepOf(k + 1);
                const qint64 i1 = end - 1;
                prevK = k;
                prevStart = i0;
                prevEnd = end;
                const int xa = int(m0 + sm * i0), xb = int(m0 + sm * i1);
                if (!m_toClear.mayHold(y, std::min(xa, xb), std::max(xa, xb)))
                    return;
                for (qint64 i = i0; i <= i1; ++i)
                    put(int(m0 + sm * i), y);
            });
        } else {
            // One step per row; the column is carried along between
            // neighbouring marked rows.
            const qint64 twoAm = 2 * am, twoAn = 2 * an;
            qint64 carried = -2, rem = 0, off = 0;
            const int yA = int(m0 + sm * lo), yB = int(m0 + sm * hi);
            m_toClear.forRowsWithAny(std::min(yA, yB), std::max(yA, yB), [&](int y) {
                const qint64 i = (y - m0) * sm;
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
                    const qint64 num = 2 * i * an + am;
                    off = num / twoAm;
                    rem = num % twoAm;
                }
                carried = i;
                put(int(n0 + sn * off), y);
            });
        }
        return {};
    }
    // Walk the steps with the remainder of the rounding carried along:
    // the same pixels as offset(i), without a division per pixel.
    const qint64 twoAm = 2 * am, twoAn = 2 * an;
    const qint64 start = 2 * lo * an + am;
    qint64 rem = start % twoAm;
    int m = int(m0 + sm * lo), n = int(n0 + sn * (start / twoAm));
    const QPoint first = xMajor ? QPoint(m, n) : QPoint(n, m);
    const int stepM = int(sm), stepN = int(sn);
    const qint64 count = hi - lo + 1;
    if (xMajor) {
        for (qint64 i = 0; i < count; ++i) {
            put(m, n);
            m += stepM;
            rem += twoAn;
            const bool carry = rem >= twoAm;
            rem -= carry ? twoAm : 0;
            n += carry ? stepN : 0;
        }
    } else {
        for (qint64 i = 0; i < count; ++i) {
            put(n, m);
            m += stepM;
            rem += twoAn;
            const bool carry = rem >= twoAm;
            rem -= carry ? twoAm : 0;
            n += carry ? stepN : 0;
        }
    }
    const int mLast = int(m0 + sm * hi), nLast = int(n0 + sn * offset(hi));
    const QPoint last = xMajor ? QPoint(mLast, nLast) : QPoint(nLast, mLast);
    return QRect(QPoint(std::min(first.x(), last.x()), std::min(first.y(), last.y())),
                 QPoint(std::max(first.x(), last.x()), std::max(first.y(), last.y())));
}

// The pixels whose centres lie within half the width of the segment: round
// ends, so the segments of a stroke join without gaps. Even widths are centred
// between pixels so that they come out exactly that many pixels across.
void Canvas::wideLine(float fx1, float fy1, float fx2, float fy2, QRgb colour, const Clip &clip)
{
    const double shift = (m_drawWidth % 2 == 0) ? -0.5 : 0.0;
    const double x1 = toCoordinate(fx1) + shift, y1 = toCoordinate(fy1) + shift;
    const double x2 = toCoordinate(fx2) + shift, y2 = toCoordinate(fy2) + shift;
    const double r = m_drawWidth / 2.0;
    const double dx = x2 - x1, dy = y2 - y1, l2 = dx * dx + dy * dy;
    const double k = r * std::sqrt(l2);

    const int rowFirst = int(std::max<double>(clip.y0, std::floor(std::min(y1, y2) - r) + 1));
    const int rowLast = int(std::min<double>(clip.y1, std::ceil(std::max(y1, y2) + r) - 1));
    for (int y = rowFirst; y <= rowLast; ++y) {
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
            if (inside)
                unite(a, b);
        }
        if (lo < hi) {
            const double first = std::max(std::floor(lo) + 1, -1.0);
            const double last = std::min(std::ceil(hi) - 1, double(Width));
            if (first <= last)
                span(y, int(first), int(last), colour, clip);
        }
    }
}

void Canvas::circle(float x, float y, float radius, QRgb colour)
{
    beginDrawing();
    drawCircle(x, y, radius, colour);
    endDrawing();
}

// Midpoint circle: a closed 8-connected ring.
template<Canvas::Ink ink, bool clipped> void Canvas::ring(int cx, int cy, int r, QRgb colour)
{
    auto plot = [&](int x, int y) {
        if (!clipped || (unsigned(x) < unsigned(Width) && unsigned(y) < unsigned(Height)))
            put<ink>(x, y, colour);
    };
    int px = r, py = 0, err = 1 - r;
    while (px >= py) {
        plot(cx + px, cy + py);
        plot(cx + py, cy + px);
        plot(cx - py, cy + px);
        plot(cx - px, cy + py);
        plot(cx - px, cy - py);
        plot(cx - py, cy - px);
        plot(cx + py, cy - px);
        plot(cx + px, cy - py);
        ++py;
        if (err < 0) {
            err += 2 * py + 1;
        } else {
            --px;
            err += 2 * (py - px) + 1;
        }
    }
}

template<Canvas::Ink ink> void Canvas::farRing(qint64 cx, qint64 cy, qint64 r, QRgb colour)
{
    qint64 px = r, py = 0, err = 1 - r;
    while (px >= py) {
        const qint64 pts[8][2] = { { px, py }, { py, px }, { -py, px }, { -px, py },
                                   { -px, -py }, { -py, -px }, { py, -px }, { px, -py } };
        for (const auto &p : pts) {
            const qint64 X = cx + p[0], Y = cy + p[1];
            if (X >= 0 && X < Width && Y >= 0 && Y < Height)
                put<ink>(int(X), int(Y), colour);
        }
        ++py;
        if (err < 0) {
            err += 2 * py + 1;
        } else {
            --px;
            err += 2 * (py - px) + 1;
        }
    }
}

void Canvas::drawCircle(float x, float y, float radius, QRgb colour)
{
    const qint64 cx = toPixel(x), cy = toPixel(y);
    const qint64 R = std::max<qint64>(0, toPixel(radius));
    const int w = m_drawWidth;
    const qint64 reach = R + w;
    if (cx + reach < 0 || cx - reach >= Width || cy + reach < 0 || cy - reach >= Height)
        return;
    auto clampX = [](qint64 v) { return int(std::clamp<qint64>(v, -1, Width)); };

    if (m_fillStyle == FillStyle::Solid) {
        for (qint64 dy = std::max(-R, -cy); dy <= std::min(R, Height - 1 - cy); ++dy) {
            const qint64 h = qint64(std::floor(std::sqrt(double(R * R - dy * dy))));
            span(int(cy + dy), clampX(cx - h), clampX(cx + h), m_fillColor);
        }
    }

    if (w <= 1) {
        if (cx + R < 0 || cx - R >= Width || cy + R < 0 || cy - R >= Height)
            return;
        // A ring wider than the canvas is walked in 64 bits; any other in plain
        // ints, without a bounds check when it lies inside.
        const bool inside = cx - R >= 0 && cx + R < Width && cy - R >= 0 && cy + R < Height;
        if (R > Width + Height) {
            withInk(colour, [&](auto ink) { farRing<decltype(ink)::value>(cx, cy, R, colour); });
        } else {
            withInk(colour, [&](auto ink) {
                using I = decltype(ink);
                if (inside)
                    ring<I::value, false>(int(cx), int(cy), int(R), colour);
                else
                    ring<I::value, true>(int(cx), int(cy), int(R), colour);
            });
        }
        const qint64 x0 = std::max<qint64>(cx - R, 0), x1 = std::min<qint64>(cx + R, Width - 1);
        const qint64 y0 = std::max<qint64>(cy - R, 0), y1 = std::min<qint64>(cy + R, Height - 1);
        m_touched.markRect(QRect(QPoint(int(x0), int(y0)), QPoint(int(x1), int(y1))));
        return;
    }

    const double ro = R + w / 2.0, ri = R - w / 2.0;
    const qint64 reachY = qint64(std::ceil(ro));
    for (qint64 dy = std::max(-reachY, -cy); dy <= std::min(reachY, Height - 1 - cy); ++dy) {
        if (std::abs(double(dy)) >= ro)
            continue;
        const qint64 outer = qint64(std::ceil(std::sqrt(ro * ro - double(dy * dy)))) - 1;
        const qint64 inner = (ri > 0 && std::abs(double(dy)) < ri)
                ? qint64(std::ceil(std::sqrt(ri * ri - double(dy * dy)))) - 1
                : -1;
        const int Y = int(cy + dy);
        if (inner < 0) {
            span(Y, clampX(cx - outer), clampX(cx + outer), colour);
        } else if (inner < outer) {
            span(Y, clampX(cx - outer), clampX(cx - inner - 1), colour);
            span(Y, clampX(cx + inner + 1), clampX(cx + outer), colour);
        }
    }
}

bool Canvas::floodFill(int x, int y, QRgb border)
{
    beginDrawing();
    const bool painted = fill(x, y, border);
    endDrawing();
    return painted;
}

const Canvas::Run *Canvas::filledRunAt(int x, int y) const
{
    if (m_rowStamp[y] != m_generation)
        return nullptr;
    for (int i = m_rowFirstRun[y]; i >= 0; i = m_runs[i].next) {
        if (m_runs[i].x0 <= x && x <= m_runs[i].x1)
            return &m_runs[i];
    }
    return nullptr;
}

bool Canvas::fill(int x, int y, QRgb border)
{
    if (unsigned(x) >= unsigned(Width) || unsigned(y) >= unsigned(Height) || row(y)[x] == border)
        return false;
    if (++m_generation == 0) {
        std::fill(m_rowStamp.begin(), m_rowStamp.end(), 0);
        m_generation = 1;
    }
    m_runs.clear();
    m_stack.clear();
    m_stack.push_back({ x, y, -1 });
    const bool marks = m_pictureBits || m_fillColor != m_back;
    int box[4] = { Width, Height, -1, -1 };
    while (!m_stack.empty()) {
        const Seed p = m_stack.back();
        m_stack.pop_back();
        const int py = p.y;
        QRgb *line = row(py);
        // Border pixels never change and the rest never turn into border, so
        // a row's stretch between border pixels is filled whole or not at all,
        // and an end found while seeding stays valid.
        if (line[p.x] == border || filledRunAt(p.x, py))
            continue;
        const int xl = int(std::find(std::make_reverse_iterator(line + p.x), std::make_reverse_iterator(line), border).base() - line);
        const int xr = p.right >= 0 ? p.right : int(std::find(line + p.x + 1, line + Width, border) - line) - 1;
        // Inside the image already; the screen is told the fill's box at the end.
        fillPixels(line + xl, xr - xl + 1, m_fillColor);
        if (marks)
            m_toClear.setSpan(py, xl, xr);
        else
            m_toClear.unsetSpan(py, xl, xr);
        box[0] = std::min(box[0], xl);
        box[1] = std::min(box[1], py);
        box[2] = std::max(box[2], xr);
        box[3] = std::max(box[3], py);
        if (m_rowStamp[py] != m_generation) {
            m_rowStamp[py] = m_generation;
            m_rowFirstRun[py] = -1;
        }
        m_runs.push_back({ xl, xr, m_rowFirstRun[py] });
        m_rowFirstRun[py] = int(m_runs.size()) - 1;
        for (int ny : { py - 1, py + 1 }) {
            if (unsigned(ny) >= unsigned(Height))
                continue;
            const QRgb *next = row(ny);
            const QRgb *end = next + xr + 1;
            const QRgb *q = next + xl;
            while (true) {
                q = std::find_if(q, end, [border](QRgb c) { return c != border; });
                if (q == end)
                    break;
                const int i = int(q - next);
                if (const Run *done = filledRunAt(i, ny)) {
                    q = next + std::min(done->x1 + 1, xr + 1);
                    continue;
                }
                q = std::find(q, end, border);
                m_stack.push_back({ i, ny, q < end ? int(q - next) - 1 : -1 });
            }
        }
    }
    m_touched.markBox(box[0], box[1], box[2], box[3]);
    return true;
}

namespace {

// Bit k set when byte k of w has any bit set.
quint64 nonZeroBytes(quint64 w)
{
    w |= w >> 4;
    w |= w >> 2;
    w |= w >> 1;
    return ((w & 0x0101010101010101ull) * 0x0102040810204080ull) >> 56;
}

} // namespace

void Canvas::addMarkedTiles(ScreenMask &to, const ScreenMask *rows) const
{
    static_assert(ScreenMask::CellWidth == 8, "a byte of a mask word is a tile column");
    for (int tr = 0; tr < ScreenMask::Rows; ++tr) {
        if (rows && !rows->rowAny(tr))
            continue;
        // The tile row's pixel rows folded into one, then a bit per 8 pixels.
        quint64 folded[ClearMask::WordsPerRow] = {};
        const int yEnd = std::min((tr + 1) * ScreenMask::CellHeight, Height);
        for (int y = tr * ScreenMask::CellHeight; y < yEnd; ++y)
            m_toClear.forEachWord(y, [&](int word, quint64 bits) { folded[word] |= bits; });
        for (int word = 0; word < ClearMask::WordsPerRow; ++word) {
            if (folded[word])
                to.markWord(tr, word >> 3, nonZeroBytes(folded[word]) << ((word * 8) & 63));
        }
    }
}

QRegion Canvas::takeChangedRegion()
{
    Tiles tiles;
    takeChangedTiles(tiles);
    return tiles.region();
}

void Canvas::takeChangedTiles(Tiles &into)
{
    ScreenMask now;
    addMarkedTiles(now, &m_touched);
    now.intersect(m_touched);
    ScreenMask changed = m_shown;
    changed.intersect(m_touched);
    changed.unite(now);
    m_shown.subtract(m_touched);
    m_shown.unite(now);
    m_touched.reset();
    m_notified = false;
    into.unite(changed);
}
