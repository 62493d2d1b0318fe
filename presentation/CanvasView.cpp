// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CanvasView.h"

#include "Image.h"
#include "Overlay.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <numbers>
#include <utility>

namespace {

struct PointD
{
    double x, y;
};

// A wide line with round ends as one convex outline, eight steps to a half
// turn: the outline the desktop fills for it.
std::array<PointD, 18> Capsule(const LineF &seg, double halfWidth)
{
    constexpr int Steps = 8;
    constexpr double pi = std::numbers::pi;
    const double length = std::hypot(seg.dx(), seg.dy());
    const double ux = length > 0 ? seg.dx() / length : 1, uy = length > 0 ? seg.dy() / length : 0;
    std::array<PointD, 18> outline{};
    int n = 0;
    for (int end = 0; end < 2; ++end) {
        const double cx = end ? seg.x2 : seg.x1, cy = end ? seg.y2 : seg.y1;
        const double base = std::atan2(uy, ux) + (end ? -pi / 2 : pi / 2);
        for (int i = 0; i <= Steps; ++i) {
            const double a = base + pi * i / Steps;
            outline[size_t(n++)] = { cx + halfWidth * std::cos(a), cy + halfWidth * std::sin(a) };
        }
    }
    return outline;
}

// A canvas pixel as the word whose four bytes in memory are red, green, blue
// and alpha.
constexpr std::uint32_t RgbaWord(Rgb c)
{
    if constexpr (std::endian::native == std::endian::little)
        return 0xff000000u | (c & 0x0000ff00u) | ((c >> 16) & 0xffu) | ((c & 0xffu) << 16);
    else
        return (c << 8) | 0xffu;
}

inline void putWord(std::uint8_t *p, std::uint32_t word)
{
    std::memcpy(p, &word, 4);
}

// `count` pixels of one colour from `p`, four to a store: a loop of single
// words is not vectorised at the build's optimisation level.
inline void fillWords(std::uint8_t *p, int count, std::uint32_t word)
{
    const std::uint32_t four[4] = { word, word, word, word };
    int i = 0;
    for (; i + 4 <= count; i += 4)
        std::memcpy(p + std::size_t(i) * 4, four, sizeof four);
    for (; i < count; ++i)
        putWord(p + std::size_t(i) * 4, word);
}

// A row of image pixels, the columns given, in the view's format.
template<PixelFormat Format> void putRow(std::uint8_t *out, const Rgb *in, const int *columns, int count)
{
    const auto convert = [](Rgb c) { return Format == PixelFormat::Argb32 ? c : RgbaWord(c); };
    // One device pixel a canvas pixel: the columns follow each other.
    if (count > 0 && columns[count - 1] - columns[0] == count - 1) {
        in += columns[0];
        if constexpr (Format == PixelFormat::Argb32) {
            std::memcpy(out, in, std::size_t(count) * 4);
            return;
        }
        for (int i = 0; i < count; ++i)
            putWord(out + std::size_t(i) * 4, convert(in[i]));
        return;
    }
    for (int i = 0; i < count; ++i)
        putWord(out + std::size_t(i) * 4, convert(in[columns[i]]));
}

// x * a / 255 in the toolkit's rounding.
constexpr int byteMul(int x, int a)
{
    const int t = x * a;
    return (t + (t >> 8) + 0x80) >> 8;
}

// An opaque colour laid over a pixel `coverage` of 255 opaque, as the
// toolkit's raster painter lays a thin line's pixel: each byte alike,
// whatever the order of the channels.
inline void blendPixel(std::uint8_t *p, std::uint32_t colour, int coverage)
{
    std::uint8_t c[4];
    std::memcpy(c, &colour, 4);
    const int rest = 255 - byteMul(255, coverage);
    for (int i = 0; i < 4; ++i)
        p[i] = std::uint8_t(byteMul(c[i], coverage) + byteMul(p[i], rest));
}

// Fills a polygon into `r` of the view, nonzero winding, from its edges as
// outlineEdges() makes them.
void FillPolygon(const CanvasView::Edge *edges, int count, std::uint32_t colour, const Rect &r, std::uint8_t *to, std::size_t stride)
{
    struct Active
    {
        const CanvasView::Edge *edge;
        int top, bottom;
    };
    std::array<Active, CanvasView::MaxEdges> active{};
    int n = 0, first = r.bottom() + 1, last = r.top() - 1;
    for (int i = 0; i < count; ++i) {
        const int top = std::max(r.top(), edges[i].top), bottom = std::min(r.bottom(), edges[i].bottom);
        if (top > bottom)
            continue;
        active[size_t(n++)] = { edges + i, top, bottom };
        first = std::min(first, top);
        last = std::max(last, bottom);
    }
    std::array<std::pair<int, int>, CanvasView::MaxEdges> crossings{};
    for (int y = first; y <= last; ++y) {
        int m = 0;
        for (int i = 0; i < n; ++i) {
            const Active &a = active[size_t(i)];
            if (y < a.top || y > a.bottom)
                continue;
            crossings[size_t(m++)] = { int((a.edge->x + a.edge->slope * y) >> 16), a.edge->winding };
        }
        // In order of x, equal ones as they came: a handful, so by insertion.
        for (int i = 1; i < m; ++i) {
            const auto c = crossings[size_t(i)];
            int j = i;
            for (; j > 0 && crossings[size_t(j - 1)].first > c.first; --j)
                crossings[size_t(j)] = crossings[size_t(j - 1)];
            crossings[size_t(j)] = c;
        }
        std::uint8_t *row = to + std::size_t(y - r.top()) * stride;
        int winding = 0;
        for (int i = 0; i + 1 < m; ++i) {
            winding += crossings[size_t(i)].second;
            if (winding == 0)
                continue;
            const int x0 = std::max(crossings[size_t(i)].first, r.left());
            const int x1 = std::min(crossings[size_t(i + 1)].first, r.right() + 1);
            if (x1 > x0)
                fillWords(row + std::size_t(x0 - r.left()) * 4, x1 - x0, colour);
        }
    }
}

} // namespace

