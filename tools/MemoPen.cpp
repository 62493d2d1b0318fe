// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Form1.h"

#include "Palette.h"

namespace {

// Runs memo mode, in which the pointer draws freehand on the canvas. Command3_Click switches the
// mode and the options that go with it, and Option1_Click takes colour and width from the table. A
// stroke then goes from MemoPress through MemoStroke to MemoRelease, with penDown set in between.
struct PenChoice
{
    int color;
    int width;
    int eraserWidth; // 0: no eraser cursor
};

// By index of the option, not by place on screen.
constexpr PenChoice penChoices[12] = {
    { Palette::LightRed, 3, 0 },     { Palette::LightYellow, 3, 0 },  { Palette::LightBlue, 3, 0 },
    { Palette::Green, 15, 15 },      { Palette::LightRed, 6, 0 },     { Palette::LightYellow, 6, 0 },
    { Palette::LightBlue, 6, 0 },    { Palette::Green, 25, 25 },      { Palette::LightGreen, 3, 0 },
    { Palette::LightMagenta, 3, 0 }, { Palette::LightGreen, 6, 0 },   { Palette::LightMagenta, 6, 0 },
};

// A template because arrays of 12 and of 4 options are different types.
template<typename Options> void enableAll(Options &palette, bool enabled)
{
    for (OptionButton &option : palette)
        option.setEnabled(enabled);
}

} // namespace

void Form1::EnablePalette(std::array<OptionButton, 12> &palette, bool enabled)
{
    enableAll(palette, enabled);
}

void Form1::EnablePalette(std::array<OptionButton, 4> &palette, bool enabled)
{
    enableAll(palette, enabled);
}

void Form1::Command3_Click()
{
    if (memoMode == 0) {
        EnablePalette(Option1, true);
        EnablePalette(Option2, false);
        // Selecting an unselected option raises its Click; an already selected
        // thin red pen is already in force.
        Option1[0].select();
        memoMode = 1;
        ShowModeOn(Command3, true);
        ShowModeOn(Command5, false);
    } else {
        EnablePalette(Option1, false);
        memoMode = 0;
        ShowModeOn(Command3, false);
        Shape1->setVisible(false);
    }
    // Cleared on both paths: memo mode and line mode are never on together.
    lineMode = 0;
}

void Form1::Option1_Click(int index)
{
    // Hidden first, so that a change from an eraser to a pen leaves no eraser cursor behind.
    Shape1->setVisible(false);
    const PenChoice &choice = penChoices[index];
    penColor = choice.color;
    gamen.canvas.setDrawWidth(choice.width);
    if (choice.eraserWidth) {
        Shape1->setVisible(true);
        Shape1->setWidth(float(choice.eraserWidth));
    }
}

void Form1::MemoPress()
{
    penDown = 1;
}

void Form1::MemoStroke(float x, float y)
{
    // The pointer handlers update lastX and lastY after each event, so every segment starts where
    // the previous one ended.
    MemoSegment(lastX, lastY, x, y);
}

void Form1::MemoSegment(float fromX, float fromY, float x, float y)
{
    gamen.canvas.line(fromX, fromY, x, y, QBColor(penColor));
}

void Form1::MemoRelease()
{
    penDown = 0;
}
