// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The canvas's own rasteriser and its bookkeeping: a clear that restores only
// what was drawn must give what a clear of the whole image gives, the region
// handed to the screen must hold every changed pixel, and lines and circles
// keep the properties the sector painter relies on.
#include "Canvas.h"
#include "Palette.h"
#include "SectorPainter.h"
#include "StarFigure.h"

#include <QTest>

#include <array>
#include <cmath>
#include <random>
#include <set>

namespace {

const QRgb green = QBColor(Palette::Green);
const QRgb white = QBColor(Palette::White);
const QRgb colours[] = { QBColor(Palette::White), QBColor(Palette::Green), QBColor(Palette::LightRed),
                         QBColor(Palette::LightBlue), QBColor(Palette::LightYellow), QBColor(Palette::Black) };

QImage plain(QRgb colour)
{
    QImage image(Canvas::Width, Canvas::Height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

const QRgb *row(const QImage &image, int y)
{
    return reinterpret_cast<const QRgb *>(image.constScanLine(y));
}

QPoint firstDifference(const QImage &a, const QImage &b)
{
    for (int y = 0; y < a.height(); ++y) {
        const QRgb *p = row(a, y), *q = row(b, y);
        if (std::equal(p, p + a.width(), q))
            continue;
        return { int(std::mismatch(p, p + a.width(), q).first - p), y };
    }
    return { -1, -1 };
}

// The pixels of one colour, as a set.
std::set<std::pair<int, int>> pixelsOf(const QImage &image, QRgb colour)
{
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *p = row(image, y);
        for (int x = 0; x < image.width(); ++x) {
            if (p[x] == colour)
                out.insert({ x, y });
        }
    }
    return out;
}

bool eightConnected(const std::set<std::pair<int, int>> &pixels)
{
    if (pixels.empty())
        return true;
    std::set<std::pair<int, int>> seen{ *pixels.begin() };
    std::vector<std::pair<int, int>> todo{ *pixels.begin() };
    while (!todo.empty()) {
        const auto [x, y] = todo.back();
        todo.pop_back();
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const std::pair<int, int> n{ x + dx, y + dy };
                if (pixels.count(n) && seen.insert(n).second)
                    todo.push_back(n);
            }
        }
    }
    return seen.size() == pixels.size();
}

// A random use of the canvas: strokes of every width, near and far, discs,
// fills, star sectors, clears and prints.
class Scribbler
{
public:
    explicit Scribbler(quint32 seed) : m_rng(seed) { }

    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    float coordinate(float lo, float hi)
    {
        if (pick(0, 9) == 0)
            return float(std::uniform_real_distribution<double>(-1e6, 1e6)(m_rng));
        const double v = std::uniform_real_distribution<double>(lo, hi)(m_rng);
        return float(pick(0, 1) ? std::round(v) : v);
    }
    QRgb colour() { return colours[pick(0, int(std::size(colours)) - 1)]; }

    // One operation; says which, for the failure message. Every draw is taken
    // in a fixed order, so a seed gives the same run on every compiler.
    QByteArray step(Canvas &c)
    {
        const int k = pick(0, 99);
        if (k < 42) {
            c.setDrawWidth(k >= 35 || pick(0, 2) ? 1 : pick(2, 25));
            const float x1 = coordinate(-60, 866), y1 = coordinate(-60, 690);
            const float x2 = coordinate(-60, 866), y2 = coordinate(-60, 690);
            const QRgb ink = colour();
            if (k < 35) {
                c.line(x1, y1, x2, y2, ink);
                return "line";
            }
            const int left = pick(-20, 800), top = pick(-20, 620), w = pick(0, 120), h = pick(0, 120);
            c.line(x1, y1, x2, y2, ink, QRect(left, top, w, h));
            return "clipped line";
        }
        if (k < 57) {
            c.setDrawWidth(pick(0, 2) ? 1 : pick(2, 25));
            c.setFillStyle(pick(0, 3) ? Canvas::FillStyle::Transparent : Canvas::FillStyle::Solid);
            c.setFillColor(colour());
            const float x = coordinate(-60, 866), y = coordinate(-60, 690);
            const float r = float(pick(0, 90));
            c.circle(x, y, r, colour());
            c.setFillStyle(Canvas::FillStyle::Transparent);
            return "circle";
        }
        if (k < 72) {
            c.setFillColor(colour());
            const int x = pick(-5, Canvas::Width + 5), y = pick(-5, Canvas::Height + 5);
            c.floodFill(x, y, pick(0, 1) ? white : colour());
            return "fill";
        }
        if (k < 84) {
            StarFigure f;
            for (PointF &v : f.vertex) {
                v.x = coordinate(-100, 900);
                v.y = coordinate(-100, 730);
            }
            c.setDrawWidth(pick(1, 25));
            PaintAngleSectors(c, f, ComputeTipAngles(f).value);
            return "sectors";
        }
        if (k < 97)
            return "clear";
        return "picture";
    }

private:
    std::mt19937 m_rng;
};

