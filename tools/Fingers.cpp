// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Form1.h"

#include <algorithm>

namespace {

Form1::Finger *findFinger(std::array<Form1::Finger, 5> &fingers, int id)
{
    const auto it = std::find_if(fingers.begin(), fingers.end(), [id](const Form1::Finger &f) { return f.id == id; });
    return it == fingers.end() ? nullptr : &*it;
}

} // namespace

bool Form1::HeldByFinger(int n) const
{
    return std::any_of(fingers.begin(), fingers.end(), [n](const Finger &f) { return f.id >= 0 && !f.primary && f.vertex == n; });
}

Form1::Finger *Form1::FingerDrawingLine()
{
    const auto it = std::find_if(fingers.begin(), fingers.end(), [](const Finger &f) { return f.id >= 0 && f.lineDragging == 1; });
    return it == fingers.end() ? nullptr : &*it;
}

// The mouse moves, presses or releases while a lone finger drives the
// pointer steps: the finger keeps its vertex, stroke or line and its last
// place in a record of its own, and leaves the mouse's state free for the
// mouse. Otherwise the mouse would carry on the finger's drag from where the
// finger is, and the finger the mouse's.
void Form1::MouseComes()
{
    const auto it = std::find_if(fingers.begin(), fingers.end(), [](const Finger &f) { return f.id >= 0 && f.primary; });
    if (it == fingers.end())
        return;
    Finger &finger = *it;
    finger.primary = false;
    finger.vertex = dragVertex;
    finger.penDown = penDown;
    finger.lineDragging = lineDragging;
    finger.lastX = lastX;
    finger.lastY = lastY;
    dragVertex = 0;
    penDown = 0;
    lineDragging = 0;
}

void Form1::gamen_FingerDown(int id, int, float x, float y)
{
    if (findFinger(fingers, id))
        return;
    // The pointer steps are free when no other finger is down and the
    // mouse is not in the middle of a drag, stroke or line.
    const bool alone = std::none_of(fingers.begin(), fingers.end(), [](const Finger &f) { return f.id >= 0; })
            && dragVertex == 0 && penDown == 0 && lineDragging == 0;
    Finger *finger = findFinger(fingers, -1);
    if (!finger)
        return; // a sixth finger
    *finger = Finger{ .id = id, .primary = alone, .lastX = x, .lastY = y };
    if (alone) {
        PointerDown(1, x, y);
        return;
    }
    // Line mode heeds only the first finger, until all are lifted.
    if (memoMode == 0 && lineMode == 0)
        finger->vertex = FreeVertexAt(x, y);
    if (memoMode == 1)
        finger->penDown = 1;
}

void Form1::gamen_FingerMove(int id, int, float x, float y)
{
    Finger *finger = findFinger(fingers, id);
    if (!finger)
        return;
    if (finger->primary) {
        PointerMove(x, y);
    } else if (memoMode == 0 && lineMode == 0) {
        if (finger->vertex != 0)
            DragStep(finger->vertex, x - finger->lastX, y - finger->lastY);
    } else {
        if (memoMode == 1 && finger->penDown == 1)
            MemoSegment(finger->lastX, finger->lastY, x, y);
        if (lineMode == 1 && finger->lineDragging == 1)
            LineRubberBand(x, y);
    }
    finger->lastX = x;
    finger->lastY = y;
}

void Form1::gamen_FingerUp(int id, int, float x, float y)
{
    Finger *finger = findFinger(fingers, id);
    if (!finger)
        return;
    const Finger lifted = *finger;
    *finger = Finger{};
    if (lifted.primary) {
        PointerUp(x, y);
        return;
    }
    // As the mouse's release ends its line; the mouse draws none meanwhile.
    if (lifted.lineDragging == 1) {
        if (lineMode == 1)
            LineRelease(x, y);
        else
            LineWithdraw();
    }
    if (lifted.vertex != 0)
        AnnounceVertex(lifted.vertex);
}

// The system took the touch away without naming its points: each finger's
// drag or stroke ends where it was last.
void Form1::gamen_TouchCancel()
{
    for (const Finger &f : fingers) {
        if (f.id >= 0)
            gamen_FingerUp(f.id, 0, f.lastX, f.lastY);
    }
}
