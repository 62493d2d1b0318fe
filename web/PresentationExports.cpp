// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// How the board is shown, as the core decides it, for the page (nameCut.js):
// the name's cut, asked step by step, the page measuring each text in the
// font it shows the name in.

#include "NameCut.h"

#include <emscripten/emscripten.h>

#include <optional>

namespace {

std::optional<NameCut> cut;

} // namespace

extern "C" {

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
