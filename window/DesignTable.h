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
    struct { int x, y, width, height; } rect; // in its parent's pixels
    const char *caption;
    bool bold;
    std::uint32_t fore; // 0xRRGGBB; black where the form gives it none
    bool checked;
};

const std::vector<DesignEntry> &DesignTable();

// A face the form names, which is rarely installed, and the one that stands
// in for it: the family the desktop asks for, the file the page cuts down.
struct FaceStandIn
{
    const char *face;
    const char *family;
    const char *file;
};
const std::vector<FaceStandIn> &FaceStandIns();
// The entry of the control of that name.
const DesignEntry &DesignOf(const char *name);
