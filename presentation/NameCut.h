// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The name on the canvas is one line, cut with "…" where it would pass the
// canvas's right edge, and cut only between whole characters: never inside a
// code point, nor between a base and the combining marks (か゛), variation
// selectors (葛󠄀) or skin tones that follow it, nor between the parts that a
// zero-width joiner joins. The core has no font: the front end measures each
// text the cut asks about in the font it shows, and answers.

// Where each whole character of the UTF-8 text ends, as byte offsets, in
// order; the last is the text's size. A byte that starts no code point is a
// character of its own.
std::vector<std::size_t> WholeCharacterEnds(std::string_view utf8);

// The room the name's label has on the canvas, in design pixels: from its
// left edge to the canvas's right edge.
int NameRoom();

// One cut, asked step by step so that a front end can measure between the
// steps with no call from the core into it:
//
//     NameCut cut(text, room);
//     while (cut.measuring())
//         cut.measured(widthOf(cut.candidate()));
//     show(cut.shown());
//
// The whole text is measured first; only a text wider than the room is cut,
// to the most whole characters that fit with "…" (none, if not even one does).
class NameCut
{
public:
    NameCut(std::string text, double room);

    bool measuring() const { return m_measuring; }
    // The text whose width the cut needs next.
    const std::string &candidate() const { return m_candidate; }
    // Its width, in the units of the room.
    void measured(double width);
    // What the label shows, once no more is measured.
    const std::string &shown() const { return m_candidate; }

private:
    void ask(std::size_t characters);

    std::string m_text;
    double m_room;
    std::vector<std::size_t> m_ends;
    std::size_t m_low = 0, m_high = 0, m_mid = 0;
    bool m_measuring = true;
    bool m_cutting = false;
    std::string m_candidate;
};

// The cut with a front end's measure: any callable from the text to its width.
template<typename Measure> std::string CutName(std::string text, double room, Measure &&widthOf)
{
    NameCut cut(std::move(text), room);
    while (cut.measuring())
        cut.measured(widthOf(cut.candidate()));
    return cut.shown();
}
