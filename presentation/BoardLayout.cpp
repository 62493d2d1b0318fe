// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BoardLayout.h"

#include "DesignTable.h"
#include "WindowGeometry.h"

#include <algorithm>
#include <cmath>
#include <string>

// Scales the fixed design size to a window and places text on it. The tighter direction sets the
// one scale; the board is then centred or, below the smallest scale, held at that scale with
// scroll ranges worked out. The text helpers keep a minimum size and keep values clear of their
// sign.
BoardFit FitBoard(int width, int height, int scrollBar)
{
    constexpr double DesignWidth = WindowGeometry::Width, DesignHeight = WindowGeometry::Height;
    BoardFit fit;
    fit.scale = std::min(width / DesignWidth, height / DesignHeight);
    fit.viewWidth = width;
    fit.viewHeight = height;
    if (fit.scale >= SmallestScale) {
        fit.left = (width - DesignWidth * fit.scale) / 2;
        fit.top = (height - DesignHeight * fit.scale) / 2;
        return fit;
    }
    fit.scale = SmallestScale;
    fit.scrolls = true;
    fit.boardWidth = int(std::ceil(DesignWidth * fit.scale));
    fit.boardHeight = int(std::ceil(DesignHeight * fit.scale));
    // A bar one way may take the room that the other way needed.
    bool across = width < fit.boardWidth, down = height < fit.boardHeight;
    // For a 400 by 300 board in a 390 by 310 window, a 15-pixel bar across leaves 295 rows, so
    // both bars are needed.
    down = down || (across && height - scrollBar < fit.boardHeight);
    across = across || (down && width - scrollBar < fit.boardWidth);
    fit.scrollsAcross = across;
    fit.scrollsDown = down;
    fit.viewWidth = width - (down ? scrollBar : 0);
    fit.viewHeight = height - (across ? scrollBar : 0);
    fit.acrossRange = std::max(0, fit.boardWidth - fit.viewWidth);
    fit.downRange = std::max(0, fit.boardHeight - fit.viewHeight);
    fit.left = across ? 0 : (fit.viewWidth - DesignWidth * fit.scale) / 2;
    fit.top = down ? 0 : (fit.viewHeight - DesignHeight * fit.scale) / 2;
    return fit;
}

double SmallestTextPoints(double dotsPerInch)
{
    // At 96 dots per inch, 7 pixels make 5.25 points.
    return SmallestTextPixels * 72 / dotsPerInch;
}

double TextPoints(double designPoints, double scale, double dotsPerInch)
{
    return std::max(designPoints * scale, SmallestTextPoints(dotsPerInch));
}

double ValueLeft(int row, double textWidth)
{
    const std::string k = std::to_string(row);
    const double left = DesignOf(("Label5_" + k).c_str()).rect.x;
    const double sign = DesignOf(("Label6_" + k).c_str()).rect.x;
    // With left 100, sign 130 and width 35, the text starts at 95 and ends at the sign.
    return std::min(left, sign - textWidth);
}