std::uint32_t CanvasView::word(Rgb c) const
{
    return m_format == PixelFormat::Argb32 ? c : RgbaWord(c);
}

void CanvasView::setGeometry(double k, double phaseX, double phaseY, int width, int height)
{
    m_k = k;
    m_phaseX = phaseX;
    m_phaseY = phaseY;
    m_width = width;
    m_height = height;
    m_nearX.clear();
    m_nearY.clear();
    m_tapsX.clear();
    m_tapsY.clear();
    const auto nearest = [k](double phase, int source, int device) {
        std::vector<int> table(std::size_t(std::max(device, 0)));
        for (int d = 0; d < device; ++d)
            table[std::size_t(d)] = std::clamp(int(std::floor((d + 0.5 - phase) / k)), 0, source - 1);
        return table;
    };
    const auto reduction = [k](double phase, int source, int device) {
        std::vector<Taps> taps(std::size_t(std::max(device, 0)));
        for (int d = 0; d < device; ++d) {
            double a = std::max(0.0, (d - phase) / k), b = (d + 1 - phase) / k;
            if (a >= source) {
                a = source - 1;
                b = source;
            }
            b = std::min(b, double(source));
            Taps &t = taps[std::size_t(d)];
            t.first = int(std::floor(a));
            double cover[3] = {};
            int n = 0;
            for (int i = t.first; i < b && n < 3; ++i, ++n)
                cover[n] = std::min(b, i + 1.0) - std::max(a, double(i));
            t.count = std::max(n, 1);
            int sum = 0, largest = 0;
            for (int i = 0; i < t.count; ++i) {
                t.weight[i] = int(std::lround(256 * cover[i] / (b - a)));
                sum += t.weight[i];
                if (t.weight[i] > t.weight[largest])
                    largest = i;
            }
            t.weight[largest] += 256 - sum;
        }
        return taps;
    };
    if (k >= 1) {
        m_nearX = nearest(phaseX, Canvas::Width, width);
        m_nearY = nearest(phaseY, Canvas::Height, height);
    } else {
        m_tapsX = reduction(phaseX, Canvas::Width, width);
        m_tapsY = reduction(phaseY, Canvas::Height, height);
    }
    m_pending.clear();
    addAll();
}

