// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <vector>

// The program's command line, read before the window toolkit starts, so that
// --help and --version need no display and a mistyped option stops at once.
struct CommandLine
{
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    bool fullScreen = false;
    // The window system chosen with -platform, and the X display with -display.
    std::string platform;
    std::string display;
    // For Error: what was wrong, e.g. "unknown option --full".
    std::string error;
};

// Options of the window toolkit that are passed on to it unchanged are
// accepted too (they are listed in the help); anything else is an error.
CommandLine ParseCommandLine(const std::vector<std::string> &arguments);

std::string HelpText();
std::string VersionText();
// The two lines for a command-line error: the message and the help hint.
std::string UsageErrorText(const std::string &error);
