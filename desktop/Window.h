// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FormView.h"

#include <QWidget>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QPainter;
class QScrollBar;
class QPushButton;
class QRadioButton;
class Announcer;
class FocusRing;

// The board on the desktop: a window whose widgets show the controls of the
// board's window object, and which gives that object what the user does. It
// decides no rule of the board: after each call into it, it shows what changed.
class Window : public FormView
{
    Q_OBJECT

public:
    explicit Window(QWidget *parent = nullptr);
    ~Window() override;

    // The board itself.
    Form1 core;

    Announcer *announcer = nullptr; // what a screen reader is told
    FocusRing *focusRing = nullptr; // around the control with the keyboard focus

    // Takes the board's frame of changes, shows them and answers what it
    // asks. Runs after every call into the board.
    void sync();

    // Ctrl+S: the printed page as a PDF file.
    void SaveAsPdf();
    // The one page that the printer and a saved PDF both get: the board at
    // its design size, whatever the window's size.
    void paintPage(QPainter &painter, const QRect &page);

    // The board laid out at `s` from the window's top-left corner until a
    // call with 0 puts it back at the window's own size.
    void layoutAt(double s);
    // Opens the window: at its design size and place where that fits the
    // screen, maximised otherwise, or full screen.
    void showOnScreen(bool fullScreen);
    void toggleFullScreen();

    // Off while the window is drawn for paper: the focus ring and the ring on the chosen vertex.
    void ShowKeyboardMarks(bool shown);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void connectHandlers();
    void SetUpKeyboard();
    void setUpScrolling();
    void showFrame(const BoardFrame &frame);
    void answer(const Request &request);
    QString takeName(Request::Kind purpose);
    void printPage(const std::string &name);
    void savePdf(const QString &name);
    void layoutForSize();
    static QRect normalPlace(const QRect &available);

    int m_designHeld = 0;
    QScrollBar *m_hScroll = nullptr;
    QScrollBar *m_vScroll = nullptr;
    QWidget *m_scrollCorner = nullptr;
    // What leaving full screen gives back.
    QRect m_normalGeometry;
    bool m_maximizedBeforeFullScreen = false;
    bool m_syncing = false;
    // Asked in frames taken while an answer runs, answered when it is done.
    std::vector<Request> m_requests;
};