void CanvasView::addAll()
{
    m_pending.assign(1, Rect(0, 0, m_width, m_height));
}

Canvas::Tiles CanvasView::takeChanges(Canvas &canvas, Overlay &overlay)
{
    const Canvas::Tiles changed = takeChangedTiles(canvas, overlay);
    addTiles(changed);
    return changed;
}

Canvas::Tiles CanvasView::takeChangedTiles(Canvas &canvas, Overlay &overlay)
{
    canvas.settle();
    Canvas::Tiles changed;
    m_shown.takeChangedTiles(canvas, changed);
    m_imageChanged = changed.any();
    overlay.takeDirtyTiles(changed);
    return changed;
}

void CanvasView::showAll(Canvas &canvas, Overlay &overlay)
{
    canvas.settle();
    m_shown.showAll(canvas);
    Canvas::Tiles movedBefore;
    overlay.takeDirtyTiles(movedBefore);
}

void CanvasView::addTiles(const Canvas::Tiles &tiles)
{
    using Tiles = Canvas::Tiles;
    if (!tiles.any() || m_width <= 0)
        return;
    const Rect view(0, 0, m_width, m_height);
    // What is pending already is rendered once: after a new geometry, the
    // whole view is.
    const std::size_t before = m_pending.size();
    const auto add = [&](const Rect &r) {
        const bool covered = std::any_of(m_pending.begin(), m_pending.begin() + std::ptrdiff_t(before), [&](const Rect &p) {
            return p.left() <= r.left() && p.top() <= r.top() && p.right() >= r.right() && p.bottom() >= r.bottom();
        });
        if (!covered)
            m_pending.push_back(r);
    };
    // Runs of tiles along each row of tiles; a run that continues one of the
    // row above makes that rectangle taller.
    std::vector<Rect> previous, current;
    for (int row = 0; row < Tiles::Rows; ++row) {
        current.clear();
        const int y0 = row * Tiles::CellHeight, y1 = std::min(y0 + Tiles::CellHeight, Canvas::Height);
        for (int c = 0; c < Tiles::Columns;) {
            if (!((tiles.word(row, c >> 6) >> (c & 63)) & 1)) {
                ++c;
                continue;
            }
            int end = c;
            while (end < Tiles::Columns && ((tiles.word(row, end >> 6) >> (end & 63)) & 1))
                ++end;
            const int x0 = c * Tiles::CellWidth, x1 = std::min(end * Tiles::CellWidth, Canvas::Width);
            const int left = int(std::floor(x0 * m_k + m_phaseX)), top = int(std::floor(y0 * m_k + m_phaseY));
            const int right = int(std::ceil(x1 * m_k + m_phaseX)), bottom = int(std::ceil(y1 * m_k + m_phaseY));
            current.push_back(Rect(left, top, right - left, bottom - top) & view);
            c = end;
        }
        for (Rect &r : current) {
            for (Rect &p : previous) {
                if (!p.isEmpty() && p.left() == r.left() && p.right() == r.right() && p.bottom() + 1 >= r.top()) {
                    r = Rect(Point{ r.left(), p.top() }, Point{ r.right(), std::max(r.bottom(), p.bottom()) });
                    p = Rect();
                }
            }
        }
        for (const Rect &p : previous) {
            if (!p.isEmpty())
                add(p);
        }
        previous.swap(current);
    }
    for (const Rect &p : previous) {
        if (!p.isEmpty())
            add(p);
    }
}