// A data table of random runs, one row per seed.
void seedRows(std::initializer_list<quint32> seeds)
{
    QTest::addColumn<quint32>("seed");
    for (quint32 seed : seeds)
        QTest::addRow("seed %u", seed) << seed;
}

} // namespace

class TestRaster : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void trackedClearEqualsFullClear_data();
    void trackedClearEqualsFullClear();
    void thinLinesAreGapFree_data();
    void thinLinesAreGapFree();
    void clippedLineIsPartOfTheWholeLine();
    void ringsAreClosed_data();
    void ringsAreClosed();
    void wideLinesHaveRoundEnds_data();
    void wideLinesHaveRoundEnds();
    void onlyTheColourChangesNotThePixels_data();
    void onlyTheColourChangesNotThePixels();
    void sectorsAsWithTheWholeBorder_data();
    void sectorsAsWithTheWholeBorder();
};

void TestRaster::trackedClearEqualsFullClear_data()
{
    seedRows({ 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u });
}

// A mirror of the screen follows the canvas through the changed regions only;
// every clear is checked against the image a clear of everything gives.
void TestRaster::trackedClearEqualsFullClear()
{
    QFETCH(quint32, seed);
    Scribbler scribbler(seed);
    Canvas c;
    QImage cleared = plain(green);
    QImage screen = c.image().copy();
    for (int i = 0; i < 600; ++i) {
        const QByteArray op = scribbler.step(c);
        if (op == "clear") {
            c.clear();
            const QPoint at = firstDifference(c.image(), cleared);
            if (at.x() >= 0)
                QFAIL(qPrintable(QStringLiteral("step %1: a clear leaves %2,%3 off").arg(i).arg(at.x()).arg(at.y())));
        } else if (op == "picture") {
            c.takePicture();
            cleared = c.image().copy();
        }
        const QRegion changed = c.takeChangedRegion();
        for (const QRect &r : changed) {
            for (int y = r.top(); y <= r.bottom(); ++y)
                std::copy_n(c.image().constScanLine(y) + r.left() * 4, r.width() * 4, screen.scanLine(y) + r.left() * 4);
        }
        const QPoint at = firstDifference(c.image(), screen);
        if (at.x() >= 0)
            QFAIL(qPrintable(QStringLiteral("step %1 (%2): %3,%4 changed outside the region")
                                     .arg(i).arg(QLatin1String(op)).arg(at.x()).arg(at.y())));
    }
}

void TestRaster::thinLinesAreGapFree_data()
{
    QTest::addColumn<QLineF>("segment");
    QTest::newRow("flat") << QLineF(10, 300, 790, 300);
    QTest::newRow("steep, fractional") << QLineF(100.4, 10.6, 130.5, 600.5);
    QTest::newRow("diagonal") << QLineF(0, 0, 629, 629);
    QTest::newRow("shallow, right to left") << QLineF(700, 20.5, 3, 80.25);
    QTest::newRow("one pixel") << QLineF(50.2, 50.4, 50.3, 49.6);
    QTest::newRow("ends far outside") << QLineF(-1e6, 300, 1e6, 310);
    QTest::newRow("steep, far outside") << QLineF(420, -1e6, 380, 1e6);
    QTest::newRow("grazing a corner") << QLineF(-100, 50, 50, -100);
}

