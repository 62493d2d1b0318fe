// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The mouse and fingers on the canvas at once: each keeps its own vertex,
// stroke or line, and nothing jumps from one to the other.

#include "Cases.h"
#include "Form1.h"
#include "Palette.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The initial vertices A to E.
constexpr PointF initial[5] = { { 400, 100 }, { 150, 500 }, { 600, 200 }, { 100, 250 }, { 650, 550 } };
// The cases write each position as one of these plus an offset, so the offset reads as the
// movement since the press. C.x + 30 is 630, for example.
constexpr PointF A = initial[0], B = initial[1], C = initial[2], D = initial[3];

// `moved` lists vertex numbers from 1 with the places they should have reached. All five vertices
// are compared, so one left out of the list must still be at its initial place, and an empty list
// means that nothing moved.
void expectVertices(const Form1 &f, std::vector<std::pair<int, PointF>> moved)
{
    for (int n = 1; n <= 5; ++n) {
        PointF want = initial[n - 1];
        for (const auto &[m, at] : moved) {
            if (m == n)
                want = at;
        }
        // Exact comparison works because the cases use whole numbers, which a float holds without
        // rounding.
        EXPECT_EQ(f.starFigure.vertex[n - 1].x, want.x) << "vertex " << n;
        EXPECT_EQ(f.starFigure.vertex[n - 1].y, want.y) << "vertex " << n;
    }
}

// Nothing holds anything once every input is lifted.
void expectAllLetGo(const Form1 &f)
{
    // Vertices are numbered from 1, which leaves 0 to mean that the mouse holds none.
    EXPECT_EQ(f.dragVertex, 0);
    EXPECT_EQ(f.penDown, 0);
    EXPECT_EQ(f.lineDragging, 0);
    // A free finger entry has the id -1, not 0, since 0 is an id that a finger can have.
    for (const Form1::Finger &finger : f.fingers)
        EXPECT_EQ(finger.id, -1);
}

// One row of the table: `actions` drives a fresh board, then `check` looks at the same board. The
// actions must lift every input they put down, because the test ends with expectAllLetGo.
struct Mixed
{
    std::string name;
    std::function<void(Form1 &)> actions;
    std::function<void(Form1 &)> check;
};

// GoogleTest finds this by the argument's type, so it has to stay in the namespace of Mixed.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const Mixed &row, std::ostream *os)
{
    *os << row.name;
}

class MouseAndFingers : public testing::TestWithParam<Mixed>
{
};

TEST_P(MouseAndFingers, keepTheirOwn)
{
    // Each row gets its own board, so no mode, line or vertex carries over from the row before.
    Form1 f;
    GetParam().actions(f);
    GetParam().check(f);
    expectAllLetGo(f);
}

const Rgb red = QBColor(Palette::LightRed);
const Rgb green = QBColor(Palette::Green);

// The thin red strokes of two inputs along rows 580 and 620 from x = 100 to
// 300, and nothing joining them.
void expectTwoStrokes(Form1 &f)
{
    const Image &image = f.gamen.canvas.image();
    // The inputs advance 20 at a time, so a wrong segment from (100, 620) to (120, 580) would
    // cross row 600 at x = 110, and one from (120, 580) to (120, 620) at x = 120. Steps of 5 meet
    // both places.
    for (int x = 100; x <= 300; x += 5) {
        EXPECT_EQ(image.pixel(x, 580), red) << x;
        EXPECT_EQ(image.pixel(x, 620), red) << x;
        EXPECT_EQ(image.pixel(x, 600), green) << x;
    }
}

