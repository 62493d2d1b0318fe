// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The floors of the end-to-end figures: a bare window of the board's size that
// receives every pointer move and does nothing with it. With --box it shows
// every move as a 16 x 16 white box under the pointer, painted through the
// toolkit's update and paint like any widget's: the least that a program
// showing each move pays for it. With --fullscreen it covers the screen, as
// the board does then.
#include "WindowGeometry.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <cstring>

namespace {

class BoxWindow : public QWidget
{
public:
    explicit BoxWindow(bool paintsBox)
        : m_paintsBox(paintsBox)
    {
        setMouseTracking(true);
    }

protected:
    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (!m_paintsBox)
            return QWidget::mouseMoveEvent(event);
        update(boxAt(m_pointer));
        m_pointer = event->position().toPoint();
        update(boxAt(m_pointer));
    }

    void paintEvent(QPaintEvent *) override
    {
        if (m_paintsBox)
            QPainter(this).fillRect(boxAt(m_pointer), Qt::white);
    }

private:
    static QRect boxAt(QPoint p) { return QRect(p - QPoint(8, 8), QSize(16, 16)); }

    bool m_paintsBox;
    QPoint m_pointer{ -100, -100 };
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // No move is merged into the next, so both programs receive the same events.
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    QCoreApplication::setAttribute(Qt::AA_CompressTabletEvents, false);
    bool fullScreen = false, box = false;
    for (int i = 1; i < argc; ++i) {
        fullScreen = fullScreen || std::strcmp(argv[i], "--fullscreen") == 0;
        box = box || std::strcmp(argv[i], "--box") == 0;
    }
    BoxWindow window(box);
    window.setWindowTitle(QStringLiteral("Floor"));
    if (fullScreen) {
        window.setGeometry(QGuiApplication::primaryScreen()->geometry());
        window.showFullScreen();
    } else {
        window.setGeometry(WindowGeometry::Left, WindowGeometry::Top, WindowGeometry::Width, WindowGeometry::Height);
        window.show();
    }
    return app.exec();
}
