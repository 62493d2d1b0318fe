// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Form1.h"

#include "Palette.h"

namespace {

static_assert(Form1::OffCanvasX >= Canvas::Width, "a free slot's line is out of sight");

constexpr int lineColors[4] = { Palette::LightRed, Palette::LightYellow, Palette::LightBlue, Palette::White };

} // namespace

void Form1::FindFreeSlot()
{
    lineSlot = 0;
    for (int i = 0; i <= 4; ++i) {
        if (!Check1[i].isChecked()) {
            lineSlot = i + 1;
            return;
        }
    }
}

// Slot 1..5's line waits off the canvas.
void Form1::ParkLine(int slot)
{
    Line4[slot - 1]->setX1(OffCanvasX);
    Line4[slot - 1]->setX2(OffCanvasX);
}

void Form1::Command5_Click()
{
    if (lineMode == 0) {
        // A line begun before the mode was switched off is over: the search
        // may find another slot, and its line would stay on the canvas.
        if (lineDragging == 1)
            LineWithdraw();
        if (Finger *finger = FingerDrawingLine()) {
            finger->lineDragging = 0;
            LineWithdraw();
        }
        FindFreeSlot();
        if (lineSlot == 0)
            return;
        EnablePalette(Option2, true);
        EnablePalette(Option1, false);
        Option2[3].select();
        lineMode = 1;
        ShowModeOn(Command5, true);
        ShowModeOn(Command3, false);
        Shape1->setVisible(false);
        memoMode = 0;
    } else {
        EnablePalette(Option2, false);
        lineMode = 0;
        ShowModeOn(Command5, false);
    }
}

void Form1::Option2_Click(int index)
{
    Shape1->setVisible(false);
    lineColor = lineColors[index];
}

void Form1::Check1_Click(int index)
{
    // Checking only marks the slot as taken.
    if (!Check1[index].isChecked())
        ParkLine(index + 1);
}

void Form1::LinePress(float x, float y)
{
    lineDragging = 1;
    LineObject *line = Line4[lineSlot - 1];
    line->setColor(QBColor(lineColor));
    line->setStart(x, y);
    line->setEnd(x, y);
}

void Form1::LineRubberBand(float x, float y)
{
    Line4[lineSlot - 1]->setEnd(x, y);
}

void Form1::LineRelease(float x, float y)
{
    Line4[lineSlot - 1]->setEnd(x, y);
    Check1[lineSlot - 1].setChecked(true);
    lineDragging = 0;
    FindFreeSlot();
    if (lineSlot == 0)
        Command5_Click();
}

// A line whose mode was switched off before its release: its slot stays
// free, so its line goes back off the canvas (a reset has already put it there).
void Form1::LineWithdraw()
{
    if (lineSlot != 0)
        ParkLine(lineSlot);
    lineDragging = 0;
}
