// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Form1.h"

#include "Palette.h"

// Wires the board together and passes a user's clicks in and its requests out. The constructor
// gives the controls their handlers, creates the canvas objects, and runs the start-up last, when
// both are in place. Later, UserClick leads a click to its control's handler. Requests and
// announcements wait in lists until a front end takes them.
Form1::Form1()
{
    Command1.onClick([this] { Command1_Click(); });
    Command2.onClick([this] { Command2_Click(); });
    Command3.onClick([this] { Command3_Click(); });
    Command4.onClick([this] { Command4_Click(); });
    Command5.onClick([this] { Command5_Click(); });
    Command6.onClick([this] { Command6_Click(); });
    for (PushButton *tool : { &Command3, &Command4, &Command5 })
        tool->setToggle(true);
    for (int i = 0; i < int(Check1.size()); ++i)
        Check1[i].onClick([this, i] { Check1_Click(i); });
    for (int i = 0; i < int(Check2.size()); ++i)
        Check2[i].onClick([this, i] { Check2_Click(i); });
    for (int i = 0; i < int(Option1.size()); ++i) {
        // Both arrays join the same group, so choosing a line colour deselects the memo pen's
        // choice, and the reverse.
        Option1[i].joinGroup(options);
        Option1[i].onClick([this, i] { Option1_Click(i); });
    }
    for (int i = 0; i < int(Option2.size()); ++i) {
        Option2[i].joinGroup(options);
        Option2[i].onClick([this, i] { Option2_Click(i); });
    }

    // The objects on the canvas, in stacking order: grid, sides, auxiliary lines.
    Overlay &overlay = gamen.overlay;
    Line2.push_back(overlay.addLine());
    Line3.push_back(overlay.addLine());
    for (auto &side : Line1) {
        side = overlay.addLine();
        side->setColor(QBColor(Palette::White));
        side->setWidth(4);
    }
    for (auto &line : Line4) {
        line = overlay.addLine();
        line->setColor(QBColor(Palette::LightRed));
        line->setWidth(4);
    }
    Shape1 = overlay.shape();
    Shape1->setLeft(16);
    Shape1->setTop(16);
    Shape1->setWidth(81);
    Shape1->setHeight(41);
    // The design colour is 0xRRGGBB, so the OR fills the empty top byte: 0x000000 becomes
    // 0xff000000.
    Shape1->setOutlineColor(0xff000000 | DesignTable().front().fore); // the form's text colour
    SetUpKeyboard();
    Form_Load();
}

std::vector<Request> Form1::TakeRequests()
{
    // Swapping empties the member, so each request is handed over once.
    std::vector<Request> taken;
    taken.swap(m_requests);
    return taken;
}

std::vector<std::string> Form1::TakeAnnouncements()
{
    std::vector<std::string> taken;
    taken.swap(m_announcements);
    return taken;
}

void Form1::UserClick(Control &control)
{
    // Only the user's clicks are stopped here; the program's own setChecked or select still works
    // on a disabled or hidden control.
    if (!control.isEnabled() || !control.isVisible())
        return;
    // The kind, from the design table, decides the cast, so it must match the control's class.
    switch (control.kind()) {
    case ControlKind::PushButton:
        static_cast<PushButton &>(control).click();
        break;
    case ControlKind::CheckBox:
        static_cast<CheckBox &>(control).click();
        break;
    case ControlKind::OptionButton:
        static_cast<OptionButton &>(control).click();
        break;
    default:
        break;
    }
}
