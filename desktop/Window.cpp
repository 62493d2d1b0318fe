// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Window.h"

#include "Gamen.h"
#include "Announcer.h"
#include "FocusRing.h"
#include "ui_Form1.h"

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

// The form names the faces the board is designed in; where those are not
// installed, the IPA P faces stand in for them.
const std::pair<const char16_t *, const char16_t *> faceSubstitutes[] = {
    { u"ＭＳ Ｐゴシック", u"IPAPGothic" },
    { u"ＭＳ Ｐ明朝", u"IPAPMincho" },
};

void substituteFonts()
{
    for (const auto &[face, substitute] : faceSubstitutes)
        QFont::insertSubstitution(QString::fromUtf16(face), QString::fromUtf16(substitute));
}

// A face that is missing costs the toolkit a search for look-alikes on every
// first use of it, before it takes the substitute: the controls ask for the
// substitute itself then.
void useSubstitutesOfMissingFaces(QWidget *form)
{
    QStringList missing;
    for (const auto &[face, substitute] : faceSubstitutes) {
        if (!QFontDatabase::hasFamily(QString::fromUtf16(face)))
            missing << QString::fromUtf16(face);
    }
    if (missing.isEmpty())
        return;
    QList<QWidget *> widgets = form->findChildren<QWidget *>();
    widgets << form;
    for (QWidget *w : widgets) {
        if (!w->testAttribute(Qt::WA_SetFont) || !missing.contains(w->font().family()))
            continue;
        QFont f = w->font();
        f.setFamilies(QFont::substitutes(f.family()));
        w->setFont(f);
    }
}

// The controls with no face of their own take the form's, which has no
// Japanese letters: the gothic that gives them is named beside it, so that the
// locale never picks another.
void addJapaneseToTheFormsFace(QWidget *form)
{
    QFont f = form->font();
    f.setFamilies({ f.family(), QStringLiteral("IPAGothic") });
    form->setFont(f);
}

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

void setPointSize(QWidget *w, qreal points)
{
    QFont f = w->font();
    f.setPointSizeF(points);
    w->setFont(f);
}

// To a screen reader the canvas is a picture to explore, not an empty panel;
// its name and description come from the form.
QAccessibleInterface *canvasAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("Gamen") && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Canvas);
    return nullptr;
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

// The elements of a control array are named with their index as a suffix; a
// missing one is a fault of the form, found at the first start.
template<typename T, size_t N> void gather(std::array<T *, N> &array, QWidget *form, const char *name)
{
    for (size_t i = 0; i < N; ++i) {
        const QString element = QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(i);
        array[i] = form->findChild<T *>(element);
        if (!array[i])
            qFatal("The form has no %s", qPrintable(element));
    }
}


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

// The board's key codes for the keys the canvas takes; 0 for the others.
int keyCodeOf(int key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_E)
        return KeyCode::A + (key - Qt::Key_A);
    if (key >= Qt::Key_1 && key <= Qt::Key_5)
        return KeyCode::Digit1 + (key - Qt::Key_1);
    switch (key) {
    case Qt::Key_Escape:
        return KeyCode::Escape;
    case Qt::Key_Left:
        return KeyCode::Left;
    case Qt::Key_Right:
        return KeyCode::Right;
    case Qt::Key_Up:
        return KeyCode::Up;
    case Qt::Key_Down:
        return KeyCode::Down;
    default:
        return 0;
    }
}

} // namespace

Window::Window(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::Form1)
{
    substituteFonts();
    translateToolkit();
    static const bool canvasRole = (QAccessible::installFactory(canvasAccessible), true);
    Q_UNUSED(canvasRole);
    ui->setupUi(this);
    addJapaneseToTheFormsFace(this);
    useSubstitutesOfMissingFaces(this);
    gatherControls();
    setUpScaling();
    connectHandlers();
    SetUpKeyboard();
    setWindowTitle(QString::fromStdString(core.caption));
    // Everything the board set up at its load, shown at once.
    for (Control *control : core.controls.all())
        showControl(*control);
    core.TakeChangedControls();
    sync();
}

// Closing moves the focus off the canvas while the window is half gone: its
// handlers must not run then.
Window::~Window()
{
    gamen->disconnect(this);
}

void Window::gatherControls()
{
    Command1 = ui->Command1;
    Command2 = ui->Command2;
    Command3 = ui->Command3;
    Command4 = ui->Command4;
    Command5 = ui->Command5;
    Command6 = ui->Command6;
    Check3 = ui->Check3;
    gamen = ui->gamen;
    Label1 = ui->Label1;
    Label7 = ui->Label7;
    gather(Check1, this, "Check1");
    gather(Check2, this, "Check2");
    gather(Option1, this, "Option1");
    gather(Option2, this, "Option2");
    gather(Label2, this, "Label2");
    gather(Label3, this, "Label3");
    gather(Label4, this, "Label4");
    gather(Label5, this, "Label5");
    gather(Label6, this, "Label6");
    gamen->attach(core.gamen.canvas, core.gamen.overlay);

    for (Control *control : core.controls.all()) {
        QWidget *w = findChild<QWidget *>(QString::fromUtf8(control->name()));
        if (!w)
            qFatal("The form has no %s", control->name());
        m_widgetOf.push_back(w);
    }

    // Designer keeps whole points only; the form carries the true size beside them.
    for (QWidget *w : findChildren<QWidget *>()) {
        const QVariant points = w->property("designPointSize");
        if (points.isValid())
            setPointSize(w, points.toDouble());
    }
    for (QLabel *label : { Label1, Label4[0], Label4[1], Label7 })
        label->adjustSize();
    for (QLabel *label : Label2)
        label->adjustSize();
    Label7->setTextFormat(Qt::PlainText);
}

void Window::connectHandlers()
{
    // A user's click reaches the board once, and so does a value set on a
    // widget; what the board then sets is shown with the widgets' signals
    // blocked, so nothing comes back.
    for (Control *control : core.controls.all()) {
        auto *button = qobject_cast<QAbstractButton *>(m_widgetOf[control->id()]);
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
    connect(gamen, &Gamen::KeyDown, this, [this](int key, int shift) {
        if (const int code = keyCodeOf(key)) {
            core.gamen_KeyDown(code, shift);
            sync();
        }
    });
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

// Sized to its text and right-aligned at its degree sign: " 180" in the large
// face is wider than the room the form gives it.
void Window::placeValueLabel(int k)
{
    static constexpr int designLeft[6] = { 860, 860, 860, 864, 864, 864 };
    QLabel *label = Label5[k];
    Place &place = placeOf(label);
    const QSize size = m_scale == 1 ? label->sizeHint() : designTextSize(label);
    const int right = placeOf(Label6[k]).rect.left();
    place.rect = QRect(QPoint(std::min(designLeft[k], right - size.width()), place.rect.top()), size);
    applyPlace(place);
}

// The angle rows start hidden: their faces are loaded and their texts laid
// out once one is shown, not before the window's first frame.
void Window::placeRow(int k)
{
    Place &caption = placeOf(Label3[k]);
    caption.rect.setSize(m_scale == 1 ? Label3[k]->sizeHint() : designTextSize(Label3[k]));
    applyPlace(caption);
    placeValueLabel(k);
    m_rowLaidOut[k] = true;
}

void Window::placeNameLabel()
{
    Place &place = placeOf(Label7);
    place.rect.setSize(designTextSize(Label7));
    applyPlace(place);
}
