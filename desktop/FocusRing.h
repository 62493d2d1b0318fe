// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPointer>
#include <QWidget>

// A ring around the control that has the keyboard focus, above the controls.
// It shows once a key is pressed in the window and goes at the next press of
// the mouse or a finger, so that a board used with the mouse alone looks as
// it always has.
class FocusRing : public QWidget
{
    Q_OBJECT

public:
    explicit FocusRing(QWidget *window);

    // Off while the window is drawn for paper.
    void setSuppressed(bool suppressed);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void follow(QWidget *target);
    void place();

    QPointer<QWidget> m_target;
    bool m_keyboard = false;
    bool m_suppressed = false;
};
