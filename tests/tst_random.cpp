// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// A class at the board: thousands of seeded random clicks, presses, drags and
// finger strokes, with the board's rules checked after every one of them.
//
// QUINTORA_RANDOM_ACTIONS sets the number of actions (more for a longer run),
// QUINTORA_RANDOM_SEED replays a run; a failure names the seed it ran with.

#include "Board.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointingDevice>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QScreen>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

using namespace board;

namespace {

constexpr int CanvasWidth = Canvas::Width;
constexpr int CanvasHeight = Canvas::Height;
constexpr int Far = 10000; // how far outside the canvas a held pointer goes

quint64 environmentNumber(const char *name, quint64 fallback)
{
    bool ok = false;
    const quint64 value = qEnvironmentVariable(name).toULongLong(&ok);
    return ok ? value : fallback;
}

quint64 randomActions()
{
    return environmentNumber("QUINTORA_RANDOM_ACTIONS", 100000);
}

// Runs over the whole image after every action, so it compares four pixels
// at a time (one vector register); checking its own reads would only slow the sanitizer run.
__attribute__((no_sanitize("address", "undefined"))) bool holdsWhite(const QImage &image)
{
    using Lanes = quint32 __attribute__((vector_size(16)));
    const QRgb white = QBColor(Palette::White);
    const Lanes whites = Lanes{} + white;
    const int width = image.width(), height = image.height();
    for (int y = 0; y < height; ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        Lanes hits{};
        int x = 0;
        for (; x + 4 <= width; x += 4) {
            Lanes pixels;
            std::memcpy(&pixels, row + x, sizeof pixels);
            hits |= Lanes(pixels == whites);
        }
        for (; x < width; ++x)
            hits[0] |= row[x] == white;
        for (int i = 0; i < 4; ++i)
            if (hits[i])
                return true;
    }
    return false;
}

bool isEraser(const Form1 &form)
{
    return form.Option1[3]->isChecked() || form.Option1[7]->isChecked();
}

// The rules that hold between any two handlers; empty when they all do.
QString brokenRule(const Form1 &form)
{
    if ((form.memoMode != 0 && form.memoMode != 1) || (form.lineMode != 0 && form.lineMode != 1))
        return QStringLiteral("mode flags %1, %2").arg(form.memoMode).arg(form.lineMode);
    if (form.memoMode == 1 && form.lineMode == 1)
        return QStringLiteral("memo and line mode both on");
    if (form.lineMode == 1 && (form.lineSlot < 1 || form.lineSlot > 5))
        return QStringLiteral("line mode on with lineSlot %1").arg(form.lineSlot);
    if (form.dragVertex < 0 || form.dragVertex > 5)
        return QStringLiteral("dragVertex %1").arg(form.dragVertex);
    for (int i = 0; i < 12; ++i) {
        if (form.Option1[i]->isEnabled() != (form.memoMode == 1))
            return QStringLiteral("Option1(%1) enabled %2 with memoMode %3").arg(i).arg(form.Option1[i]->isEnabled()).arg(form.memoMode);
    }
    for (int i = 0; i < 4; ++i) {
        if (form.Option2[i]->isEnabled() != (form.lineMode == 1))
            return QStringLiteral("Option2(%1) enabled %2 with lineMode %3").arg(i).arg(form.Option2[i]->isEnabled()).arg(form.lineMode);
    }
    if (form.Shape1->isVisible() != (form.memoMode == 1 && isEraser(form)))
        return QStringLiteral("Shape1 visible %1 with memoMode %2, eraser %3").arg(form.Shape1->isVisible()).arg(form.memoMode).arg(isEraser(form));
    if (holdsWhite(form.gamen->canvasImage()))
        return QStringLiteral("a white pixel in the retained image");
    return {};
}

// With no button and no finger down, nothing may follow the pointer.
QString stuckWithNothingHeld(const Form1 &form)
{
    if (form.dragVertex != 0 || form.penDown != 0 || form.lineDragging != 0)
        return QStringLiteral("nothing held, yet dragVertex %1, penDown %2, lineDragging %3")
                .arg(form.dragVertex).arg(form.penDown).arg(form.lineDragging);
    for (const Form1::Finger &f : form.fingers) {
        if (f.id >= 0)
            return QStringLiteral("no finger down, yet finger %1 is followed").arg(f.id);
    }
    for (int i = 0; i < 5; ++i) {
        if (!form.Check1[i]->isChecked() && (form.Line4[i]->x1() != 1000 || form.Line4[i]->x2() != 1000))
            return QStringLiteral("free slot %1 shows a line").arg(i + 1);
    }
    return {};
}

// What a reset must bring back, as far as a fresh board shows it.
QString differsFromFresh(const Form1 &form, const QImage &freshImage)
{
    if (form.gamen->canvasImage() != freshImage)
        return QStringLiteral("the retained image after a reset differs from a fresh start");
    for (int k = 0; k < 5; ++k) {
        const PointF v = form.starFigure.vertex[k];
        if (v.x != kInitialVertex[k].x || v.y != kInitialVertex[k].y)
            return QStringLiteral("vertex %1 at (%2, %3) after a reset").arg(k + 1).arg(v.x).arg(v.y);
    }
    return {};
}

// One pupil after another: picks what to do next from what the board offers now.
class Pupils
{
public:
    Pupils(Form1 &form, QPointingDevice *finger, quint32 seed)
        : m_form(form)
        , m_canvas(form.gamen)
        , m_finger(finger)
        , m_random(seed)
    {
        m_controls = { form.Command1, form.Command3, form.Command4, form.Command5, form.Check3 };
        for (QCheckBox *box : form.Check1)
            m_controls.push_back(box);
        for (QCheckBox *box : form.Check2)
            m_controls.push_back(box);
        for (QRadioButton *option : form.Option1)
            m_controls.push_back(option);
        for (QRadioButton *option : form.Option2)
            m_controls.push_back(option);
    }

