// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// How the board is shown, as the core decides it, for the page: its fit in
// the viewport and the values' places (layout.js, print.js), and the name's cut (nameCut.js), asked step by
// step, the page measuring each text in the font it shows the name in.

#include "BoardLayout.h"
#include "NameCut.h"

#include <emscripten/emscripten.h>

#include <optional>

namespace {

std::optional<NameCut> cut;
BoardFit fit;

// What CSS takes a point to be.
constexpr double CssPixelsPerInch = 96;

} // namespace

extern "C" {

// The board in a viewport of that many CSS pixels; the page scrolls itself,
// with no bar taking room from the viewport. The getters read this fit.
EMSCRIPTEN_KEEPALIVE void layout_fit(int width, int height)
{
    fit = FitBoard(width, height);
}

EMSCRIPTEN_KEEPALIVE double layout_scale()
{
    return fit.scale;
}

EMSCRIPTEN_KEEPALIVE double layout_left()
{
    return fit.left;
}

EMSCRIPTEN_KEEPALIVE double layout_top()
{
    return fit.top;
}

EMSCRIPTEN_KEEPALIVE int layout_scrolls()
{
    return fit.scrolls;
}

// The scrolled board's size in whole CSS pixels.
EMSCRIPTEN_KEEPALIVE int layout_boardWidth()
{
    return fit.boardWidth;
}

EMSCRIPTEN_KEEPALIVE int layout_boardHeight()
{
    return fit.boardHeight;
}

// Where angle row k's value starts, in design pixels, for a text that wide.
EMSCRIPTEN_KEEPALIVE double layout_valueLeft(int row, double textWidth)
{
    return ValueLeft(row, textWidth);
}

// A text's size in CSS points at that scale.
EMSCRIPTEN_KEEPALIVE double layout_textPoints(double points, double scale)
{
    return TextPoints(points, scale, CssPixelsPerInch);
}

// Starts the cut of the label's whole text; the first text to measure.
EMSCRIPTEN_KEEPALIVE const char *name_cut(const char *text)
{
    cut.emplace(text, NameRoom());
    return cut->candidate().c_str();
}

// The width of the text last asked about, in design pixels; the next text
// to measure, or null once the cut is made.
EMSCRIPTEN_KEEPALIVE const char *name_measured(double width)
{
    cut->measured(width);
    return cut->measuring() ? cut->candidate().c_str() : nullptr;
}

// What the label shows.
EMSCRIPTEN_KEEPALIVE const char *name_shown()
{
    return cut->shown().c_str();
}

}
