// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// When the canvas's changes are presented: sequences of changes, pointer
// events and the window's paints on a clock of the test's own, each with the
// decision it must give.
#include "FramePacer.h"

#include "Cases.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace {

enum class Event {
    Change,
    // The window's request to paint; `value` is how long taking the changes takes, in µs.
    Paint,
    // A pointer event; `value` is its timestamp, in ms.
    Input,
    // The wait's timer ran out, or the widget was asked to present at once.
    PresentNow,
};

struct Step
{
    std::int64_t atUs;
    Event event;
    std::int64_t value;
    // "present", "wait N" (ms), "none"; for a paint "held", "paints changes" or "paints".
    std::string expected;
};

struct PacerCase
{
    std::string name;
    std::vector<Step> steps;
};

void PrintTo(const PacerCase &c, std::ostream *os)
{
    *os << c.name;
}

class Pacing : public testing::TestWithParam<PacerCase>
{
};

// Steps start one second into the clock, so that no time of theirs is zero.
constexpr std::int64_t StartNs = 1'000'000'000;

std::string outcome(const FramePacer &pacer, FramePacer::Action action)
{
    switch (action) {
    case FramePacer::Action::None:
        return "none";
    case FramePacer::Action::Present:
        return "present";
    case FramePacer::Action::Wait:
        return "wait " + std::to_string(pacer.waitMs());
    }
    return "?";
}

TEST_P(Pacing, presentsAsTheRulesSay)
{
    std::int64_t now = 0;
    FramePacer pacer([&now] { return now; });
    int i = 0;
    for (const Step &s : GetParam().steps) {
        now = StartNs + s.atUs * 1000;
        std::string got;
        switch (s.event) {
        case Event::Change:
            got = outcome(pacer, pacer.changed());
            break;
        case Event::Input:
            got = outcome(pacer, pacer.input(StartNs / 1'000'000 + s.value));
            break;
        case Event::PresentNow:
            got = outcome(pacer, pacer.presentNow());
            break;
        case Event::Paint: {
            bool took = false;
            const bool runs = pacer.windowPaint([&] {
                took = true;
                now += s.value * 1000;
            });
            got = !runs ? "held" : took ? "paints changes" : "paints";
            break;
        }
        }
        EXPECT_EQ(got, s.expected) << "step " << i << " at " << s.atUs << " us";
        ++i;
    }
}

// A pointer event each millisecond from `fromMs`, each on time.
std::vector<Step> movesEveryMs(int count, std::int64_t fromMs)
{
    std::vector<Step> steps;
    for (int k = 0; k < count; ++k)
        steps.push_back({ (fromMs + k) * 1000, Event::Input, fromMs + k, "none" });
    return steps;
}

