// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Form1.h"

#include "Overlay.h"
#include "ToolButton.h"

#include <QLabel>
#include <QPushButton>

// Each toggle decides by its own flag, never by the check mark.
void Form1::Check2_Click(int index)
{
    if (index == 0) {
        if (anglesShown == 0) {
            for (int k = 0; k <= 4; ++k) {
                Label3[k]->show();
                Label5[k]->show();
                Label6[k]->show();
            }
            ComputeAngles();
            anglesShown = 1;
        } else {
            for (int k = 0; k <= 4; ++k) {
                Label3[k]->hide();
                Label5[k]->hide();
                Label6[k]->hide();
            }
            anglesShown = 0;
        }
        return;
    }
    if (totalShown == 0) {
        Label3[5]->show();
        Label5[5]->show();
        Label6[5]->show();
        ComputeAngles();
        totalShown = 1;
    } else {
        Label3[5]->hide();
        Label5[5]->hide();
        Label6[5]->hide();
        ComputeAngles();
        totalShown = 0;
    }
}

void Form1::Command4_Click()
{
    const bool show = gridShown == 0;
    for (LineObject *line : Line2)
        line->setVisible(show);
    for (LineObject *line : Line3)
        line->setVisible(show);
    ShowModeOn(Command4, show);
    gridShown = show ? 1 : 0;
}
