// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// A stand-in for the window object until it is a core of its own: the star,
// its sectors and the drag of a vertex, with nothing else of the board. The
// page's wiring (wiring.js) calls these; they give way to calls into the
// window object, which owns all of this.

#include "Board.h"
#include "Overlay.h"
#include "Palette.h"
#include "SectorPainter.h"
#include "StarFigure.h"

#include <emscripten/emscripten.h>

#include <cmath>

namespace {

struct Board
{
    Canvas canvas;
    Overlay overlay{ Rect(0, 0, Canvas::Width, Canvas::Height) };
    StarFigure figure;
    std::array<PointF, 5> letters{};
    std::array<LineObject *, 5> sides{};
    std::array<int, 5> shown{};
    int dragVertex = 0;
    float lastX = 0, lastY = 0;

    void paint()
    {
        const TipAngles angles = ComputeTipAngles(figure);
        shown = angles.value;
        PaintAngleSectors(canvas, figure, shown);
    }
    void placeSides()
    {
        for (int k = 0; k < 5; ++k) {
            const Segment side = SideOf(figure, k);
            sides[k]->setStart(side.start.x, side.start.y);
            sides[k]->setEnd(side.end.x, side.end.y);
        }
    }
};

Board &board()
{
    static Board b;
    return b;
}

} // namespace

const Canvas &BoardCanvas()
{
    return board().canvas;
}

const Overlay &BoardOverlay()
{
    return board().overlay;
}

void TakeBoardChanges(Canvas::Tiles &into)
{
    board().canvas.takeChangedTiles(into);
    board().overlay.takeDirtyTiles(into);
}

extern "C" {

EMSCRIPTEN_KEEPALIVE void board_start()
{
    Board &b = board();
    for (LineObject *&side : b.sides) {
        side = b.overlay.addLine();
        side->setColor(QBColor(Palette::White));
        side->setWidth(4);
    }
    b.overlay.shape()->setVisible(false);
    b.canvas.setDrawWidth(3);
    b.canvas.clear();
    SetInitialVertices(b.figure);
    b.paint();
    b.placeSides();
    for (int k = 0; k < 5; ++k)
        b.letters[k] = InitialLetterPosition(b.figure, k);
}

// A left press picks the last vertex within reach, a right press repaints.
EMSCRIPTEN_KEEPALIVE void board_mouseDown(int button, int, float x, float y)
{
    Board &b = board();
    if (button == 1) {
        b.dragVertex = 0;
        for (int n = 1; n <= 5; ++n) {
            const PointF v = b.figure.vertex[n - 1];
            if (std::abs(x - v.x) <= 50 && std::abs(y - v.y) <= 50)
                b.dragVertex = n;
        }
    } else if (button == 2) {
        b.canvas.clear();
        PaintAngleSectors(b.canvas, b.figure, b.shown);
    }
    b.lastX = x;
    b.lastY = y;
}

EMSCRIPTEN_KEEPALIVE void board_mouseMove(int, int, float x, float y)
{
    Board &b = board();
    if (b.dragVertex != 0) {
        const int n = b.dragVertex;
        MoveVertex(b.figure, b.letters, n, x - b.lastX, y - b.lastY);
        const PointF v = b.figure.vertex[n - 1];
        b.sides[SideStartingAt(n)]->setStart(v.x, v.y);
        b.sides[SideEndingAt(n)]->setEnd(v.x, v.y);
        b.canvas.clear();
        b.paint();
    }
    b.lastX = x;
    b.lastY = y;
}

EMSCRIPTEN_KEEPALIVE void board_mouseUp(int button, int, float, float)
{
    if (button == 1)
        board().dragVertex = 0;
}

EMSCRIPTEN_KEEPALIVE float board_letterX(int k)
{
    return board().letters[k].x;
}

EMSCRIPTEN_KEEPALIVE float board_letterY(int k)
{
    return board().letters[k].y;
}

}
