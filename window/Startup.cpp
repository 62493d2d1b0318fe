// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Form1.h"

#include "Palette.h"
#include "SectorPainter.h"

// Builds the board at load and returns it to its opening state, then and on Command1. Form_Load
// adds the grid lines once and ends in InitialScreen, which clears canvas, modes and drags, resets
// starFigure and derives angles, sectors, sides and letters from it. ComputeAngles leaves its
// results in shownValue, which PaintSectors reads, so it must run first. MoveVertex updates only
// the letter, sides and marker at one vertex; it recomputes no angles and repaints no sectors.
void Form1::Form_Load()
{
    caption = "Quintora";
    Canvas &canvas = gamen.canvas;
    canvas.setDrawWidth(3);

    Overlay &overlay = gamen.overlay;
    Line2[0]->setStart(0, 0);
    Line2[0]->setEnd(800, 0);
    Line2[0]->setVisible(false);
    // Element 0 is the model for addLine. Index i matches the line just pushed only while the list
    // starts with that one element, so this must run once. The last line lies at 25 * 25 = 625,
    // where the vertical lines end.
    for (int i = 1; i <= 25; ++i) {
        Line2.push_back(overlay.addLine(Line2[0]));
        Line2[i]->setStart(0, 25.0f * i);
        Line2[i]->setEnd(800, 25.0f * i);
    }
    Line3[0]->setStart(0, 0);
    Line3[0]->setEnd(0, 625);
    Line3[0]->setVisible(false);
    for (int i = 1; i <= 32; ++i) {
        Line3.push_back(overlay.addLine(Line3[0]));
        Line3[i]->setStart(25.0f * i, 0);
        Line3[i]->setEnd(25.0f * i, 625);
    }

    for (int k = 0; k <= 5; ++k)
        ShowRow(k, false);
    anglesShown = 0;
    totalShown = 0;
    penColor = Palette::LightRed;
    lineColor = Palette::White;
    Option1[0].select();
    Option2[3].select();
    InitialScreen();
}

void Form1::InitialScreen()
{
    Canvas &canvas = gamen.canvas;
    canvas.setDrawWidth(3);
    canvas.clear();
    Shape1->setVisible(false);
    EnablePalette(Option1, false);
    EnablePalette(Option2, false);
    for (CheckBox &slot : Check1)
        slot.setChecked(false);
    ShowModeOn(Command3, false);
    ShowModeOn(Command4, false);
    ShowModeOn(Command5, false);
    memoMode = 0;
    lineMode = 0;
    lineSlot = 0;
    dragVertex = 0;
    // A finger's drag ends too, as the mouse's does.
    for (Finger &finger : fingers)
        finger.vertex = 0;
    for (LineObject *line : Line2)
        line->setVisible(false);
    for (LineObject *line : Line3)
        line->setVisible(false);
    gridShown = 0;
    // The figure comes first because the steps below read it, and the canvas is cleared before the
    // sectors are painted, or they would be wiped.
    SetInitialVertices(starFigure);
    ComputeAngles();
    PaintSectors();
    PlaceSides();
    PlaceLetters();
    for (int slot = 1; slot <= 5; ++slot)
        ParkLine(slot);
}

void Form1::Command1_Click()
{
    InitialScreen();
}

void Form1::ComputeAngles()
{
    const TipAngles angles = ComputeTipAngles(starFigure);
    for (int k = 0; k <= 5; ++k) {
        // Slots 0 to 4 hold the tip angles, slot 5 their total.
        shownValue[k] = k < 5 ? angles.value[k] : angles.total;
        Label5[k].setText(ValueText(shownValue[k]));
    }
}

void Form1::PaintSectors()
{
    PaintAngleSectors(gamen.canvas, starFigure, ShownAngles());
}

std::array<int, 5> Form1::ShownAngles() const
{
    return { shownValue[0], shownValue[1], shownValue[2], shownValue[3], shownValue[4] };
}

void Form1::PlaceSides()
{
    for (int k = 0; k < 5; ++k) {
        const Segment side = SideOf(starFigure, k);
        Line1[k]->setX1(side.start.x);
        Line1[k]->setY1(side.start.y);
        Line1[k]->setX2(side.end.x);
        Line1[k]->setY2(side.end.y);
    }
}

void Form1::PlaceLetters()
{
    for (int k = 0; k < 5; ++k) {
        letterPosition[k] = InitialLetterPosition(starFigure, k);
        Label2[k].move(letterPosition[k].x, letterPosition[k].y);
    }
    // Vertices count from 1, so 0 means none is chosen.
    if (keyVertex != 0)
        PlaceMarker();
}

void Form1::MoveVertex(int n, float dx, float dy)
{
    ::MoveVertex(starFigure, letterPosition, n, dx, dy);
    // n = 3 is vertex[2].
    const PointF v = starFigure.vertex[n - 1];
    Label2[n - 1].move(letterPosition[n - 1].x, letterPosition[n - 1].y);
    Line1[SideStartingAt(n)]->setStart(v.x, v.y);
    Line1[SideEndingAt(n)]->setEnd(v.x, v.y);
    if (n == keyVertex)
        PlaceMarker();
}
