// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Canvas.h"
#include "Image.h"

// The canvas as a front end last asked its screen to show it, and which tiles
// differ from that. A drag clears and repaints every sector on each move,
// mostly to the same pixels as before, so of the tiles drawn into only a few
// have changed.
class ShownCanvas
{
public:
    // The canvas as it is now is shown: nothing drawn so far is a change.
    void showAll(Canvas &canvas);
    // Adds to `into` the tiles drawn into since the last call whose pixels
    // differ from what is shown, and takes them to be shown from now on.
    // Before anything was shown, every tile has changed.
    void takeChangedTiles(Canvas &canvas, Canvas::Tiles &into);

private:
    Image m_pixels;
    // The tiles shown with pixels that may differ from what a clear gives,
    // and the picture a clear gave then. A tile drawn into that holds only
    // what a clear gives, now and when it was shown, is as it was: its pixels
    // need no comparing, and most of what is drawn ends as it began (the
    // sectors' borders, drawn and erased again).
    Canvas::Tiles m_unclear;
    int m_pictureCount = 0;
};
