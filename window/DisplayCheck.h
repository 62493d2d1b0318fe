// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

// Without a display the toolkit stops with its own English message and a core
// dump; the board looks first and says so itself. Empty when the window
// system that will be started can be reached, otherwise why not. A platform
// other than X11 or Wayland (offscreen, vnc, eglfs, ...) is taken as chosen.
// platform and display are the values of -platform and -display, if given.
std::string DisplayProblem(const std::string &platform, const std::string &display);

// "画面に接続できません / cannot open a display: <problem>", one line.
std::string NoDisplayText(const std::string &problem);
