// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Form1.h"

#include "Gamen.h"
#include "Palette.h"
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

} // namespace

Form1::Form1(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::Form1)
{
    substituteFonts();
    translateToolkit();
    static const bool canvasRole = (QAccessible::installFactory(canvasAccessible), true);
    Q_UNUSED(canvasRole);
    ui->setupUi(this);
    useSubstitutesOfMissingFaces(this);
    gatherControls();
    addCanvasObjects();
    setUpScaling();
    connectHandlers();
    SetUpKeyboard();
    Form_Load();
}

// Closing moves the focus off the canvas while the window is half gone: its
// handlers must not run then.
Form1::~Form1()
{
    gamen->disconnect(this);
}

void Form1::gatherControls()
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
}

// The objects inside the canvas, in stacking order: grid, sides, auxiliary lines.
void Form1::addCanvasObjects()
{
    Overlay &overlay = gamen->overlay();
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
    Shape1->setOutlineColor(palette().color(QPalette::WindowText).rgb());
}

void Form1::connectHandlers()
{
    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form1::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Form1::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Form1::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &Form1::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &Form1::Command6_Click);
    connect(new QShortcut(QKeySequence::Save, this), &QShortcut::activated, this, &Form1::SaveAsPdf);

    // toggled fires for a user's click and for a value set by the program, and
    // only when the value changes: the Click of a check box.
    for (int i = 0; i < int(Check1.size()); ++i)
        connect(Check1[i], &QCheckBox::toggled, this, [this, i] { Check1_Click(i); });
    for (int i = 0; i < int(Check2.size()); ++i)
        connect(Check2[i], &QCheckBox::toggled, this, [this, i] { Check2_Click(i); });

    // All sixteen option buttons form one exclusive group; the Click of an
    // option is its becoming selected.
    auto *options = new QButtonGroup(this);
    options->setExclusive(true);
    for (int i = 0; i < int(Option1.size()); ++i)
        options->addButton(Option1[i], i);
    for (int i = 0; i < int(Option2.size()); ++i)
        options->addButton(Option2[i], int(Option1.size()) + i);
    auto *enterAtSelection = new EnterAtSelection(options);
    for (QAbstractButton *option : options->buttons())
        option->installEventFilter(enterAtSelection);
    connect(options, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (!checked)
            return;
        if (id < int(Option1.size()))
            Option1_Click(id);
        else
            Option2_Click(id - int(Option1.size()));
    });

    connect(gamen, &Gamen::MouseDown, this, &Form1::gamen_MouseDown);
    connect(gamen, &Gamen::MouseMove, this, &Form1::gamen_MouseMove);
    connect(gamen, &Gamen::MouseUp, this, &Form1::gamen_MouseUp);
    connect(gamen, &Gamen::FingerDown, this, &Form1::gamen_FingerDown);
    connect(gamen, &Gamen::FingerMove, this, &Form1::gamen_FingerMove);
    connect(gamen, &Gamen::FingerUp, this, &Form1::gamen_FingerUp);
    connect(gamen, &Gamen::TouchCancel, this, &Form1::gamen_TouchCancel);
}

// Sized to its text and right-aligned at its degree sign: " 180" in the large
// face is wider than the room the form gives it.
void Form1::placeValueLabel(int k)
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
void Form1::placeRow(int k)
{
    Place &caption = placeOf(Label3[k]);
    caption.rect.setSize(m_scale == 1 ? Label3[k]->sizeHint() : designTextSize(Label3[k]));
    applyPlace(caption);
    placeValueLabel(k);
    m_rowLaidOut[k] = true;
}

void Form1::placeNameLabel()
{
    Place &place = placeOf(Label7);
    place.rect.setSize(m_scale == 1 ? Label7->sizeHint() : designTextSize(Label7));
    applyPlace(place);
}

