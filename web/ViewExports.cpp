// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The canvas view's calls from the page (canvasView.js).

#include "Board.h"
#include "CanvasView.h"
#include "ShownCanvas.h"

#include <emscripten/emscripten.h>

#include <cstdio>

namespace {

CanvasView view(PixelFormat::Rgba8);
// The canvas as the page's canvas was last given it.
ShownCanvas shown;
std::vector<int> rects;

// What one call renders at most: small enough to stay in the processor's
// caches, large enough that a whole canvas takes few calls.
constexpr std::size_t Budget = 4 << 20;

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void view_setGeometry(double k, double phaseX, double phaseY, int width, int height)
{
    view.setGeometry(k, phaseX, phaseY, width, height);
}

// Renders the next changed rectangles; their places and pixels are read
// through view_rects(): x, y, width, height and the address of their RGBA rows.
EMSCRIPTEN_KEEPALIVE int view_render()
{
    Canvas::Tiles changed;
    TakeBoardChanges(shown, changed);
    view.addTiles(changed);
    const std::vector<Rect> done = view.render(BoardCanvas().image(), BoardOverlay(), Budget);
    rects.clear();
    std::size_t at = 0;
    for (const Rect &r : done) {
        rects.insert(rects.end(), { r.left(), r.top(), r.width(), r.height(), int(reinterpret_cast<std::uintptr_t>(view.pixels() + at)) });
        at += std::size_t(r.width()) * std::size_t(r.height()) * 4;
    }
    return int(done.size());
}

EMSCRIPTEN_KEEPALIVE const int *view_rects()
{
    return rects.data();
}

// The hash of the board's whole view at a geometry, in hexadecimal, as the
// native replay tool prints it: for the tests.
EMSCRIPTEN_KEEPALIVE const char *view_hash(double k, double phase)
{
    static char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(ViewHash(BoardCanvas().image(), BoardOverlay(), k, phase)));
    return text;
}

}
