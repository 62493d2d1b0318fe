// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Form1.h"

#include "Palette.h"

namespace {

// Around the chosen vertex, in canvas pixels.
constexpr float MarkerDiameter = 30;
constexpr int MarkerWidth = 3;

} // namespace

void Form1::SetUpKeyboard()
{
    keyMarker = gamen.overlay.marker();
    keyMarker->setWidth(MarkerDiameter);
    keyMarker->setHeight(MarkerDiameter);
    keyMarker->setOutlineWidth(MarkerWidth);
    // No sector, pen or line has this colour.
    keyMarker->setOutlineColor(QBColor(Palette::LightCyan));
}

// In drag mode the letters (or digits) choose a vertex and every arrow key
// is one drag step of it, of one canvas pixel, ten with Shift.
void Form1::gamen_KeyDown(int keyCode, int shift, int repeat)
{
    // A new press: the move of a key whose release was not heard is told first.
    if (!repeat)
        AnnounceKeyMove();
    if (keyCode == KeyCode::Escape) {
        keyVertex = 0;
        PlaceMarker();
        return;
    }
    if (memoMode != 0 || lineMode != 0)
        return;
    for (const int first : { KeyCode::A, KeyCode::Digit1 }) {
        if (keyCode >= first && keyCode <= first + 4) {
            keyVertex = keyCode - first + 1;
            PlaceMarker();
            // The ring says which vertex the keys now move; a screen reader hears it.
            AnnounceVertex(keyVertex);
            return;
        }
    }
    if (keyVertex == 0)
        return;
    const float step = (shift & 1) ? 10 : 1;
    float dx = 0, dy = 0;
    switch (keyCode) {
    case KeyCode::Left:
        dx = -step;
        break;
    case KeyCode::Right:
        dx = step;
        break;
    case KeyCode::Up:
        dy = -step;
        break;
    case KeyCode::Down:
        dy = step;
        break;
    default:
        return;
    }
    DragStep(keyVertex, dx, dy);
    // A held arrow moves at every repeat; the reader hears where it went once.
    m_keyMoved = keyVertex;
}

void Form1::gamen_KeyUp(int, int)
{
    AnnounceKeyMove();
}

void Form1::AnnounceKeyMove()
{
    if (m_keyMoved == 0)
        return;
    const int n = m_keyMoved;
    m_keyMoved = 0;
    AnnounceVertex(n);
}

void Form1::gamen_GotFocus()
{
    gamen.hasFocus = 1;
    PlaceMarker();
}

void Form1::gamen_LostFocus()
{
    AnnounceKeyMove();
    gamen.hasFocus = 0;
    PlaceMarker();
}

// The mark stands on the chosen vertex while the keys would move it.
void Form1::PlaceMarker()
{
    const bool shown = keyVertex != 0 && keyboardMarksShown && gamen.hasFocus;
    if (shown) {
        const PointF v = starFigure.vertex[keyVertex - 1];
        keyMarker->setLeft(v.x - MarkerDiameter / 2);
        keyMarker->setTop(v.y - MarkerDiameter / 2);
    }
    keyMarker->setVisible(shown);
}

// The vertex chosen or moved, as the window shows it: its letter, then its
// angle and the total where their rows are shown.
void Form1::AnnounceVertex(int n)
{
    static constexpr const char *letters[5] = { "Ａ", "Ｂ", "Ｃ", "Ｄ", "Ｅ" };
    std::string text = letters[n - 1];
    if (anglesShown == 1)
        text += " " + std::to_string(shownValue[n - 1]) + "°";
    if (totalShown == 1)
        text += "、合計 " + std::to_string(shownValue[5]) + "°";
    m_announcements.push_back(text);
}

void Form1::ShowKeyboardMarks(int shown)
{
    keyboardMarksShown = shown;
    PlaceMarker();
}
