// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Prints where the core lays the board out in a page of that many CSS
// pixels, which scrolls itself: the scale and the board's top-left corner,
// exactly, on one line. The browser tests take their layout from it rather
// than from a rule of their own.
//
// Usage: layout WIDTH HEIGHT

#include "BoardLayout.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: layout WIDTH HEIGHT\n");
        return 2;
    }
    const BoardFit fit = FitBoard(std::atoi(argv[1]), std::atoi(argv[2]));
    std::printf("%.17g %.17g %.17g\n", fit.scale, fit.left, fit.top);
}