    struct Action
    {
        QString what;
        bool reset = false;  // a click on "初期画面"
        bool missed = false; // a click that did not reach its control
    };

    // Runs one action, then lets the event loop turn, as it does between a pupil's moves.
    Action act()
    {
        const bool held = m_held != Qt::NoButton;
        const bool allHeld = m_held == (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton | Qt::BackButton | Qt::ForwardButton);
        const bool touching = m_touch[0] || m_touch[1];
        // Weights of the kinds of action, by what is possible now: a control
        // cannot be clicked while a mouse button held on the canvas owns the pointer.
        const int weights[] = {
            held ? 0 : 16,                     // click a control
            !held ? 20 : allHeld ? 0 : 3,      // press a mouse button
            held ? 50 : 0,                     // move with buttons held
            held ? 10 : 0,                     // release a held button
            held ? 0 : 12,                     // move over the canvas, no button
            held ? 0 : 2,                      // double click
            touching ? 0 : 1,                  // finger down
            m_touch[0] ? 12 : 0,               // finger moves
            m_touch[0] ? 3 : 0,                // finger up
            m_touch[0] && !m_touch[1] ? 1 : 0, // second finger down
            m_touch[1] ? 3 : 0,                // second finger moves or lifts
            touching ? 1 : 0,                  // the system cancels the touch
            4,                                 // Space or Enter on a control, also while a press is held
            6,                                 // a key on the canvas
        };
        int total = 0;
        for (int w : weights)
            total += w;
        int pick = int(m_random.bounded(total));
        int kind = 0;
        while (pick >= weights[kind])
            pick -= weights[kind++];

        Action action;
        switch (kind) {
        case 0:
            action = click();
            break;
        case 1:
            action.what = press();
            break;
        case 2:
            action.what = moveHeld();
            break;
        case 3:
            action.what = release();
            break;
        case 4:
            action.what = hover();
            break;
        case 5:
            action.what = doubleClick();
            break;
        case 6:
            action.what = touchPress(0);
            break;
        case 7:
            action.what = touchMove(0);
            break;
        case 8:
            action.what = touchRelease(0);
            break;
        case 9:
            action.what = touchPress(1);
            break;
        case 10:
            action.what = m_random.bounded(3) ? touchMove(1) : touchRelease(1);
            break;
        case 11:
            action.what = touchCancel();
            break;
        case 12:
            action = keyControl();
            break;
        default:
            action.what = canvasKey();
            break;
        }
        QCoreApplication::processEvents();
        return action;
    }

