// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// How the board is shown, decided in the core for both front ends: the
// name's cut at whole characters over widths the front end measures.

#include "Cases.h"
#include "NameCut.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Split(const std::string &text)
{
    std::vector<std::string> characters;
    std::size_t from = 0;
    for (const std::size_t end : WholeCharacterEnds(text)) {
        characters.push_back(text.substr(from, end - from));
        from = end;
    }
    return characters;
}

struct CharacterCase
{
    std::string name;
    std::string text;
    std::vector<std::string> characters;
};

class WholeCharacterCases : public testing::TestWithParam<CharacterCase>
{
};

TEST_P(WholeCharacterCases, splitsBetweenWholeCharacters)
{
    const CharacterCase &c = GetParam();
    EXPECT_EQ(Split(c.text), c.characters);
}

const CharacterCase CharacterCases[] = {
    { "empty", "", {} },
    { "letters", "ab", { "a", "b" } },
    { "kanjiAndKana", "山田か", { "山", "田", "か" } },
    { "outsideTheBMP", "a𠮷𠮷", { "a", "𠮷", "𠮷" } },
    { "kanaVoicingMark", "か\u3099き", { "か\u3099", "き" } },
    { "semiVoicingMark", "は\u309Aa", { "は\u309A", "a" } },
    { "combiningAcute", "e\u0301e", { "e\u0301", "e" } },
    { "twoCombiningMarks", "a\u0308\u0301b", { "a\u0308\u0301", "b" } },
    { "extendedAndSupplementaryMarks", "a\u1AB0\u1DC0b", { "a\u1AB0\u1DC0", "b" } },
    { "marksForSymbolsAndHalfMarks", "x\u20DDy\uFE20", { "x\u20DD", "y\uFE20" } },
    { "ideographicVariationSelector", "葛\U000E0100葛", { "葛\U000E0100", "葛" } },
    { "variationSelector", "\u2764\uFE0Fa", { "\u2764\uFE0F", "a" } },
    { "skinTone", "\U0001F44D\U0001F3FD\U0001F44D", { "\U0001F44D\U0001F3FD", "\U0001F44D" } },
    { "joinedByZeroWidthJoiners", "\U0001F468\u200D\U0001F469\u200D\U0001F467a",
      { "\U0001F468\u200D\U0001F469\u200D\U0001F467", "a" } },
    { "joinedPartWithASkinTone", "\U0001F44B\U0001F3FB\u200D\U0001F91D\U0001F3FFb",
      { "\U0001F44B\U0001F3FB\u200D\U0001F91D\U0001F3FF", "b" } },
    { "joinerAtTheEnd", "a\u200D", { "a\u200D" } },
    { "markAtTheStart", "\u3099か", { "\u3099", "か" } },
    { "strayContinuationByte", "a\x80" "b", { "a", "\x80", "b" } },
    { "truncatedCodePoint", "a\xE5\xB1", { "a", "\xE5", "\xB1" } },
};

INSTANTIATE_TEST_SUITE_P(Presentation, WholeCharacterCases, testing::ValuesIn(CharacterCases), cases::ByName());

// A stand-in for a front end's font: every code point 10 wide, marks,
// selectors and joiners too, so that a cut inside a character would fit
// where the whole one does not.
int CodePoints(const std::string &text)
{
    int n = 0;
    for (const char c : text)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

double Width(const std::string &text)
{
    return 10.0 * CodePoints(text);
}

struct CutCase
{
    std::string name;
    std::string text;
    double room;
    std::string shown;
};

class NameCutCases : public testing::TestWithParam<CutCase>
{
};

TEST_P(NameCutCases, longestWholeStartThatFitsWithEllipsis)
{
    const CutCase &c = GetParam();
    int measured = 0;
    const std::string shown = CutName(c.text, c.room, [&](const std::string &text) {
        ++measured;
        return Width(text);
    });
    EXPECT_EQ(shown, c.shown);
    EXPECT_LE(Width(shown), c.room > 10 ? c.room : 10);
    // One whole character more would not fit.
    if (shown != c.text) {
        const std::vector<std::string> characters = Split(c.text);
        std::string start;
        std::size_t kept = 0;
        while (kept < characters.size() && start + "\u2026" != shown)
            start += characters[kept++];
        ASSERT_EQ(start + "\u2026", shown);
        ASSERT_LT(kept, characters.size());
        EXPECT_GT(Width(start + characters[kept] + "\u2026"), c.room);
    }
    // A search, not a walk: a few measurements even for a long name.
    EXPECT_LE(measured, 2 + 32);
}

const std::string Long(200 * 4, 'x');

const CutCase CutCases[] = {
    { "fits", "名前：山田", 50, "名前：山田" },
    { "empty", "", 0, "" },
    { "oneTooMany", "abcdef", 50, "abcd…" },
    { "letters", "abcdefghij", 45, "abc…" },
    { "outsideTheBMP", "a𠮷𠮷𠮷𠮷", 35, "a𠮷…" },
    { "kanaWithVoicingMarks", "かゞか\u3099か\u3099か\u3099", 55, "かゞか\u3099…" },
    { "markNotSplitFromItsBase", "aか\u3099か\u3099", 35, "a…" },
    { "ideographicVariationSelector", "ab葛\U000E0100葛\U000E0100", 45, "ab…" },
    { "joinedEmojiKeptWhole", "a\U0001F468\u200D\U0001F469b", 45, "a…" },
    { "notEvenOneCharacter", "山田", 15, "…" },
    { "longName", Long, 405, std::string(39, 'x') + "…" },
};

INSTANTIATE_TEST_SUITE_P(Presentation, NameCutCases, testing::ValuesIn(CutCases), cases::ByName());

// The steps a front end without callbacks takes: the whole text first, and
// once cut, the result is what it measured last or a shorter start.
TEST(NameCut, asksForTheWholeTextFirst)
{
    NameCut cut("名前：山田太郎", 30);
    ASSERT_TRUE(cut.measuring());
    EXPECT_EQ(cut.candidate(), "名前：山田太郎");
    cut.measured(Width(cut.candidate()));
    while (cut.measuring())
        cut.measured(Width(cut.candidate()));
    EXPECT_EQ(cut.shown(), "名前…");
}

} // namespace
