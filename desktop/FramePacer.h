// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <functional>

// When the canvas's changes reach the screen. A change after a pause is shown
// at once; changes that come within one frame interval of the last paint
// (moves faster than about 700 a second) wait until that interval is over,
// unless the board is behind, its moves waiting in the queue. It decides only;
// the canvas widget asks for the paints and runs the timer.
class FramePacer
{
public:
    // Nanoseconds on a steady clock whose milliseconds are those the input's
    // timestamps are given in, give or take a constant.
    using Clock = std::function<std::int64_t()>;

    // Shown together, to the nearest millisecond of the toolkit's timers.
    // Longer intervals save little more and cost latency.
    static constexpr std::int64_t FrameIntervalNs = 1'500'000;
    // Input this much later than usual means the board is behind; a pause
    // this long means the pointer rested.
    static constexpr std::int64_t LateMs = 3;
    static constexpr std::int64_t RestNs = 100'000'000;

    explicit FramePacer(Clock clock);

    enum class Action {
        None,
        // Ask for the window's paint now.
        Present,
        // Run a timer of waitMs(), then call presentNow().
        Wait,
    };

    // The canvas or the objects above it changed.
    Action changed();
    // A pointer event, with the time the system gave it.
    Action input(std::int64_t timestampMs);
    // Ends a wait that is running.
    Action presentNow();
    int waitMs() const { return m_waitMs; }

    // The window is about to paint. False while a wait runs: the window's
    // own request waits too, so that its labels appear with the canvas their
    // handlers drew. Otherwise changes still to be shown are taken first, to
    // be painted in this paint, and the interval counts from then.
    bool windowPaint(const std::function<void()> &takeChanges);
    // Changes taken outside a paint of the window.
    void changesTaken() { m_pending = false; }

    // Whether changes are still to be shown.
    bool pending() const { return m_pending; }
    bool waiting() const { return m_waiting; }

private:
    Clock m_clock;
    bool m_pending = false;
    bool m_waiting = false;
    int m_waitMs = 0;
    bool m_painted = false;
    std::int64_t m_paintedAt = 0;
    bool m_hadInput = false;
    std::int64_t m_lastInputAt = 0;
    // The smallest delay of input since the pointer rested, in ms.
    std::int64_t m_onTimeOffset = 0;
    bool m_behind = false;
};
