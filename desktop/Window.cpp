// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Window.h"

#include "Gamen.h"
#include "Announcer.h"
#include "FocusRing.h"

#include <QAccessibleWidget>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFocusEvent>
#include <QFont>
#include <QFontDatabase>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTranslator>

namespace {

// The toolkit's own texts (those of the file dialog, of a text field's menu)
// in Japanese as well, where its translations are installed.
void translateToolkit()
{
    static QTranslator translator;
    static const bool installed = translator.load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                                                  QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        && QCoreApplication::installTranslator(&translator);
    Q_UNUSED(installed);
}

// Tab enters the option buttons at the selected one, as elsewhere on the
// desktop, rather than at the first of the row; the arrow keys move from there.
class EnterAtSelection : public QObject
{
public:
    explicit EnterAtSelection(QButtonGroup *group) : QObject(group), m_group(group) { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::FocusIn)
            return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        QAbstractButton *selected = m_group->checkedButton();
        if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) && selected
            && selected != watched && selected->isEnabled() && selected->isVisible())
            selected->setFocus(reason);
        return false;
    }

private:
    QButtonGroup *m_group;
};

// Enter and Return do on a focused button, check box or option button what
// Space and a click do: the toolkit leaves them to dialogs.
class EnterClicks : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        if (!key->isAutoRepeat())
            static_cast<QAbstractButton *>(watched)->click();
        return true;
    }
};

} // namespace

Window::Window(QWidget *parent)
    : FormView(parent)
{
    translateToolkit();
    // Everything the board set up at its load, shown at once; the canvas is
    // shown whole by its first paint.
    showBoard(core, true);
    BoardFrame whole = WholeFrame(core);
    for (const ControlState &control : whole.controls)
        showControl(control);
    whole.controls.clear();
    whole.canvasWaiting = false;
    setUpScrolling();
    connectHandlers();
    SetUpKeyboard();
    setWindowTitle(QString::fromStdString(core.caption));
    showFrame(whole);
}

// Closing moves the focus off the canvas while the window is half gone: its
// handlers must not run then.
Window::~Window()
{
    gamen->disconnect(this);
}

void Window::connectHandlers()
{
    // A user's click reaches the board once, and so does a value set on a
    // widget; what the board then sets is shown with the widgets' signals
    // blocked, so nothing comes back.
    for (Control *control : core.controls.all()) {
        auto *button = qobject_cast<QAbstractButton *>(widgetOf(*control));
        if (!button)
            continue;
        if (control->kind() == ControlKind::PushButton) {
            connect(button, &QAbstractButton::clicked, this, [this, control] {
                core.UserClick(*control);
                sync();
            });
        } else if (control->kind() == ControlKind::CheckBox) {
            connect(button, &QAbstractButton::toggled, this, [this, control](bool checked) {
                static_cast<CheckBox *>(control)->setChecked(checked);
                sync();
            });
        } else if (control->kind() == ControlKind::OptionButton) {
            // Being deselected is the group's doing and raises nothing.
            connect(button, &QAbstractButton::toggled, this, [this, control](bool checked) {
                if (checked)
                    static_cast<OptionButton *>(control)->select();
                sync();
            });
        }
    }
    connect(new QShortcut(QKeySequence::Save, this), &QShortcut::activated, this, &Window::SaveAsPdf);

    const auto forward = [this](auto handler) {
        return [this, handler](auto... args) {
            (core.*handler)(args...);
            sync();
        };
    };
    connect(gamen, &Gamen::MouseDown, this, forward(&Form1::gamen_MouseDown));
    connect(gamen, &Gamen::MouseMove, this, forward(&Form1::gamen_MouseMove));
    connect(gamen, &Gamen::MouseUp, this, forward(&Form1::gamen_MouseUp));
    connect(gamen, &Gamen::FingerDown, this, forward(&Form1::gamen_FingerDown));
    connect(gamen, &Gamen::FingerMove, this, forward(&Form1::gamen_FingerMove));
    connect(gamen, &Gamen::FingerUp, this, forward(&Form1::gamen_FingerUp));
    connect(gamen, &Gamen::TouchCancel, this, forward(&Form1::gamen_TouchCancel));
    connect(gamen, &Gamen::WindowBlocked, this, forward(&Form1::DialogOpens));
    connect(gamen, &Gamen::KeyDown, this, forward(&Form1::gamen_KeyDown));
    connect(gamen, &Gamen::KeyUp, this, forward(&Form1::gamen_KeyUp));
    connect(gamen, &Gamen::GotFocus, this, forward(&Form1::gamen_GotFocus));
    connect(gamen, &Gamen::LostFocus, this, forward(&Form1::gamen_LostFocus));
}

void Window::SetUpKeyboard()
{
    announcer = new Announcer(this);
    focusRing = new FocusRing(this);
    auto *enterClicks = new EnterClicks(this);
    for (QAbstractButton *button : findChildren<QAbstractButton *>())
        button->installEventFilter(enterClicks);
    // One exclusive group, as the board's: the arrow keys choose within it.
    auto *options = new QButtonGroup(this);
    options->setExclusive(true);
    for (QRadioButton *option : Option1)
        options->addButton(option);
    for (QRadioButton *option : Option2)
        options->addButton(option);
    auto *enterAtSelection = new EnterAtSelection(options);
    for (QAbstractButton *option : options->buttons())
        option->installEventFilter(enterAtSelection);
    // After the right-hand column, by Tab only: a click on the canvas leaves
    // the focus where it was.
    gamen->setFocusPolicy(Qt::TabFocus);
    setTabOrder(Command2, gamen);
    gamen->setAccessibleDescription(gamen->accessibleDescription()
                                    + QStringLiteral("キーボードでは、ＡからＥ（または１から５）で頂点を選び、矢印キーで動かします。"
                                                     "Shiftを押しながらだと10倍動きます。"));
}

void Window::ShowKeyboardMarks(bool shown)
{
    focusRing->setSuppressed(!shown);
    core.ShowKeyboardMarks(shown ? 1 : 0);
    sync();
}

