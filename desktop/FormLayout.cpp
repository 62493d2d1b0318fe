// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Where the form's widgets stand and how large their text is at the view's
// scale: the design's rectangles scaled, the letters and values placed where
// the board puts them.

#include "FormView.h"

#include "BoardLayout.h"
#include "Gamen.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QProxyStyle>
#include <QRadioButton>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>

#include <algorithm>
#include <cmath>

namespace {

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

} // namespace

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

void FormView::placeLetter(int k)
{
    const double s = scale();
    const QPointF at = m_letterAt[size_t(k)];
    Label2[k]->move(widgetCoordinate(at.x() * s), widgetCoordinate(at.y() * s));
}
