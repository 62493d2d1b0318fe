// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Controls.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

// Carries the state changes of the form's controls to two places: the change list that a front end
// empties, and the Click handlers. A setter compares first, so setting the same value again
// reports nothing. Check boxes and option buttons then run their handler before the setter
// returns. DesignOf ties a control to its design entry by exact name and throws when there is
// none.
const DesignEntry &DesignOf(const char *name)
{
    const auto &table = DesignTable();
    const auto it = std::find_if(table.begin(), table.end(), [name](const DesignEntry &e) { return std::strcmp(e.name, name) == 0; });
    // A fault of the form, found at the first start.
    if (it == table.end())
        throw std::logic_error(std::string("the form has no ") + name);
    return *it;
}

// The lookup runs before set.add, so a name that throws leaves no dangling pointer in the set.
Control::Control(ControlSet &set, const char *name)
    : m_set(set)
    , m_design(&DesignOf(name))
    , m_id(set.add(this))
{
}

// The flag keeps a control in the list once, however often it changes before takeChanged.
void Control::changed()
{
    if (m_changed)
        return;
    m_changed = true;
    m_set.noteChanged(this);
}

void Control::raiseClick()
{
    if (!m_click)
        return;
    // Written before the handler runs, so Clicks nest: if A's handler raises B, the journal reads
    // A(B()).
    if (m_set.m_journal)
        *m_set.m_journal += std::string(name()) + "(";
    m_click();
    if (m_set.m_journal)
        *m_set.m_journal += ")";
}

void Control::setEnabled(bool enabled)
{
    if (enabled != m_enabled) {
        m_enabled = enabled;
        changed();
    }
}

void Control::setVisible(bool visible)
{
    if (visible != m_visible) {
        m_visible = visible;
        changed();
    }
}

void PushButton::setBold(bool bold)
{
    if (bold != m_bold) {
        m_bold = bold;
        changed();
    }
}

void CheckBox::setChecked(bool checked)
{
    const int value = checked ? 1 : 0;
    if (value == m_value)
        return;
    // Stored before the Click, so the handler reads the new value.
    m_value = value;
    changed();
    raiseClick();
}

void OptionButton::select()
{
    if (m_value)
        return;
    if (m_group) {
        for (OptionButton *other : m_group->members()) {
            if (other != this && other->m_value) {
                other->m_value = false;
                other->changed();
            }
        }
    }
    m_value = true;
    changed();
    raiseClick();
}

void Label::setText(std::string text)
{
    if (text != m_text) {
        m_text = std::move(text);
        m_textChanged = true;
        changed();
    }
}

void Label::move(double left, double top)
{
    if (left != m_left || top != m_top) {
        m_left = left;
        m_top = top;
        changed();
    }
}

Control *ControlSet::find(const std::string &name) const
{
    const auto it = std::find_if(m_all.begin(), m_all.end(), [&](const Control *c) { return name == c->name(); });
    return it == m_all.end() ? nullptr : *it;
}

std::vector<Control *> ControlSet::takeChanged()
{
    std::vector<Control *> changed;
    changed.swap(m_changed);
    // Without this reset, a control once reported would never be listed again.
    for (Control *c : changed)
        c->m_changed = false;
    return changed;
}
