// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// How the board is shown, decided in the core for both front ends: the
// board's fit in a window, the text's smallest size, the values' places by
// their degree signs, and the name's cut at whole characters over widths the
// front end measures.

#include "BoardLayout.h"
#include "Cases.h"
#include "NameCut.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Cuts the text at the byte offsets that WholeCharacterEnds returns, each one the end of a piece
// and the start of the next. For three kanji or kana of three bytes each the ends are 3, 6 and 9.
// Bytes after the last end would be dropped, so a missing final end shows up as a difference.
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

// `characters` holds the expected pieces in order; joined together they give `text` again.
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

// Marks, selectors and skin tones stay with the character before them, and a joiner also ties on
// the one after it. A mark with nothing before it stands alone, as does each byte of a broken
// sequence. The literal "\x80" "b" is written in two parts because b is a hexadecimal digit and
// would otherwise become part of the escape.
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
    // Counts the bytes that are not UTF-8 continuation bytes, those of the form 10xxxxxx. A kanji
    // of three bytes has one such lead byte and counts once.
    int n = 0;
    for (const char c : text)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

double Width(const std::string &text)
{
    return 10.0 * CodePoints(text);
}

// `room` is in the units of Width, and `shown` includes the ellipsis, which is itself 10 wide.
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
    // A lone ellipsis is the shortest cut and is 10 wide, so the limit does not go below that.
    EXPECT_LE(Width(shown), c.room > 10 ? c.room : 10);
    // One whole character more would not fit.
    if (shown != c.text) {
        const std::vector<std::string> characters = Split(c.text);
        std::string start;
        std::size_t kept = 0;
        // Rebuilds the kept start from whole characters until it matches the result. A cut inside
        // a character matches at no step, so the loop runs out and the assertion below it fails.
        // For a lone ellipsis it stops at once with `kept` at 0.
        while (kept < characters.size() && start + "\u2026" != shown)
            start += characters[kept++];
        ASSERT_EQ(start + "\u2026", shown);
        // Shows that something was left out, and keeps the index in the next line within the
        // vector.
        ASSERT_LT(kept, characters.size());
        // With "abcdefghij" and room for 45, "abc…" is 40 wide and "abcd…" would be 50.
        EXPECT_GT(Width(start + characters[kept] + "\u2026"), c.room);
    }
    // Halved each time, not walked: a few measurements even for a long name.
    EXPECT_LE(measured, 2 + 32);
}

// Long enough to tell halving from walking: in a room of 405, 39 letters and the ellipsis take
// 400. Trying one letter more each time would need about 40 measurements, and one less each time
// over 700, both above the limit of 34.
const std::string Long(200 * 4, 'x');

// A width equal to the room still fits, as in "oneTooMany", where "abcd…" is exactly 50. In
// "markNotSplitFromItsBase" the bare か would fit with the ellipsis at 30, but with its mark the
// text is 40 wide against 35, so the whole character goes.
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
    // The caller measures each candidate and hands back its width until no more are wanted; only
    // then is shown() read. Here the whole text is 70 wide, and the result fills the room of 30
    // exactly.
    while (cut.measuring())
        cut.measured(Width(cut.candidate()));
    EXPECT_EQ(cut.shown(), "名前…");
}

// `fit` is the expected result. Its board size is left at 0 in the table, because the test
// compares that separately.
struct FitCase
{
    std::string name;
    int width, height, scrollBar;
    BoardFit fit;
};

class FitCases : public testing::TestWithParam<FitCase>
{
};

TEST_P(FitCases, scaleCornerAndScrolling)
{
    const FitCase &c = GetParam();
    const BoardFit fit = FitBoard(c.width, c.height, c.scrollBar);
    // The scale is the smaller of width / 917 and height / 687, but not below 0.5. For 1280 by 800
    // these are about 1.40 and 1.16, so the height decides.
    EXPECT_DOUBLE_EQ(fit.scale, c.fit.scale);
    // A fixed tolerance is needed because many of the expected corners are 0, where
    // EXPECT_DOUBLE_EQ would allow almost no rounding error. The spare room is halved: a height of
    // 1000 at scale 1 gives (1000 - 687) / 2 = 156.5.
    EXPECT_NEAR(fit.left, c.fit.left, 1e-9);
    EXPECT_NEAR(fit.top, c.fit.top, 1e-9);
    EXPECT_EQ(fit.scrolls, c.fit.scrolls);
    EXPECT_EQ(fit.scrollsAcross, c.fit.scrollsAcross);
    EXPECT_EQ(fit.scrollsDown, c.fit.scrollsDown);
    // The view is the window less its scroll bars, and one bar can call for the other. In 470 by
    // 340 the height is short of 344, the bar down the side leaves 453 of the 459 needed, and the
    // second bar then leaves a height of 323.
    EXPECT_EQ(fit.viewWidth, c.fit.viewWidth);
    EXPECT_EQ(fit.viewHeight, c.fit.viewHeight);
    if (fit.scrolls) {
        // Half the design size, 458.5 by 343.5, rounded up to whole pixels.
        EXPECT_EQ(fit.boardWidth, 459);
        EXPECT_EQ(fit.boardHeight, 344);
    }
    // A range is the part of the board that the view cannot show: 459 - 383 = 76 across and 344 -
    // 283 = 61 down for a window of 400 by 300 with bars of 17.
    EXPECT_EQ(fit.acrossRange, c.fit.acrossRange);
    EXPECT_EQ(fit.downRange, c.fit.downRange);
}

