// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <bit>
#include <cstdint>

// The word arithmetic that both masks share: a row of a mask is an array of
// 64-bit words, bit i of word k standing for place 64 * k + i.
namespace SpanBits {

// Bits lo..hi of one word, 0 <= lo <= hi <= 63.
constexpr std::uint64_t bitsFromTo(int lo, int hi)
{
    const std::uint64_t upTo = hi == 63 ? ~std::uint64_t(0) : (std::uint64_t(1) << (hi + 1)) - 1;
    return upTo & ~((std::uint64_t(1) << lo) - 1);
}

// Calls op(word, bits) for each word of the row that places b0..b1 reach,
// with the bits of those places in that word.
template<typename Op> void forSpan(std::uint64_t *row, int b0, int b1, Op op)
{
    const int i0 = b0 >> 6, i1 = b1 >> 6;
    if (i0 == i1) {
        op(row[i0], bitsFromTo(b0 & 63, b1 & 63));
        return;
    }
    op(row[i0], bitsFromTo(b0 & 63, 63));
    for (int i = i0 + 1; i < i1; ++i)
        op(row[i], ~std::uint64_t(0));
    op(row[i1], bitsFromTo(0, b1 & 63));
}

// The first place from `from` on whose bit is `set`; words * 64 when none.
inline int nextWithBit(const std::uint64_t *row, int words, int from, bool set)
{
    for (int i = from >> 6; i < words; ++i) {
        std::uint64_t bits = set ? row[i] : ~row[i];
        if (i == (from >> 6))
            bits &= ~std::uint64_t(0) << (from & 63);
        if (bits)
            return i * 64 + std::countr_zero(bits);
    }
    return words * 64;
}

} // namespace SpanBits
