// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Form1.h"

#include "Announcer.h"
#include "FocusRing.h"
#include "Gamen.h"
#include "Overlay.h"
#include "Palette.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

// Around the chosen vertex, in canvas pixels.
constexpr float MarkerDiameter = 30;
constexpr int MarkerWidth = 3;

// Enter and Return do on a focused button, check box or option button what
// Space and a click do: the toolkit leaves them to dialogs.
class EnterClicks : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        if (!key->isAutoRepeat())
            static_cast<QAbstractButton *>(watched)->click();
        return true;
    }
};

} // namespace

// In drag mode the letters (or digits) choose a vertex and every arrow key
// is one drag step of it, of one canvas pixel, ten with Shift.
void Form1::gamen_KeyDown(int key, int shift)
{
    if (key == Qt::Key_Escape) {
        keyVertex = 0;
        PlaceMarker();
        return;
    }
    if (memoMode != 0 || lineMode != 0)
        return;
    int chosen = 0;
    if (key >= Qt::Key_A && key <= Qt::Key_E)
        chosen = key - Qt::Key_A + 1;
    else if (key >= Qt::Key_1 && key <= Qt::Key_5)
        chosen = key - Qt::Key_1 + 1;
    if (chosen != 0) {
        keyVertex = chosen;
        PlaceMarker();
        // The ring says which vertex the keys now move; a screen reader hears it.
        AnnounceVertex(keyVertex);
        return;
    }
    if (keyVertex == 0)
        return;
    const float step = (shift & 1) ? 10 : 1;
    float dx = 0, dy = 0;
    switch (key) {
    case Qt::Key_Left:
        dx = -step;
        break;
    case Qt::Key_Right:
        dx = step;
        break;
    case Qt::Key_Up:
        dy = -step;
        break;
    case Qt::Key_Down:
        dy = step;
        break;
    default:
        return;
    }
    DragStep(keyVertex, dx, dy);
    AnnounceVertex(keyVertex);
}

void Form1::gamen_GotFocus()
{
    PlaceMarker();
}

void Form1::gamen_LostFocus()
{
    PlaceMarker();
}

// The mark stands on the chosen vertex while the keys would move it.
void Form1::PlaceMarker()
{
    const bool shown = keyVertex != 0 && keyboardMarksShown && gamen->hasFocus();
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
    static const QString letters = QStringLiteral("ＡＢＣＤＥ");
    QString text = letters.mid(n - 1, 1);
    if (anglesShown == 1)
        text += QLatin1Char(' ') + Label5[n - 1]->text().trimmed() + QStringLiteral("°");
    if (totalShown == 1)
        text += QStringLiteral("、合計 ") + Label5[5]->text().trimmed() + QStringLiteral("°");
    announcer->announce(text);
}

void Form1::SetUpKeyboard()
{
    keyMarker = gamen->overlay().marker();
    keyMarker->setWidth(MarkerDiameter);
    keyMarker->setHeight(MarkerDiameter);
    keyMarker->setOutlineWidth(MarkerWidth);
    // No sector, pen or line has this colour.
    keyMarker->setOutlineColor(QBColor(Palette::LightCyan));
    announcer = new Announcer(this);
    focusRing = new FocusRing(this);
    auto *enterClicks = new EnterClicks(this);
    for (QAbstractButton *button : findChildren<QAbstractButton *>())
        button->installEventFilter(enterClicks);
    // After the right-hand column, by Tab only: a click on the canvas leaves
    // the focus where it was.
    gamen->setFocusPolicy(Qt::TabFocus);
    setTabOrder(Command2, gamen);
    gamen->setAccessibleDescription(gamen->accessibleDescription()
                                    + QStringLiteral("キーボードでは、ＡからＥ（または１から５）で頂点を選び、矢印キーで動かします。"
                                                     "Shiftを押しながらだと10倍動きます。"));
    connect(gamen, &Gamen::KeyDown, this, &Form1::gamen_KeyDown);
    connect(gamen, &Gamen::GotFocus, this, &Form1::gamen_GotFocus);
    connect(gamen, &Gamen::LostFocus, this, &Form1::gamen_LostFocus);
}

void Form1::ShowKeyboardMarks(bool shown)
{
    keyboardMarksShown = shown ? 1 : 0;
    focusRing->setSuppressed(!shown);
    PlaceMarker();
}