    // No mouse button and no finger down.
    bool idle() const { return m_held == Qt::NoButton && !m_touch[0] && !m_touch[1]; }

    // Lets go of everything, so that the next test starts with nothing held.
    void letGo()
    {
        for (Qt::MouseButton b : buttons)
            if (m_held & b)
                mouse(QTest::MouseRelease, b, m_pointer);
        for (int id : { 1, 0 })
            if (m_touch[id])
                touchRelease(id);
    }

    struct Counts
    {
        int clicks = 0, resets = 0, presses = 0, heldMoves = 0, hovers = 0, fingerMoves = 0, cancels = 0;
        int dragSteps = 0, strokes = 0, lines = 0, keys = 0;
    } counts;

private:
    static constexpr Qt::MouseButton buttons[] = { Qt::LeftButton, Qt::RightButton, Qt::MiddleButton,
                                                   Qt::BackButton, Qt::ForwardButton };

    Qt::KeyboardModifiers modifiers()
    {
        // Shift, Ctrl and Alt arrive with the pointer but are never read.
        const quint32 bits = m_random.bounded(8);
        Qt::KeyboardModifiers m;
        m.setFlag(Qt::ShiftModifier, bits & 1);
        m.setFlag(Qt::ControlModifier, bits & 2);
        m.setFlag(Qt::AltModifier, bits & 4);
        return m_random.bounded(4) ? Qt::KeyboardModifiers() : m;
    }

    int uniform(int lo, int hi) { return lo + int(m_random.bounded(quint32(hi - lo + 1))); }

    // A point on the canvas, often at the reach of a vertex so that drags happen.
    QPoint onCanvas()
    {
        if (m_random.bounded(5) < 3) {
            const PointF v = m_form.starFigure.vertex[m_random.bounded(5)];
            if (v.x >= 0 && v.x < CanvasWidth && v.y >= 0 && v.y < CanvasHeight) {
                const QPoint p(int(v.x) + uniform(-52, 52), int(v.y) + uniform(-52, 52));
                return QPoint(std::clamp(p.x(), 0, CanvasWidth - 1), std::clamp(p.y(), 0, CanvasHeight - 1));
            }
        }
        return QPoint(uniform(0, CanvasWidth - 1), uniform(0, CanvasHeight - 1));
    }

    // Where a held pointer goes next: mostly nearby, sometimes far off and back.
    QPoint nextHeld(QPoint from)
    {
        switch (m_random.bounded(10)) {
        case 0:
            return QPoint(uniform(-Far, Far), uniform(-Far, Far));
        case 1:
            return QPoint(m_random.bounded(2) ? -Far : Far, m_random.bounded(2) ? -Far : Far);
        case 2:
            return onCanvas();
        default:
            return from + QPoint(uniform(-40, 40), uniform(-40, 40));
        }
    }

    void mouse(QTest::MouseAction action, Qt::MouseButton button, QPoint p)
    {
        QTest::mouseEvent(action, m_canvas, button, modifiers(), p);
    }

    Action click()
    {
        QAbstractButton *control = nullptr;
        if (m_random.bounded(12) == 0) {
            control = m_form.Command1;
        } else {
            std::vector<QAbstractButton *> enabled;
            for (QAbstractButton *c : m_controls)
                if (c != m_form.Command1 && c->isEnabled())
                    enabled.push_back(c);
            control = enabled[m_random.bounded(quint32(enabled.size()))];
        }
        const bool wasChecked = control->isChecked();
        const int memoBefore = m_form.memoMode, gridBefore = m_form.gridShown;
        QTest::mouseClick(control, Qt::LeftButton);
        ++counts.clicks;
        // The click must have reached the control, or the run tests nothing.
        const bool reached = qobject_cast<QCheckBox *>(control) ? control->isChecked() != wasChecked
                : qobject_cast<QRadioButton *>(control)         ? control->isChecked()
                : control == m_form.Command3                    ? m_form.memoMode != memoBefore
                : control == m_form.Command4                    ? m_form.gridShown != gridBefore
                                                                : true;
        counts.resets += control == m_form.Command1;
        return { QStringLiteral("click %1").arg(control->objectName()), control == m_form.Command1, !reached };
    }

