// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Canvas.h"

class Overlay;
class ShownCanvas;

// What the page's canvas view shows, from the core that drives the board.
const Canvas &BoardCanvas();
const Overlay &BoardOverlay();
// The canvas tiles that changed since the last call: those whose pixels
// differ from what `shown` holds, and those under objects that moved.
void TakeBoardChanges(ShownCanvas &shown, Canvas::Tiles &into);
