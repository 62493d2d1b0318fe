// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "StarFigure.h"

#include <QTest>

#include <cmath>

using Vertices = std::array<PointF, 5>;
using Values = std::array<int, 5>;
// QTest::addColumn and QFETCH carry cell values by metatype, so both array types are declared as
// metatypes here.
Q_DECLARE_METATYPE(Vertices)
Q_DECLARE_METATYPE(Values)

namespace {
// Marks a table cell that is not checked. It cannot clash with a real expectation, since the
// tables expect nothing below 0.
constexpr int Any = -1;

// Reflects the star about x = 400 in its own copy, so A stays put. Reversing the turn makes each
// tip 360 minus its old angle: 61 becomes 299, and the total becomes 5 * 360 - 180 = 1620.
Vertices mirrored(Vertices v)
{
    for (auto &p : v)
        p.x = 800 - p.x;
    return v;
}
} // namespace

// Checks the star's geometry without a window: directions between points, the rounded tip angles
// with their total, and vertex moves. ComputeTipAngles both returns the angles and leaves the ten
// directions in the figure it is given, so some tests read the figure after the call, and one
// calls it twice to see what survives.
class TestFigure : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void angles_data();
    void angles();
    void directionOfAxisNeighbours_data();
    void directionOfAxisNeighbours();
    void initialDirections();
    void coincidingVerticesKeepEarlierDirections();
    void moveVertexCarriesItsLetterOnly();
};

void TestFigure::angles_data()
{
    QTest::addColumn<Vertices>("vertices");
    QTest::addColumn<Values>("shown");
    QTest::addColumn<int>("total");

    // The shown values add up to 179; the total is rounded once from the exact sum.
    QTest::newRow("initial") << kInitialVertex << Values{ 61, 24, 28, 34, 32 } << 180;
    Vertices bBelowA = kInitialVertex;
    bBelowA[1] = { 400, 500 };
    QTest::newRow("B straight below A") << bBelowA << Values{ 29, 34, 51, 34, 32 } << 180;
    QTest::newRow("mirrored: path runs the other way") << mirrored(kInitialVertex) << Values{ 299, 336, 332, 326, 328 } << 1620;
    // E halfway along A-B: both rays at A coincide.
    Vertices zeroAtA = kInitialVertex;
    zeroAtA[4] = { 275, 300 };
    QTest::newRow("zero difference at A shows 0") << zeroAtA << Values{ 0, Any, Any, Any, Any } << Any;
    // C halfway along D-E: both rays at D coincide.
    Vertices zeroAtD = kInitialVertex;
    zeroAtD[2] = { 375, 400 };
    QTest::newRow("zero difference at D shows 360") << zeroAtD << Values{ Any, Any, Any, 360, Any } << Any;
}

void TestFigure::angles()
{
    QFETCH(Vertices, vertices);
    QFETCH(Values, shown);
    QFETCH(int, total);

    StarFigure figure;
    figure.vertex = vertices;
    const TipAngles angles = ComputeTipAngles(figure);
    for (int k = 0; k < 5; ++k) {
        if (shown[k] != Any)
            QCOMPARE(angles.value[k], shown[k]);
    }
    if (total != Any)
        QCOMPARE(angles.total, total);
}

void TestFigure::directionOfAxisNeighbours_data()
{
    QTest::addColumn<float>("qx");
    QTest::addColumn<float>("qy");
    QTest::addColumn<double>("direction");
    QTest::newRow("right") << 150.f << 100.f << 0.0;
    QTest::newRow("left") << 50.f << 100.f << 180.0;
    QTest::newRow("above") << 100.f << 20.f << 90.0;
    QTest::newRow("below") << 100.f << 180.f << 270.0;
    // With Pi at 3.14 the arctangent reaches past 90 just right of straight up.
    QTest::newRow("just right of up") << 100.001f << 0.f << 90.0458;
    // Mirror image of the row above: 180 - 90.0458 = 89.9542. The direction thus drops slightly as
    // the point crosses the vertical from right to left.
    QTest::newRow("just left of up") << 99.999f << 0.f << 89.9542;
}

