// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Canvas.h"

class Overlay;

// What the page's canvas view shows, from the core that drives the board.
const Canvas &BoardCanvas();
const Overlay &BoardOverlay();
// The canvas tiles that changed since the last call, image and overlay alike.
void TakeBoardChanges(Canvas::Tiles &into);
