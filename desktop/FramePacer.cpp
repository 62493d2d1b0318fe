// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FramePacer.h"

#include <utility>

FramePacer::FramePacer(Clock clock)
    : m_clock(std::move(clock))
{
}

FramePacer::Action FramePacer::changed()
{
    if (m_pending)
        return Action::None;
    m_pending = true;
    const std::int64_t wait = m_painted ? m_paintedAt + FrameIntervalNs - m_clock() : 0;
    if (wait <= 0 || m_behind)
        return Action::Present;
    m_waiting = true;
    m_waitMs = int((wait + 500'000) / 1'000'000);
    return Action::Wait;
}

// A board that is behind shows its moves as soon as it has handled those
// waiting: holding the screen back would only add to the delay. Lateness is
// measured against the smallest delay seen since the pointer last rested, so
// the clocks of the two ends need not agree.
FramePacer::Action FramePacer::input(std::int64_t timestampMs)
{
    const std::int64_t now = m_clock();
    const std::int64_t offset = now / 1'000'000 - timestampMs;
    if (!m_hadInput || now - m_lastInputAt > RestNs || offset < m_onTimeOffset)
        m_onTimeOffset = offset;
    m_hadInput = true;
    m_lastInputAt = now;
    m_behind = offset - m_onTimeOffset >= LateMs;
    return m_behind ? presentNow() : Action::None;
}

FramePacer::Action FramePacer::presentNow()
{
    if (!m_waiting)
        return Action::None;
    m_waiting = false;
    return Action::Present;
}

bool FramePacer::windowPaint(const std::function<void()> &takeChanges)
{
    if (m_waiting)
        return false;
    if (m_pending) {
        m_pending = false;
        takeChanges();
    }
    m_painted = true;
    m_paintedAt = m_clock();
    return true;
}
