// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The board's window object with no window at all: control events in, the
// Clicks they raise (nested as they run), the state and the controls out.

#include "Form1.h"
#include "Palette.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Plays a whole drag with button 1 and no shift. The release repeats the point of the last move,
// so the line ends at x1, y1 whichever of the two events sets its end.
void drawLine(Form1 &f, float x0, float y0, float x1, float y1)
{
    f.gamen_MouseDown(1, 0, x0, y0);
    f.gamen_MouseMove(1, 0, x1, y1);
    f.gamen_MouseUp(1, 0, x1, y1);
}

// One scenario on a fresh board: actions drives it, clicks is the exact journal expected, and
// check reads the state left behind. The form is const in check, so checking can raise no further
// Clicks.
struct Row
{
    // Becomes part of the test's name, so it must be unique among the rows and made of letters and
    // digits.
    const char *name;
    std::function<void(Form1 &)> actions;
    // Every Click raised, as "Name(…)" with the Clicks raised inside it.
    const char *clicks;
    std::function<void(const Form1 &)> check;
};

std::string rowName(const testing::TestParamInfo<Row> &info)
{
    return info.param.name;
}

class ControlEvents : public testing::TestWithParam<Row>
{
};

TEST_P(ControlEvents, raiseTheirClicksInOrder)
{
    Form1 f;
    // Drops the changes left from construction. The journal is attached only after that, so the
    // Clicks of loading are not in it either.
    f.TakeChangedControls();
    std::string journal;
    f.controls.setClickJournal(&journal);
    GetParam().actions(f);
    EXPECT_EQ(journal, GetParam().clicks);
    GetParam().check(f);
}

