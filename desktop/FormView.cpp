// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FormView.h"

#include "DesignTable.h"
#include "BoardLayout.h"
#include "Gamen.h"
#include "NameCut.h"
#include "ui_Form1.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QFontDatabase>
#include <QLabel>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>

#include <algorithm>
#include <cmath>

namespace {

// The form names the faces the board is designed in; where those are not
// installed, the design table's stand-ins take their place.
void substituteFonts()
{
    for (const FaceStandIn &f : FaceStandIns())
        QFont::insertSubstitution(QString::fromUtf8(f.face), QString::fromUtf8(f.family));
}

// A face that is missing costs the toolkit a search for look-alikes on every
// first use of it, before it takes the substitute: the controls ask for the
// substitute itself then.
void useSubstitutesOfMissingFaces(QWidget *form)
{
    QStringList missing;
    for (const FaceStandIn &f : FaceStandIns()) {
        if (!QFontDatabase::hasFamily(QString::fromUtf8(f.face)))
            missing << QString::fromUtf8(f.face);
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

void setPointSize(QWidget *w, qreal points)
{
    QFont f = w->font();
    f.setPointSizeF(points);
    w->setFont(f);
}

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

// The toolkit's check marks and option dots keep one size; on a scaled board
// they grow with their captions.
class ScaledIndicators : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        const int base = QProxyStyle::pixelMetric(metric, option, widget);
        switch (metric) {
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight:
        case PM_CheckBoxLabelSpacing:
        case PM_RadioButtonLabelSpacing:
            break;
        default:
            return base;
        }
        const auto *form = widget ? qobject_cast<const FormView *>(widget->window()) : nullptr;
        const double s = form ? form->scale() : 1;
        return s == 1 ? base : std::max(1, qRound(base * s));
    }
};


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

FormView::FormView(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::Form1)
{
    substituteFonts();
    static const bool roles = (QAccessible::installFactory(canvasAccessible), QAccessible::installFactory(formButtonAccessible), true);
    Q_UNUSED(roles);
    ui->setupUi(this);
    addJapaneseToTheFormsFace(this);
    useSubstitutesOfMissingFaces(this);
    gatherControls();
    setUpScaling();
}

FormView::~FormView() = default;

void FormView::showBoard(Form1 &board, bool onScreen)
{
    m_board = &board;
    gamen->attach(board.gamen.canvas, board.gamen.overlay, onScreen);
    for (Control *control : board.controls.all()) {
        QWidget *w = findChild<QWidget *>(QString::fromUtf8(control->name()));
        if (!w)
            qFatal("The form has no %s", control->name());
        m_widgetOf.push_back(w);
    }
    for (Control *control : board.controls.all())
        showControl(*control);
}

void FormView::gatherControls()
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
    // The empty name shows nothing: the toolkit's empty label keeps a few
    // pixels of room, whose background would hide the canvas under them.
    Label7->setAutoFillBackground(!Label7->text().isEmpty());
    for (QLabel *label : Label2)
        label->adjustSize();
    Label7->setTextFormat(Qt::PlainText);
}

// Sized to its text and placed where the core puts it by its degree sign.
void FormView::placeValueLabel(int k)
{
    QLabel *label = Label5[k];
    Place &place = placeOf(label);
    const QSize size = m_scale == 1 ? label->sizeHint() : designTextSize(label);
    place.rect = QRect(QPoint(int(ValueLeft(k, size.width())), place.rect.top()), size);
    applyPlace(place);
}

// The angle rows start hidden: their faces are loaded and their texts laid
// out once one is shown, not before the window's first frame.
void FormView::placeRow(int k)
{
    Place &caption = placeOf(Label3[k]);
    caption.rect.setSize(m_scale == 1 ? Label3[k]->sizeHint() : designTextSize(Label3[k]));
    applyPlace(caption);
    placeValueLabel(k);
    m_rowLaidOut[k] = true;
}

void FormView::placeNameLabel()
{
    Place &place = placeOf(Label7);
    place.rect.setSize(designTextSize(Label7));
    applyPlace(place);
}

FormView::Place &FormView::placeOf(const QWidget *widget)
{
    return *std::find_if(m_design.begin(), m_design.end(), [widget](const Place &p) { return p.widget == widget; });
}

QRect FormView::scaled(const QRect &design, bool onWindow) const
{
    const double s = m_scale;
    const QPointF o = onWindow ? m_origin : QPointF();
    const int left = qRound(o.x() + design.left() * s), top = qRound(o.y() + design.top() * s);
    const int right = qRound(o.x() + (design.left() + design.width()) * s);
    const int bottom = qRound(o.y() + (design.top() + design.height()) * s);
    return QRect(left, top, right - left, bottom - top);
}

