// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ToolButton.h"

#include <QFont>
#include <QPushButton>

void ShowModeOn(QPushButton *button, bool on)
{
    QFont f = button->font();
    f.setBold(on);
    button->setFont(f);
}
