// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Plays a scripted sequence of user actions on the board's window object
// alone and prints the hash of the canvas image after each, one a line: the
// browser tests play the same script on the page and compare.
//
// Usage: replay [--view K PHASE]... [--board] SCRIPT. With each --view, a
// line also holds, after a space, the hash of the canvas view of the board at
// K device pixels per canvas pixel, its corner PHASE into the first device
// pixel. With --board, the lines after the last hash say what a front end is
// shown at the end, one thing a line, numbers in full:
//   label NAME TAB TEXT            each label's whole text
//   ground RRGGBB                  the printed canvas's commonest colour
//   block RRGGBB X Y WIDTH HEIGHT  its squares of every other colour
//   line X1 Y1 X2 Y2 WIDTH RRGGBB  a shown line, cut to the canvas
//   circle X Y RADIUS WIDTH RRGGBB the eraser's ring
// One action a line, in canvas pixels:
//   down BUTTON X Y | move BUTTON X Y | up BUTTON X Y
//   finger-down ID X Y | finger-move ID X Y | finger-up ID X Y
//   click CONTROL | key CODE SHIFT | name TEXT
// Blank lines and lines starting with # are skipped.

#include "CanvasView.h"
#include "Form1.h"
#include "PixelBlocks.h"

#include <algorithm>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

void printBoard(Form1 &f)
{
    for (const Control *c : f.controls.all()) {
        if (c->kind() == ControlKind::Label)
            std::printf("label %s\t%s\n", c->name(), static_cast<const Label *>(c)->text().c_str());
    }
    const PixelBlocks blocks = GatherPixelBlocks(f.gamen.canvas.image());
    std::printf("ground %06x\n", unsigned(blocks.ground & 0xffffff));
    for (const auto &[colour, rects] : blocks.rects) {
        for (const Rect &r : rects)
            std::printf("block %06x %d %d %d %d\n", unsigned(colour & 0xffffff), r.left(), r.top(), r.width(), r.height());
    }
    const Overlay &overlay = f.gamen.overlay;
    for (std::size_t i = 0; i < overlay.lineCount(); ++i) {
        const LineObject &line = overlay.line(i);
        if (const auto seg = overlay.shownPart(line))
            std::printf("line %.17g %.17g %.17g %.17g %d %06x\n", seg->x1, seg->y1, seg->x2, seg->y2, line.width(), unsigned(line.color() & 0xffffff));
    }
    const ShapeObject &s = *overlay.shape();
    if (s.isVisible()) {
        const CircleF c = s.circle();
        std::printf("circle %.17g %.17g %.17g %d %06x\n", c.x, c.y, c.radius, s.outlineWidth(), unsigned(s.outlineColor() & 0xffffff));
    }
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<std::pair<double, double>> views;
    int at = 1;
    for (; at + 2 < argc && std::string(argv[at]) == "--view"; at += 3)
        views.emplace_back(std::stod(argv[at + 1]), std::stod(argv[at + 2]));
    const bool board = at < argc && std::string(argv[at]) == "--board";
    at += board;
    if (at != argc - 1) {
        std::cerr << "usage: replay [--view K PHASE]... [--board] SCRIPT\n";
        return 2;
    }
    const char *file = argv[at];
    std::ifstream script(file);
    if (!script) {
        std::cerr << "replay: cannot read " << file << "\n";
        return 2;
    }
    Form1 f;
    std::string line;
    for (int number = 1; std::getline(script, line); ++number) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream in(line);
        std::string what;
        in >> what;
        float x = 0, y = 0;
        int a = 0, b = 0;
        if (what == "down" || what == "move" || what == "up") {
            in >> a >> x >> y;
            if (what == "down")
                f.gamen_MouseDown(a, 0, x, y);
            else if (what == "move")
                f.gamen_MouseMove(a, 0, x, y);
            else
                f.gamen_MouseUp(a, 0, x, y);
        } else if (what == "finger-down" || what == "finger-move" || what == "finger-up") {
            in >> a >> x >> y;
            if (what == "finger-down")
                f.gamen_FingerDown(a, 0, x, y);
            else if (what == "finger-move")
                f.gamen_FingerMove(a, 0, x, y);
            else
                f.gamen_FingerUp(a, 0, x, y);
        } else if (what == "click") {
            std::string name;
            in >> name;
            Control *c = f.controls.find(name);
            if (!c) {
                std::cerr << file << ":" << number << ": no control " << name << "\n";
                return 1;
            }
            f.UserClick(*c);
        } else if (what == "key") {
            in >> a >> b;
            f.gamen_KeyDown(a, b);
        } else if (what == "name") {
            std::string name;
            std::getline(in >> std::ws, name);
            f.NameGiven(name);
        } else {
            std::cerr << file << ":" << number << ": no action " << what << "\n";
            return 1;
        }
        if (in.fail()) {
            std::cerr << file << ":" << number << ": cannot read " << line << "\n";
            return 1;
        }
        f.TakeRequests();
        std::printf("%016llx", static_cast<unsigned long long>(ImageHash(f.gamen.canvas.image())));
        for (const auto &[k, phase] : views)
            std::printf(" %016llx", static_cast<unsigned long long>(ViewHash(f.gamen.canvas.image(), f.gamen.overlay, k, phase)));
        std::printf("\n");
    }
    if (board)
        printBoard(f);
    return 0;
}
