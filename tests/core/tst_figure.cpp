// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Cases.h"
#include "StarFigure.h"

#include <gtest/gtest.h>

namespace {

using Vertices = std::array<PointF, 5>;
using Values = std::array<int, 5>;
constexpr int Any = -1;

Vertices mirrored(Vertices v)
{
    for (auto &p : v)
        p.x = 800 - p.x;
    return v;
}

Vertices initialWith(int k, PointF p)
{
    Vertices v = kInitialVertex;
    v[k] = p;
    return v;
}

struct AngleCase
{
    const char *name;
    Vertices vertices;
    Values shown;
    int total;
};

class Angles : public testing::TestWithParam<AngleCase>
{
};

TEST_P(Angles, shownValuesAndTotal)
{
    const AngleCase &c = GetParam();
    StarFigure figure;
    figure.vertex = c.vertices;
    const TipAngles angles = ComputeTipAngles(figure);
    for (int k = 0; k < 5; ++k) {
        if (c.shown[k] != Any) {
            EXPECT_EQ(angles.value[k], c.shown[k]) << "tip " << k;
        }
    }
    if (c.total != Any) {
        EXPECT_EQ(angles.total, c.total);
    }
}

INSTANTIATE_TEST_SUITE_P(Figure, Angles,
    testing::Values(
        // The shown values add up to 179; the total is rounded once from the exact sum.
        AngleCase{ "initial", kInitialVertex, { 61, 24, 28, 34, 32 }, 180 },
        AngleCase{ "BStraightBelowA", initialWith(1, { 400, 500 }), { 29, 34, 51, 34, 32 }, 180 },
        AngleCase{ "mirroredPathRunsTheOtherWay", mirrored(kInitialVertex), { 299, 336, 332, 326, 328 }, 1620 },
        // E halfway along A-B: both rays at A coincide.
        AngleCase{ "zeroDifferenceAtAShows0", initialWith(4, { 275, 300 }), { 0, Any, Any, Any, Any }, Any },
        // C halfway along D-E: both rays at D coincide.
        AngleCase{ "zeroDifferenceAtDShows360", initialWith(2, { 375, 400 }), { Any, Any, Any, 360, Any }, Any }),
    cases::ByName());

struct DirectionCase
{
    const char *name;
    PointF q;
    double direction;
};

class Directions : public testing::TestWithParam<DirectionCase>
{
};

TEST_P(Directions, fromACentreToItsNeighbour)
{
    const DirectionCase &c = GetParam();
    EXPECT_NEAR(Direction({ 100, 100 }, c.q, -1), c.direction, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Figure, Directions,
    testing::Values(
        DirectionCase{ "right", { 150, 100 }, 0.0 },
        DirectionCase{ "left", { 50, 100 }, 180.0 },
        DirectionCase{ "above", { 100, 20 }, 90.0 },
        DirectionCase{ "below", { 100, 180 }, 270.0 },
        // With Pi at 3.14 the arctangent reaches past 90 just right of straight up.
        DirectionCase{ "justRightOfUp", { 100.001f, 0 }, 90.0458 },
        DirectionCase{ "justLeftOfUp", { 99.999f, 0 }, 89.9542 }),
    cases::ByName());

TEST(Figure, initialDirections)
{
    StarFigure f;
    f.vertex = kInitialVertex;
    ComputeTipAngles(f);
    const double expected[10] = { 238.024, 299.024, 58.024, 33.707, 213.707, 185.713, 5.713, 331.375, 151.375, 119.024 };
    const double actual[10] = { f.dirAB, f.dirAE, f.dirBA, f.dirBC, f.dirCB, f.dirCD, f.dirDC, f.dirDE, f.dirED, f.dirEA };
    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR(actual[i], expected[i], 5e-4) << "direction " << i;
    // Stored in single precision.
    EXPECT_EQ(double(f.dirEA), double(float(f.dirEA)));
}

TEST(Figure, coincidingVerticesKeepEarlierDirections)
{
    StarFigure f;
    f.vertex = kInitialVertex;
    ComputeTipAngles(f);
    const double dirAB = f.dirAB, dirBA = f.dirBA;

    f.vertex[1] = f.vertex[0]; // B dragged exactly onto A
    const TipAngles angles = ComputeTipAngles(f);
    EXPECT_EQ(f.dirAB, dirAB);
    EXPECT_EQ(f.dirBA, dirBA);
    // A's rays are unchanged; B's angle is formed from the kept dirBA (58.024)
    // and the ray from A's place to C (333.421): 58.024 - 333.421 + 360 = 84.603.
    EXPECT_EQ(angles.value[0], 61);
    EXPECT_EQ(angles.value[1], 85);
}

TEST(Figure, moveVertexCarriesItsLetterOnly)
{
    StarFigure f;
    SetInitialVertices(f);
    std::array<PointF, 5> letters;
    for (int k = 0; k < 5; ++k)
        letters[k] = InitialLetterPosition(f, k);
    const auto before = letters;

    MoveVertex(f, letters, 2, 10, -5);
    EXPECT_EQ(f.vertex[1].x, 160.f);
    EXPECT_EQ(f.vertex[1].y, 495.f);
    EXPECT_EQ(letters[1].x, 120.f);
    EXPECT_EQ(letters[1].y, 515.f);
    for (int k : { 0, 2, 3, 4 }) {
        EXPECT_EQ(letters[k].x, before[k].x);
        EXPECT_EQ(f.vertex[k].x, kInitialVertex[k].x);
    }

    MoveVertex(f, letters, 2, -10, 5);
    EXPECT_EQ(f.vertex[1].x, 150.f);
    EXPECT_EQ(letters[1].y, 520.f);
    // Nothing clamps a vertex to the canvas.
    MoveVertex(f, letters, 5, 1000, -2000);
    EXPECT_EQ(f.vertex[4].x, 1650.f);
    EXPECT_EQ(f.vertex[4].y, -1450.f);
}

} // namespace
