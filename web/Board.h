// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class Form1;

// The board the page drives.
const Form1 &BoardForm();

// Whether the board shows anything other than it did when the page started
// (NoteStartState, once), as far as a reload would lose it.
void NoteStartState();
bool DiffersFromStart();
