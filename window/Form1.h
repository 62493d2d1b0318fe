// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Canvas.h"
#include "Controls.h"
#include "Overlay.h"
#include "StarFigure.h"
#include "WindowGeometry.h"

#include <array>
#include <string>
#include <vector>

// The canvas control: the retained image, the objects above it, and whether
// the keyboard focus is on it.
struct PictureBox
{
    Canvas canvas;
    Overlay overlay{ Rect(0, 0, Canvas::Width, Canvas::Height) };
    int hasFocus = 0;
};

// Key codes of the keys the canvas takes, as the classic virtual-key codes.
namespace KeyCode {
constexpr int Escape = 27;
constexpr int Left = 37;
constexpr int Up = 38;
constexpr int Right = 39;
constexpr int Down = 40;
constexpr int Digit1 = 49; // to Digit1 + 4
constexpr int A = 65;      // to A + 4
} // namespace KeyCode

// What the board asks of its front end, which answers when it can.
struct Request
{
    enum class Kind {
        AskName,  // the name dialog; answered by NameGiven
        Print,    // the page to the default printer
        SavePdf,  // the page as a PDF file
        End,      // the board is over
    };
    Kind kind;
    // AskName: what the name is for (Print or SavePdf); Print, SavePdf: the name given.
    Kind purpose = Kind::Print;
    std::string name;
};

// The name dialog's texts, which every front end shows as they are; the title
// says what the name is for.
struct NameDialogTexts
{
    const char *title;
    const char *prompt;
    const char *ok;
    const char *cancel;
};
NameDialogTexts NameDialogFor(Request::Kind purpose);

// The board's one window object. It owns the figure, the flags of the tools
// and every control; it knows no toolkit. A front end shows the controls and
// the canvas, calls the handlers with what the user did, and after each call
// takes what changed. Its members are defined in one file per subsystem.
class Form1
{
public:
    Form1();
    Form1(const Form1 &) = delete;
    Form1 &operator=(const Form1 &) = delete;

    // Every control, in design order; declared first, so that each control below joins it.
    ControlSet controls;

    std::string caption;                           // the window's title
    PushButton Command1{ controls, "Command1" };   // "初期画面": reset
    PushButton Command2{ controls, "Command2" };   // "終了": exit
    PushButton Command3{ controls, "Command3" };   // "メモ": memo pen mode
    PushButton Command4{ controls, "Command4" };   // "方眼": grid
    PushButton Command5{ controls, "Command5" };   // "直線": line mode
    PushButton Command6{ controls, "Command6" };   // "印刷": print
    std::array<CheckBox, 5> Check1 = ControlArray<CheckBox, 5>(controls, "Check1");             // auxiliary line slots 1..5
    std::array<CheckBox, 2> Check2 = ControlArray<CheckBox, 2>(controls, "Check2");             // "angle", "angle2"
    CheckBox Check3{ controls, "Check3" };                                                       // "nonClear"
    std::array<OptionButton, 12> Option1 = ControlArray<OptionButton, 12>(controls, "Option1"); // memo pen choices
    std::array<OptionButton, 4> Option2 = ControlArray<OptionButton, 4>(controls, "Option2");   // colour of the next auxiliary line
    OptionGroup options;                                                                         // all sixteen option buttons
    Label Label1{ controls, "Label1" };                                       // heading
    std::array<Label, 5> Label2 = ControlArray<Label, 5>(controls, "Label2"); // vertex letters, on the canvas
    std::array<Label, 6> Label3 = ControlArray<Label, 6>(controls, "Label3"); // row captions
    std::array<Label, 2> Label4 = ControlArray<Label, 2>(controls, "Label4"); // pen width captions
    std::array<Label, 6> Label5 = ControlArray<Label, 6>(controls, "Label5"); // the five angle values and the total
    std::array<Label, 6> Label6 = ControlArray<Label, 6>(controls, "Label6"); // degree signs
    Label Label7{ controls, "Label7" };                                       // the printed name, on the canvas
    PictureBox gamen;                                                         // the canvas
    std::array<LineObject *, 5> Line1{}; // sides of the star
    std::vector<LineObject *> Line2;     // horizontal grid lines, grown at load
    std::vector<LineObject *> Line3;     // vertical grid lines, grown at load
    std::array<LineObject *, 5> Line4{}; // auxiliary lines
    ShapeObject *Shape1 = nullptr;       // eraser cursor
    ShapeObject *keyMarker = nullptr;    // ring on the vertex chosen by keyboard

    // State.
    StarFigure starFigure;
    std::array<PointF, 5> letterPosition{}; // where each Label2 stands, unrounded
    std::array<int, 6> shownValue{};        // the five values and the total as Label5 shows them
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
    int keyVertex = 0;          // 0 none, 1–5 the vertex that the arrow keys move
    int keyboardMarksShown = 1; // 0 while the board is drawn for paper

