// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// A control's state from the board's frame, shown on its widget.

#include "FormView.h"

#include "NameCut.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QSignalBlocker>

#include <algorithm>

namespace {

template<typename Array> int indexIn(const Array &array, const QWidget *w)
{
    const auto it = std::find(array.begin(), array.end(), w);
    return it == array.end() ? -1 : int(it - array.begin());
}


} // namespace

// The widget takes the control's state as it is; its signals are blocked, so
// the board hears nothing of it.
void FormView::showControl(const ControlState &control)
{
    QWidget *w = m_widgetOf[size_t(control.id)];
    const QSignalBlocker block(w);
    const bool enabled = control.enabled, visible = control.visible;
    if (w->isEnabled() != enabled)
        w->setEnabled(enabled);
    switch (m_kindOf[size_t(control.id)]) {
    case ControlKind::PushButton: {
        const bool bold = control.value;
        QFont f = w->font();
        if (f.bold() != bold) {
            f.setBold(bold);
            w->setFont(f);
        }
        if (m_isTool[size_t(control.id)] && w->property(ToolOnProperty) != QVariant(bold)) {
            w->setProperty(ToolOnProperty, bold);
            QAccessible::State changed;
            changed.checked = true;
            QAccessibleStateChangeEvent event(w, changed);
            QAccessible::updateAccessibility(&event);
        }
        break;
    }
    case ControlKind::CheckBox:
    case ControlKind::OptionButton:
        static_cast<QAbstractButton *>(w)->setChecked(control.value);
        break;
    case ControlKind::Label: {
        auto *label = static_cast<QLabel *>(w);
        const int letter = indexIn(Label2, w);
        const int value = indexIn(Label5, w);
        if (control.textChanged) {
            const QString text = QString::fromStdString(*control.text);
            if (w == Label7) {
                if (m_nameText != text) {
                    m_nameText = text;
                    showName(text);
                }
            } else if (label->text() != text) {
                label->setText(text);
                // Most moves of a drag leave a value as it was: a row is laid
                // out again only when its value changes, and a hidden one once shown.
                if (value >= 0)
                    m_rowLaidOut[value] = false;
            }
        }
        if (letter >= 0) {
            m_letterAt[size_t(letter)] = QPointF(control.left, control.top);
            placeLetter(letter);
        }
        break;
    }
    default:
        break;
    }
    if (w->isHidden() == visible)
        w->setVisible(visible);
    const int row = std::max(indexIn(Label3, w), std::max(indexIn(Label5, w), indexIn(Label6, w)));
    if (row >= 0 && !m_rowLaidOut[row] && !Label5[row]->isHidden())
        placeRow(row);
}

// Shown as plain text, never markup, and cut where the core says, measured
// in the design font as the page shows it.
void FormView::showName(const QString &text)
{
    const std::string shown = CutName(text.toStdString(), NameRoom(), [this](const std::string &candidate) {
        return designTextSize(Label7, QString::fromStdString(candidate)).width();
    });
    Label7->setText(QString::fromStdString(shown));
    Label7->setAutoFillBackground(!shown.empty());
    placeNameLabel();
}