const Mixed mixed[] = {
    { "fingerHoldsCMouseDragsD",
      [](Form1 &f) {
          f.gamen_FingerDown(7, 0, C.x, C.y);
          f.gamen_MouseDown(1, 0, D.x, D.y);
          f.gamen_MouseMove(1, 0, D.x + 4, D.y);
          f.gamen_FingerMove(7, 0, C.x + 20, C.y + 10);
          // Offsets count from the press, not from the last move: + 4 and then + 10 leave D 10 to
          // the right, not 14.
          f.gamen_MouseMove(1, 0, D.x + 10, D.y + 30);
          f.gamen_FingerMove(7, 0, C.x + 30, C.y + 15);
          f.gamen_MouseUp(1, 0, D.x + 10, D.y + 30);
          f.gamen_FingerUp(7, 0, C.x + 30, C.y + 15);
      },
      [](Form1 &f) {
          expectVertices(f, { { 3, { C.x + 30, C.y + 15 } }, { 4, { D.x + 10, D.y + 30 } } });
          // D comes before C although the finger pressed first: the mouse was the first to move
          // and the first to lift.
          EXPECT_EQ(f.TakeAnnouncements(), (std::vector<std::string>{ "Ｄ", "Ｃ" }));
      } },
    { "mouseHoldsDFingerDragsC",
      [](Form1 &f) {
          f.gamen_MouseDown(1, 0, D.x, D.y);
          f.gamen_FingerDown(7, 0, C.x, C.y);
          f.gamen_FingerMove(7, 0, C.x + 20, C.y + 10);
          f.gamen_MouseMove(1, 0, D.x + 10, D.y + 30);
          f.gamen_FingerUp(7, 0, C.x + 20, C.y + 10);
          // The finger has lifted, but the mouse still holds D. Vertex 4 must follow this move to
          // (112, 281), which shows that the finger's release did not end the mouse's drag.
          f.gamen_MouseMove(1, 0, D.x + 12, D.y + 31);
          f.gamen_MouseUp(1, 0, D.x + 12, D.y + 31);
      },
      [](Form1 &f) { expectVertices(f, { { 3, { C.x + 20, C.y + 10 } }, { 4, { D.x + 12, D.y + 31 } } }); } },
    // The mouse that only passes over the canvas carries nothing away.
    { "aPassingMouseLeavesTheFingersVertex",
      [](Form1 &f) {
          f.gamen_FingerDown(7, 0, C.x, C.y);
          f.gamen_FingerMove(7, 0, C.x + 5, C.y + 5);
          // Button 0 means that no button is pressed. The finger's next move must still place C by
          // the finger's own movement.
          f.gamen_MouseMove(0, 0, 300, 400);
          f.gamen_FingerMove(7, 0, C.x + 10, C.y + 20);
          f.gamen_MouseMove(0, 0, 310, 420);
          f.gamen_FingerUp(7, 0, C.x + 10, C.y + 20);
      },
      [](Form1 &f) { expectVertices(f, { { 3, { C.x + 10, C.y + 20 } } }); } },
    { "theMouseCannotTakeTheFingersVertex",
      [](Form1 &f) {
          f.gamen_FingerDown(7, 0, C.x, C.y);
          f.gamen_MouseDown(1, 0, C.x + 10, C.y + 5);
          // This has to be checked here, while the button is down: after the release dragVertex is
          // 0 whether or not the mouse had taken the vertex.
          EXPECT_EQ(f.dragVertex, 0);
          // The refused mouse moves far, so that C would visibly leave the finger's path if it
          // followed both.
          f.gamen_MouseMove(1, 0, C.x + 100, C.y + 100);
          f.gamen_FingerMove(7, 0, C.x - 10, C.y);
          f.gamen_MouseUp(1, 0, C.x + 100, C.y + 100);
          f.gamen_FingerUp(7, 0, C.x - 10, C.y);
      },
      [](Form1 &f) { expectVertices(f, { { 3, { C.x - 10, C.y } } }); } },
    { "aFingerCannotTakeTheMousesVertex",
      [](Form1 &f) {
          f.gamen_MouseDown(1, 0, C.x, C.y);
          f.gamen_FingerDown(7, 0, C.x + 10, C.y + 5);
          f.gamen_FingerMove(7, 0, C.x + 100, C.y + 100);
          f.gamen_MouseMove(1, 0, C.x - 10, C.y);
          f.gamen_FingerUp(7, 0, C.x + 100, C.y + 100);
          f.gamen_MouseUp(1, 0, C.x - 10, C.y);
      },
      [](Form1 &f) { expectVertices(f, { { 3, { C.x - 10, C.y } } }); } },
    // The mouse's right press repaints and its release ends the mouse's own drag only.
    { "theMousesRightClickLeavesTheFingersDrag",
      [](Form1 &f) {
          f.gamen_FingerDown(7, 0, A.x, A.y);
          f.gamen_FingerMove(7, 0, A.x + 5, A.y);
          f.gamen_MouseDown(2, 0, 700, 600);
          f.gamen_MouseUp(2, 0, 700, 600);
          // The drag goes on after the right click, still counted from the finger's press: A ends
          // at (415, 110).
          f.gamen_FingerMove(7, 0, A.x + 15, A.y + 10);
          f.gamen_FingerUp(7, 0, A.x + 15, A.y + 10);
      },
      [](Form1 &f) { expectVertices(f, { { 1, { A.x + 15, A.y + 10 } } }); } },
    { "aResetEndsEveryFingersDrag",
      [](Form1 &f) {
          f.gamen_FingerDown(7, 0, A.x, A.y);
          f.gamen_FingerDown(8, 0, B.x, B.y);
          f.gamen_FingerMove(7, 0, A.x + 5, A.y);
          f.gamen_FingerMove(8, 0, B.x + 5, B.y);
          f.UserClick(f.Command1);
          // Both fingers are still down after the reset. Their further moves must change nothing,
          // so the check expects all five vertices at their initial places.
          f.gamen_FingerMove(7, 0, A.x + 25, A.y);
          f.gamen_FingerMove(8, 0, B.x + 25, B.y);
          f.gamen_FingerUp(7, 0, A.x + 25, A.y);
          f.gamen_FingerUp(8, 0, B.x + 25, B.y);
      },
      [](Form1 &f) { expectVertices(f, {}); } },
    // Two strokes side by side, never a segment from one input to the other.
    { "memoStrokesOfTheFingerAndTheMouse",
      [](Form1 &f) {
          f.UserClick(f.Command3);
          f.gamen_FingerDown(7, 0, 100, 580);
          f.gamen_MouseDown(1, 0, 100, 620);
          // Whole steps of 20 are exact in a float, so the loop does reach 300, the last column
          // that expectTwoStrokes looks at.
          for (float x = 120; x <= 300; x += 20) {
              f.gamen_FingerMove(7, 0, x, 580);
              f.gamen_MouseMove(1, 0, x, 620);
          }
          f.gamen_MouseUp(1, 0, 300, 620);
          // This goes up from row 580, away from row 600, so the check for green between the
          // strokes still holds at x = 300.
          f.gamen_FingerMove(7, 0, 300, 560);
          f.gamen_FingerUp(7, 0, 300, 560);
      },
      [](Form1 &f) {
          expectTwoStrokes(f);
          EXPECT_EQ(f.gamen.canvas.image().pixel(300, 565), red); // the finger went on after the mouse let go
      } },
    { "memoStrokesOfTheMouseAndTheFinger",
      [](Form1 &f) {
          f.UserClick(f.Command3);
          // The same two strokes with the order turned round: here the mouse presses and moves
          // first, and the finger lifts first.
          f.gamen_MouseDown(1, 0, 100, 620);
          f.gamen_FingerDown(7, 0, 100, 580);
          for (float x = 120; x <= 300; x += 20) {
              f.gamen_MouseMove(1, 0, x, 620);
              f.gamen_FingerMove(7, 0, x, 580);
          }
          f.gamen_FingerUp(7, 0, 300, 580);
          f.gamen_MouseUp(1, 0, 300, 620);
      },
      [](Form1 &f) {
          expectTwoStrokes(f);
      } },
    // One line at a time: whichever input began it finishes it; the other
    // draws none meanwhile, and draws the next once the first has lifted.
    { "lineByTheFingerTheMouseWaits",
      [](Form1 &f) {
          f.UserClick(f.Command5);
          f.gamen_FingerDown(7, 0, 100, 100);
          f.gamen_FingerMove(7, 0, 150, 120);
          // The finger's line is still open, so this press and the move after it must neither draw
          // nor use up a slot.
          f.gamen_MouseDown(1, 0, 300, 500);
          f.gamen_MouseMove(1, 0, 320, 520);
          f.gamen_FingerMove(7, 0, 200, 150);
          f.gamen_MouseUp(1, 0, 320, 520);
          f.gamen_FingerUp(7, 0, 200, 150);
          f.gamen_MouseDown(1, 0, 400, 400);
          f.gamen_MouseMove(1, 0, 410, 430);
          f.gamen_MouseUp(1, 0, 410, 430);
      },
      [](Form1 &f) {
          const LineObject &first = *f.Line4[0], &second = *f.Line4[1];
          // The line runs from the finger's press to its last position. The mouse's points around
          // (300, 500) must not appear in it.
          EXPECT_EQ(std::vector<float>({ first.x1(), first.y1(), first.x2(), first.y2() }), std::vector<float>({ 100, 100, 200, 150 }));
          EXPECT_EQ(std::vector<float>({ second.x1(), second.y1(), second.x2(), second.y2() }), std::vector<float>({ 400, 400, 410, 430 }));
          EXPECT_TRUE(f.Check1[0].isChecked());
          EXPECT_TRUE(f.Check1[1].isChecked());
          EXPECT_FALSE(f.Check1[2].isChecked());
          // The third slot is still off the canvas, so the ignored press left no line behind.
          EXPECT_EQ(f.Line4[2]->x1(), Form1::OffCanvasX);
          // lineSlot counts from 1 while the arrays count from 0. With Check1[0] and Check1[1]
          // ticked, the next free slot is 3.
          EXPECT_EQ(f.lineSlot, 3);
      } },
    { "lineByTheMouseTheFingerIsIgnored",
      [](Form1 &f) {
          f.UserClick(f.Command5);
          f.gamen_MouseDown(1, 0, 100, 100);
          f.gamen_FingerDown(7, 0, 300, 500);
          f.gamen_FingerMove(7, 0, 320, 520);
          f.gamen_MouseMove(1, 0, 200, 150);
          f.gamen_FingerUp(7, 0, 320, 520);
          // The line must still follow the mouse after the ignored finger lifts, which is why its
          // end is (210, 160) and not (200, 150).
          f.gamen_MouseMove(1, 0, 210, 160);
          f.gamen_MouseUp(1, 0, 210, 160);
      },
      [](Form1 &f) {
          const LineObject &first = *f.Line4[0];
          EXPECT_EQ(std::vector<float>({ first.x1(), first.y1(), first.x2(), first.y2() }), std::vector<float>({ 100, 100, 210, 160 }));
          EXPECT_TRUE(f.Check1[0].isChecked());
          EXPECT_FALSE(f.Check1[1].isChecked());
          EXPECT_EQ(f.Line4[1]->x1(), Form1::OffCanvasX);
      } },
    // Line mode switched off and on again while the finger draws: its line
    // is withdrawn, as the mouse's would be.
    { "aFingersLineWithdrawnWhenItsModeWent",
      [](Form1 &f) {
          f.UserClick(f.Command5);
          f.gamen_FingerDown(7, 0, 100, 100);
          f.gamen_MouseMove(0, 0, 500, 500);
          f.gamen_FingerMove(7, 0, 200, 150);
          // Two clicks leave line mode on, as it was at the press, so the flag's value at the
          // release does not show that the mode was gone in between.
          f.UserClick(f.Command5);
          f.UserClick(f.Command5);
          f.gamen_FingerMove(7, 0, 250, 150);
          f.gamen_FingerUp(7, 0, 250, 150);
      },
      [](Form1 &f) {
          for (int i = 0; i < 5; ++i) {
              EXPECT_FALSE(f.Check1[i].isChecked());
              EXPECT_EQ(f.Line4[i]->x1(), Form1::OffCanvasX);
          }
          // A withdrawn line uses no slot, so the next line would again take the first.
          EXPECT_EQ(f.lineSlot, 1);
      } },
};

INSTANTIATE_TEST_SUITE_P(Form, MouseAndFingers, testing::ValuesIn(mixed), cases::ByName());

} // namespace
