// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Building the form's widgets from the design file and mapping the board's
// controls onto them.

#include "FormView.h"

#include "Gamen.h"
#include "ui_Form1.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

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

FormView::FormView(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::Form1)
{
    substituteFaces();
    installAccessibleRoles();
    ui->setupUi(this);
    useFormFaces();
    gatherControls();
    setUpScaling();
}

FormView::~FormView() = default;

void FormView::showBoard(Form1 &board, bool onScreen)
{
    gamen->attach(board.gamen.canvas, board.gamen.overlay, onScreen);
    for (Control *control : board.controls.all()) {
        QWidget *w = findChild<QWidget *>(QString::fromUtf8(control->name()));
        if (!w)
            qFatal("The form has no %s", control->name());
        m_widgetOf.push_back(w);
        m_kindOf.push_back(control->kind());
        m_isTool.push_back(control->kind() == ControlKind::PushButton && static_cast<PushButton *>(control)->isToggle());
    }
    if (onScreen)
        return;
    // A page takes nothing from the board: what the screen has still to be
    // given stays the board's.
    for (Control *control : board.controls.all()) {
        ControlState state = StateOf(*control);
        state.textChanged = 1;
        showControl(state);
    }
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

    applyDesignPointSizes();
    for (QLabel *label : { Label1, Label4[0], Label4[1], Label7 })
        label->adjustSize();
    // The empty name shows nothing: the toolkit's empty label keeps a few
    // pixels of room, whose background would hide the canvas under them.
    Label7->setAutoFillBackground(!Label7->text().isEmpty());
    for (QLabel *label : Label2)
        label->adjustSize();
    Label7->setTextFormat(Qt::PlainText);
}
