// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Form1.h"

#include "Gamen.h"
#include "Palette.h"
#include "SectorPainter.h"
#include "ToolButton.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace {

// A letter may be dragged arbitrarily far; keep its widget position representable.
int widgetCoordinate(float v)
{
    return qRound(std::clamp(v, -16777216.0f, 16777216.0f));
}

} // namespace

void Form1::Form_Load()
{
    setWindowTitle(QStringLiteral("Quintora"));
    Canvas &canvas = gamen->canvas();
    canvas.setFontSize(20);
    canvas.setForeColor(QBColor(Palette::White));
    canvas.setDrawWidth(3);

    Line2[0]->setStart(0, 0);
    Line2[0]->setEnd(800, 0);
    Line2[0]->setVisible(false);
    for (int i = 1; i <= 25; ++i) {
        Line2.push_back(gamen->overlay().addLine(Line2[0]));
        Line2[i]->setStart(0, 25.0f * i);
        Line2[i]->setEnd(800, 25.0f * i);
    }
    Line3[0]->setStart(0, 0);
    Line3[0]->setEnd(0, 625);
    Line3[0]->setVisible(false);
    for (int i = 1; i <= 32; ++i) {
        Line3.push_back(gamen->overlay().addLine(Line3[0]));
        Line3[i]->setStart(25.0f * i, 0);
        Line3[i]->setEnd(25.0f * i, 625);
    }

    for (int i = 0; i <= 5; ++i) {
        Label3[i]->hide();
        Label5[i]->hide();
        Label6[i]->hide();
    }
    anglesShown = 0;
    totalShown = 0;
    penColor = Palette::LightRed;
    lineColor = Palette::White;
    Option1[0]->setChecked(true);
    Option2[3]->setChecked(true);
    InitialScreen();
}

void Form1::InitialScreen()
{
    Canvas &canvas = gamen->canvas();
    canvas.setDrawWidth(3);
    canvas.clear();
    Shape1->setVisible(false);
    for (QRadioButton *option : Option1)
        option->setEnabled(false);
    for (QRadioButton *option : Option2)
        option->setEnabled(false);
    for (QCheckBox *slot : Check1)
        slot->setChecked(false);
    ShowModeOn(Command3, false);
    ShowModeOn(Command4, false);
    ShowModeOn(Command5, false);
    memoMode = 0;
    lineMode = 0;
    lineSlot = 0;
    dragVertex = 0;
    for (LineObject *line : Line2)
        line->setVisible(false);
    for (LineObject *line : Line3)
        line->setVisible(false);
    gridShown = 0;
    SetInitialVertices(starFigure);
    ComputeAngles();
    PaintSectors();
    PlaceSides();
    PlaceLetters();
    for (LineObject *line : Line4) {
        line->setX1(OffCanvasX);
        line->setX2(OffCanvasX);
    }
}

void Form1::Command1_Click()
{
    InitialScreen();
}

void Form1::ComputeAngles()
{
    const TipAngles angles = ComputeTipAngles(starFigure);
    for (int k = 0; k <= 5; ++k) {
        const QString text = QString::fromStdString(ValueText(k < 5 ? angles.value[k] : angles.total));
        // Most moves of a drag leave a value as it was: lay a row out again
        // only when its value changes, and a hidden one only once it is shown.
        if (Label5[k]->text() != text) {
            Label5[k]->setText(text);
            m_rowLaidOut[k] = false;
        }
        if (!m_rowLaidOut[k] && !Label5[k]->isHidden())
            placeRow(k);
    }
}

void Form1::PaintSectors()
{
    // The radii come from the shown texts, as the teacher sees them.
    std::array<int, 5> shown{};
    for (int k = 0; k < 5; ++k)
        shown[k] = Label5[k]->text().trimmed().toInt();
    PaintAngleSectors(gamen->canvas(), starFigure, shown);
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
        placeLetter(k);
    }
    if (keyVertex != 0)
        PlaceMarker();
}

void Form1::placeLetter(int k)
{
    const float s = float(scale());
    Label2[k]->move(widgetCoordinate(letterPosition[k].x * s), widgetCoordinate(letterPosition[k].y * s));
}

void Form1::MoveVertex(int n, float dx, float dy)
{
    ::MoveVertex(starFigure, letterPosition, n, dx, dy);
    const PointF v = starFigure.vertex[n - 1];
    placeLetter(n - 1);
    Line1[SideStartingAt(n)]->setStart(v.x, v.y);
    Line1[SideEndingAt(n)]->setEnd(v.x, v.y);
    if (n == keyVertex)
        PlaceMarker();
}
