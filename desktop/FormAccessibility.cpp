// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// What a screen reader is told of the form's canvas and push buttons.

#include "FormView.h"

#include <QAbstractButton>
#include <QAccessibleWidget>

namespace {

// To a screen reader the canvas is a picture to explore, not an empty panel;
// its name and description come from the form.
QAccessibleInterface *canvasAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("Gamen") && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Canvas);
    return nullptr;
}

// The form's push buttons. A tool's button stays a push button to the user,
// and tells a screen reader whether its mode is on as a checkable button's
// checked state; the board says which buttons are tools once it is shown.
class AccessibleFormButton : public QAccessibleWidget
{
public:
    explicit AccessibleFormButton(QAbstractButton *button) : QAccessibleWidget(button, QAccessible::Button) { }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        const QVariant on = widget()->property(FormView::ToolOnProperty);
        if (on.isValid()) {
            s.checkable = true;
            s.checked = on.toBool();
        }
        return s;
    }
    QString text(QAccessible::Text t) const override
    {
        const QString text = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && text.isEmpty())
            return static_cast<QAbstractButton *>(widget())->text();
        return text;
    }
    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (widget()->isEnabled())
            names.prepend(pressAction());
        return names;
    }
    void doAction(const QString &action) override
    {
        if (action == pressAction() && widget()->isEnabled())
            static_cast<QAbstractButton *>(widget())->animateClick();
        else
            QAccessibleWidget::doAction(action);
    }
};

QAccessibleInterface *formButtonAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("QPushButton") && qobject_cast<FormView *>(object->parent()))
        return new AccessibleFormButton(static_cast<QAbstractButton *>(object));
    return nullptr;
}

} // namespace

void FormView::installAccessibleRoles()
{
    static const bool roles = (QAccessible::installFactory(canvasAccessible), QAccessible::installFactory(formButtonAccessible), true);
    Q_UNUSED(roles);
}
