// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Window.h"

#include "Announcer.h"
#include "Gamen.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include <algorithm>

namespace {

// A letter may be dragged arbitrarily far; keep its widget position representable.
int widgetCoordinate(double v)
{
    return qRound(std::clamp(v, -16777216.0, 16777216.0));
}

template<typename Array> int indexIn(const Array &array, const QWidget *w)
{
    const auto it = std::find(array.begin(), array.end(), w);
    return it == array.end() ? -1 : int(it - array.begin());
}

} // namespace

void Window::sync()
{
    // An answer given from inside a dialog opened here is shown when that
    // dialog's own sync has returned to this one.
    for (Control *control : core.TakeChangedControls())
        showControl(*control);
    for (const std::string &text : core.TakeAnnouncements())
        announcer->announce(QString::fromStdString(text));
    if (m_syncing)
        return;
    m_syncing = true;
    for (;;) {
        const std::vector<Request> requests = core.TakeRequests();
        if (requests.empty())
            break;
        for (const Request &request : requests)
            answer(request);
    }
    m_syncing = false;
}

// The widget takes the control's state as it is; its signals are blocked, so
// the board hears nothing of it.
void Window::showControl(Control &control)
{
    QWidget *w = m_widgetOf[control.id()];
    const QSignalBlocker block(w);
    if (w->isEnabled() != control.isEnabled())
        w->setEnabled(control.isEnabled());
    switch (control.kind()) {
    case ControlKind::PushButton: {
        QFont f = w->font();
        if (f.bold() != static_cast<PushButton &>(control).isBold()) {
            f.setBold(static_cast<PushButton &>(control).isBold());
            w->setFont(f);
        }
        break;
    }
    case ControlKind::CheckBox:
        static_cast<QAbstractButton *>(w)->setChecked(static_cast<CheckBox &>(control).isChecked());
        break;
    case ControlKind::OptionButton:
        static_cast<QAbstractButton *>(w)->setChecked(static_cast<OptionButton &>(control).isChecked());
        break;
    case ControlKind::Label: {
        auto *label = static_cast<QLabel *>(w);
        const auto &board = static_cast<const ::Label &>(control);
        const int letter = indexIn(Label2, w);
        const int value = indexIn(Label5, w);
        const QString text = QString::fromStdString(board.text());
        if (w == Label7) {
            if (m_nameText != text) {
                m_nameText = text;
                showName(text);
            }
        } else if (label->text() != text) {
            label->setText(text);
            // Most moves of a drag leave a value as it was: a row is laid out
            // again only when its value changes, and a hidden one once shown.
            if (value >= 0)
                m_rowLaidOut[value] = false;
        }
        if (letter >= 0)
            placeLetter(letter);
        break;
    }
    default:
        break;
    }
    if (w->isHidden() == control.isVisible())
        w->setVisible(control.isVisible());
    const int row = std::max(indexIn(Label3, w), std::max(indexIn(Label5, w), indexIn(Label6, w)));
    if (row >= 0 && !m_rowLaidOut[row] && !Label5[row]->isHidden())
        placeRow(row);
}

void Window::placeLetter(int k)
{
    const double s = scale();
    const Label &letter = core.Label2[k];
    Label2[k]->move(widgetCoordinate(letter.left() * s), widgetCoordinate(letter.top() * s));
}

void Window::answer(const Request &request)
{
    switch (request.kind) {
    case Request::Kind::AskName:
        core.NameGiven(takeName(request.purpose).toStdString());
        sync();
        break;
    case Request::Kind::Print:
        printPage(request.name);
        break;
    case Request::Kind::SavePdf:
        savePdf(QString::fromStdString(request.name));
        break;
    case Request::Kind::End:
        close();
        QApplication::quit();
        break;
    }
}
