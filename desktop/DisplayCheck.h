// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct xcb_connection_t;

// The names -platform and QT_QPA_PLATFORM take, from the toolkit's platform
// plugins where it will look for them, sorted; read without loading any.
std::vector<std::string> AvailablePlatforms();

// Without a display, or with a platform the toolkit has no plugin for, the
// toolkit stops with its own English message and a core dump; the board looks
// first and says so itself. A platform other than X11 or Wayland (offscreen,
// vnc, eglfs, ...) that has a plugin is taken as chosen.
class DisplayCheck
{
public:
    // platform and display: the values of -platform and -display, if given.
    DisplayCheck(const std::string &platform, const std::string &display);
    // With the platform names that have a plugin, instead of those installed.
    DisplayCheck(const std::string &platform, const std::string &display, std::vector<std::string> platforms);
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
    bool hasPlugin(std::string_view name);

    std::optional<std::vector<std::string>> m_platforms; // looked up when a platform is chosen
    std::string m_problem;
    xcb_connection_t *m_x11 = nullptr;
};

// "画面に接続できません / cannot open a display: <problem>", one line.
std::string NoDisplayText(const std::string &problem);
