// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The faces and sizes of the form's text: the design's faces or their
// stand-ins, with Japanese letters, at the design's true point sizes.

#include "FormView.h"

#include "DesignTable.h"

#include <QFont>
#include <QFontDatabase>
#include <QVariant>

// The form names the faces the board is designed in; where those are not
// installed, the design table's stand-ins take their place.
void FormView::substituteFaces()
{
    for (const FaceStandIn &f : FaceStandIns())
        QFont::insertSubstitution(QString::fromUtf8(f.face), QString::fromUtf8(f.family));
}

namespace {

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

} // namespace

void FormView::useFormFaces()
{
    addJapaneseToTheFormsFace(this);
    useSubstitutesOfMissingFaces(this);
}

// Designer keeps whole points only; the form carries the true size beside them.
void FormView::applyDesignPointSizes()
{
    for (QWidget *w : findChildren<QWidget *>()) {
        const QVariant points = w->property("designPointSize");
        if (points.isValid())
            setPointSize(w, points.toDouble());
    }
}