    // The keys do what a click does, and they reach a control while a
    // press on the canvas is held, which a click cannot.
    Action keyControl()
    {
        std::vector<QAbstractButton *> enabled;
        for (QAbstractButton *c : m_controls)
            if (c->isEnabled() && (c != m_form.Command1 || m_random.bounded(12) == 0))
                enabled.push_back(c);
        QAbstractButton *control = enabled[m_random.bounded(quint32(enabled.size()))];
        const Qt::Key key = m_random.bounded(2) ? Qt::Key_Space : Qt::Key_Return;
        control->setFocus(Qt::TabFocusReason);
        QTest::keyClick(control, key);
        counts.resets += control == m_form.Command1;
        return { QStringLiteral("%1 on %2").arg(key == Qt::Key_Space ? "Space" : "Enter", control->objectName()),
                 control == m_form.Command1 && idle(), false };
    }

    QString canvasKey()
    {
        static constexpr Qt::Key keys[] = { Qt::Key_A, Qt::Key_B, Qt::Key_C, Qt::Key_D, Qt::Key_E, Qt::Key_3,
                                            Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Escape };
        const Qt::Key key = keys[m_random.bounded(quint32(std::size(keys)))];
        const Qt::KeyboardModifiers shift = m_random.bounded(3) ? Qt::NoModifier : Qt::ShiftModifier;
        m_canvas->setFocus(Qt::TabFocusReason);
        QTest::keyClick(m_canvas, key, shift);
        ++counts.keys;
        return QStringLiteral("key %1 on the canvas").arg(QKeySequence(key | shift).toString());
    }

    QString press()
    {
        std::vector<Qt::MouseButton> free;
        for (Qt::MouseButton b : buttons)
            if (!(m_held & b))
                free.push_back(b);
        // Mostly the left button, as pupils do; the rest come now and then.
        const Qt::MouseButton b = (free.front() == Qt::LeftButton && m_random.bounded(2)) ? Qt::LeftButton
                                                                                         : free[m_random.bounded(quint32(free.size()))];
        // The first button goes down on the canvas; more buttons go down wherever the pointer is.
        if (m_held == Qt::NoButton)
            m_pointer = onCanvas();
        m_held |= b;
        mouse(QTest::MousePress, b, m_pointer);
        ++counts.presses;
        return QStringLiteral("press button %1 at (%2, %3)").arg(int(b)).arg(m_pointer.x()).arg(m_pointer.y());
    }

    QString moveHeld()
    {
        m_pointer = nextHeld(m_pointer);
        const bool drags = m_form.dragVertex != 0 && m_form.memoMode == 0 && m_form.lineMode == 0;
        const bool strokes = m_form.memoMode == 1 && m_form.penDown == 1;
        mouse(QTest::MouseMove, Qt::NoButton, m_pointer);
        ++counts.heldMoves;
        counts.dragSteps += drags;
        counts.strokes += strokes;
        return QStringLiteral("move held to (%1, %2)").arg(m_pointer.x()).arg(m_pointer.y());
    }

    QString release()
    {
        std::vector<Qt::MouseButton> held;
        for (Qt::MouseButton b : buttons)
            if (m_held & b)
                held.push_back(b);
        const Qt::MouseButton b = held[m_random.bounded(quint32(held.size()))];
        const bool finishesLine = m_form.lineMode == 1 && m_form.lineDragging == 1;
        m_held &= ~Qt::MouseButtons(b);
        mouse(QTest::MouseRelease, b, m_pointer);
        counts.lines += finishesLine;
        return QStringLiteral("release button %1 at (%2, %3)").arg(int(b)).arg(m_pointer.x()).arg(m_pointer.y());
    }

    // QTest's own moves reach a widget only while one of its buttons is held.
    QString hover()
    {
        const QPointF p(uniform(0, CanvasWidth * 4 - 1) / 4.0, uniform(0, CanvasHeight * 4 - 1) / 4.0);
        QMouseEvent e(QEvent::MouseMove, p, m_canvas->mapToGlobal(p), Qt::NoButton, Qt::NoButton, modifiers());
        QApplication::sendEvent(m_canvas, &e);
        m_pointer = p.toPoint();
        ++counts.hovers;
        return QStringLiteral("hover at (%1, %2)").arg(p.x()).arg(p.y());
    }