const Row rows[] = {
    { "memoOnSelectsTheThinRedPenOnlyWhenAnotherWasChosen",
      [](Form1 &f) {
          // White in Option2 is the chosen option after loading, so the first click has to select
          // Option1_0, and that Click nests inside Command3's. The third click turns memo mode off
          // and nests nothing. The fourth turns it on again and selects Option1_0 once more,
          // because Option1_5 was chosen in between.
          f.UserClick(f.Command3);
          f.UserClick(f.Option1[5]);
          f.UserClick(f.Command3);
          f.UserClick(f.Command3);
      },
      "Command3(Option1_0())Option1_5()Command3()Command3(Option1_0())",
      [](const Form1 &f) {
          EXPECT_EQ(f.memoMode, 1);
          EXPECT_EQ(f.penColor, Palette::LightRed);
          EXPECT_EQ(f.gamen.canvas.drawWidth(), 3);
          EXPECT_TRUE(f.Command3.isBold());
          EXPECT_TRUE(f.Option1[0].isChecked());
          EXPECT_FALSE(f.Option1[5].isChecked());
          for (const OptionButton &o : f.Option1)
              EXPECT_TRUE(o.isEnabled());
          // The line colours stay disabled in memo mode, although both arrays form one group in
          // which a single option is chosen.
          for (const OptionButton &o : f.Option2)
              EXPECT_FALSE(o.isEnabled());
      } },
    { "lineModeFindsWhiteAlreadyChosenAtLoad", [](Form1 &f) { f.UserClick(f.Command5); }, "Command5()",
      [](const Form1 &f) {
          EXPECT_EQ(f.lineMode, 1);
          // Slots count from 1 while the arrays count from 0: slot 1 belongs to Line4[0] and
          // Check1[0].
          EXPECT_EQ(f.lineSlot, 1);
          EXPECT_EQ(f.lineColor, Palette::White);
          EXPECT_TRUE(f.Command5.isBold());
      } },
    { "memoThenLineSelectWithinOneGroup",
      [](Form1 &f) {
          f.UserClick(f.Command3);
          // Line mode ends memo mode without a Command3 Click. Memo mode had moved the choice to
          // Option1_0, so white must be selected again here, unlike in the row before, and
          // Option2_3 nests.
          f.UserClick(f.Command5);
      },
      "Command3(Option1_0())Command5(Option2_3())",
      [](const Form1 &f) {
          EXPECT_EQ(f.memoMode, 0);
          EXPECT_EQ(f.lineMode, 1);
          EXPECT_FALSE(f.Command3.isBold());
          EXPECT_FALSE(f.Option1[0].isChecked());
          EXPECT_TRUE(f.Option2[3].isChecked());
      } },
    { "resetUnchecksTheBoxesOneByOne",
      [](Form1 &f) {
          f.UserClick(f.Command5);
          // Each release checks the box of the line just drawn, which raises that box's Click, and
          // line mode stays on for the next line. Reset then unchecks just these two, in index
          // order and inside Command1's Click; the three boxes that were never checked raise
          // nothing.
          drawLine(f, 10, 10, 100, 100);
          drawLine(f, 20, 20, 200, 100);
          f.UserClick(f.Command1);
      },
      "Command5()Check1_0()Check1_1()Command1(Check1_0()Check1_1())",
      [](const Form1 &f) {
          EXPECT_EQ(f.lineMode, 0);
          EXPECT_EQ(f.lineSlot, 0);
          for (int i = 0; i < 5; ++i) {
              EXPECT_FALSE(f.Check1[i].isChecked());
              // A removed line is not deleted: both its ends are parked at OffCanvasX.
              EXPECT_EQ(f.Line4[i]->x1(), Form1::OffCanvasX);
              EXPECT_EQ(f.Line4[i]->x2(), Form1::OffCanvasX);
          }
      } },
    { "theFifthLineEndsLineMode",
      [](Form1 &f) {
          // Checking four boxes by hand takes their slots without drawing, so the one line drawn
          // goes into the fifth, Line4[4]. With no slot left, line mode ends by itself, and no
          // second Command5 Click is raised.
          for (int i = 0; i < 4; ++i)
              f.UserClick(f.Check1[i]);
          f.UserClick(f.Command5);
          drawLine(f, 10, 10, 300, 30);
      },
      "Check1_0()Check1_1()Check1_2()Check1_3()Command5()Check1_4()",
      [](const Form1 &f) {
          EXPECT_EQ(f.lineMode, 0);
          EXPECT_EQ(f.lineSlot, 0);
          EXPECT_FALSE(f.Command5.isBold());
          EXPECT_EQ(f.Line4[4]->x2(), 300);
          for (const OptionButton &o : f.Option2)
              EXPECT_FALSE(o.isEnabled());
      } },
    { "aBoxUncheckedByHandRemovesItsLine",
      [](Form1 &f) {
          f.UserClick(f.Command5);
          drawLine(f, 10, 10, 100, 100);
          // Drawing the line already checked this box, so the user's click unchecks it. That is
          // why Check1_0 stands twice in the journal.
          f.UserClick(f.Check1[0]);
      },
      "Command5()Check1_0()Check1_0()",
      [](const Form1 &f) {
          EXPECT_EQ(f.Line4[0]->x1(), Form1::OffCanvasX);
          EXPECT_EQ(f.lineSlot, 2); // the slot search ran at the release, not at the uncheck
      } },
    { "anglesShownByTheirFlagNotTheMark",
      [](Form1 &f) {
          // Check2[0] governs the five tip labels and Check2[1] the total in Label5[5]. The second
          // click on Check2[1] hides the total again and leaves the tips shown.
          f.UserClick(f.Check2[0]);
          f.UserClick(f.Check2[1]);
          f.UserClick(f.Check2[1]);
      },
      "Check2_0()Check2_1()Check2_1()",
      [](const Form1 &f) {
          EXPECT_EQ(f.anglesShown, 1);
          EXPECT_EQ(f.totalShown, 0);
          for (int k = 0; k < 5; ++k)
              EXPECT_TRUE(f.Label5[k].isVisible());
          EXPECT_FALSE(f.Label5[5].isVisible());
      } },
    { "aDisabledOptionTakesNoClick", [](Form1 &f) { f.UserClick(f.Option1[3]); }, "",
      [](const Form1 &f) {
          // The pen options are disabled until memo mode is on, so UserClick is ignored and the
          // journal stays empty.
          EXPECT_FALSE(f.Option1[3].isChecked());
          EXPECT_FALSE(f.Shape1->isVisible());
      } },
    { "theEraserShowsItsRing",
      [](Form1 &f) {
          // Memo mode comes first because Option1[7] takes no click while it is disabled.
          f.UserClick(f.Command3);
          f.UserClick(f.Option1[7]);
      },
      "Command3(Option1_0())Option1_7()",
      [](const Form1 &f) {
          EXPECT_TRUE(f.Shape1->isVisible());
          // The ring is as wide as the eraser's stroke, the 25 of drawWidth below.
          EXPECT_EQ(f.Shape1->width(), 25);
          EXPECT_EQ(f.penColor, Palette::Green);
          EXPECT_EQ(f.gamen.canvas.drawWidth(), 25);
      } },
};

