// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The board as the page started it, to tell whether leaving the page would
// lose anything: the canvas image, every control as shown, and the lines
// over the canvas where they show. Where the keyboard's focus or marks are,
// where the eraser's cursor waits, and which pen or line colour is chosen
// (each switch-on of its mode chooses again) are no one's work.

#include "Board.h"
#include "BoardFrame.h"
#include "Form1.h"
#include "Overlay.h"

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace {

struct Shown
{
    std::uint64_t image = 0;
    // Enabled, visible, the value, and a shown label's text and place.
    std::vector<std::tuple<bool, bool, int, std::string, double, double>> controls;
    // Each line's part on the canvas, its width and colour.
    std::vector<std::tuple<double, double, double, double, int, Rgb>> lines;

    bool operator==(const Shown &) const = default;
};

Shown shownNow()
{
    const Form1 &f = BoardForm();
    Shown shown;
    shown.image = ImageHash(f.gamen.canvas.image());
    for (const Control *c : f.controls.all()) {
        std::string text;
        double left = 0, top = 0;
        if (c->kind() == ControlKind::Label && c->isVisible()) {
            const auto &label = static_cast<const Label &>(*c);
            text = label.text();
            left = label.left();
            top = label.top();
        }
        const int value = c->kind() == ControlKind::OptionButton ? 0 : StateOf(*c).value;
        shown.controls.emplace_back(c->isEnabled(), c->isVisible(), value, text, left, top);
    }
    const Overlay &overlay = f.gamen.overlay;
    for (std::size_t i = 0; i < overlay.lineCount(); ++i) {
        const LineObject &line = overlay.line(i);
        // A removed auxiliary line waits off the canvas, where it shows nothing.
        if (const auto seg = overlay.shownPart(line))
            shown.lines.emplace_back(seg->x1, seg->y1, seg->x2, seg->y2, line.width(), line.color());
    }
    return shown;
}

Shown start;

} // namespace

void NoteStartState()
{
    start = shownNow();
}

bool DiffersFromStart()
{
    return !(shownNow() == start);
}