    QString doubleClick()
    {
        const Qt::MouseButton b = buttons[m_random.bounded(3)];
        m_pointer = onCanvas();
        mouse(QTest::MouseDClick, b, m_pointer);
        mouse(QTest::MouseRelease, b, m_pointer);
        return QStringLiteral("double click button %1 at (%2, %3)").arg(int(b)).arg(m_pointer.x()).arg(m_pointer.y());
    }

    QString touchPress(int id)
    {
        // A finger goes down only where there is a screen to touch.
        const QRect screen = m_canvas->screen()->geometry();
        do
            m_touchAt[id] = onCanvas();
        while (!screen.contains(m_canvas->mapToGlobal(m_touchAt[id])));
        m_touch[id] = true;
        auto sequence = QTest::touchEvent(m_canvas, m_finger);
        if (id == 1)
            sequence.stationary(0);
        sequence.press(id, m_touchAt[id], m_canvas);
        return QStringLiteral("finger %1 down at (%2, %3)").arg(id).arg(m_touchAt[id].x()).arg(m_touchAt[id].y());
    }

    QString touchMove(int id)
    {
        m_touchAt[id] = nextHeld(m_touchAt[id]);
        const bool drags = id == 0 && m_form.dragVertex != 0 && m_form.memoMode == 0 && m_form.lineMode == 0;
        auto sequence = QTest::touchEvent(m_canvas, m_finger);
        if (m_touch[1 - id])
            sequence.stationary(1 - id);
        sequence.move(id, m_touchAt[id], m_canvas);
        ++counts.fingerMoves;
        counts.dragSteps += drags;
        return QStringLiteral("finger %1 to (%2, %3)").arg(id).arg(m_touchAt[id].x()).arg(m_touchAt[id].y());
    }

    QString touchRelease(int id)
    {
        m_touch[id] = false;
        auto sequence = QTest::touchEvent(m_canvas, m_finger);
        if (m_touch[1 - id])
            sequence.stationary(1 - id);
        sequence.release(id, m_touchAt[id], m_canvas);
        return QStringLiteral("finger %1 up at (%2, %3)").arg(id).arg(m_touchAt[id].x()).arg(m_touchAt[id].y());
    }

    // As Qt delivers it: no points named. Qt's own record of the fingers is
    // then cleared by lifting them, which the canvas no longer follows.
    QString touchCancel()
    {
        QTouchEvent cancel(QEvent::TouchCancel, m_finger);
        QApplication::sendEvent(m_canvas, &cancel);
        auto sequence = QTest::touchEvent(m_canvas, m_finger);
        for (int id : { 0, 1 }) {
            if (m_touch[id])
                sequence.release(id, m_touchAt[id], m_canvas);
            m_touch[id] = false;
        }
        ++counts.cancels;
        return QStringLiteral("touch cancelled");
    }

    Form1 &m_form;
    Gamen *m_canvas;
    QPointingDevice *m_finger;
    QRandomGenerator m_random;
    std::vector<QAbstractButton *> m_controls;
    Qt::MouseButtons m_held;
    QPoint m_pointer;
    std::array<bool, 2> m_touch{};
    std::array<QPoint, 2> m_touchAt{};
};

} // namespace

class TestRandom : public QObject
{
    Q_OBJECT

public:
    // QtTest stops a test function after five minutes unless told otherwise;
    // a longer run asked for gets a limit that grows with it, still ending a hang.
    TestRandom()
    {
        if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
            qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number(std::max<quint64>(300000, randomActions() * 5)));
    }

private Q_SLOTS:
    void initTestCase();
    void randomUse();
    void extremeFigures_data();
    void extremeFigures();
    void strokesAndLinesAMillionPixelsOut_data();
    void strokesAndLinesAMillionPixelsOut();
    void cancelledTouchEndsTheStroke_data();
    void cancelledTouchEndsTheStroke();

private:
    QImage freshImage;
    std::unique_ptr<QPointingDevice> finger;
};

void TestRandom::initTestCase()
{
    freshImage = Form1().gamen->canvasImage().copy();
    finger.reset(QTest::createTouchDevice());
}