INSTANTIATE_TEST_SUITE_P(Form, ControlEvents, testing::ValuesIn(rows), rowName);

TEST(Load, selectsWhiteForLinesInTheOneGroup)
{
    // Nothing is clicked here: what follows is the state the constructor alone leaves.
    const Form1 f;
    EXPECT_FALSE(f.Option1[0].isChecked()); // one group: choosing white deselected it
    EXPECT_TRUE(f.Option2[3].isChecked());
    EXPECT_EQ(f.lineColor, Palette::White);
    // Pen and line colours are kept apart, so the pen is light red although its option is no
    // longer chosen.
    EXPECT_EQ(f.penColor, Palette::LightRed);
    EXPECT_FALSE(f.Shape1->isVisible());
    for (int k = 0; k < 6; ++k)
        EXPECT_FALSE(f.Label5[k].isVisible());
    // The texts are filled in while the labels are still hidden. The leading blank is part of each
    // text.
    const char *values[6] = { " 61", " 24", " 28", " 34", " 32", " 180" };
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(f.Label5[k].text(), values[k]);
}

// A value set to what it is raises nothing; each change raises one Click.
TEST(SettingAValue, raisesClickOnlyOnAChange)
{
    Form1 f;
    std::string journal;
    f.controls.setClickJournal(&journal);
    f.Check1[0].setChecked(false);
    f.Check1[0].setChecked(true);
    f.Check1[0].setChecked(true);
    f.Check1[0].setChecked(false);
    // select() works on an option that is still disabled, where UserClick would do nothing. It
    // raises a Click for the option chosen, and none for Option2_3, which loses the choice.
    f.Option1[3].select();
    f.Option1[3].select();
    EXPECT_EQ(journal, "Check1_0()Check1_0()Option1_3()");
    EXPECT_FALSE(f.Option2[3].isChecked());
}

TEST(Changes, areReportedOnceInTheOrderOfTheirFirstChange)
{
    Form1 f;
    f.TakeChangedControls();
    f.UserClick(f.Command4);
    f.UserClick(f.Command3);
    std::vector<std::string> names;
    for (const Control *c : f.TakeChangedControls())
        names.push_back(c->name());
    // Option1_0 is both enabled and selected by memo mode but is listed once. Command3 comes last
    // because its own look changes after the options do, though it was the control clicked.
    const std::vector<std::string> expected = { "Command4", "Option1_0", "Option1_1", "Option1_2", "Option1_3", "Option1_4",
                                                "Option1_5", "Option1_6", "Option1_7", "Option1_8", "Option1_9", "Option1_10",
                                                "Option1_11", "Option2_3", "Command3" };
    EXPECT_EQ(names, expected);
    // Taking the list empties it.
    EXPECT_TRUE(f.TakeChangedControls().empty());
}

