// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BoardFrame.h"

namespace {

// Folds the on/off state of three kinds of control into one number; a label, or a kind not listed,
// gives 0.
int valueOf(const Control &c)
{
    switch (c.kind()) {
    case ControlKind::PushButton:
        return static_cast<const PushButton &>(c).isBold();
    case ControlKind::CheckBox:
        return static_cast<const CheckBox &>(c).isChecked();
    case ControlKind::OptionButton:
        return static_cast<const OptionButton &>(c).isChecked();
    default:
        return 0;
    }
}

} // namespace

ControlState StateOf(const Control &c)
{
    ControlState s;
    s.id = c.id();
    s.enabled = c.isEnabled();
    s.visible = c.isVisible();
    s.value = valueOf(c);
    if (c.kind() == ControlKind::Label) {
        const auto &label = static_cast<const Label &>(c);
        s.isLabel = 1;
        s.textChanged = label.textChanged();
        // Points at the label's own string, not a copy, so the state must be read before the label
        // changes or goes away.
        s.text = &label.text();
        s.left = label.left();
        s.top = label.top();
    }
    return s;
}

BoardFrame TakeFrame(Form1 &form)
{
    BoardFrame frame;
    for (Control *c : form.TakeChangedControls()) {
        frame.controls.push_back(StateOf(*c));
        // Called only once StateOf has read textChanged(), so the frame keeps the flag as it stood
        // before.
        if (c->kind() == ControlKind::Label)
            static_cast<Label *>(c)->textGiven();
    }
    frame.requests = form.TakeRequests();
    frame.announcements = form.TakeAnnouncements();
    // One waiting layer is enough, canvas or overlay.
    frame.canvasWaiting = form.gamen.canvas.waiting() || form.gamen.overlay.waiting();
    return frame;
}

BoardFrame WholeFrame(Form1 &form)
{
    // The result is dropped because the loop below lists every control, changed or not.
    form.TakeChangedControls();
    BoardFrame frame;
    for (Control *c : form.controls.all()) {
        frame.controls.push_back(StateOf(*c));
        if (c->kind() == ControlKind::Label) {
            // Overrides the label's own flag, so that a receiver with nothing shown yet takes the
            // text too.
            frame.controls.back().textChanged = 1;
            static_cast<Label *>(c)->textGiven();
        }
    }
    frame.requests = form.TakeRequests();
    frame.announcements = form.TakeAnnouncements();
    frame.canvasWaiting = true;
    return frame;
}
