// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Form1.h"

// Shows and hides label rows 0 to 4 together, row 5 alone, and the lines of Line2 and Line3; each
// group's flag, 0 while hidden, picks the direction and flips last.
void Form1::ShowRow(int k, bool shown)
{
    Label3[k].setVisible(shown);
    Label5[k].setVisible(shown);
    Label6[k].setVisible(shown);
}

// Each toggle decides by its own flag, never by the check mark.
void Form1::Check2_Click(int index)
{
    if (index == 0) {
        if (anglesShown == 0) {
            for (int k = 0; k <= 4; ++k)
                ShowRow(k, true);
            ComputeAngles();
            anglesShown = 1;
        } else {
            for (int k = 0; k <= 4; ++k)
                ShowRow(k, false);
            anglesShown = 0;
        }
        return;
    }
    // Every index other than 0 lands here.
    if (totalShown == 0) {
        ShowRow(5, true);
        ComputeAngles();
        totalShown = 1;
    } else {
        ShowRow(5, false);
        // Unlike hiding rows 0 to 4, this recomputes too, with totalShown still 1 during the call.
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