std::vector<Rect> CanvasView::render(const Image &image, const Overlay &overlay, std::size_t budget)
{
    std::vector<Rect> done;
    std::size_t used = 0;
    prepare(overlay);
    while (!m_pending.empty()) {
        Rect r = m_pending.back();
        if (r.isEmpty()) {
            m_pending.pop_back();
            continue;
        }
        const std::size_t rowBytes = std::size_t(r.width()) * 4;
        // A rectangle larger than what is left goes in bands of rows.
        const int rows = int(std::min<std::size_t>(r.height(), std::max<std::size_t>(1, (budget - std::min(budget, used)) / rowBytes)));
        if (!done.empty() && used + rowBytes > budget)
            break;
        const Rect band(r.left(), r.top(), r.width(), rows);
        m_pending.back() = Rect(Point{ r.left(), r.top() + rows }, Point{ r.right(), r.bottom() });
        if (m_pixels.size() < used + rowBytes * std::size_t(rows))
            m_pixels.resize(used + rowBytes * std::size_t(rows));
        renderImage(image, band, m_pixels.data() + used, rowBytes);
        renderOverlay(overlay, band, m_pixels.data() + used, rowBytes);
        used += rowBytes * std::size_t(rows);
        done.push_back(band);
    }
    return done;
}

void CanvasView::renderRect(const Image &image, const Overlay &overlay, const Rect &r, std::uint8_t *to, std::size_t stride)
{
    prepare(overlay);
    renderPrepared(image, overlay, r, to, stride);
}

void CanvasView::renderPrepared(const Image &image, const Overlay &overlay, const Rect &r, std::uint8_t *to, std::size_t stride)
{
    renderImage(image, r, to, stride);
    renderOverlay(overlay, r, to, stride);
}

// A polygon's edges, its corners given in 1/64 of a device pixel (rounded
// from the outline). An edge covers the rows whose centres lie below its
// upper end and not below its lower end; across a row its crossing steps by a
// slope in 1/65536 of a pixel, and a pixel is filled from the column at the
// left crossing up to the one at the right. These are the steps of the
// desktop's raster painter, so the same outline covers the same pixels. The
// crossing at row y is (x + slope * y) >> 16, whichever row a rectangle
// starts at.
int CanvasView::outlineEdges(const std::array<std::int64_t, 18> &px, const std::array<std::int64_t, 18> &py, Edge *edges)
{
    int count = 0;
    for (size_t i = 0; i < px.size(); ++i) {
        std::int64_t ax = px[i], ay = py[i], bx = px[(i + 1) % px.size()], by = py[(i + 1) % px.size()];
        int winding = 1;
        if (ay > by) {
            std::swap(ax, bx);
            std::swap(ay, by);
            winding = -1;
        }
        const std::int64_t top = (ay + 32) >> 6, bottom = (by - 32) >> 6;
        if (top > bottom)
            continue;
        const std::int64_t start = 32768 + ax * 1024;
        const std::int64_t slope = bx == ax ? 0 : std::int64_t(double(bx - ax) / double(by - ay) * 65536.0);
        edges[count++] = { start + ((slope * (32768 - ay * 1024)) >> 16), slope, int(top), int(bottom), winding };
    }
    return count;
}

void CanvasView::prepare(const Overlay &overlay)
{
    m_strokes.clear();
    const double k = m_k;
    for (std::size_t i = 0; i < overlay.lineCount(); ++i) {
        const LineObject &line = overlay.line(i);
        const auto seg = overlay.shownPart(line);
        if (!seg)
            continue;
        // The opacity of the toolkit's thin lines, in its own steps.
        const int opacity = line.width() == 0 ? 256 : std::clamp(int(256 * line.width() * k), 0, 256);
        Stroke stroke{ *seg, line.color(), line.width() > 1 || k > 1, std::min(255, (255 * opacity) >> 8), {}, {}, 0 };
        if (stroke.filled) {
            std::array<PointD, 18> outline = Capsule(*seg, line.width() / 2.0);
            std::array<std::int64_t, 18> px, py;
            for (size_t j = 0; j < outline.size(); ++j) {
                px[j] = std::int64_t(std::round((outline[j].x * k + m_phaseX) * 64));
                py[j] = std::int64_t(std::round((outline[j].y * k + m_phaseY) * 64));
            }
            stroke.edgeCount = outlineEdges(px, py, stroke.edges.data());
            // A crossing lies within a pixel of the outline's corners.
            stroke.box = Rect(Point{ int(*std::min_element(px.begin(), px.end()) >> 6) - 1, int(*std::min_element(py.begin(), py.end()) >> 6) - 1 },
                              Point{ int(*std::max_element(px.begin(), px.end()) >> 6) + 1, int(*std::max_element(py.begin(), py.end()) >> 6) + 1 });
        } else {
            const int x0 = int(std::floor(seg->x1 * k + m_phaseX)), y0 = int(std::floor(seg->y1 * k + m_phaseY));
            const int x1 = int(std::floor(seg->x2 * k + m_phaseX)), y1 = int(std::floor(seg->y2 * k + m_phaseY));
            stroke.box = Rect(Point{ std::min(x0, x1), std::min(y0, y1) }, Point{ std::max(x0, x1), std::max(y0, y1) });
        }
        m_strokes.push_back(stroke);
    }
}

