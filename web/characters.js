// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// A name is cut between whole characters, on the screen and on paper alike:
// never inside a surrogate pair (𠮷), and never between a base and the
// combining marks (か゛), variation selectors (葛󠄀) or skin tones that
// follow it, nor between the parts that a zero-width joiner joins.

const Extend = '[\\p{M}\\p{Emoji_Modifier}\\u{FE00}-\\u{FE0F}\\u{E0100}-\\u{E01EF}]';
const Character = new RegExp(`[^](?:${Extend}|\\u200D(?:[^]${Extend}*)?)*`, 'gu');

// The text as its whole characters, in order; joined they give it back.
export function wholeCharacters(text) {
    return text.match(Character) ?? [];
}