// A drag ends at its release with one announcement; a dialog ends it too.
TEST(Drag, endsWithOneAnnouncementAndAtADialog)
{
    Form1 f;
    f.UserClick(f.Check2[0]);
    // B starts at 150, 500, so this press picks it up. Moved to 400, 500 it stands straight below
    // A, where its angle is 34.
    f.gamen_MouseDown(1, 0, 150, 500);
    f.gamen_MouseMove(1, 0, 400, 500);
    EXPECT_TRUE(f.TakeAnnouncements().empty());
    f.UserClick(f.Command6);
    // Vertices are numbered from 1 here, so 0 means that none is being dragged.
    EXPECT_EQ(f.dragVertex, 0);
    EXPECT_EQ(f.TakeAnnouncements(), std::vector<std::string>{ "Ｂ 34°" });
    const std::vector<Request> asked = f.TakeRequests();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].kind, Request::Kind::AskName);
    // A move after the dialog, with no button down, must leave B where the drag ended.
    f.gamen_MouseMove(0, 0, 450, 550);
    EXPECT_EQ(f.starFigure.vertex[1].x, 400);
}

// An arrow key's move is told once its key is released, however often it
// repeated; what the reader hears then is where the vertex went.
struct KeyRow
{
    const char *name;
    // Runs with C selected and its selection already announced, so heard holds just what these
    // keys cause, in order.
    std::function<void(Form1 &)> keys;
    std::vector<std::string> heard;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in KeyRow's namespace.
// Without it a failure would print the struct's raw bytes.
void PrintTo(const KeyRow &row, std::ostream *os)
{
    *os << row.name;
}

class HeldKeys : public testing::TestWithParam<KeyRow>
{
};

TEST_P(HeldKeys, announceEachMoveOnce)
{
    Form1 f;
    f.UserClick(f.Check2[0]);
    f.gamen_GotFocus();
    // The letter keys from A on choose a vertex, here C. Taking its announcement below keeps it
    // out of what the row hears.
    f.gamen_KeyDown(KeyCode::A + 2, 0);
    f.gamen_KeyUp(KeyCode::A + 2, 0);
    ASSERT_EQ(f.TakeAnnouncements(), std::vector<std::string>{ "Ｃ 28°" });
    GetParam().keys(f);
    EXPECT_EQ(f.TakeAnnouncements(), GetParam().heard);
}

// One first press and then the repeats, which pass 1 as the third argument. The vertex therefore
// moves repeats + 1 times.
const auto hold = [](Form1 &f, int code, int repeats) {
    f.gamen_KeyDown(code, 0);
    for (int i = 0; i < repeats; ++i)
        f.gamen_KeyDown(code, 0, 1);
};

const KeyRow keyRows[] = {
    { "aPress", [](Form1 &f) {
          f.gamen_KeyDown(KeyCode::Left, 0);
          EXPECT_TRUE(f.TakeAnnouncements().empty());
          f.gamen_KeyUp(KeyCode::Left, 0);
      },
      { "Ｃ 28°" } },
    { "thirtyRepeats", [](Form1 &f) {
          hold(f, KeyCode::Down, 30);
          EXPECT_TRUE(f.TakeAnnouncements().empty());
          f.gamen_KeyUp(KeyCode::Down, 0);
          // C starts at y 200 and moves one pixel for each of the 31 key events: 200 + 31 = 231.
          EXPECT_EQ(f.starFigure.vertex[2].y, 231);
      },
      { "Ｃ 29°" } },
    { "threePresses", [](Form1 &f) {
          // Each release announces its own move, even when the rounded angle is the same as the
          // time before.
          for (int i = 0; i < 3; ++i) {
              f.gamen_KeyDown(KeyCode::Up, 1);
              f.gamen_KeyUp(KeyCode::Up, 1);
          }
      },
      { "Ｃ 28°", "Ｃ 27°", "Ｃ 27°" } },
    { "aReleaseNeverHeardThenAnotherPress", [](Form1 &f) {
          hold(f, KeyCode::Down, 30);
          // Choosing another vertex first tells the move still pending, then the new vertex. D
          // reads 31 and not its initial 34 because moving C turned the ray from D to C.
          f.gamen_KeyDown(KeyCode::A + 3, 0);
      },
      { "Ｃ 29°", "Ｄ 31°" } },
    { "heldUntilTheCanvasLosesTheFocus", [](Form1 &f) {
          hold(f, KeyCode::Down, 30);
          // Losing the focus tells the pending move, so the release that follows has nothing left
          // to add.
          f.gamen_LostFocus();
          f.gamen_KeyUp(KeyCode::Down, 0);
      },
      { "Ｃ 29°" } },
    { "aReleaseAfterNoMove", [](Form1 &f) { f.gamen_KeyUp(KeyCode::Right, 0); }, {} },
};

INSTANTIATE_TEST_SUITE_P(Form, HeldKeys, testing::ValuesIn(keyRows), [](const auto &info) { return std::string(info.param.name); });

struct NameRow
{
    const char *name;
    std::string given;
    std::string shown; // Label7's text; empty: unchanged
};

class Names : public testing::TestWithParam<NameRow>
{
};

TEST_P(Names, goOnTheCanvasOnOneLineAndAskForThePage)
{
    Form1 f;
    f.UserClick(f.Command6);
    // Drops the request for the name, so that the next take holds only what NameGiven asks.
    f.TakeRequests();
    f.NameGiven(GetParam().given);
    const std::vector<Request> requests = f.TakeRequests();
    if (GetParam().shown.empty()) {
        EXPECT_TRUE(requests.empty());
        EXPECT_EQ(f.Label7.text(), "");
        EXPECT_FALSE(f.gamen.canvas.hasPicture());
        return;
    }
    EXPECT_EQ(f.Label7.text(), GetParam().shown);
    EXPECT_TRUE(f.gamen.canvas.hasPicture());
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, Request::Kind::Print);
    // The request carries the name exactly as given, breaks and tabs included; only the label's
    // text is put on one line.
    EXPECT_EQ(requests[0].name, GetParam().given);
}

