// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "NameCut.h"

#include "DesignTable.h"

#include <utility>

namespace {

constexpr char32_t ZeroWidthJoiner = 0x200D;
// Written out, so that the page's fonts keep it.
constexpr std::string_view Ellipsis = "…";

// Code points that belong to the character before them: enough for the
// names a class gives, Japanese ones above all.
bool Extends(char32_t c)
{
    struct Range { char32_t first, last; };
    static constexpr Range Ranges[] = {
        { 0x0300, 0x036F },   // combining diacritical marks
        { 0x1AB0, 0x1AFF },   // … extended
        { 0x1DC0, 0x1DFF },   // … supplement
        { 0x20D0, 0x20FF },   // … for symbols
        { 0x3099, 0x309A },   // kana voicing marks
        { 0xFE00, 0xFE0F },   // variation selectors
        { 0xFE20, 0xFE2F },   // combining half marks
        { 0x1F3FB, 0x1F3FF }, // skin tones
        { 0xE0100, 0xE01EF }, // ideographic variation selectors
    };
    for (const Range &r : Ranges)
        if (c >= r.first && c <= r.last)
            return true;
    return false;
}

// The code point that starts at `at`, and where the next one starts; a byte
// that starts no well-formed code point stands alone.
std::pair<char32_t, std::size_t> Decode(std::string_view s, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    char32_t c = 0;
    if (lead < 0x80)
        return { lead, at + 1 };
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07;
    } else {
        return { 0xFFFD, at + 1 };
    }
    if (at + length > s.size())
        return { 0xFFFD, at + 1 };
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return { 0xFFFD, at + 1 };
        c = (c << 6) | (byte(at + i) & 0x3F);
    }
    return { c, at + length };
}

} // namespace

std::vector<std::size_t> WholeCharacterEnds(std::string_view utf8)
{
    std::vector<std::size_t> ends;
    std::size_t at = 0;
    while (at < utf8.size()) {
        at = Decode(utf8, at).second;
        while (at < utf8.size()) {
            const auto [c, next] = Decode(utf8, at);
            if (Extends(c)) {
                at = next;
            } else if (c == ZeroWidthJoiner) {
                // The joined part, with what extends it, belongs here too.
                at = next;
                if (at < utf8.size())
                    at = Decode(utf8, at).second;
            } else {
                break;
            }
        }
        ends.push_back(at);
    }
    return ends;
}

int NameRoom()
{
    return DesignOf("gamen").rect.width - DesignOf("Label7").rect.x;
}

NameCut::NameCut(std::string text, double room)
    : m_text(std::move(text)), m_room(room), m_candidate(m_text)
{
}

void NameCut::measured(double width)
{
    if (!m_measuring)
        return;
    const bool fits = width <= m_room;
    if (!m_cutting) {
        if (fits) {
            m_measuring = false;
            return;
        }
        m_cutting = true;
        m_ends = WholeCharacterEnds(m_text);
        m_high = m_ends.size();
    } else if (fits) {
        m_low = m_mid;
    } else {
        m_high = m_mid - 1;
    }
    if (m_low < m_high) {
        m_mid = (m_low + m_high + 1) / 2;
        ask(m_mid);
        return;
    }
    ask(m_low);
    m_measuring = false;
}

void NameCut::ask(std::size_t characters)
{
    m_candidate.assign(m_text, 0, characters == 0 ? 0 : m_ends[characters - 1]);
    m_candidate += Ellipsis;
}
