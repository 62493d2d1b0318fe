// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "BoardFrame.h"
#include "Form1.h"
#include "WindowGeometry.h"

#include <QWidget>

#include <array>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class Gamen;
namespace Ui { class Form1; }

// The board's controls as widgets, laid out at one scale: what the window
// shows on the screen, and what a page shows at the design size. Its widgets
// take the controls' states as they are; it decides nothing. Its members are
// defined by topic: building from the design file (FormView.cpp), faces
// (FormFonts.cpp), what a screen reader is told (FormAccessibility.cpp),
// places and scale (FormLayout.cpp), a control's state (FormStates.cpp).
class FormView : public QWidget
{
    Q_OBJECT

public:
    explicit FormView(QWidget *parent = nullptr);
    ~FormView() override;

    // On a tool's button: whether its mode is on, as the board says.
    static constexpr const char *ToolOnProperty = "quintoraToolOn";

    // Shows this board's controls and canvas from now on. On the screen the
    // window shows the board's frames; a page shows every control and the
    // canvas once, as they are.
    void showBoard(Form1 &board, bool onScreen);
    // The widget takes the control's state; its signals are blocked.
    void showControl(const ControlState &control);

    // The widgets of the controls, named as on the form. Arrays hold non-owning pointers; Qt parents own the widgets.
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *Command3 = nullptr;
    QPushButton *Command4 = nullptr;
    QPushButton *Command5 = nullptr;
    QPushButton *Command6 = nullptr;
    std::array<QCheckBox *, 5> Check1{};
    std::array<QCheckBox *, 2> Check2{};
    QCheckBox *Check3 = nullptr;
    std::array<QRadioButton *, 12> Option1{};
    std::array<QRadioButton *, 4> Option2{};
    Gamen *gamen = nullptr;
    QLabel *Label1 = nullptr;
    std::array<QLabel *, 5> Label2{};
    std::array<QLabel *, 6> Label3{};
    std::array<QLabel *, 2> Label4{};
    std::array<QLabel *, 6> Label5{};
    std::array<QLabel *, 6> Label6{};
    QLabel *Label7 = nullptr;

    // The size it is laid out for, and the one scale s of the layout.
    static constexpr int DesignWidth = WindowGeometry::Width;
    static constexpr int DesignHeight = WindowGeometry::Height;
    double scale() const { return m_scale; }
    // Where the board's top-left corner stands in the view.
    QPointF boardOrigin() const { return m_origin; }

protected:
    // Every control's rectangle and font size at scale 1, in its parent's
    // pixels, recorded once the form is built.
    struct Place
    {
        QWidget *widget;
        QRect rect;
        qreal points;
        int pixels;
    };
    Place &placeOf(const QWidget *widget);
    void applyScale(double s, QPointF origin);
    QWidget *widgetOf(const Control &control) const { return m_widgetOf[size_t(control.id())]; }

private:
    // FormView.cpp: the widgets of the design file.
    void gatherControls();
    // FormFonts.cpp
    static void substituteFaces();
    void useFormFaces();
    void applyDesignPointSizes();
    // FormAccessibility.cpp
    static void installAccessibleRoles();
    // FormLayout.cpp
    void setUpScaling();
    void applyPlace(const Place &place);
    QRect scaled(const QRect &design, bool onWindow) const;
    QSize designTextSize(const QLabel *label) const;
    QSize designTextSize(const QLabel *label, const QString &text) const;
    void placeValueLabel(int k);
    void placeRow(int k);
    void placeNameLabel();
    void placeLetter(int k);
    // FormStates.cpp
    void showName(const QString &text);

    std::unique_ptr<Ui::Form1> ui;
    // The widget that shows each of the board's controls, by the control's
    // id, the control's kind and whether a button is a tool's.
    std::vector<QWidget *> m_widgetOf;
    std::vector<ControlKind> m_kindOf;
    std::vector<bool> m_isTool;
    // Each letter's place in design pixels, as the board last gave it.
    std::array<QPointF, 5> m_letterAt{};
    std::vector<Place> m_design;
    double m_scale = 1;
    QPointF m_origin;
    // Whether each angle row fits its value's text.
    std::array<bool, 6> m_rowLaidOut{};
    // The name's text as the board gave it, before it was fitted to the canvas.
    QString m_nameText;
};
