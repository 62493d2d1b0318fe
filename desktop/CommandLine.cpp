// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CommandLine.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// Turns the arguments into a CommandLine and builds the texts for help, version and usage errors.
// One table of toolkit options serves both the parser and the help, so an option accepted here is
// also listed there. The parser reads all arguments before it settles on one action, and keeps the
// first error it met. Nothing is printed here: the texts are returned to the caller.
struct ToolkitOption
{
    // Without dashes, as the lookup compares it once they are stripped.
    std::string_view name;
    std::string_view value; // empty: the option takes no value
    std::string_view help;
};

// The toolkit's options that people and session managers pass; the toolkit
// reads them itself. Its others (window geometry, title, icon, ...) would
// fight the board's own fixed layout, so they are refused like any unknown one.
constexpr std::array<ToolkitOption, 5> toolkitOptions{{
    {"platform", "NAME[:OPTIONS]", "window system: xcb (X11), wayland, offscreen, ..."},
    {"display", "DISPLAY", "X display to open, e.g. :0 (xcb only)"},
    {"platformtheme", "NAME", "desktop theme plugin for dialogs and fonts"},
    {"style", "NAME", "widget style, e.g. Fusion"},
    {"session", "ID", "restore a desktop session (passed by session managers)"},
}};

// Gives the table entry for an argument, or null when it is none of them. The caller reads the
// option's value from the next argument.
const ToolkitOption *findToolkitOption(std::string_view arg)
{
    // The toolkit reads -name and --name alike.
    if (arg.size() < 2 || arg[0] != '-')
        return nullptr;
    arg.remove_prefix(arg[1] == '-' ? 2 : 1);
    for (const ToolkitOption &option : toolkitOptions) {
        // The whole name must match: "-platform" and "--platform" are found, "-platform=xcb" and
        // "-plat" are not.
        if (option.name == arg)
            return &option;
    }
    return nullptr;
}

} // namespace

CommandLine ParseCommandLine(const std::vector<std::string> &arguments)
{
    CommandLine line;
    bool help = false;
    bool version = false;
    // Errors win over --help and --version, so a mistyped command is always told.
    auto fail = [&line](std::string error) {
        // Later errors are dropped, so the message is about the leftmost mistake.
        if (line.error.empty())
            line.error = std::move(error);
    };
    bool options = true;
    // Argument 0 is the program's own name.
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string &arg = arguments[i];
        // The board takes no plain arguments, so after "--" even "--help" is an error, while "--"
        // alone is accepted.
        if (!options) {
            fail("unexpected argument " + arg);
        } else if (arg == "--") {
            // What follows is no option, however it looks.
            options = false;
        } else if (arg == "-h" || arg == "--help") {
            help = true;
        } else if (arg == "-v" || arg == "--version") {
            version = true;
        } else if (arg == "--fullscreen") {
            line.fullScreen = true;
        } else if (const ToolkitOption *option = findToolkitOption(arg)) {
            if (option->value.empty())
                continue;
            if (i + 1 >= arguments.size()) {
                fail("option " + arg + " needs a value");
                continue;
            }
            // Taken as the value whatever it looks like: "-display --help" sets the display to
            // "--help" and shows no help. Stepping `i` keeps the value from being read as an
            // argument of its own.
            const std::string &value = arguments[++i];
            // The values of the other options are only stepped over.
            if (option->name == "platform")
                line.platform = value;
            else if (option->name == "display")
                line.display = value;
        } else if (!arg.empty() && arg[0] == '-') {
            // A lone "-" ends here too; an empty argument goes to the branch below.
            fail("unknown option " + arg);
        } else {
            fail("unexpected argument " + arg);
        }
    }
    if (!line.error.empty())
        line.action = CommandLine::Action::Error;
    else if (help)
        line.action = CommandLine::Action::Help;
    else if (version)
        line.action = CommandLine::Action::Version;
    return line;
}

std::string HelpText()
{
    std::string text =
        "Usage: quintora [OPTION]...\n"
        "Quintora (星形の先端の角): a classroom board on which pupils drag the tips\n"
        "of a five-pointed star and see its five tip angles, and their sum, measured\n"
        "again at once.\n"
        "\n"
        "Options:\n"
        "  -h, --help                 show this help and exit\n"
        "  -v, --version              show the version and exit\n"
        "      --fullscreen           open the board full screen (F11 or Escape leaves it)\n"
        "\n"
        "Options of the window toolkit (Qt), passed on to it:\n";
    for (const ToolkitOption &option : toolkitOptions) {
        std::string left = "  -" + std::string(option.name);
        if (!option.value.empty())
            left += " " + std::string(option.value);
        // Help starts at column 29, in line with the options above: "  -platform NAME[:OPTIONS]"
        // has 26 characters and gets three spaces. A longer left side still gets one.
        left.resize(std::max<std::size_t>(left.size() + 1, 29), ' ');
        text += left + std::string(option.help) + "\n";
    }
    text +=
        "\n"
        "Without -platform, QT_QPA_PLATFORM chooses the window system; without either,\n"
        "the toolkit opens X11 (DISPLAY), or Wayland (WAYLAND_DISPLAY) in a Wayland\n"
        "session.\n"
        "\n"
        "Exit status: 0 when the board is closed, 1 when no display can be opened,\n"
        "2 for a wrong command line.\n";
    return text;
}

std::string VersionText()
{
    // QUINTORA_VERSION has to be a string literal, since it is joined to its neighbours when
    // compiled.
    return "quintora " QUINTORA_VERSION "\n"
           "Copyright 2026 The Quintora authors\n"
           "Licence: GNU General Public License, version 3 or later (GPL-3.0-or-later).\n"
           "This is free software: you may change it and pass it on.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

std::string UsageErrorText(const std::string &error)
{
    return "quintora: " + error + "\n"
           "Try 'quintora --help' for more information.\n";
}
