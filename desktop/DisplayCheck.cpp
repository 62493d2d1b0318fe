// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "DisplayCheck.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QLibraryInfo>
#include <QPluginLoader>

#include <xcb/xcb.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

// Works out whether the chosen window system can be opened, and says why not. The constructors run
// the whole check at once and store its result; an empty text means no problem, here and in the
// helpers. The choice comes from the option, then the environment, then the default of X11 before
// Wayland. Each candidate is checked for its plugin, and X11 and Wayland also by a real
// connection. The list of plugins and a working X11 connection are kept between candidates, the
// connection until it is released or the object ends.
std::string environment(const char *name)
{
    const char *value = std::getenv(name);
    // Unset and set to nothing come out alike; a null pointer would not do for a std::string.
    return value ? value : "";
}

// A compositor listens on a socket; one that has gone leaves its file behind,
// so the socket is connected to, not just looked for.
std::string waylandProblem()
{
    // This variable hands over a connection that is already open, so there is no socket name to
    // look up.
    if (!environment("WAYLAND_SOCKET").empty())
        return {};
    const std::string name = environment("WAYLAND_DISPLAY");
    if (name.empty())
        return "WAYLAND_DISPLAY is not set";
    std::string path = name;
    // A name such as "wayland-0" is relative to the runtime folder; one starting with a slash is a
    // full path already.
    if (name.front() != '/') {
        const std::string runtime = environment("XDG_RUNTIME_DIR");
        if (runtime.empty())
            return "WAYLAND_DISPLAY is " + name + " but XDG_RUNTIME_DIR is not set";
        path = runtime + "/" + name;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The terminating null must fit as well: with the 108 bytes Linux has here, a path may have
    // 107.
    if (path.size() >= sizeof address.sun_path)
        return "the Wayland socket name " + path + " is too long";
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return std::string("no socket for Wayland: ") + std::strerror(errno);
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    // Saved before the close, which may set errno itself.
    const int error = errno;
    ::close(fd);
    if (connected)
        return {};
    if (error == ENOENT)
        return "there is no Wayland socket " + path;
    // The file is there but nobody listens: what a compositor that has gone leaves.
    if (error == ECONNREFUSED)
        return "the Wayland socket " + path + " does not answer";
    return "the Wayland socket " + path + " cannot be reached: " + std::strerror(error);
}

// Empty parts are kept: "a;;b" gives three and an empty text gives one. The parts are views into
// `text`, which must outlive them.
std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        // At the last part `end` is npos and the length is far too large; substr cuts it to what
        // is left.
        parts.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

// Adds a problem to the list, parted by "; ". One already in the text is left out, so
// "xcb;wayland;xcb" tells the X11 problem once.
void note(std::string &problems, const std::string &problem)
{
    if (problem.empty() || problems.find(problem) != std::string::npos)
        return;
    if (!problems.empty())
        problems += "; ";
    problems += problem;
}

// The folders the toolkit searches for platform plugins.
QStringList platformFolders()
{
    QStringList folders;
    const QString own = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
    // This variable names the plugin folder itself; the other paths get "/platforms" added.
    if (!own.isEmpty())
        folders << own;
    for (const QString &path : qEnvironmentVariable("QT_PLUGIN_PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts))
        folders << path + QStringLiteral("/platforms");
    folders << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
    // Beside the program, as a bundled copy of the toolkit has them.
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    if (!program.isEmpty())
        folders << QFileInfo(program).absolutePath() + QStringLiteral("/platforms");
    return folders;
}

// Both ends are given, so names of different length are unequal. The casts matter because tolower
// is undefined for a negative char.
bool sameName(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return std::tolower((unsigned char)x) == std::tolower((unsigned char)y); });
}

std::string joined(const std::vector<std::string> &names)
{
    std::string text;
    for (const std::string &name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

} // namespace

std::vector<std::string> AvailablePlatforms()
{
    std::vector<std::string> names;
    for (const QString &folder : platformFolders()) {
        for (const QFileInfo &file : QDir(folder).entryInfoList(QDir::Files)) {
            if (!QLibrary::isLibrary(file.fileName()))
                continue;
            // The metadata is read from the file without loading the plugin. One plugin may answer
            // to several keys.
            const QJsonObject plugin = QPluginLoader(file.filePath()).metaData();
            for (const QJsonValue &key : plugin.value(QLatin1String("MetaData")).toObject().value(QLatin1String("Keys")).toArray())
                names.push_back(key.toString().toStdString());
        }
    }
    // Sorted first, since unique only drops neighbours. The same plugin may lie in more than one
    // folder.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

// The toolkit matches the names in either case. Where no plugin at all can be
// found, it is not this check's to say.
bool DisplayCheck::hasPlugin(std::string_view name)
{
    // The folders are searched once at most, and not at all when the constructor was given a list.
    if (!m_platforms)
        m_platforms = AvailablePlatforms();
    return m_platforms->empty()
        || std::any_of(m_platforms->begin(), m_platforms->end(), [name](const std::string &p) { return sameName(p, name); });
}

// The same connection the toolkit's X11 plugin makes.
std::string DisplayCheck::x11Problem(const std::string &display)
{
    // A connection made for an earlier entry is proof enough.
    if (m_x11)
        return {};
    const std::string name = display.empty() ? environment("DISPLAY") : display;
    if (name.empty())
        return "DISPLAY is not set";
    // xcb_connect returns an object even when it fails, so the error has to be asked for, and the
    // failed connection still has to be disconnected.
    xcb_connection_t *connection = xcb_connect(name.c_str(), nullptr);
    if (xcb_connection_has_error(connection) == 0) {
        m_x11 = connection;
        return {};
    }
    xcb_disconnect(connection);
    return "the X display " + name + " does not answer";
}

DisplayCheck::DisplayCheck(const std::string &platform, const std::string &display)
{
    m_problem = find(platform, display);
}

// The given list stands in for the search of the folders. It must be in place before find runs; an
// empty one lets every name through.
DisplayCheck::DisplayCheck(const std::string &platform, const std::string &display, std::vector<std::string> platforms)
    : m_platforms(std::move(platforms))
{
    m_problem = find(platform, display);
}

DisplayCheck::~DisplayCheck()
{
    release();
}

void DisplayCheck::release()
{
    if (m_x11)
        xcb_disconnect(m_x11);
    // Makes a second release, or the destructor after one, do nothing.
    m_x11 = nullptr;
}

std::string DisplayCheck::find(const std::string &platform, const std::string &display)
{
    const std::string chosen = platform.empty() ? environment("QT_QPA_PLATFORM") : platform;
    std::string problems;
    if (chosen.empty()) {
        // The toolkit's own choice: X11, or Wayland in a Wayland session.
        const std::string x11 = x11Problem(display);
        if (x11.empty())
            return {};
        const std::string wayland = waylandProblem();
        if (wayland.empty())
            return {};
        // Only what was asked for is worth telling.
        const bool x11Named = !display.empty() || !environment("DISPLAY").empty();
        // With a display given by option and no WAYLAND_DISPLAY, only the X11 problem is told,
        // though both were tried.
        const bool waylandNamed = !environment("WAYLAND_DISPLAY").empty();
        if (!x11Named && !waylandNamed)
            return "neither DISPLAY nor WAYLAND_DISPLAY is set";
        if (x11Named)
            note(problems, x11);
        if (waylandNamed)
            note(problems, wayland);
        return problems;
    }
    // A list such as "wayland;xcb" is tried in turn; NAME:OPTIONS carries the plugin's options.
    bool unknown = false;
    for (std::string_view entry : split(chosen, ';')) {
        // "xcb:opt" gives "xcb"; without a colon the whole entry is the name.
        const std::string_view name = entry.substr(0, entry.find(':'));
        if (name.empty())
            continue;
        std::string problem;
        if (!hasPlugin(name)) {
            problem = "there is no platform plugin " + std::string(name);
            unknown = true;
        } else if (sameName(name, "xcb")) {
            problem = x11Problem(display);
        } else if (sameName(name.substr(0, 7), "wayland")) {
            // Only the first seven letters count, so "wayland-egl" is checked here too. A platform
            // that is neither, such as offscreen, needs just its plugin.
            problem = waylandProblem();
        }
        // One usable entry is enough: for "wayland;xcb" with only X11 running, the Wayland problem
        // noted before is dropped.
        if (problem.empty())
            return {};
        note(problems, problem);
    }
    // `unknown` is set only after hasPlugin has filled the list, so it can be read here.
    if (unknown)
        note(problems, "available platforms: " + joined(*m_platforms));
    return problems;
}

std::string NoDisplayText(const std::string &problem)
{
    return "画面に接続できません / cannot open a display: " + problem + "\n";
}
