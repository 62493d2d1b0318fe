// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// A class at the board with no window: random clicks on every control,
// drags far off the canvas and back, fingers, keys, names and resets, with
// the board's rules checked after each. QUINTORA_RANDOM_SEED replays a run,
// QUINTORA_RANDOM_ACTIONS sets its length.

#include "Form1.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

namespace {

unsigned long fromEnvironment(const char *name, unsigned long fallback)
{
    const char *v = std::getenv(name);
    return v && *v ? std::strtoul(v, nullptr, 10) : fallback;
}

// What must hold after every action; empty when it does.
std::string broken(const Form1 &f, bool held)
{
    if (f.memoMode == 1 && f.lineMode == 1)
        return "two tool modes on";
    if (f.Command3.isBold() != (f.memoMode == 1) || f.Command5.isBold() != (f.lineMode == 1)
        || f.Command4.isBold() != (f.gridShown == 1))
        return "a mode's caption does not show its flag";
    for (const OptionButton &o : f.Option1) {
        if (o.isEnabled() != (f.memoMode == 1))
            return "the pen palette is enabled against the memo mode";
    }
    for (const OptionButton &o : f.Option2) {
        if (o.isEnabled() != (f.lineMode == 1))
            return "the line palette is enabled against the line mode";
    }
    int selected = 0;
    for (const OptionButton &o : f.Option1)
        selected += o.isChecked();
    for (const OptionButton &o : f.Option2)
        selected += o.isChecked();
    if (selected != 1)
        return "options selected: " + std::to_string(selected);
    if (!held && (f.dragVertex != 0 || f.penDown != 0 || f.lineDragging != 0))
        return "nothing held, yet something follows the pointer";
    for (int i = 0; i < 5; ++i) {
        if (!f.Check1[i].isChecked() && !f.lineDragging && (f.Line4[i]->x1() != Form1::OffCanvasX || f.Line4[i]->x2() != Form1::OffCanvasX))
            return "free slot " + std::to_string(i + 1) + " shows a line";
    }
    // A box ticked by hand marks its slot only at the next search.
    if (f.lineMode == 1 && (f.lineSlot < 1 || f.lineSlot > 5))
        return "line mode without a slot";
    for (int k = 0; k < 5; ++k) {
        if (f.Label5[k].isVisible() != (f.anglesShown == 1))
            return "an angle row against its flag";
        if (f.Label5[k].text() != ValueText(f.shownValue[k]))
            return "a value's text against its number";
    }
    if (f.Label5[5].isVisible() != (f.totalShown == 1))
        return "the total row against its flag";
    StarFigure copy = f.starFigure;
    const TipAngles angles = ComputeTipAngles(copy);
    if (!held && angles.total != f.shownValue[5])
        return "the total shown is not the figure's";
    return {};
}

// A board and the press and finger count its random actions went through.
struct Board
{
    Form1 f;
    bool held = false;
    int fingerId = 0;
};

// One random action, its numbers drawn from `random`.
void act(Board &b, std::minstd_rand &random, unsigned long i)
{
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };
    const auto coordinate = [&] { return pick(20) == 0 ? float(pick(20001) - 10000) : float(pick(860) - 30); };
    Form1 &f = b.f;
    const std::vector<Control *> &controls = f.controls.all();
    const int what = pick(100);
    if (what < 6) {
        // Exit and print answer through the front end; the rest at random.
        Control *c = controls[size_t(pick(int(controls.size())))];
        if (c != &f.Command2)
            f.UserClick(*c);
    } else if (what < 8) {
        f.UserClick(f.Command6);
        f.NameGiven(pick(2) ? std::string() : std::string("名前\n") + std::to_string(i));
        b.held = false;
    } else if (what < 20) {
        if (!b.held)
            f.gamen_MouseDown(pick(4) ? 1 : 2, 0, coordinate(), coordinate());
        b.held = true;
    } else if (what < 70) {
        f.gamen_MouseMove(b.held ? 1 : 0, 0, coordinate(), coordinate());
    } else if (what < 80) {
        if (b.held)
            f.gamen_MouseUp(1, 0, coordinate(), coordinate());
        b.held = false;
    } else if (what < 88) {
        const int id = b.fingerId++ % 7;
        f.gamen_FingerDown(id, 0, coordinate(), coordinate());
        f.gamen_FingerMove(id, 0, coordinate(), coordinate());
        f.gamen_FingerUp(id, 0, coordinate(), coordinate());
    } else if (what < 96) {
        static const int keys[] = { KeyCode::A, KeyCode::A + 4, KeyCode::Digit1 + 2, KeyCode::Left, KeyCode::Right,
                                    KeyCode::Up, KeyCode::Down, KeyCode::Escape };
        f.gamen_KeyDown(keys[pick(8)], pick(2));
    } else {
        f.UserClick(f.Command1);
    }
    f.TakeChangedControls();
    f.TakeRequests();
    f.TakeAnnouncements();
}

TEST(RandomUse, keepsTheBoardsRules)
{
    const unsigned long seed = fromEnvironment("QUINTORA_RANDOM_SEED", std::random_device{}());
    const unsigned long actions = fromEnvironment("QUINTORA_RANDOM_ACTIONS", 1000000);
    SCOPED_TRACE("QUINTORA_RANDOM_SEED=" + std::to_string(seed));
    std::mt19937 random(seed);

    Board board;
    // The same class with its canvas looked at after every action, as a
    // screen that is never late would be: the images must not tell them apart.
    Board eager;
    for (unsigned long i = 0; i < actions; ++i) {
        const unsigned long draw = random();
        std::minstd_rand once(draw), again(draw);
        act(board, once, i);
        act(eager, again, i);
        eager.f.gamen.canvas.image();
        const std::string fault = broken(board.f, board.held);
        ASSERT_EQ(fault, "") << "after action " << i;
        if (i % 50 == 49 || i + 1 == actions) {
            ASSERT_TRUE(board.f.gamen.canvas.image() == eager.f.gamen.canvas.image()) << "after action " << i;
        }
    }
}

} // namespace
