// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The floor of the end-to-end figures: a bare window of the board's size that
// receives every pointer move and does nothing with it. With --fullscreen it
// covers the screen, as the board does then.
#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <cstring>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // As the board does: no move is merged into the next.
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    QCoreApplication::setAttribute(Qt::AA_CompressTabletEvents, false);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Floor"));
    window.setMouseTracking(true);
    if (argc > 1 && std::strcmp(argv[1], "--fullscreen") == 0) {
        window.setGeometry(QGuiApplication::primaryScreen()->geometry());
        window.showFullScreen();
    } else {
        window.setGeometry(8, 29, 917, 687);
        window.show();
    }
    return app.exec();
}