// An empty name counts as cancelling, but blanks alone are a name and are kept as they are. A tab,
// a line feed, U+2028 and U+0085 each become one blank, and so does the pair \r\n, which does not
// become two. Markup is shown as typed.
const NameRow nameRows[] = {
    { "cancelled", "", "" },
    { "plain", "山田花子", "名前：山田花子" },
    { "blanksOnly", "  ", "名前：  " },
    { "breaksAndTabs", "山田\r\n花子\tB\nC", "名前：山田 花子 B C" },
    { "separatorsAndC1", "a\u2028b\u0085c", "名前：a b c" },
    { "markupIsText", "<b>x</b>&amp;", "名前：<b>x</b>&amp;" },
};

INSTANTIATE_TEST_SUITE_P(Form, Names, testing::ValuesIn(nameRows), [](const auto &info) { return std::string(info.param.name); });

TEST(Ctrl_S, asksForTheNameThenForAPdf)
{
    Form1 f;
    f.SaveAsPdf();
    // Takes the request for the name as well as counting it, so the next take holds only the one
    // for the PDF.
    ASSERT_EQ(f.TakeRequests().size(), 1u);
    // The same answer leads to Print after Command6; the form remembers that this name was asked
    // for a PDF.
    f.NameGiven("x");
    const std::vector<Request> requests = f.TakeRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, Request::Kind::SavePdf);
}

TEST(Exit, isAskedOfTheFrontEnd)
{
    Form1 f;
    f.UserClick(f.Command2);
    const std::vector<Request> requests = f.TakeRequests();
    ASSERT_EQ(requests.size(), 1u);
    // The form only asks to end; leaving the program is up to the front end that takes the
    // request.
    EXPECT_EQ(requests[0].kind, Request::Kind::End);
}

} // namespace
