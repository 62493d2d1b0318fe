// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CommandLine.h"
#include "DisplayCheck.h"
#include "Window.h"

#include <QApplication>
#include <QFontDatabase>

#include <fontconfig/fontconfig.h>

#include <clocale>
#include <cstdio>
#include <thread>

int main(int argc, char *argv[])
{
    // Read before the toolkit starts: --help, --version and a wrong option need no display.
    const CommandLine options = ParseCommandLine(std::vector<std::string>(argv, argv + argc));
    switch (options.action) {
    case CommandLine::Action::Help:
        std::fputs(HelpText().c_str(), stdout);
        return 0;
    case CommandLine::Action::Version:
        std::fputs(VersionText().c_str(), stdout);
        return 0;
    case CommandLine::Action::Error:
        std::fputs(UsageErrorText(options.error).c_str(), stderr);
        return 2;
    case CommandLine::Action::Run:
        break;
    }
    DisplayCheck display(options.platform, options.display);
    if (!display.problem().empty()) {
        std::fputs(NoDisplayText(display.problem()).c_str(), stderr);
        return 1;
    }
    // Reading the font configuration takes several milliseconds; it is read
    // while the toolkit connects to the display, which needs no fonts, and is
    // there for the toolkit's font database when the form asks for its faces.
    // The locale is the toolkit's own choice, settled before the other thread
    // reads numbers.
    std::setlocale(LC_ALL, "");
    std::jthread fontConfiguration([] { FcInit(); });

    // A fractional desktop scale stays fractional: the window takes the size
    // the screen asks for, and the canvas raster, drawn without smoothing,
    // keeps hard edges at any ratio.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    QApplication app(argc, argv);
    display.release();
    // Ties the window to its installed desktop entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("quintora"));
    // Every pointer move must reach the board; the platform plugin turns
    // compression on while the application is built, so turn it off after.
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    QCoreApplication::setAttribute(Qt::AA_CompressTabletEvents, false);
    // The toolkit's list of faces, built from that configuration, is filled
    // while the form builds its controls; the form's first look-up of a face
    // waits for it.
    fontConfiguration.join();
    std::jthread fontDatabase([] { QFontDatabase::families(); });
    Window window;
    fontDatabase.join();
    window.showOnScreen(options.fullScreen);
    return app.exec();
}
