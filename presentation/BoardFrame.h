// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Form1.h"

#include <string>
#include <vector>

// A control as a front end shows it.
struct ControlState
{
    int id = 0;
    int enabled = 1;
    int visible = 1;
    // A bold caption, a check mark, a selection; 0 for a label.
    int value = 0;
    int isLabel = 0;
    // A label's: whether its text changed since the front end was last given
    // it, the text itself (the label's own, read before the next call into
    // the board) and its place in design pixels of its parent.
    int textChanged = 0;
    const std::string *text = nullptr;
    double left = 0;
    double top = 0;
};

// What a front end takes from the board after each call: everything that
// changed since it last took a frame. The canvas's pixels are not in it: a
// drag's repaint waits until the screen's view takes the canvas
// (CanvasView::takeChanges), so that the moves between two frames are not
// painted; the frame only says that something there waits.
struct BoardFrame
{
    std::vector<ControlState> controls;
    std::vector<Request> requests;
    std::vector<std::string> announcements;
    // The canvas or the objects above it changed and are not yet shown.
    bool canvasWaiting = false;
};

ControlState StateOf(const Control &control);
// The changes since the last frame.
BoardFrame TakeFrame(Form1 &form);
// Every control as it is now, each label's text included, for a front end
// that starts: what changed before is no change to it.
BoardFrame WholeFrame(Form1 &form);