void FormView::applyPlace(const Place &place)
{
    QWidget *w = place.widget;
    const QRect r = scaled(place.rect, w->parentWidget() == this);
    if (w->geometry() != r)
        w->setGeometry(r);
    QFont f = w->font();
    if (place.pixels > 0)
        f.setPixelSize(std::max(int(SmallestTextPixels), qRound(place.pixels * m_scale)));
    else
        f.setPointSizeF(TextPoints(place.points, m_scale, w->logicalDpiY()));
    // A check box's or option button's caption, just fitting its box at
    // scale 1, may come out a pixel or two wider scaled: a little smaller then
    // rather than cut.
    auto *button = qobject_cast<QAbstractButton *>(w);
    const bool radio = qobject_cast<QRadioButton *>(w) != nullptr;
    if (m_scale != 1 && button && (radio || qobject_cast<QCheckBox *>(w)) && place.pixels <= 0) {
        QStyleOptionButton option;
        option.initFrom(w);
        option.rect = QRect(QPoint(), r.size());
        option.text = button->text();
        const int textLeft = w->style()->subElementRect(radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents,
                                                        &option, w).x();
        const double smallest = SmallestTextPoints(w->logicalDpiY());
        for (int tries = 0; tries < 4; ++tries) {
            const QRect ink = QFontMetrics(f, w).boundingRect(option.text);
            const int need = ink.x() + ink.width(), room = r.width() - textLeft;
            if (need <= room || need <= 0 || room <= 0 || f.pointSizeF() <= smallest)
                break;
            f.setPointSizeF(std::max(f.pointSizeF() * (room - 0.5) / need, smallest));
        }
    }
    if (f != w->font())
        w->setFont(f);
}

// What the label's own size hint gives in its design font.
QSize FormView::designTextSize(const QLabel *label) const
{
    return designTextSize(label, label->text());
}

QSize FormView::designTextSize(const QLabel *label, const QString &text) const
{
    const Place &p = const_cast<FormView *>(this)->placeOf(label);
    QFont f = label->font();
    if (p.pixels > 0)
        f.setPixelSize(p.pixels);
    else
        f.setPointSizeF(p.points);
    const QFontMetrics fm(f, label);
    const int flags = int(label->alignment() & ~(Qt::AlignVCenter | Qt::AlignHCenter));
    const int extra = 2 * label->margin();
    const QRect br = fm.boundingRect(0, 0, 2000 - extra, 2000, flags, text);
    return QSize(br.width() + extra, br.height() + extra);
}

void FormView::applyScale(double s, QPointF origin)
{
    if (s == m_scale && origin == m_origin)
        return;
    m_scale = s;
    m_origin = origin;
    gamen->setScale(s);
    for (const Place &p : m_design)
        applyPlace(p);
    for (int k = 0; k < int(Label2.size()); ++k)
        placeLetter(k);
}

void FormView::setUpScaling()
{
    auto *indicators = new ScaledIndicators(QStyleFactory::create(QApplication::style()->name()));
    indicators->setParent(this);
    for (QAbstractButton *b : findChildren<QAbstractButton *>()) {
        if (qobject_cast<QCheckBox *>(b) || qobject_cast<QRadioButton *>(b))
            b->setStyle(indicators);
    }

    for (QWidget *parent : { static_cast<QWidget *>(this), static_cast<QWidget *>(gamen) }) {
        for (QWidget *w : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            const QFont f = w->font();
            m_design.push_back({ w, w->geometry(), f.pointSizeF(), f.pixelSize() });
        }
    }
}

// The widget takes the control's state as it is; its signals are blocked, so
// the board hears nothing of it.
void FormView::showControl(Control &control)
{
    QWidget *w = m_widgetOf[control.id()];
    const QSignalBlocker block(w);
    if (w->isEnabled() != control.isEnabled())
        w->setEnabled(control.isEnabled());
    switch (control.kind()) {
    case ControlKind::PushButton: {
        const auto &button = static_cast<PushButton &>(control);
        QFont f = w->font();
        if (f.bold() != button.isBold()) {
            f.setBold(button.isBold());
            w->setFont(f);
        }
        if (button.isToggle() && w->property(ToolOnProperty) != QVariant(button.isBold())) {
            w->setProperty(ToolOnProperty, button.isBold());
            QAccessible::State changed;
            changed.checked = true;
            QAccessibleStateChangeEvent event(w, changed);
            QAccessible::updateAccessibility(&event);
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

void FormView::placeLetter(int k)
{
    const double s = scale();
    const Label &letter = m_board->Label2[k];
    Label2[k]->move(widgetCoordinate(letter.left() * s), widgetCoordinate(letter.top() * s));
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
