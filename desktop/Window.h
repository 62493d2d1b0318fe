// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Form1.h"
#include "WindowGeometry.h"

#include <QWidget>

#include <array>
#include <memory>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QPainter;
class QScrollBar;
class QPushButton;
class QRadioButton;
class Announcer;
class FocusRing;
class Gamen;
namespace Ui { class Form1; }

// The board on the desktop: a window whose widgets show the controls of the
// board's window object, and which gives that object what the user does. It
// decides no rule of the board: after each call into it, it shows what changed.
class Window : public QWidget
{
    Q_OBJECT

public:
    explicit Window(QWidget *parent = nullptr);
    ~Window() override;

    // The board itself.
    Form1 core;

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

    Announcer *announcer = nullptr; // what a screen reader is told
    FocusRing *focusRing = nullptr; // around the control with the keyboard focus

    // Shows what the board changed, and answers what it asks. Runs after
    // every call into the board.
    void sync();

    // Ctrl+S: the printed page as a PDF file.
    void SaveAsPdf();
    // The one page that the printer and a saved PDF both get.
    void paintPage(QPainter &painter, const QRect &page);

    // The board on any screen: the layout above, times one scale s that fits
    // the window, centred. The size it is laid out for.
    static constexpr int DesignWidth = WindowGeometry::Width;
    static constexpr int DesignHeight = WindowGeometry::Height;
    static constexpr double SmallestScale = 0.5;
    double scale() const { return m_scale; }
    // Where the board's top-left corner stands in the window.
    QPointF boardOrigin() const { return m_origin; }
    // The board laid out at `s` from the window's top-left corner until a
    // call with 0 puts it back at the window's own size.
    void layoutAt(double s);
    // While one lives, the board is in its design layout at the window's
    // top-left corner, whatever the window's size: what a print shows.
    class DesignLayout
    {
    public:
        explicit DesignLayout(Window &window) : m_window(window) { m_window.layoutAt(1); }
        ~DesignLayout() { m_window.layoutAt(0); }
        DesignLayout(const DesignLayout &) = delete;
        DesignLayout &operator=(const DesignLayout &) = delete;

    private:
        Window &m_window;
    };
    // Opens the window: at its design size and place where that fits the
    // screen, maximised otherwise, or full screen.
    void showOnScreen(bool fullScreen);
    void toggleFullScreen();

    // Off while the window is drawn for paper: the focus ring and the ring on the chosen vertex.
    void ShowKeyboardMarks(bool shown);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void gatherControls();
    void connectHandlers();
    void SetUpKeyboard();
    void showControl(Control &control);
    void answer(const Request &request);
    QString takeName(Request::Kind purpose);
    void printPage(const std::string &name);
    void savePdf(const QString &name);
    void placeValueLabel(int k);
    void placeRow(int k);
    void placeLetter(int k);
    void placeNameLabel();
    void showName(const QString &text);

    // Every control's rectangle and font size at scale 1, in its parent's
    // pixels, recorded once the form is built, with the keys and scroll bars
    // of the scaled board.
    struct Place
    {
        QWidget *widget;
        QRect rect;
        qreal points;
        int pixels;
    };
    void setUpScaling();
    Place &placeOf(const QWidget *widget);
    void applyPlace(const Place &place);
    QRect scaled(const QRect &design, bool onWindow) const;
    QSize designTextSize(const QLabel *label) const;
    void layoutForSize();
    void applyScale(double s, QPointF origin);

    std::unique_ptr<Ui::Form1> ui;
    // The widget that shows each of the board's controls, by the control's id.
    std::vector<QWidget *> m_widgetOf;
    std::vector<Place> m_design;
    double m_scale = 1;
    QPointF m_origin;
    int m_designHeld = 0;
    QScrollBar *m_hScroll = nullptr;
    QScrollBar *m_vScroll = nullptr;
    QRect m_normalGeometry;
    // Whether each angle row fits its value's text.
    std::array<bool, 6> m_rowLaidOut{};
    bool m_syncing = false;
    // The name's text as the board gave it, before it was fitted to the canvas.
    QString m_nameText;
};
