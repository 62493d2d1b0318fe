// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>

// What a screen reader is told when a vertex is chosen or moved: a notification
// whose name is the message, shown anew with each one. It takes no room on
// the window and draws nothing.
class Announcer : public QWidget
{
    Q_OBJECT

public:
    explicit Announcer(QWidget *parent);

    QString text() const { return m_text; }
    void announce(const QString &text);

private:
    QString m_text;
};