void TestRandom::randomUse()
{
    const quint64 actions = randomActions();
    const quint32 seed = quint32(environmentNumber("QUINTORA_RANDOM_SEED", QRandomGenerator::system()->generate()));
    qInfo("random use: %llu actions, seed %u", actions, seed);

    auto form = shownForm();
    Pupils pupils(*form, finger.get(), seed);
    std::array<QString, 12> recent;
    for (quint64 n = 0; n < actions; ++n) {
        const Pupils::Action action = pupils.act();
        recent[n % recent.size()] = action.what;
        // A click that misses would leave the run testing less than it claims.
        QString broken = action.missed ? QStringLiteral("the click did not reach its control") : brokenRule(*form);
        if (broken.isEmpty() && pupils.idle())
            broken = stuckWithNothingHeld(*form);
        if (broken.isEmpty() && action.reset)
            broken = differsFromFresh(*form, freshImage);
        if (!broken.isEmpty()) {
            QString history;
            for (quint64 i = n + 1 - std::min<quint64>(n + 1, recent.size()); i <= n; ++i)
                history += QStringLiteral("\n  %1: %2").arg(i).arg(recent[i % recent.size()]);
            pupils.letGo();
            QFAIL(qPrintable(QStringLiteral("seed %1 (QUINTORA_RANDOM_SEED=%1), action %2: %3; the last actions:%4")
                                     .arg(seed).arg(n).arg(broken, history)));
        }
    }
    pupils.letGo();
    const Pupils::Counts &c = pupils.counts;
    qInfo("seed %u: %d clicks (%d resets), %d presses, %d held moves, %d hovers, %d finger moves, "
          "%d touches cancelled, %d canvas keys; %d drag steps, %d memo segments, %d lines finished",
          seed, c.clicks, c.resets, c.presses, c.heldMoves, c.hovers, c.fingerMoves, c.cancels, c.keys, c.dragSteps,
          c.strokes, c.lines);
}

// Where each vertex is dragged, A to E; the way back runs from E to A.
void TestRandom::extremeFigures_data()
{
    QTest::addColumn<QList<QPointF>>("targets");
    QTest::addColumn<int>("sharpTip"); // 1..5: a tip that must come out sharper than one degree; 0: none

    const QPointF A(400, 100), B(150, 500), C(600, 200), D(100, 250), E(650, 550);
    const double M = 1000000;
    QTest::newRow("A a million pixels right and down") << QList<QPointF>{ { M, M }, B, C, D, E } << 0;
    QTest::newRow("every vertex a million pixels out")
            << QList<QPointF>{ { M, -M }, { -M, M }, { M, M }, { -M, -M }, { 0, M } } << 0;
    QTest::newRow("C a million pixels up, level with nothing") << QList<QPointF>{ A, B, { 600, -M }, D, E } << 0;
    QTest::newRow("all five on one point") << QList<QPointF>(5, QPointF(400, 300)) << 0;
    QTest::newRow("all five on the canvas corner") << QList<QPointF>(5, QPointF(0, 0)) << 0;
    QTest::newRow("all five on one point a million out") << QList<QPointF>(5, QPointF(-M, M)) << 0;
    QTest::newRow("A under one degree, E beside B") << QList<QPointF>{ A, B, C, D, { 155, 505 } } << 1;
    QTest::newRow("D a million out, a hair-thin tip") << QList<QPointF>{ A, B, C, { -M, 300 }, E } << 4;
    QTest::newRow("a flat star, three hair-thin tips")
            << QList<QPointF>{ { 100, 320 }, { 700, 321 }, { 101, 322 }, { 699, 323 }, { 102, 324 } } << 3;
}

