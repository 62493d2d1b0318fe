// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Canvas.h"

class Control;
class Form1;
class Overlay;
class ShownCanvas;

// The board the page drives.
const Form1 &BoardForm();
// A control's value as the page shows it: a bold caption, a check mark, a
// selection; 0 for a label.
int ControlValue(const Control &c);

// What the page's canvas view shows, from the core that drives the board.
const Canvas &BoardCanvas();
const Overlay &BoardOverlay();
// The canvas tiles that changed since the last call: those whose pixels
// differ from what `shown` holds, and those under objects that moved.
void TakeBoardChanges(ShownCanvas &shown, Canvas::Tiles &into);

// Whether the board shows anything other than it did when the page started
// (NoteStartState, once), as far as a reload would lose it.
void NoteStartState();
bool DiffersFromStart();
