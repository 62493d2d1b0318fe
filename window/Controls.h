// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "DesignTable.h"

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class ControlSet;

// A control of the form, with what every kind has: a name, whether it is
// enabled and shown. A front end shows it and reports the user's actions;
// what the control does is the form's.
class Control
{
public:
    Control(const Control &) = delete;
    Control &operator=(const Control &) = delete;

    const DesignEntry &design() const { return *m_design; }
    const char *name() const { return m_design->name; }
    ControlKind kind() const { return m_design->kind; }
    // Its place in the form's list of controls.
    int id() const { return m_id; }

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);
    void show() { setVisible(true); }
    void hide() { setVisible(false); }

protected:
    Control(ControlSet &set, const char *name);
    ~Control() = default;
    void changed();
    // The handler of its Click; set once by the form.
    std::function<void()> m_click;
    void raiseClick();

private:
    friend class ControlSet;
    ControlSet &m_set;
    const DesignEntry *m_design;
    int m_id;
    bool m_enabled = true;
    bool m_visible = true;
    bool m_changed = false;
};

class PushButton : public Control
{
public:
    PushButton(ControlSet &set, const char *name) : Control(set, name), m_bold(design().bold) { }
    void onClick(std::function<void()> handler) { m_click = std::move(handler); }

    // A tool's button shows by a bold caption that its mode is on.
    bool isBold() const { return m_bold; }
    void setBold(bool bold);
    // A tool's button, whose bold caption a screen reader hears as "on".
    bool isToggle() const { return m_toggle; }
    void setToggle(bool toggle) { m_toggle = toggle; }
    // What a click by the user does.
    void click() { raiseClick(); }

private:
    bool m_bold;
    bool m_toggle = false;
};

// Setting the value raises Click when, and only when, it changes: inside the
// statement that set it, before that statement returns.
class CheckBox : public Control
{
public:
    CheckBox(ControlSet &set, const char *name) : Control(set, name), m_value(design().checked ? 1 : 0) { }
    void onClick(std::function<void()> handler) { m_click = std::move(handler); }

    int value() const { return m_value; }
    bool isChecked() const { return m_value == 1; }
    void setChecked(bool checked);
    // The user's click turns the mark over, then raises Click.
    void click() { setChecked(!isChecked()); }

private:
    int m_value;
};

// The option buttons of one exclusive group: selecting one deselects the
// others, which raise nothing.
class OptionGroup
{
public:
    void add(class OptionButton &option) { m_members.push_back(&option); }
    const std::vector<class OptionButton *> &members() const { return m_members; }

private:
    std::vector<class OptionButton *> m_members;
};

class OptionButton : public Control
{
public:
    OptionButton(ControlSet &set, const char *name) : Control(set, name), m_value(design().checked) { }
    void onClick(std::function<void()> handler) { m_click = std::move(handler); }
    void joinGroup(OptionGroup &group)
    {
        m_group = &group;
        group.add(*this);
    }

    bool isChecked() const { return m_value; }
    // Selects it; Click is raised when it was not selected. Nothing else of
    // the program deselects an option.
    void select();
    void click() { select(); }

private:
    OptionGroup *m_group = nullptr;
    bool m_value;
};

// A text on the form or on the canvas. Its place is in design pixels of its
// parent, kept unrounded where the program moves it by fractions.
class Label : public Control
{
public:
    Label(ControlSet &set, const char *name)
        : Control(set, name), m_text(design().caption), m_left(design().rect.x), m_top(design().rect.y)
    {
    }

    const std::string &text() const { return m_text; }
    void setText(std::string text);
    double left() const { return m_left; }
    double top() const { return m_top; }
    void move(double left, double top);
    // Whether the text changed since a front end was last given it.
    bool textChanged() const { return m_textChanged; }
    void textGiven() { m_textChanged = false; }

private:
    std::string m_text;
    bool m_textChanged = true;
    double m_left;
    double m_top;
};

// Every control of the form, in design order, and which have changed since a
// front end last asked.
class ControlSet
{
public:
    const std::vector<Control *> &all() const { return m_all; }
    Control *find(const std::string &name) const;
    // The controls changed since the last call, each once, in the order of
    // their first change.
    std::vector<Control *> takeChanged();
    // Where each Click raised is written as "Name(…)", with the Clicks it
    // raised inside the brackets; none by default.
    void setClickJournal(std::string *journal) { m_journal = journal; }

private:
    friend class Control;
    int add(Control *control)
    {
        m_all.push_back(control);
        return int(m_all.size()) - 1;
    }
    void noteChanged(Control *control) { m_changed.push_back(control); }

    std::vector<Control *> m_all;
    std::vector<Control *> m_changed;
    std::string *m_journal = nullptr;
};

// A control array: elements named "<name>_<index>", as on the form.
template<typename T, std::size_t N> std::array<T, N> ControlArray(ControlSet &set, const char *name)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < N; ++i)
        names.push_back(std::string(name) + "_" + std::to_string(i));
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return std::array<T, N>{ T(set, names[I].c_str())... };
    }(std::make_index_sequence<N>());
}