void TestRandom::extremeFigures()
{
    QFETCH(QList<QPointF>, targets);
    QFETCH(int, sharpTip);
    auto form = shownForm();
    Pointer pointer(*form);
    const auto vertex = [&](int n) { return QPointF(form->starFigure.vertex[n - 1].x, form->starFigure.vertex[n - 1].y); };
    const auto initial = [](int n) { return QPointF(kInitialVertex[n - 1].x, kInitialVertex[n - 1].y); };
    const auto onCanvas = [](QPointF p) { return p.x() >= 0 && p.x() < CanvasWidth && p.y() >= 0 && p.y() < CanvasHeight; };
    // Presses on the vertex, checks that it is the one picked, and goes
    // through the points in whole-pixel moves, three to each.
    const auto drag = [&](int n, const QList<QPointF> &path) {
        QPointF at = vertex(n);
        pointer.press(Qt::LeftButton, at);
        if (form->dragVertex != n)
            return false;
        for (const QPointF &to : path) {
            for (int i = 1; i <= 3; ++i) {
                const QPointF p = at + (to - at) * (i / 3.0);
                pointer.move(QPointF(std::round(p.x()), std::round(p.y())));
                QCoreApplication::processEvents();
            }
            at = to;
        }
        pointer.release(Qt::LeftButton, at);
        QCoreApplication::processEvents();
        return true;
    };
    // Reports through QCOMPARE; the caller stops when it failed.
    const auto boardIsFresh = [&] {
        QCOMPARE(image(*form), freshImage);
        for (int k = 0; k < 5; ++k) {
            const PointF v = kInitialVertex[k], offset = kLetterOffset[k];
            QCOMPARE(vertex(k + 1), QPointF(v.x, v.y));
            QCOMPARE(form->Label2[k]->pos(), QPoint(int(v.x + offset.x), int(v.y + offset.y)));
            QCOMPARE(QPointF(form->Line1[k]->x1(), form->Line1[k]->y1()), QPointF(v.x, v.y));
        }
    };

    // Out to a place off the canvas and back within one drag.
    for (int n = 1; n <= 5; ++n) {
        if (!onCanvas(targets[n - 1])) {
            QVERIFY(drag(n, { targets[n - 1], initial(n) }));
            boardIsFresh();
            if (QTest::currentTestFailed())
                return;
        }
    }

    for (int n = 1; n <= 5; ++n) {
        if (vertex(n) != targets[n - 1])
            QVERIFY2(drag(n, { targets[n - 1] }), qPrintable(QStringLiteral("vertex %1 not picked").arg(n)));
    }
    for (int n = 1; n <= 5; ++n)
        QCOMPARE(vertex(n), targets[n - 1]);
    if (sharpTip) {
        const QPointF tip = vertex(sharpTip), next = vertex(sharpTip % 5 + 1), previous = vertex((sharpTip + 3) % 5 + 1);
        const double turn = std::abs(QLineF(tip, next).angleTo(QLineF(tip, previous)));
        QVERIFY2(std::min(turn, 360 - turn) < 1, "the row does not make a tip that sharp");
    }
    const QString broken = brokenRule(*form);
    QVERIFY2(broken.isEmpty(), qPrintable(broken));
    QCOMPARE(form->dragVertex, 0);
    // Every value label still reads as a whole number of degrees.
    for (int k = 0; k < 6; ++k) {
        const QString text = form->Label5[k]->text();
        bool ok = false;
        const int value = text.mid(1).toInt(&ok);
        QVERIFY2(text.startsWith(QLatin1Char(' ')) && ok && value >= 0 && value <= (k < 5 ? 360 : 1800), qPrintable(text));
    }
    // A right press repaints the same figure again.
    pointer.press(Qt::RightButton, { 10, 10 });
    pointer.release(Qt::RightButton, { 10, 10 });
    QVERIFY(!holdsWhite(image(*form)));

    // Vertices left on the canvas can be taken back by hand, the last one
    // placed first; a reset brings back any figure.
    if (std::all_of(targets.begin(), targets.end(), onCanvas)) {
        for (int n = 5; n >= 1; --n) {
            if (vertex(n) != initial(n))
                QVERIFY2(drag(n, { initial(n) }), qPrintable(QStringLiteral("vertex %1 not picked on the way back").arg(n)));
        }
        boardIsFresh();
        if (QTest::currentTestFailed())
            return;
    }
    QTest::mouseClick(form->Command1, Qt::LeftButton);
    boardIsFresh();
}

void TestRandom::strokesAndLinesAMillionPixelsOut_data()
{
    QTest::addColumn<int>("pen"); // element of Option1
    QTest::addColumn<QRgb>("colour");
    QTest::newRow("thin red") << 0 << QBColor(Palette::LightRed);
    QTest::newRow("thick blue") << 6 << QBColor(Palette::LightBlue);
    QTest::newRow("thin eraser") << 3 << QBColor(Palette::Green);
    QTest::newRow("thick eraser") << 7 << QBColor(Palette::Green);
}