// Every pixel touches the next at an edge or a corner, and a line inside the
// canvas is one pixel per step along its longer axis, ends included.
void TestRaster::thinLinesAreGapFree()
{
    QFETCH(QLineF, segment);
    Canvas c;
    c.setDrawWidth(1);
    c.line(float(segment.x1()), float(segment.y1()), float(segment.x2()), float(segment.y2()), white);
    const auto pixels = pixelsOf(c.image(), white);
    QVERIFY(eightConnected(pixels));
    const QPointF a = segment.p1(), b = segment.p2();
    const QRectF inside(0, 0, Canvas::Width - 1, Canvas::Height - 1);
    if (inside.contains(a) && inside.contains(b)) {
        const QPoint pa(qFloor(a.x() + 0.5), qFloor(a.y() + 0.5)), pb(qFloor(b.x() + 0.5), qFloor(b.y() + 0.5));
        QCOMPARE(int(pixels.size()), std::max(std::abs(pb.x() - pa.x()), std::abs(pb.y() - pa.y())) + 1);
        QVERIFY(pixels.count({ pa.x(), pa.y() }));
        QVERIFY(pixels.count({ pb.x(), pb.y() }));
    }
    if (segment.p1() == QPointF(-1e6, 300))
        QCOMPARE(int(pixels.size()), Canvas::Width);
}

// The sector painter draws its white border only near the tip; the pixels
// there must be exactly those of the whole side.
void TestRaster::clippedLineIsPartOfTheWholeLine()
{
    std::mt19937 rng(11);
    auto real = [&](double lo, double hi) { return float(std::uniform_real_distribution<double>(lo, hi)(rng)); };
    for (int i = 0; i < 200; ++i) {
        const float x1 = real(-300, 1100), y1 = real(-300, 900), x2 = real(-300, 1100), y2 = real(-300, 900);
        const QRect within(int(real(-50, 800)), int(real(-50, 620)), int(real(0, 200)), int(real(0, 200)));
        Canvas whole, part;
        whole.line(x1, y1, x2, y2, white);
        part.line(x1, y1, x2, y2, white, within);
        std::set<std::pair<int, int>> expected;
        for (const auto &p : pixelsOf(whole.image(), white)) {
            if (within.contains(p.first, p.second))
                expected.insert(p);
        }
        QVERIFY2(pixelsOf(part.image(), white) == expected, qPrintable(QStringLiteral("segment %1").arg(i)));
    }
}

void TestRaster::ringsAreClosed_data()
{
    QTest::addColumn<QPointF>("centre");
    QTest::addColumn<int>("radius");
    for (int r : { 1, 2, 3, 7, 30, 40, 99 })
        QTest::addRow("radius %d", r) << QPointF(400.4, 300.6) << r;
    QTest::newRow("cut by the left edge") << QPointF(10, 300) << 40;
    QTest::newRow("cut by a corner") << QPointF(800, 625) << 30;
}

// A fill from the centre stays inside the ring, and the ring keeps to its radius.
void TestRaster::ringsAreClosed()
{
    QFETCH(QPointF, centre);
    QFETCH(int, radius);
    Canvas c;
    c.setDrawWidth(1);
    c.circle(float(centre.x()), float(centre.y()), float(radius), white);
    const QPoint m(qFloor(centre.x() + 0.5), qFloor(centre.y() + 0.5));
    for (const auto &[x, y] : pixelsOf(c.image(), white)) {
        const double d = std::hypot(x - m.x(), y - m.y());
        QVERIFY2(std::abs(d - radius) <= 1, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
    }
    if (radius < 2)
        return;
    c.setFillColor(QBColor(Palette::LightRed));
    QVERIFY(c.floodFill(m.x(), m.y(), white));
    for (const auto &[x, y] : pixelsOf(c.image(), QBColor(Palette::LightRed)))
        QVERIFY(std::hypot(x - m.x(), y - m.y()) < radius);
}

void TestRaster::wideLinesHaveRoundEnds_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QLineF>("segment");
    for (int w : { 3, 6, 15, 25 }) {
        QTest::addRow("width %d, flat", w) << w << QLineF(200, 300, 500, 300);
        QTest::addRow("width %d, slanted", w) << w << QLineF(200.5, 200.25, 520, 410);
        QTest::addRow("width %d, one point", w) << w << QLineF(300, 300, 300, 300);
    }
}

