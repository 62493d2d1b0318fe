// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <string>

// Geometry of the star: plain values, no toolkit. Vertices are canvas pixels
// (origin top-left, y down); directions are degrees counter-clockwise with y up.

// Pi as the board takes it wherever degrees and radians meet: the shown angles
// and the sectors' fill seeds are computed with it, and a truer value would
// shift them.
constexpr double Pi = 3.14;

struct PointF
{
    float x = 0;
    float y = 0;
};

struct StarFigure
{
    // A..E, vertex number n lives at index n - 1.
    std::array<PointF, 5> vertex{};

    double dirAB = 0;
    double dirAE = 0;
    double dirBA = 0;
    double dirBC = 0;
    double dirCB = 0;
    double dirCD = 0;
    double dirDC = 0;
    double dirDE = 0;
    double dirED = 0;
    float dirEA = 0; // single precision on purpose: the angle at E is formed from the rounded value
};

struct Segment
{
    PointF start;
    PointF end;
};

// Where each letter sits relative to its vertex at a reset.
inline constexpr std::array<PointF, 5> kLetterOffset{ { { -10, -60 }, { -40, 20 }, { 30, -25 }, { -50, -20 }, { 15, 25 } } };

inline constexpr std::array<PointF, 5> kInitialVertex{ { { 400, 100 }, { 150, 500 }, { 600, 200 }, { 100, 250 }, { 650, 550 } } };

void SetInitialVertices(StarFigure &figure);

// Side k runs from vertex k + 1 to the next vertex on the path A-B-C-D-E-A.
Segment SideOf(const StarFigure &figure, int k);

// Letter k's position after a reset: vertex k + 1 plus its offset.
PointF InitialLetterPosition(const StarFigure &figure, int k);

// Index of the side that starts at vertex n and of the side that ends there.
constexpr int SideStartingAt(int n) { return n - 1; }
constexpr int SideEndingAt(int n) { return (n + 3) % 5; }

// Moves vertex n (1..5) and its letter by the same deltas; the letter keeps its own offset.
void MoveVertex(StarFigure &figure, std::array<PointF, 5> &letters, int n, float dx, float dy);

// Direction from p toward q in degrees, in [0, 360). Coinciding points keep `previous`.
double Direction(PointF p, PointF q, double previous);

struct TipAngles
{
    std::array<int, 5> value{}; // shown values of A..E
    int total = 0;              // rounded once from the unrounded sum
};

// Writes the ten directions and returns the five tip values and the total.
TipAngles ComputeTipAngles(StarFigure &figure);

// The value text: one leading space, then the digits.
std::string ValueText(int value);
