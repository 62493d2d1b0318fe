// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "SpanBits.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

// One bit per pixel of a W x H image, with a summary of the words of each row
// that may hold set bits, so that taking the set pixels back costs what was
// marked, not the size of the image.
template<int W, int H> class PixelMask
{
public:
    // Rows padded to a power of two words: the index is a shift, not a product.
    static constexpr int WordsPerRow = std::bit_ceil(unsigned((W + 63) / 64));
    static_assert(WordsPerRow <= 16, "the per-row summary is 16 bits");

    // The summary first: it is small enough to stay close at hand.
    bool test(int x, int y) const
    {
        return ((m_rowWords[y] >> (x >> 6)) & 1) && ((m_bits[index(x, y)] >> (x & 63)) & 1);
    }
    void set(int x, int y)
    {
        m_bits[index(x, y)] |= std::uint64_t(1) << (x & 63);
        m_rowWords[y] |= std::uint16_t(1u << (x >> 6));
    }
    // Keeps the summary tight, so that a border drawn and erased again costs
    // nothing later.
    void unset(int x, int y)
    {
        if (!(m_bits[index(x, y)] &= ~(std::uint64_t(1) << (x & 63))))
            m_rowWords[y] &= std::uint16_t(~(1u << (x >> 6)));
    }
    bool rowAny(int y) const { return m_rowWords[y] != 0; }
    // Calls f(y) for each row from y0 to y1 that may hold set bits, in
    // ascending order; the rows are gathered 64 at a time without a branch
    // per row.
    template<typename F> void forRowsWithAny(int y0, int y1, F f) const
    {
        for (int base = y0; base <= y1; base += 64) {
            const int n = std::min(64, y1 - base + 1);
            std::uint64_t rows = 0;
            int j = 0;
            for (; j + 4 <= n; j += 4) {
                // Four summaries at once: each 16-bit lane folded onto its
                // lowest bit, the four bits then brought together.
                std::uint64_t w;
                std::memcpy(&w, &m_rowWords[base + j], sizeof w);
                w |= w >> 8;
                w |= w >> 4;
                w |= w >> 2;
                w |= w >> 1;
                w &= 0x0001000100010001ull;
                rows |= ((w | (w >> 15) | (w >> 30) | (w >> 45)) & 0xF) << j;
            }
            for (; j < n; ++j)
                rows |= std::uint64_t(m_rowWords[base + j] != 0) << j;
            for (; rows; rows &= rows - 1)
                f(base + std::countr_zero(rows));
        }
    }
    // Whether pixels x0..x1 of row y may hold set bits, by the summary alone.
    bool mayHold(int y, int x0, int x1) const
    {
        return (m_rowWords[y] >> (x0 >> 6)) & ((2u << ((x1 >> 6) - (x0 >> 6))) - 1);
    }
    // Whether pixels x0..x1 of row y, all in one word, hold a set bit.
    bool anyInWord(int y, int x0, int x1) const
    {
        const std::uint64_t upTo = (x1 & 63) == 63 ? ~std::uint64_t(0) : (std::uint64_t(2) << (x1 & 63)) - 1;
        return m_bits[index(x0, y)] & upTo & ~((std::uint64_t(1) << (x0 & 63)) - 1);
    }
    void setSpan(int y, int x0, int x1)
    {
        forWords(y, x0, x1, [](std::uint64_t &w, std::uint64_t m) { w |= m; });
        noteWords(y, x0 >> 6, x1 >> 6);
    }
    void unsetSpan(int y, int x0, int x1)
    {
        forWords(y, x0, x1, [](std::uint64_t &w, std::uint64_t m) { w &= ~m; });
        for (int i = x0 >> 6; i <= (x1 >> 6); ++i) {
            if (!m_bits[y * WordsPerRow + i])
                m_rowWords[y] &= std::uint16_t(~(1u << i));
        }
    }

    // Calls f(y, x0, x1) for every run of set pixels, row by row, and unsets them.
    template<typename F> void take(F f)
    {
        for (int y = 0; y < H; ++y) {
            if (m_rowWords[y])
                takeRow(y, f);
        }
    }
    void reset()
    {
        take([](int, int, int) { });
    }

    // Calls f(y, word, bits) for every word of row y that may hold set bits;
    // bit i stands for pixel 64 * word + i.
    template<typename F> void forEachWord(int y, F f) const
    {
        for (unsigned words = m_rowWords[y]; words; words &= words - 1) {
            const int i = std::countr_zero(words);
            if (const std::uint64_t w = m_bits[y * WordsPerRow + i])
                f(i, w);
        }
    }

private:
    static int index(int x, int y) { return y * WordsPerRow + (x >> 6); }

    void noteWords(int y, int w0, int w1)
    {
        m_rowWords[y] |= std::uint16_t(((2u << w1) - 1) & ~((1u << w0) - 1));
    }

    template<typename Op> void forWords(int y, int x0, int x1, Op op)
    {
        SpanBits::forSpan(&m_bits[y * WordsPerRow], x0, x1, op);
    }

    template<typename F> void takeRow(int y, F &f)
    {
        int start = -1, end = -1;  // the run being gathered, across words
        for (unsigned words = m_rowWords[y]; words; words &= words - 1) {
            const int i = std::countr_zero(words);
            std::uint64_t w = m_bits[y * WordsPerRow + i];
            m_bits[y * WordsPerRow + i] = 0;
            while (w) {
                const int b0 = std::countr_zero(w);
                const std::uint64_t fromB0 = w | ((std::uint64_t(1) << b0) - 1);
                const int b1 = ~fromB0 ? std::countr_zero(~fromB0) : 64;  // one past the run
                const int x0 = i * 64 + b0, x1 = i * 64 + b1 - 1;
                if (x0 == end + 1 && start >= 0) {
                    end = x1;
                } else {
                    if (start >= 0)
                        f(y, start, end);
                    start = x0;
                    end = x1;
                }
                w = b1 == 64 ? 0 : w & ~((std::uint64_t(1) << b1) - 1);
            }
        }
        if (start >= 0)
            f(y, start, end);
        m_rowWords[y] = 0;
    }

    std::array<std::uint64_t, H * WordsPerRow> m_bits{};
    std::array<std::uint16_t, H> m_rowWords{};
};