// A stroke from a million pixels up-left to a million down-right crosses the
// canvas on its diagonal; a line reaches as far.
void TestRandom::strokesAndLinesAMillionPixelsOut()
{
    QFETCH(int, pen);
    QFETCH(QRgb, colour);
    auto form = shownForm();
    Pointer pointer(*form);
    QTest::mouseClick(form->Command3, Qt::LeftButton);
    QTest::mouseClick(form->Option1[pen], Qt::LeftButton);
    QCOMPARE(form->memoMode, 1);
    pointer.press(Qt::LeftButton, { 5, 5 });
    pointer.move({ -1e6, -1e6 });
    pointer.move({ 1e6, 1e6 });
    pointer.move({ -1e6, 1e6 });
    pointer.release(Qt::LeftButton, { -1e6, 1e6 });
    QCoreApplication::processEvents();
    for (int d : { 0, 200, 300, 629 })
        QCOMPARE(image(*form).pixel(d, d), colour);
    QString broken = brokenRule(*form);
    QVERIFY2(broken.isEmpty(), qPrintable(broken));

    QTest::mouseClick(form->Command5, Qt::LeftButton);
    QCOMPARE(form->lineMode, 1);
    pointer.press(Qt::LeftButton, { 400, 300 });
    pointer.move({ 1e6, -1e6 });
    pointer.release(Qt::LeftButton, { -1e6, 1e6 });
    QCoreApplication::processEvents();
    QCOMPARE(QLineF(form->Line4[0]->x1(), form->Line4[0]->y1(), form->Line4[0]->x2(), form->Line4[0]->y2()),
             QLineF(400, 300, -1e6, 1e6));
    QVERIFY(form->Check1[0]->isChecked());
    broken = brokenRule(*form);
    QVERIFY2(broken.isEmpty(), qPrintable(broken));

    QTest::mouseClick(form->Command1, Qt::LeftButton);
    broken = differsFromFresh(*form, freshImage);
    QVERIFY2(broken.isEmpty(), qPrintable(broken));
}

void TestRandom::cancelledTouchEndsTheStroke_data()
{
    QTest::addColumn<QPushButton *Form1::*>("mode"); // the mode button clicked first, if any
    QTest::newRow("dragging a vertex") << static_cast<QPushButton *Form1::*>(nullptr);
    QTest::newRow("memo pen") << &Form1::Command3;
    QTest::newRow("line") << &Form1::Command5;
}

// The system may take a touch away mid-stroke (a compositor's gesture, palm
// rejection): the widget then gets a TouchCancel that names no point. The
// finger's stroke ends there, as at a release; the mouse moving over the
// canvas afterwards must not carry it on.
void TestRandom::cancelledTouchEndsTheStroke()
{
    QFETCH(QPushButton *Form1::*, mode);
    auto form = shownForm();
    if (mode)
        QTest::mouseClick(form.get()->*mode, Qt::LeftButton);
    const std::unique_ptr<QPointingDevice> device(QTest::createTouchDevice());
    QTest::touchEvent(form->gamen, device.get()).press(0, QPoint(400, 100), form->gamen);
    QTest::touchEvent(form->gamen, device.get()).move(0, QPoint(420, 130), form->gamen);
    QTouchEvent cancel(QEvent::TouchCancel, device.get());
    QApplication::sendEvent(form->gamen, &cancel);

    QCOMPARE(form->dragVertex, 0);
    QCOMPARE(form->penDown, 0);
    QCOMPARE(form->lineDragging, 0);
    const QImage before = image(*form).copy();
    const StarFigure figure = form->starFigure;
    QMouseEvent hover(QEvent::MouseMove, QPointF(600, 400), form->gamen->mapToGlobal(QPointF(600, 400)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(form->gamen, &hover);
    QCOMPARE(image(*form), before);
    QCOMPARE(form->starFigure.vertex[0].x, figure.vertex[0].x);
    QCOMPARE(form->starFigure.vertex[0].y, figure.vertex[0].y);
    // Qt still counts the finger as down; lift it so the device ends clean.
    QTest::touchEvent(form->gamen, device.get()).release(0, QPoint(420, 130), form->gamen);
}

QTEST_MAIN(TestRandom)
#include "tst_random.moc"
