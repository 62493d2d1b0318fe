// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// A class at the board with no window: random clicks on every control,
// drags far off the canvas and back, fingers held while the mouse is used,
// keys, names and resets, with the board's rules checked after each. QUINTORA_RANDOM_SEED replays a run,
// QUINTORA_RANDOM_ACTIONS sets its length.

#include "Form1.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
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
    std::array<int, 6> holders{};
    holders[size_t(f.dragVertex)] += f.dragVertex != 0;
    for (const Form1::Finger &finger : f.fingers) {
        if (!held && finger.id >= 0)
            return "no finger down, yet one is held";
        if (finger.id >= 0 && finger.vertex != 0 && ++holders[size_t(finger.vertex)] > 1)
            return "two inputs hold vertex " + std::to_string(finger.vertex);
    }
    // A finger may be drawing a line too.
    const bool lineDrawn = f.lineDragging || std::any_of(f.fingers.begin(), f.fingers.end(), [](const Form1::Finger &g) { return g.id >= 0; });
    for (int i = 0; i < 5; ++i) {
        if (!f.Check1[i].isChecked() && !lineDrawn && (f.Line4[i]->x1() != Form1::OffCanvasX || f.Line4[i]->x2() != Form1::OffCanvasX))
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

// Which input an action used, and how.
struct Step
{
    enum Kind { Other, Press, Move, Release } kind = Other;
    int input = -1; // 0 the mouse, 1 + id a finger
    float dx = 0, dy = 0;
};

constexpr int FingerIds = 7; // more than the board takes at once

// A board, and where its random actions left the mouse and each finger.
struct Board
{
    Form1 f;
    bool held = false; // the mouse's button
    PointF mouseAt;    // the mouse's last press or move
    std::array<bool, FingerIds> down{};
    std::array<PointF, FingerIds> fingerAt{};
    bool anyHeld() const { return held || std::find(down.begin(), down.end(), true) != down.end(); }
};

// One random action, its numbers drawn from `random`.
Step act(Board &b, std::minstd_rand &random, unsigned long i)
{
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };
    const auto coordinate = [&] { return pick(20) == 0 ? float(pick(20001) - 10000) : float(pick(860) - 30); };
    Form1 &f = b.f;
    const std::vector<Control *> &controls = f.controls.all();
    Step step;
    const auto moved = [&](int input, PointF &at, float x, float y) {
        step = { Step::Move, input, x - at.x, y - at.y };
        at = { x, y };
    };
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
        b.down.fill(false);
    } else if (what < 20) {
        if (!b.held) {
            const float x = coordinate(), y = coordinate();
            f.gamen_MouseDown(pick(4) ? 1 : 2, 0, x, y);
            b.mouseAt = { x, y };
            step = { Step::Press, 0 };
        }
        b.held = true;
    } else if (what < 55) {
        const float x = coordinate(), y = coordinate();
        f.gamen_MouseMove(b.held ? 1 : 0, 0, x, y);
        moved(0, b.mouseAt, x, y);
    } else if (what < 62) {
        if (b.held) {
            f.gamen_MouseUp(1, 0, coordinate(), coordinate());
            step = { Step::Release, 0 };
        }
        b.held = false;
    } else if (what < 88) {
        // A finger goes down, moves or lifts; the sixth finger down is not taken.
        const int id = pick(FingerIds);
        const float x = coordinate(), y = coordinate();
        const int how = pick(10);
        if (!b.down[id] && how < 4) {
            f.gamen_FingerDown(id, 0, x, y);
            b.down[id] = true;
            b.fingerAt[id] = { x, y };
            step = { Step::Press, 1 + id };
        } else if (b.down[id] && how < 8) {
            f.gamen_FingerMove(id, 0, x, y);
            moved(1 + id, b.fingerAt[id], x, y);
        } else if (b.down[id]) {
            f.gamen_FingerUp(id, 0, x, y);
            b.down[id] = false;
            step = { Step::Release, 1 + id };
        } else if (how == 9) {
            f.gamen_TouchCancel();
            b.down.fill(false);
        }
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
    return step;
}

// Nothing jumps: a press or a release moves no vertex, and a move of one
// input moves at most one vertex, by that input's own movement, and not a
// vertex that another input moved since it went down. `owner` keeps who
// moved each vertex; empty when all holds.
std::string jumped(const std::array<PointF, 5> &before, const std::array<PointF, 5> &after, const Step &step,
                   std::array<int, 5> &owner)
{
    if (step.kind == Step::Other) {
        owner.fill(-1); // a reset or a dialog ends every drag; a key moves the vertex it chose
        return {};
    }
    if (step.kind == Step::Release)
        std::replace(owner.begin(), owner.end(), step.input, -1);
    int movedCount = 0;
    for (int n = 0; n < 5; ++n) {
        const float dx = after[n].x - before[n].x, dy = after[n].y - before[n].y;
        if (dx == 0 && dy == 0)
            continue;
        const std::string vertex = std::string(1, char('A' + n));
        if (step.kind != Step::Move)
            return vertex + " moved at a press or release";
        if (++movedCount > 1)
            return "one move moved two vertices";
        if (dx != step.dx || dy != step.dy)
            return vertex + " moved by (" + std::to_string(dx) + ", " + std::to_string(dy) + "), its input by ("
                    + std::to_string(step.dx) + ", " + std::to_string(step.dy) + ")";
        if (owner[size_t(n)] != -1 && owner[size_t(n)] != step.input)
            return vertex + " moved by two inputs at once";
        owner[size_t(n)] = step.input;
    }
    return {};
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
    std::array<int, 5> owner;
    owner.fill(-1);
    for (unsigned long i = 0; i < actions; ++i) {
        const unsigned long draw = random();
        std::minstd_rand once(draw), again(draw);
        const std::array<PointF, 5> before = board.f.starFigure.vertex;
        const Step step = act(board, once, i);
        act(eager, again, i);
        eager.f.gamen.canvas.image();
        const std::string fault = broken(board.f, board.anyHeld());
        ASSERT_EQ(fault, "") << "after action " << i;
        const std::string jump = jumped(before, board.f.starFigure.vertex, step, owner);
        ASSERT_EQ(jump, "") << "after action " << i;
        if (i % 50 == 49 || i + 1 == actions) {
            ASSERT_TRUE(board.f.gamen.canvas.image() == eager.f.gamen.canvas.image()) << "after action " << i;
        }
    }
}

} // namespace
