// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QPushButton;

// A tool button shows that its mode is on by a bold caption, off by a plain one.
void ShowModeOn(QPushButton *button, bool on);