    // What changed for the front end since it last asked.
    std::vector<Control *> TakeChangedControls() { return controls.takeChanged(); }
    std::vector<Request> TakeRequests();
    std::vector<std::string> TakeAnnouncements();
    // A user's click, a Space or an Enter on a control: what the toolkit does
    // before it raises the Click, then the Click. Nothing for a control that
    // is disabled or hidden.
    void UserClick(Control &control);

    // Start-up and reset.
    void Form_Load();
    void InitialScreen();
    void Command1_Click();

    // The figure on the window.
    void ComputeAngles();
    void PaintSectors();
    // The five tip values as Label5 shows them, which size the sectors.
    std::array<int, 5> ShownAngles() const;
    void PlaceSides();
    void PlaceLetters();
    void MoveVertex(int n, float dx, float dy);

    // Pointer: button 1 left, 2 right, 4 middle; shift 1 shift, 2 ctrl, 4 alt;
    // positions in canvas pixels, outside the canvas too.
    void gamen_MouseDown(int button, int shift, float x, float y);
    void gamen_MouseMove(int button, int shift, float x, float y);
    void gamen_MouseUp(int button, int shift, float x, float y);
    // The steps of the three handlers, which a lone finger drives as well.
    void PointerDown(int button, float x, float y);
    void PointerMove(float x, float y);
    void PointerUp(float x, float y);
    void PickVertex(float x, float y);
    bool InReach(int n, float x, float y) const;
    int FreeVertexAt(float x, float y) const;
    void DragStep(int n, float dx, float dy);
    // A dialog or message opens: whatever the mouse and the fingers began
    // ends as their releases would, so nothing follows the pointer after it.
    void DialogOpens();

    // Fingers. The first finger down, while no other is and the mouse holds
    // nothing, drives the pointer steps above exactly as the mouse does,
    // until the mouse is used: then it takes what it holds into its own
    // record. Each further finger drags a vertex or draws a stroke of its own.
    struct Finger
    {
        int id = -1; // the front end's id of the touch point; -1: slot free
        bool primary = false;
        int vertex = 0;
        int penDown = 0;
        int lineDragging = 0; // only a finger that began as the primary one draws a line
        float lastX = 0;
        float lastY = 0;
    };
    std::array<Finger, 5> fingers{};
    void gamen_FingerDown(int id, int shift, float x, float y);
    void gamen_FingerMove(int id, int shift, float x, float y);
    void gamen_FingerUp(int id, int shift, float x, float y);
    void gamen_TouchCancel();
    bool HeldByFinger(int n) const;
    Finger *FingerDrawingLine();
    void MouseComes();

    // Display toggles.
    void Check2_Click(int index);
    void Command4_Click();
    void ShowRow(int k, bool shown);

    // Memo pen.
    void Command3_Click();
    void Option1_Click(int index);
    void MemoPress();
    void MemoStroke(float x, float y);
    void MemoSegment(float fromX, float fromY, float x, float y);
    void MemoRelease();
    // The pen's palette (Option1) and the line colours (Option2) are usable
    // only while their tool is on.
    void EnablePalette(std::array<OptionButton, 12> &palette, bool enabled);
    void EnablePalette(std::array<OptionButton, 4> &palette, bool enabled);
    void ShowModeOn(PushButton &button, bool on) { button.setBold(on); }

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
    void ParkLine(int slot);

    // Keyboard and screen reader. `repeat`: 1 for the key's auto-repeat while
    // it is held. An arrow's move is announced when its key is released.
    void gamen_KeyDown(int keyCode, int shift, int repeat = 0);
    void gamen_KeyUp(int keyCode, int shift);
    void AnnounceKeyMove();
    void gamen_GotFocus();
    void gamen_LostFocus();
    void PlaceMarker();
    void ShowKeyboardMarks(int shown);
    // Tells the screen reader the vertex, with its angle and the total as far as their rows are shown.
    void AnnounceVertex(int n);
    void SetUpKeyboard();

    // Printing and exit.
    void Command6_Click();
    void SaveAsPdf(); // Ctrl+S: the printed page as a PDF file
    // The answer to AskName: the empty text when the user gave none.
    void NameGiven(const std::string &name);
    void Command2_Click();

private:
    std::vector<Request> m_requests;
    std::vector<std::string> m_announcements;
    int m_keyMoved = 0; // the vertex an arrow key moved since its press, yet to be announced
    Request::Kind m_namePurpose = Request::Kind::Print;
};

// Put before the name on the canvas.
inline constexpr const char *kNameCaption = "名前：";
// The name on one line: line breaks, tabs and the other control characters
// become blanks, and a CR LF pair is one blank.
std::string OneLine(const std::string &name);