// scale, left, top, scrolls, across, down, board size (checked apart), view, ranges
const FitCase FitCases_[] = {
    { "designSize", 917, 687, 17, { 1, 0, 0, false, false, false, 0, 0, 917, 687, 0, 0 } },
    { "fullHdWiderThanTheDesign", 1920, 1080, 17,
      { 1080.0 / 687, (1920 - 917 * (1080.0 / 687)) / 2, 0, false, false, false, 0, 0, 1920, 1080, 0, 0 } },
    { "tallerThanTheDesign", 917, 1000, 17, { 1, 0, 156.5, false, false, false, 0, 0, 917, 1000, 0, 0 } },
    { "roundsUpPastTheViewport", 1280, 728, 17,
      { 728.0 / 687, (1280 - 917 * (728.0 / 687)) / 2, 0, false, false, false, 0, 0, 1280, 728, 0, 0 } },
    { "justAboveHalfSize", 917 / 2 + 1, 687 / 2 + 1, 17,
      { 459.0 / 917, 0, (344 - 687 * (459.0 / 917)) / 2, false, false, false, 0, 0, 459, 344, 0, 0 } },
    { "wideLaptop", 1280, 800, 17,
      { 800.0 / 687, (1280 - 917 * (800.0 / 687)) / 2, 0, false, false, false, 0, 0, 1280, 800, 0, 0 } },
    { "ultraHd", 3840, 2160, 17,
      { 2160.0 / 687, (3840 - 917 * (2160.0 / 687)) / 2, 0, false, false, false, 0, 0, 3840, 2160, 0, 0 } },
    { "lowWide", 1093, 614, 17,
      { 614.0 / 687, (1093 - 917 * (614.0 / 687)) / 2, 0, false, false, false, 0, 0, 1093, 614, 0, 0 } },
    { "narrowerThanTall", 800, 600, 17,
      { 800.0 / 917, 0, (600 - 687 * (800.0 / 917)) / 2, false, false, false, 0, 0, 800, 600, 0, 0 } },
    { "twiceTheDesign", 1834, 1374, 17, { 2, 0, 0, false, false, false, 0, 0, 1834, 1374, 0, 0 } },
    { "threeTimesWide", 2900, 2061, 17, { 3, 74.5, 0, false, false, false, 0, 0, 2900, 2061, 0, 0 } },
    { "smallerEitherWay", 400, 300, 17, { 0.5, 0, 0, true, true, true, 0, 0, 383, 283, 76, 61 } },
    { "lowOnlyWithRoomForABar", 500, 340, 17, { 0.5, 12.25, 0, true, false, true, 0, 0, 483, 340, 0, 4 } },
    { "lowAndTheBarTakesTheWidth", 470, 340, 17, { 0.5, 0, 0, true, true, true, 0, 0, 453, 323, 6, 21 } },
    { "narrowOnly", 440, 400, 17, { 0.5, 0, 19.75, true, true, false, 0, 0, 440, 383, 19, 0 } },
    { "pageScrollsWithNoBars", 400, 300, 0, { 0.5, 0, 0, true, true, true, 0, 0, 400, 300, 59, 44 } },
    { "pageNarrowOnly", 440, 400, 0, { 0.5, 0, 28.25, true, true, false, 0, 0, 440, 400, 19, 0 } },
};

INSTANTIATE_TEST_SUITE_P(Presentation, FitCases, testing::ValuesIn(FitCases_), cases::ByName());

struct TextCase
{
    std::string name;
    double points, scale, dotsPerInch, shown;
};

class TextCases : public testing::TestWithParam<TextCase>
{
};

TEST_P(TextCases, scaledButNeverBelowTheSmallest)
{
    const TextCase &c = GetParam();
    // The smallest size is 7 dots, whatever the screen: 5.25 points at 96 dots per inch, 7 points
    // at 72. Half of 9 points would be 6 dots at 96, so it is raised; half of 12 is 8 dots and
    // stays.
    EXPECT_DOUBLE_EQ(TextPoints(c.points, c.scale, c.dotsPerInch), c.shown);
}

// The underscore keeps the array's name apart from the fixture class TextCases.
const TextCase TextCases_[] = {
    { "designSize", 9, 1, 96, 9 },
    { "fullScreen", 9, 1.5, 96, 13.5 },
    { "halfSizeAtTheSmallest", 9, 0.5, 96, 5.25 },
    { "largeTextAtHalfSize", 12, 0.5, 96, 6 },
    { "smallestOnAScreenOf72Dpi", 9, 0.5, 72, 7 },
};

INSTANTIATE_TEST_SUITE_P(Presentation, TextCases, testing::ValuesIn(TextCases_), cases::ByName());

// Rows count from 0: 0 to 4 are the tips A to E, and 5 is the total.
struct ValueCase
{
    std::string name;
    int row;
    double textWidth, left;
};

class ValueCases : public testing::TestWithParam<ValueCase>
{
};

TEST_P(ValueCases, atItsPlaceButNeverIntoTheDegreeSign)
{
    const ValueCase &c = GetParam();
    // The left edge is the smaller of the row's own place and 896 less the text's width. A width
    // of 36 ends exactly at the sign from 860, while 40.5 has to start at 855.5.
    EXPECT_DOUBLE_EQ(ValueLeft(c.row, c.textWidth), c.left);
}

// The form puts the tips' values at 860 (A–C) and 864 (D, E, the total),
// every degree sign at 896.
const ValueCase ValueCases_[] = {
    { "narrowAtItsPlace", 0, 20, 860 },
    { "justFits", 2, 36, 860 },
    { "widerStopsAtTheSign", 1, 40.5, 855.5 },
    { "lowerRowsStartFurtherRight", 3, 20, 864 },
    { "totalWiderStopsAtTheSign", 5, 35, 861 },
};

INSTANTIATE_TEST_SUITE_P(Presentation, ValueCases, testing::ValuesIn(ValueCases_), cases::ByName());

} // namespace