void CanvasView::renderImage(const Image &image, const Rect &r, std::uint8_t *to, std::size_t stride)
{
    if (m_k >= 1) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            std::uint8_t *out = to + std::size_t(y - r.top()) * stride;
            // The rows of one block are the same: copy the first.
            if (y > r.top() && m_nearY[std::size_t(y)] == m_nearY[std::size_t(y - 1)]) {
                std::copy_n(out - stride, std::size_t(r.width()) * 4, out);
                continue;
            }
            const int sy = m_nearY[std::size_t(y)];
            const int *sx = m_nearX.data() + r.left();
            if (m_plain && m_plain->isClearSpan(sy, sx[0], sx[r.width() - 1])) {
                fillWords(out, r.width(), word(m_plain->backColour()));
                continue;
            }
            const Rgb *in = image.row(sy);
            if (m_format == PixelFormat::Argb32)
                putRow<PixelFormat::Argb32>(out, in, m_nearX.data() + r.left(), r.width());
            else
                putRow<PixelFormat::Rgba8>(out, in, m_nearX.data() + r.left(), r.width());
        }
        return;
    }
    // In two passes: the source rows reduced along x, then the device rows from those.
    const int firstRow = m_tapsY[std::size_t(r.top())].first;
    const Taps &lastTaps = m_tapsY[std::size_t(r.bottom())];
    const int rows = lastTaps.first + lastTaps.count - firstRow;
    const std::size_t w = std::size_t(r.width());
    m_rowSums.resize(std::size_t(rows) * w * 3);
    for (int j = 0; j < rows; ++j) {
        const Rgb *in = image.row(firstRow + j);
        std::uint32_t *h = m_rowSums.data() + std::size_t(j) * w * 3;
        for (int x = r.left(); x <= r.right(); ++x, h += 3) {
            const Taps &t = m_tapsX[std::size_t(x)];
            std::uint32_t red = 0, green = 0, blue = 0;
            for (int i = 0; i < t.count; ++i) {
                const Rgb c = in[t.first + i];
                red += std::uint32_t(t.weight[i] * redOf(c));
                green += std::uint32_t(t.weight[i] * greenOf(c));
                blue += std::uint32_t(t.weight[i] * blueOf(c));
            }
            h[0] = red;
            h[1] = green;
            h[2] = blue;
        }
    }
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const Taps &t = m_tapsY[std::size_t(y)];
        std::uint8_t *out = to + std::size_t(y - r.top()) * stride;
        for (std::size_t x = 0; x < w; ++x) {
            std::uint32_t sum[3] = {};
            for (int i = 0; i < t.count; ++i) {
                const std::uint32_t *h = m_rowSums.data() + std::size_t(t.first + i - firstRow) * w * 3 + 3 * x;
                for (int c = 0; c < 3; ++c)
                    sum[c] += std::uint32_t(t.weight[i]) * h[c];
            }
            putWord(out + 4 * x, word(rgb(int((sum[0] + 32768) >> 16), int((sum[1] + 32768) >> 16), int((sum[2] + 32768) >> 16))));
        }
    }
}

