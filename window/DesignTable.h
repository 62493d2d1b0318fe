// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <vector>

enum class ControlKind { Window, PushButton, CheckBox, OptionButton, Label, Canvas };

// One control of the form as it is designed: written at build time from the
// form's Designer file, which both front ends lay out from.
struct DesignEntry
{
    const char *name;   // as on the form: "Command1", "Check1_0", …
    ControlKind kind;
    const char *parent; // "Form1", or "gamen" for what stands on the canvas
    struct { int x, y, width, height; } rect;
    const char *caption;
    const char *face;   // empty: the form's own
    double points;
    bool bold;
    bool hasFore;
    std::uint32_t fore; // 0xRRGGBB
    bool hasBack;
    std::uint32_t back;
    bool alignRight;
    bool checked;
    int tabOrder;       // -1: not a tab stop of its own
    const char *description;
    const char *accessibleName;
};

const std::vector<DesignEntry> &DesignTable();
// The entry of the control of that name.
const DesignEntry &DesignOf(const char *name);
