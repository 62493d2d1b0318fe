// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Form1.h"
#include "SectorPainter.h"

#include <cmath>

// A square of 100 pixels around the vertex, bounds included.
bool Form1::InReach(int n, float x, float y) const
{
    const PointF v = starFigure.vertex[n - 1];
    return std::abs(x - v.x) <= 50 && std::abs(y - v.y) <= 50;
}

// The last vertex in reach wins, not the nearest, among those no other
// pointer holds.
int Form1::FreeVertexAt(float x, float y) const
{
    int found = 0;
    for (int n = 1; n <= 5; ++n) {
        if (InReach(n, x, y) && n != dragVertex && !HeldByFinger(n))
            found = n;
    }
    return found;
}

void Form1::PickVertex(float x, float y)
{
    dragVertex = 0;
    dragVertex = FreeVertexAt(x, y);
}

void Form1::DragStep(int n, float dx, float dy)
{
    MoveVertex(n, dx, dy);
    ComputeAngles();
    if (Check3.isChecked()) {
        PaintSectors();
        return;
    }
    // Cleared and painted once the canvas is looked at: a pointer that moves
    // faster than the screen shows would paint steps no one sees.
    gamen.canvas.deferRepaint([figure = starFigure, values = ShownAngles()](Canvas &canvas) {
        canvas.clear();
        PaintAngleSectors(canvas, figure, values);
    });
}

void Form1::gamen_MouseDown(int button, int, float x, float y)
{
    MouseComes();
    PointerDown(button, x, y);
}

void Form1::gamen_MouseMove(int, int, float x, float y)
{
    MouseComes();
    PointerMove(x, y);
}

void Form1::gamen_MouseUp(int, int, float x, float y)
{
    MouseComes();
    PointerUp(x, y);
}

void Form1::PointerDown(int button, float x, float y)
{
    if (button == 1) {
        if (memoMode == 0 && lineMode == 0)
            PickVertex(x, y);
        if (memoMode == 1)
            MemoPress();
        // One line at a time: the slot is a finger's until it lifts.
        if (lineMode == 1 && !FingerDrawingLine())
            LinePress(x, y);
    }
    if (button == 2) {
        gamen.canvas.clear();
        PaintSectors();
    }
    lastX = x;
    lastY = y;
}

void Form1::PointerMove(float x, float y)
{
    Shape1->setTop(y - Shape1->height() / 2);
    Shape1->setLeft(x - Shape1->width() / 2);

    const bool dragMode = memoMode == 0 && lineMode == 0;
    if (dragMode) {
        if (dragVertex >= 1 && dragVertex <= 5) {
            const float dx = x - lastX;
            const float dy = y - lastY;
            DragStep(dragVertex, dx, dy);
        }
    } else {
        if (memoMode == 1 && penDown == 1)
            MemoStroke(x, y);
        if (lineMode == 1 && lineDragging == 1)
            LineRubberBand(x, y);
    }
    lastX = x;
    lastY = y;
}

void Form1::PointerUp(float x, float y)
{
    // A release ends whatever its press began, even when a mode button was
    // pressed from the keyboard in between: nothing may follow the pointer
    // with no button held.
    const int dragged = dragVertex;
    dragVertex = 0;
    if (penDown == 1) {
        if (memoMode == 1)
            MemoRelease();
        else
            penDown = 0;
    }
    if (lineDragging == 1) {
        if (lineMode == 1)
            LineRelease(x, y);
        else
            LineWithdraw();
    }
    if (dragged != 0)
        AnnounceVertex(dragged);
}

// The dialog takes the releases and the canvas never hears them: they are
// given here, where the fingers and the pointer were last.
void Form1::DialogOpens()
{
    gamen_TouchCancel();
    gamen_MouseUp(1, 0, lastX, lastY);
}