void CanvasView::renderOverlay(const Overlay &overlay, const Rect &r, std::uint8_t *to, std::size_t stride) const
{
    const double k = m_k;
    const auto device = [&](double x, double y) { return PointD{ x * k + m_phaseX, y * k + m_phaseY }; };
    for (const Stroke &stroke : m_strokes) {
        if ((stroke.box & r).isEmpty())
            continue;
        if (stroke.filled) {
            FillPolygon(stroke.edges.data(), stroke.edgeCount, word(stroke.colour), r, to, stride);
            continue;
        }
        // One pixel wide or less on the screen: the pixels the segment passes, gap-free.
        const LineF *seg = &stroke.seg;
        const PointD a = device(seg->x1, seg->y1), b = device(seg->x2, seg->y2);
        const int x0 = int(std::floor(a.x)), y0 = int(std::floor(a.y));
        const int dx = int(std::floor(b.x)) - x0, dy = int(std::floor(b.y)) - y0;
        const int steps = std::max(std::abs(dx), std::abs(dy));
        // Along the longer axis a step is one pixel: only the steps in the
        // rectangle's span of it are looked at.
        int first = 0, last = steps;
        if (steps > 0) {
            const bool alongX = std::abs(dx) == steps;
            const int from = alongX ? x0 : y0, sign = (alongX ? dx : dy) < 0 ? -1 : 1;
            const int low = alongX ? r.left() : r.top(), high = alongX ? r.right() : r.bottom();
            const int a = (low - from) * sign, b = (high - from) * sign;
            first = std::max(0, std::min(a, b));
            last = std::min(steps, std::max(a, b));
        }
        const std::uint32_t colour = word(stroke.colour);
        for (int s = first; s <= last; ++s) {
            const int x = x0 + (steps ? int(std::lround(double(dx) * s / steps)) : 0);
            const int y = y0 + (steps ? int(std::lround(double(dy) * s / steps)) : 0);
            if (!r.contains(x, y))
                continue;
            std::uint8_t *p = to + std::size_t(y - r.top()) * stride + std::size_t(x - r.left()) * 4;
            if (stroke.coverage == 255)
                putWord(p, colour);
            else
                blendPixel(p, colour, stroke.coverage);
        }
    }
    // The rings: the pixels whose centres lie within half the outline's width of the circle.
    for (const ShapeObject *shape : { overlay.shape(), overlay.marker() }) {
        if (!shape->isVisible())
            continue;
        const CircleF circle = shape->circle();
        const double radius = circle.radius * k;
        const PointD c = device(circle.x, circle.y);
        const double half = std::max(0.5, shape->outlineWidth() * k / 2.0);
        const int y0 = std::max(r.top(), int(std::floor(c.y - radius - half))), y1 = std::min(r.bottom(), int(std::ceil(c.y + radius + half)));
        const int x0 = std::max(r.left(), int(std::floor(c.x - radius - half))), x1 = std::min(r.right(), int(std::ceil(c.x + radius + half)));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const double d = std::hypot(x + 0.5 - c.x, y + 0.5 - c.y);
                if (std::abs(d - radius) <= half)
                    putWord(to + std::size_t(y - r.top()) * stride + std::size_t(x - r.left()) * 4, word(shape->outlineColor()));
            }
        }
    }
}

std::uint64_t ViewHash(const Image &image, const Overlay &overlay, double k, double phase)
{
    const int width = int(std::ceil(Canvas::Width * k + phase)), height = int(std::ceil(Canvas::Height * k + phase));
    CanvasView view(PixelFormat::Rgba8);
    view.setGeometry(k, phase, phase, width, height);
    const std::size_t stride = std::size_t(width) * 4;
    std::vector<std::uint8_t> row(stride);
    constexpr std::uint64_t Prime = 0x100000001b3ull;
    std::uint64_t h = 0xcbf29ce484222325ull;
    view.prepare(overlay);
    for (int y = 0; y < height; ++y) {
        view.renderPrepared(image, overlay, Rect(0, y, width, 1), row.data(), stride);
        for (const std::uint8_t byte : row) {
            h ^= byte;
            h *= Prime;
        }
    }
    return h;
}
