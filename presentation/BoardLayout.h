// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// How the board fills a window, for both front ends: every control at its
// design rectangle times one scale, as large as fits, centred; below half
// size the board keeps that size and the window scrolls. Sizes are in the
// window's own pixels (the page's: CSS pixels).

inline constexpr double SmallestScale = 0.5;
// Text stays readable on the smallest board: no text smaller than this.
inline constexpr double SmallestTextPixels = 7;

struct BoardFit
{
    double scale = 1;
    // The board's top-left corner in the window; where the window scrolls
    // that way, its start.
    double left = 0, top = 0;
    // Below the smallest scale.
    bool scrolls = false;
    bool scrollsAcross = false, scrollsDown = false;
    // The scrolled board in whole pixels, and what the scroll bars leave
    // of the window.
    int boardWidth = 0, boardHeight = 0;
    int viewWidth = 0, viewHeight = 0;
    // How far each way the board can be scrolled.
    int acrossRange = 0, downRange = 0;
};

// The board in a window of that size. `scrollBar` is the width of a scroll
// bar that takes its room from the window (none where the page itself
// scrolls).
BoardFit FitBoard(int width, int height, int scrollBar = 0);

// Where the value of angle row k (0–4 the tips, 5 the total) starts, in
// design pixels, for a text that wide: at its design place, but never into
// the degree sign after it (" 180" in the large face is wider than the room
// the form gives it).
double ValueLeft(int row, double textWidth);

// A text's size in points at that scale, never below the smallest text on a
// screen of that many pixels to the inch.
double TextPoints(double designPoints, double scale, double dotsPerInch);
double SmallestTextPoints(double dotsPerInch);
