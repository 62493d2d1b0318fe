// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// What a front end takes from the board after each call: one frame of the
// changed controls, requests and announcements, and whether the canvas waits.

#include "BoardFrame.h"
#include "CanvasView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

const ControlState *find(const BoardFrame &frame, const Control &c)
{
    const auto it = std::find_if(frame.controls.begin(), frame.controls.end(), [&](const ControlState &s) { return s.id == c.id(); });
    return it == frame.controls.end() ? nullptr : &*it;
}

TEST(BoardFrame, givesEachChangeOnceAndALabelsTextOnlyWhenItChanged)
{
    Form1 f;
    const BoardFrame whole = WholeFrame(f);
    EXPECT_EQ(whole.controls.size(), f.controls.all().size());
    const ControlState *heading = find(whole, f.Label1);
    ASSERT_TRUE(heading);
    EXPECT_TRUE(heading->textChanged);
    EXPECT_EQ(*heading->text, f.Label1.text());

    // A drag of B moves its letter and changes the values.
    f.gamen_MouseDown(1, 0, 150, 500);
    f.gamen_MouseMove(1, 0, 300, 450);
    const BoardFrame moved = TakeFrame(f);
    EXPECT_TRUE(moved.canvasWaiting);
    const ControlState *letter = find(moved, f.Label2[1]);
    ASSERT_TRUE(letter);
    EXPECT_FALSE(letter->textChanged);
    EXPECT_EQ(letter->left, f.Label2[1].left());
    const ControlState *value = find(moved, f.Label5[1]);
    ASSERT_TRUE(value);
    EXPECT_TRUE(value->textChanged);
    EXPECT_EQ(*value->text, f.Label5[1].text());

    // Nothing twice; the canvas waits until a view takes it.
    const BoardFrame again = TakeFrame(f);
    EXPECT_TRUE(again.controls.empty());
    EXPECT_TRUE(again.canvasWaiting);
    CanvasView view;
    view.setGeometry(1, 0, 0, Canvas::Width, Canvas::Height);
    view.takeChanges(f.gamen.canvas, f.gamen.overlay);
    EXPECT_FALSE(TakeFrame(f).canvasWaiting);
}

TEST(BoardFrame, holdsTheRequestsAndAnnouncementsOfItsCalls)
{
    Form1 f;
    WholeFrame(f);
    f.gamen_KeyDown(KeyCode::A + 1, 0);
    f.Command6.click();
    const BoardFrame frame = TakeFrame(f);
    ASSERT_EQ(frame.requests.size(), 1u);
    EXPECT_EQ(frame.requests[0].kind, Request::Kind::AskName);
    EXPECT_EQ(frame.announcements.size(), 1u);
    const BoardFrame next = TakeFrame(f);
    EXPECT_TRUE(next.requests.empty());
    EXPECT_TRUE(next.announcements.empty());
}

} // namespace