std::vector<Step> concat(std::vector<Step> a, const std::vector<Step> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const PacerCase cases[] = {
    { "firstChangeAtOnce",
      { { 0, Event::Change, 0, "present" }, { 10, Event::Paint, 0, "paints changes" } } },
    { "changeAfterAPauseAtOnce",
      { { 0, Event::Paint, 0, "paints" }, { 20'000, Event::Change, 0, "present" }, { 20'100, Event::Paint, 0, "paints changes" } } },
    { "changeWithinTheIntervalWaitsForIt",
      { { 0, Event::Paint, 0, "paints" },
        { 200, Event::Change, 0, "wait 1" },
        // The window's own request waits with the canvas.
        { 300, Event::Paint, 0, "held" },
        { 1'500, Event::PresentNow, 0, "present" },
        { 1'510, Event::Paint, 0, "paints changes" } } },
    { "waitRoundedToTheMillisecond",
      { { 0, Event::Paint, 0, "paints" }, { 900, Event::Change, 0, "wait 1" }, { 1'500, Event::PresentNow, 0, "present" },
        { 1'500, Event::Paint, 0, "paints changes" }, { 2'700, Event::Change, 0, "wait 0" } } },
    { "changeAtTheIntervalsEndAtOnce",
      { { 0, Event::Paint, 0, "paints" }, { 1'500, Event::Change, 0, "present" } } },
    { "furtherChangesJoinThePendingOne",
      { { 0, Event::Paint, 0, "paints" }, { 100, Event::Change, 0, "wait 1" }, { 200, Event::Change, 0, "none" },
        { 1'000, Event::Change, 0, "none" }, { 1'500, Event::PresentNow, 0, "present" },
        { 1'500, Event::Paint, 0, "paints changes" }, { 1'600, Event::Paint, 0, "paints" } } },
    // Counted from when the changes were taken, after the work of taking them.
    { "intervalCountsFromTheChangesTaken",
      { { 0, Event::Change, 0, "present" }, { 0, Event::Paint, 1'000, "paints changes" }, { 2'000, Event::Change, 0, "wait 1" } } },
    { "presentNowWithoutAWaitAsksNothing",
      { { 0, Event::Change, 0, "present" }, { 10, Event::PresentNow, 0, "none" }, { 20, Event::Paint, 0, "paints changes" } } },
    // Moves on time keep to the interval; a move 3 ms later than those cuts
    // the wait short, and while late, changes are presented at once.
    { "behindPresentsAsSoonAsHandled",
      concat(movesEveryMs(5, 0),
             { { 5'000, Event::Paint, 0, "paints" },
               { 5'200, Event::Change, 0, "wait 1" },
               { 5'300, Event::Input, 2, "present" },
               { 5'400, Event::Paint, 0, "paints changes" },
               { 5'500, Event::Change, 0, "present" } }) },
    { "twoMsLateIsOnTime",
      concat(movesEveryMs(5, 0),
             { { 5'000, Event::Paint, 0, "paints" }, { 5'200, Event::Change, 0, "wait 1" }, { 5'300, Event::Input, 3, "none" },
               { 5'400, Event::Paint, 0, "held" } }) },
    { "onTimeAgainWaitsAgain",
      concat(movesEveryMs(5, 0),
             { { 5'000, Event::Input, 1, "none" }, { 6'000, Event::Input, 6, "none" }, { 6'100, Event::Paint, 0, "paints" },
               { 6'300, Event::Change, 0, "wait 1" } }) },
    // The two ends' clocks need not agree: a constant delay is no lateness.
    { "constantDelayIsOnTime",
      { { 0, Event::Input, -40, "none" }, { 1'000, Event::Input, -39, "none" }, { 2'000, Event::Input, -38, "none" },
        { 2'100, Event::Paint, 0, "paints" }, { 2'200, Event::Change, 0, "wait 1" }, { 2'300, Event::Input, -37, "none" } } },
    // A faster path since the pointer rested sets the measure anew...
    { "smallerDelayBecomesTheMeasure",
      { { 0, Event::Input, -10, "none" }, { 1'000, Event::Input, 1, "none" }, { 2'000, Event::Paint, 0, "paints" },
        { 2'100, Event::Change, 0, "wait 1" }, { 2'200, Event::Input, -1, "present" } } },
    // ...and so does a rest of over 100 ms, after which a longer delay is on time.
    { "aRestForgetsTheMeasure",
      { { 0, Event::Input, 0, "none" }, { 100'200, Event::Paint, 0, "paints" }, { 100'400, Event::Change, 0, "wait 1" },
        { 100'500, Event::Input, 95, "none" } } },
    { "noRestKeepsTheMeasure",
      { { 0, Event::Input, 0, "none" }, { 99'000, Event::Paint, 0, "paints" }, { 99'200, Event::Change, 0, "wait 1" },
        { 99'300, Event::Input, 94, "present" } } },
};

INSTANTIATE_TEST_SUITE_P(FramePacer, Pacing, testing::ValuesIn(cases), cases::ByName());

} // namespace