void TestFigure::directionOfAxisNeighbours()
{
    QFETCH(float, qx);
    QFETCH(float, qy);
    QFETCH(double, direction);
    // Screen y grows downwards, yet a point above gives 90. The -1 matches no expected direction,
    // so getting it back would fail the row.
    QVERIFY(qAbs(Direction({ 100, 100 }, { qx, qy }, -1) - direction) < 1e-3);
}

void TestFigure::initialDirections()
{
    StarFigure f;
    f.vertex = kInitialVertex;
    ComputeTipAngles(f);
    // Tip angles are differences of these: at A 299.024 - 238.024 = 61, at D 5.713 - 331.375 + 360
    // = 34.338, shown as 34.
    const double expected[10] = { 238.024, 299.024, 58.024, 33.707, 213.707, 185.713, 5.713, 331.375, 151.375, 119.024 };
    const double actual[10] = { f.dirAB, f.dirAE, f.dirBA, f.dirBC, f.dirCB, f.dirCD, f.dirDC, f.dirDE, f.dirED, f.dirEA };
    // The expected values have three decimals, so the tolerance is half a unit of the last one.
    for (int i = 0; i < 10; ++i)
        QVERIFY2(qAbs(actual[i] - expected[i]) < 5e-4, qPrintable(QString::number(i)));
    // Stored in single precision.
    QCOMPARE(double(f.dirEA), double(float(f.dirEA)));
}

void TestFigure::coincidingVerticesKeepEarlierDirections()
{
    StarFigure f;
    f.vertex = kInitialVertex;
    ComputeTipAngles(f);
    // Copied before B moves, because the next ComputeTipAngles call works on the same figure.
    const double dirAB = f.dirAB, dirBA = f.dirBA;

    f.vertex[1] = f.vertex[0]; // B dragged exactly onto A
    const TipAngles angles = ComputeTipAngles(f);
    QCOMPARE(f.dirAB, dirAB);
    QCOMPARE(f.dirBA, dirBA);
    // A's rays are unchanged; B's angle is formed from the kept dirBA.
    QCOMPARE(angles.value[0], 61);
    const double diff = dirBA - f.dirBC;
    // Rounds to the nearest degree after lifting a negative difference by 360. Here dirBC is now
    // about 333.42, so 58.02 - 333.42 + 360 = 84.6 gives 85.
    QCOMPARE(angles.value[1], int(std::floor(diff >= 0 ? diff + 0.5 : diff + 360.5)));
}

void TestFigure::moveVertexCarriesItsLetterOnly()
{
    StarFigure f;
    SetInitialVertices(f);
    std::array<PointF, 5> letters;
    for (int k = 0; k < 5; ++k)
        letters[k] = InitialLetterPosition(f, k);
    const auto before = letters;

    // MoveVertex counts vertices from 1, whereas the arrays and InitialLetterPosition count from
    // 0: 2 means B, at index 1.
    MoveVertex(f, letters, 2, 10, -5);
    QCOMPARE(f.vertex[1].x, 160.f);
    QCOMPARE(f.vertex[1].y, 495.f);
    QCOMPARE(letters[1].x, 120.f);
    QCOMPARE(letters[1].y, 515.f);
    for (int k : { 0, 2, 3, 4 }) {
        QCOMPARE(letters[k].x, before[k].x);
        QCOMPARE(f.vertex[k].x, kInitialVertex[k].x);
    }

    // The opposite offset must bring vertex and letter back exactly, with no drift.
    MoveVertex(f, letters, 2, -10, 5);
    QCOMPARE(f.vertex[1].x, 150.f);
    QCOMPARE(letters[1].y, 520.f);
    // Nothing clamps a vertex to the canvas.
    MoveVertex(f, letters, 5, 1000, -2000);
    QCOMPARE(f.vertex[4].x, 1650.f);
    QCOMPARE(f.vertex[4].y, -1450.f);
}

// No application object is created; these tests need neither widgets nor an event loop.
QTEST_APPLESS_MAIN(TestFigure)
#include "tst_figure.moc"
