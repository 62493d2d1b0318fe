// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

struct xcb_connection_t;

// Without a display the toolkit stops with its own English message and a core
// dump; the board looks first and says so itself. A platform other than X11
// or Wayland (offscreen, vnc, eglfs, ...) is taken as chosen.
class DisplayCheck
{
public:
    // platform and display: the values of -platform and -display, if given.
    DisplayCheck(const std::string &platform, const std::string &display);
    // An X server resets when its last client leaves, and refuses connections
    // while it does: the connection of the check is held until the toolkit
    // has its own, then closed by release() or here.
    ~DisplayCheck();
    DisplayCheck(const DisplayCheck &) = delete;
    DisplayCheck &operator=(const DisplayCheck &) = delete;

    // Empty when the window system that will be started can be reached,
    // otherwise why not.
    const std::string &problem() const { return m_problem; }
    void release();

private:
    std::string find(const std::string &platform, const std::string &display);
    std::string x11Problem(const std::string &display);

    std::string m_problem;
    xcb_connection_t *m_x11 = nullptr;
};

// "画面に接続できません / cannot open a display: <problem>", one line.
std::string NoDisplayText(const std::string &problem);
