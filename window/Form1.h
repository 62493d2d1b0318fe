// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "StarFigure.h"
#include "WindowGeometry.h"

#include <QWidget>

#include <array>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QPainter;
class QScrollBar;
class QPushButton;
class QRadioButton;
class Announcer;
class FocusRing;
class Gamen;
class LineObject;
class ShapeObject;
namespace Ui { class Form1; }

// The board's one window. It owns the figure, the flags of the tools and the
// controls; its handlers are spread over one file per subsystem.
class Form1 : public QWidget
{
    Q_OBJECT

public:
    explicit Form1(QWidget *parent = nullptr);
    ~Form1() override;

    // Controls, named as on the form. Arrays hold non-owning pointers; Qt parents own the widgets.
    QPushButton *Command1 = nullptr; // "初期画面": reset
    QPushButton *Command2 = nullptr; // "終了": exit
    QPushButton *Command3 = nullptr; // "メモ": memo pen mode
    QPushButton *Command4 = nullptr; // "方眼": grid
    QPushButton *Command5 = nullptr; // "直線": line mode
    QPushButton *Command6 = nullptr; // "印刷": print
    std::array<QCheckBox *, 5> Check1{};     // auxiliary line slots 1..5
    std::array<QCheckBox *, 2> Check2{};     // "angle", "angle2": angle rows, total row
    QCheckBox *Check3 = nullptr;             // "nonClear": keep the sector trail while dragging
    std::array<QRadioButton *, 12> Option1{}; // memo pen choices
    std::array<QRadioButton *, 4> Option2{};  // colour of the next auxiliary line
    Gamen *gamen = nullptr;                   // the canvas
    QLabel *Label1 = nullptr;                 // heading
    std::array<QLabel *, 5> Label2{};         // vertex letters, inside the canvas
    std::array<QLabel *, 6> Label3{};         // row captions
    std::array<QLabel *, 2> Label4{};         // pen width captions
    std::array<QLabel *, 6> Label5{};         // the five angle values and the total
    std::array<QLabel *, 6> Label6{};         // degree signs
    QLabel *Label7 = nullptr;                 // the printed name, inside the canvas
    std::array<LineObject *, 5> Line1{};      // sides of the star
    std::vector<LineObject *> Line2;          // horizontal grid lines, grown at load
    std::vector<LineObject *> Line3;          // vertical grid lines, grown at load
    std::array<LineObject *, 5> Line4{};      // auxiliary lines
    ShapeObject *Shape1 = nullptr;            // eraser cursor

    // State.
    StarFigure starFigure;
    std::array<PointF, 5> letterPosition{}; // where each Label2 stands, unrounded
    int dragVertex = 0;
    float lastX = 0;
    float lastY = 0;
    int anglesShown = 0;
    int totalShown = 0;
    int gridShown = 0;
    int memoMode = 0;
    int penDown = 0;
    int penColor = 0;
    int lineMode = 0;
    int lineDragging = 0;
    int lineSlot = 0;
    int lineColor = 0;

    // Start-up and reset.
    void Form_Load();
    void InitialScreen();
    void Command1_Click();

    // The figure on the window.
    void ComputeAngles();
    void PaintSectors();
    void PlaceSides();
    void PlaceLetters();
    void MoveVertex(int n, float dx, float dy);

    // Pointer.
    void gamen_MouseDown(int button, int shift, float x, float y);
    void gamen_MouseMove(int button, int shift, float x, float y);
    void gamen_MouseUp(int button, int shift, float x, float y);
    void PickVertex(float x, float y);
    bool InReach(int n, float x, float y) const;
    void DragStep(int n, float dx, float dy);
    // A dialog or message opens: whatever the mouse and the fingers began
    // ends as their releases would, so nothing follows the pointer after it.
    void DialogOpens();

    // Fingers. The first finger down, while no other is and the mouse holds
    // nothing, drives the pointer handlers above exactly as the mouse does;
    // each further finger drags a vertex or draws a stroke of its own.
    struct Finger
    {
        int id = -1; // the toolkit's touch point id; -1: slot free
        bool primary = false;
        int vertex = 0;
        int penDown = 0;
        float lastX = 0;
        float lastY = 0;
    };
    std::array<Finger, 5> fingers{};
    void gamen_FingerDown(int id, int shift, float x, float y);
    void gamen_FingerMove(int id, int shift, float x, float y);
    void gamen_FingerUp(int id, int shift, float x, float y);
    void gamen_TouchCancel();
    bool HeldByFinger(int n) const;

    // Display toggles.
    void Check2_Click(int index);
    void Command4_Click();

    // Memo pen.
    void Command3_Click();
    void Option1_Click(int index);
    void MemoPress();
    void MemoStroke(float x, float y);
    void MemoSegment(float fromX, float fromY, float x, float y);
    void MemoRelease();

    // Auxiliary lines. A free slot's line waits at this x, right of the canvas.
    static constexpr float OffCanvasX = 1000;
    void Command5_Click();
    void Option2_Click(int index);
    void Check1_Click(int index);
    void FindFreeSlot();
    void LinePress(float x, float y);
    void LineRubberBand(float x, float y);
    void LineRelease(float x, float y);
    void LineWithdraw();

    // Keyboard and screen reader.
    int keyVertex = 0;                 // 0 none, 1–5 the vertex that the arrow keys move
    int keyboardMarksShown = 1;        // 0 while the window is drawn for paper
    ShapeObject *keyMarker = nullptr;  // ring on the vertex chosen by keyboard, inside the canvas
    Announcer *announcer = nullptr;    // what a screen reader is told
    FocusRing *focusRing = nullptr;    // around the control with the keyboard focus
    void gamen_KeyDown(int key, int shift);
    void gamen_GotFocus();
    void gamen_LostFocus();
    void PlaceMarker();
    void AnnounceVertex(int n);
    // Off while the window is drawn for paper: the focus ring and the ring on the chosen vertex.
    void ShowKeyboardMarks(bool shown);

    // Printing and exit.
    void Command6_Click();
    void SaveAsPdf(); // Ctrl+S: the printed page as a PDF file
    void Command2_Click();
    // The one page that the printer and a saved PDF both get.
    void paintPage(QPainter &painter, const QRect &page);

    // Sizes the name label to its text at the board's scale.
    void placeNameLabel();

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
        explicit DesignLayout(Form1 &form) : m_form(form) { m_form.layoutAt(1); }
        ~DesignLayout() { m_form.layoutAt(0); }
        DesignLayout(const DesignLayout &) = delete;
        DesignLayout &operator=(const DesignLayout &) = delete;

    private:
        Form1 &m_form;
    };
    // Opens the window: at its design size and place where that fits the
    // screen, maximised otherwise, or full screen.
    void showOnScreen(bool fullScreen);
    void toggleFullScreen();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void gatherControls();
    void addCanvasObjects();
    void connectHandlers();
    void SetUpKeyboard();
    void placeValueLabel(int k);
    void placeRow(int k);
    void placeLetter(int k);
    QString takeName();
    void savePdf(const QString &name);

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
    static QRect normalPlace(const QRect &available);

    std::unique_ptr<Ui::Form1> ui;
    std::vector<Place> m_design;
    double m_scale = 1;
    QPointF m_origin;
    int m_designHeld = 0;
    QScrollBar *m_hScroll = nullptr;
    QScrollBar *m_vScroll = nullptr;
    QWidget *m_scrollCorner = nullptr;
    // What leaving full screen gives back.
    QRect m_normalGeometry;
    bool m_maximizedBeforeFullScreen = false;
    // Whether each angle row fits its value's text.
    std::array<bool, 6> m_rowLaidOut{};
};