// Around each end the stroke is a disc of the width: pixels well inside half
// the width of an end are painted, whichever way they lie from it, and pixels
// beyond half the width of the segment are not.
void TestRaster::wideLinesHaveRoundEnds()
{
    QFETCH(int, width);
    QFETCH(QLineF, segment);
    Canvas c;
    c.setDrawWidth(width);
    c.line(float(segment.x1()), float(segment.y1()), float(segment.x2()), float(segment.y2()), white);
    const QImage &img = c.image();
    const double r = width / 2.0;
    const QPointF ends[2] = { QPointF(qFloor(segment.x1() + 0.5), qFloor(segment.y1() + 0.5)),
                              QPointF(qFloor(segment.x2() + 0.5), qFloor(segment.y2() + 0.5)) };
    for (const QPointF &e : ends) {
        for (int deg = 0; deg < 360; deg += 15) {
            const double t = qDegreesToRadians(double(deg));
            const QPoint p = QPointF(e.x() + (r - 1.5) * std::cos(t), e.y() + (r - 1.5) * std::sin(t)).toPoint();
            QVERIFY2(img.pixel(p) == white, qPrintable(QStringLiteral("%1 degrees off an end").arg(deg)));
        }
    }
    const QLineF axis(ends[0], ends[1]);
    for (const auto &[x, y] : pixelsOf(img, white)) {
        {
            // Distance from the segment, with the half-pixel shift of even widths.
            const QPointF p = QPointF(x, y) + (width % 2 ? QPointF() : QPointF(0.5, 0.5));
            const double len2 = axis.dx() * axis.dx() + axis.dy() * axis.dy();
            const double u = len2 > 0 ? std::clamp(((p.x() - axis.x1()) * axis.dx() + (p.y() - axis.y1()) * axis.dy()) / len2, 0.0, 1.0) : 0;
            const double d = std::hypot(p.x() - (axis.x1() + u * axis.dx()), p.y() - (axis.y1() + u * axis.dy()));
            QVERIFY2(d <= r + 1, qPrintable(QStringLiteral("%1,%2 lies %3 off").arg(x).arg(y).arg(d)));
        }
    }
}

void TestRaster::onlyTheColourChangesNotThePixels_data()
{
    seedRows({ 21u, 22u, 23u });
}

// The same call in three colours covers the same pixels: on a fresh canvas,
// in the back colour over a painted one, and over a printed picture.
void TestRaster::onlyTheColourChangesNotThePixels()
{
    QFETCH(quint32, seed);
    Scribbler scribbler(seed);
    const QRgb blue = QBColor(Palette::LightBlue), red = QBColor(Palette::LightRed);
    for (int i = 0; i < 40; ++i) {
        Canvas fresh, painted, printed;
        for (Canvas *c : { &painted, &printed }) {
            c->setFillColor(blue);
            c->floodFill(0, 0, white);
        }
        printed.takePicture();
        const int width = scribbler.pick(0, 1) ? 1 : scribbler.pick(2, 25);
        // (each draw in its own statement: a fixed order)
        const float x1 = scribbler.coordinate(-60, 866), y1 = scribbler.coordinate(-60, 690);
        const float x2 = scribbler.coordinate(-60, 866), y2 = scribbler.coordinate(-60, 690);
        const float radius = float(scribbler.pick(0, 90));
        const std::pair<Canvas *, QRgb> calls[] = { { &fresh, white }, { &painted, green }, { &printed, red } };
        for (const auto &[c, colour] : calls) {
            c->setDrawWidth(width);
            if (i % 2)
                c->line(x1, y1, x2, y2, colour);
            else
                c->circle(x1, y1, radius, colour);
        }
        const auto pixels = pixelsOf(fresh.image(), white);
        QCOMPARE(pixelsOf(painted.image(), green), pixels);
        QCOMPARE(pixelsOf(printed.image(), red), pixels);
    }
}

