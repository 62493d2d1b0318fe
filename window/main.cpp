// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Form1.h"

#include <QApplication>

#include <algorithm>
#include <string_view>

int main(int argc, char *argv[])
{
    // A fractional desktop scale stays fractional: the window takes the size
    // the screen asks for, and the canvas raster, drawn without smoothing,
    // keeps hard edges at any ratio.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    QApplication app(argc, argv);
    // Ties the window to its installed desktop entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("quintora"));
    // Every pointer move must reach the board; the platform plugin turns
    // compression on while the application is built, so turn it off after.
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    QCoreApplication::setAttribute(Qt::AA_CompressTabletEvents, false);
    Form1 window;
    window.showOnScreen(std::find(argv + 1, argv + argc, std::string_view("--fullscreen")) != argv + argc);
    return app.exec();
}
