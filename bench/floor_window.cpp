// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The floor of the end-to-end figures: a bare window of the board's size that
// receives every pointer move and does nothing with it. With --fullscreen it
// covers the screen, as the board does then.
#include "WindowGeometry.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <cstring>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // No move is merged into the next, so both programs receive the same events.
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    QCoreApplication::setAttribute(Qt::AA_CompressTabletEvents, false);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Floor"));
    window.setMouseTracking(true);
    if (argc > 1 && std::strcmp(argv[1], "--fullscreen") == 0) {
        window.setGeometry(QGuiApplication::primaryScreen()->geometry());
        window.showFullScreen();
    } else {
        window.setGeometry(WindowGeometry::Left, WindowGeometry::Top, WindowGeometry::Width, WindowGeometry::Height);
        window.show();
    }
    return app.exec();
}