void TestRaster::sectorsAsWithTheWholeBorder_data()
{
    seedRows({ 31u, 32u, 33u, 34u });
}

// The painter draws the white border only where its fill can meet it. Drawn
// the plain way, step by step with both sides whole, the image comes out the
// same: over scribbles, for stars near and far, flat,
// pointed and folded onto one point.
void TestRaster::sectorsAsWithTheWholeBorder()
{
    QFETCH(quint32, seed);
    Scribbler mineScribbler(seed), theirScribbler(seed), shapes(seed + 100);
    for (int i = 0; i < 40; ++i) {
        // The same scribbles under both.
        Canvas mine, theirs;
        for (int k = 0; k < 4; ++k) {
            mineScribbler.step(mine);
            const QByteArray op = theirScribbler.step(theirs);
            for (Canvas *c : { &mine, &theirs }) {
                if (op == "clear")
                    c->clear();
                else if (op == "picture")
                    c->takePicture();
            }
        }
        StarFigure f;
        const int shape = shapes.pick(0, 3);
        for (PointF &v : f.vertex) {
            v.x = shape == 0 ? 400 : shapes.coordinate(-100, 900);
            v.y = shape == 0 ? 300 : shapes.coordinate(-100, 730);
            if (shape == 1)
                v.y = 325 + (v.y - 325) * 0.01f;
        }
        const std::array<int, 5> shown = ComputeTipAngles(f).value;
        PaintAngleSectors(mine, f, shown);

        struct Tip { int a1, b1, a2, b2, colour; double d1, d2; bool turn; };
        const Tip tips[5] = {
            { 0, 1, 4, 0, Palette::LightYellow, f.dirAB, f.dirAE, !(f.dirAB < f.dirAE) },
            { 0, 1, 1, 2, Palette::LightRed, f.dirBA, f.dirBC, !(f.dirBA > f.dirBC) },
            { 1, 2, 2, 3, Palette::LightMagenta, f.dirCB, f.dirCD, !(f.dirCB > f.dirCD) },
            { 2, 3, 3, 4, Palette::LightBlue, f.dirDC, f.dirDE, !(f.dirDC > f.dirDE) },
            { 3, 4, 4, 0, Palette::LightGreen, f.dirED, double(f.dirEA), !(f.dirED > double(f.dirEA)) },
        };
        const int width = theirs.drawWidth();
        theirs.setDrawWidth(1);
        const auto &v = f.vertex;
        for (int k = 0; k < 5; ++k) {
            const Tip &t = tips[k];
            const int r = SectorRadius(shown[k]);
            theirs.line(v[t.a1].x, v[t.a1].y, v[t.b1].x, v[t.b1].y, white);
            theirs.line(v[t.a2].x, v[t.a2].y, v[t.b2].x, v[t.b2].y, white);
            theirs.circle(v[k].x, v[k].y, float(r), white);
            theirs.setFillStyle(Canvas::FillStyle::Solid);
            theirs.setFillColor(QBColor(t.colour));
            const double m = (t.d1 + t.d2) / 2 + (t.turn ? 180 : 0);
            const double sx = std::nearbyint(v[k].x + 10 * std::cos(m * Pi / 180));
            const double sy = std::nearbyint(v[k].y - 10 * std::sin(m * Pi / 180));
            if (std::abs(sx) < 1e9 && std::abs(sy) < 1e9)
                theirs.floodFill(int(sx), int(sy), white);
            theirs.setFillStyle(Canvas::FillStyle::Transparent);
            theirs.circle(v[k].x, v[k].y, float(r), green);
            theirs.line(v[t.a1].x, v[t.a1].y, v[t.b1].x, v[t.b1].y, green);
            theirs.line(v[t.a2].x, v[t.a2].y, v[t.b2].x, v[t.b2].y, green);
        }
        theirs.setDrawWidth(width);
        const QPoint at = firstDifference(mine.image(), theirs.image());
        QVERIFY2(at.x() < 0, qPrintable(QStringLiteral("star %1: pixel %2,%3").arg(i).arg(at.x()).arg(at.y())));
    }
}

QTEST_GUILESS_MAIN(TestRaster)
#include "tst_raster.moc"
