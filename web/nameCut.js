// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The name on one line, cut where the core says (between whole characters,
// with "…"); the page only measures, in the font it shows the name in, each
// text the core asks about: widthOf(text) in design pixels.
export function cutName(core, text, widthOf) {
    const bytes = core.lengthBytesUTF8(text) + 1;
    const at = core._malloc(bytes);
    core.stringToUTF8(text, at, bytes);
    let asked = core._name_cut(at);
    core._free(at);
    while (asked)
        asked = core._name_measured(widthOf(core.UTF8ToString(asked)));
    return core.UTF8ToString(core._name_shown());
}
