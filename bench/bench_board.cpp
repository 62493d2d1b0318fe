// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// What the board does per pointer event, against the cheapest thing that could
// bring a whole new canvas to the screen: one copy of the retained image. The
// cases drive a real window through its handlers, as the canvas widget does,
// and after each one take the tiles drawn into and the objects moved. Two
// further cases add the widget's screen update and the window's paint, the
// last of them also on a full-HD screen, and with every move starting cold.
#include "Window.h"
#include "Gamen.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

const char *const FloorName = "Floor/copyImage";

struct Board
{
    Window form;

    explicit Board(QSize client = QSize(Window::DesignWidth, Window::DesignHeight))
    {
        form.resize(client);
        form.show();
        QCoreApplication::processEvents();
    }
    ~Board() { QCoreApplication::processEvents(); }

    // The tiles drawn into on the canvas and those of its objects that moved.
    // The widget's own update, asked of the window for after the handler, is
    // taken off the queue: sending only that one posted event would leave the
    // queue to grow by an empty entry per call.
    void settle()
    {
        QCoreApplication::removePostedEvents(&form, QEvent::UpdateRequest);
        Canvas::Tiles tiles;
        form.gamen->canvas().takeDrawnTiles(tiles);
        form.gamen->overlay().takeDirtyTiles(tiles);
        benchmark::DoNotOptimize(tiles);
    }

    void drag(int n, float x, float y)
    {
        const PointF v = form.core.starFigure.vertex[n - 1];
        form.core.gamen_MouseDown(1, 0, v.x, v.y);
        form.core.gamen_MouseMove(1, 0, x, y);
        form.core.gamen_MouseUp(1, 0, x, y);
        settle();
    }
};

void Floor_copyImage(benchmark::State &state)
{
    Board board;
    const QImage &image = board.form.gamen->canvasImage();
    std::vector<uchar> copy(size_t(image.sizeInBytes()));
    for (auto _ : state) {
        std::memcpy(copy.data(), image.constBits(), copy.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
}

enum class After { Settle, ScreenUpdate, Paint, PaintAfterSleep };

// The caches and address translations filled with other data, as after the
// board has slept between slow moves and other programs have run.
void fillCachesWithOtherData()
{
    static std::vector<unsigned char> other(size_t(64) << 20);
    for (size_t i = 0; i < other.size(); i += 64)
        ++other[i];
    benchmark::ClobberMemory();
}

// Presses on vertex n where it stands, then moves the pointer one pixel to the
// right and back, one handler per iteration.
void runDrag(benchmark::State &state, Board &board, int n, After after = After::Settle)
{
    Window &form = board.form;
    const PointF v = form.core.starFigure.vertex[n - 1];
    form.core.gamen_MouseDown(1, 0, v.x, v.y);
    board.settle();
    if (form.core.dragVertex != n) {
        state.SkipWithError("the press did not pick the vertex");
        return;
    }
    bool out = false;
    for (auto _ : state) {
        if (after == After::PaintAfterSleep) {
            state.PauseTiming();
            fillCachesWithOtherData();
            state.ResumeTiming();
        }
        out = !out;
        form.core.gamen_MouseMove(1, 0, v.x + (out ? 1.0f : 0.0f), v.y);
        switch (after) {
        case After::Settle:
            board.settle();
            break;
        case After::ScreenUpdate:
            QCoreApplication::removePostedEvents(&form, QEvent::UpdateRequest);
            form.gamen->flush();
            break;
        case After::Paint:
        case After::PaintAfterSleep:
            // Every move painted, as when moves come slower than the frame
            // interval. The window's sync tells the canvas widget what waits.
            form.gamen->canvasWaits();
            form.gamen->presentNow();
            QCoreApplication::sendPostedEvents();
            break;
        }
    }
    form.core.gamen_MouseUp(1, 0, v.x, v.y);
}

void Drag_step(benchmark::State &state)
{
    Board board;
    runDrag(state, board, 1);
}

void Drag_nonClear(benchmark::State &state)
{
    Board board;
    board.form.Check3->setChecked(true);
    runDrag(state, board, 1);
}

// With the canvas widget's comparison against what the screen was given and
// the region it asks for.
void Drag_stepWithScreenUpdate(benchmark::State &state)
{
    Board board;
    runDrag(state, board, 1, After::ScreenUpdate);
}

// With the whole window's repaint of what changed, into the offscreen backing
// store.
void Drag_stepWithPaint(benchmark::State &state)
{
    Board board;
    runDrag(state, board, 1, After::Paint);
}

// The same on a full 1920 x 1080 screen: the canvas shown 1.57 times enlarged.
void Drag_stepWithPaintFullHD(benchmark::State &state)
{
    Board board(QSize(1920, 1080));
    runDrag(state, board, 1, After::Paint);
}

// The paint cases again, each move starting with cold caches.
void Drag_stepWithPaintAfterSleep(benchmark::State &state)
{
    Board board;
    runDrag(state, board, 1, After::PaintAfterSleep);
}

void Drag_stepWithPaintFullHDAfterSleep(benchmark::State &state)
{
    Board board(QSize(1920, 1080));
    runDrag(state, board, 1, After::PaintAfterSleep);
}

void Right_press(benchmark::State &state)
{
    Board board;
    for (auto _ : state) {
        board.form.core.gamen_MouseDown(2, 0, 300, 300);
        board.settle();
    }
}

// One segment of a stroke per iteration, back and forth between two points.
void runStroke(benchmark::State &state, int option, float x1, float y1, float x2, float y2)
{
    Board board;
    Window &form = board.form;
    form.core.Command3_Click();
    form.Option1[option]->setChecked(true);
    form.core.gamen_MouseDown(1, 0, x1, y1);
    board.settle();
    bool out = false;
    for (auto _ : state) {
        out = !out;
        form.core.gamen_MouseMove(1, 0, out ? x2 : x1, out ? y2 : y1);
        board.settle();
    }
    form.core.gamen_MouseUp(1, 0, x1, y1);
}

void Memo_thickSegment(benchmark::State &state)
{
    runStroke(state, 4, 300, 300, 312, 305);
}

void Memo_eraserSegment(benchmark::State &state)
{
    runStroke(state, 7, 300, 300, 312, 305);
}

void Extreme_oneVertexFar(benchmark::State &state)
{
    Board board;
    board.drag(1, 1e6f, -1e6f);
    runDrag(state, board, 1);
}

// The star blown up around the canvas: every side crosses it, every tip is off it.
void Extreme_allVerticesFar(benchmark::State &state)
{
    Board board;
    board.drag(1, 400, -1e6f);
    board.drag(2, -1e6f, 1e6f);
    board.drag(3, 1e6f, -3e5f);
    board.drag(4, -1e6f, -3e5f);
    board.drag(5, 1e6f, 1e6f);
    runDrag(state, board, 5);
}

void Extreme_allOnOnePoint(benchmark::State &state)
{
    Board board;
    for (int n = 1; n <= 5; ++n)
        board.drag(n, 400, 300);
    // The last vertex in reach is the one picked.
    runDrag(state, board, 5);
}

// The initial star squashed to a hundredth of its height: B to E are tips of
// 0.3 to 0.6 degrees.
void Extreme_sharpTips(benchmark::State &state)
{
    Board board;
    const float target[5][2] = { { 400, 323 }, { 150, 327 }, { 600, 324 }, { 100, 324 }, { 650, 327 } };
    for (int n = 1; n <= 5; ++n)
        board.drag(n, target[n - 1][0], target[n - 1][1]);
    runDrag(state, board, 1);
}

// Noise only ever adds time, so beside the median the fastest repetition is
// kept too.
double fastest(const std::vector<double> &v)
{
    return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

#define QUINTORA_CASE(function, name) \
    BENCHMARK(function)->Name(name)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest)

QUINTORA_CASE(Floor_copyImage, FloorName);
QUINTORA_CASE(Drag_step, "Drag/step");
QUINTORA_CASE(Drag_nonClear, "Drag/nonClear");
QUINTORA_CASE(Right_press, "RightPress/repaint");
QUINTORA_CASE(Memo_thickSegment, "Memo/thickSegment");
QUINTORA_CASE(Memo_eraserSegment, "Memo/eraserSegment");
QUINTORA_CASE(Extreme_oneVertexFar, "Extreme/oneVertexFar");
QUINTORA_CASE(Extreme_allVerticesFar, "Extreme/allVerticesFar");
QUINTORA_CASE(Extreme_allOnOnePoint, "Extreme/allOnOnePoint");
QUINTORA_CASE(Extreme_sharpTips, "Extreme/sharpTips");
QUINTORA_CASE(Drag_stepWithScreenUpdate, "Drag/stepWithScreenUpdate");
QUINTORA_CASE(Drag_stepWithPaint, "Drag/stepWithPaint");
QUINTORA_CASE(Drag_stepWithPaintFullHD, "Drag/stepWithPaintFullHD");
QUINTORA_CASE(Drag_stepWithPaintAfterSleep, "Drag/stepWithPaintAfterSleep");
QUINTORA_CASE(Drag_stepWithPaintFullHDAfterSleep, "Drag/stepWithPaintFullHDAfterSleep");

const char *const caseOrder[] = { FloorName, "Drag/step", "Drag/nonClear", "RightPress/repaint", "Memo/thickSegment",
                                  "Memo/eraserSegment", "Extreme/oneVertexFar", "Extreme/allVerticesFar",
                                  "Extreme/allOnOnePoint", "Extreme/sharpTips", "Drag/stepWithScreenUpdate",
                                  "Drag/stepWithPaint", "Drag/stepWithPaintFullHD", "Drag/stepWithPaintAfterSleep",
                                  "Drag/stepWithPaintFullHDAfterSleep" };

// The console table, then every case's time as a multiple of the floor's.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred || run.iterations == 0)
                continue;
            Times &t = m_times[run.run_name.str()];
            if (run.run_type != Run::RT_Aggregate)
                t.single = run.GetAdjustedRealTime();
            else if (run.aggregate_name == "median")
                t.median = run.GetAdjustedRealTime();
            else if (run.aggregate_name == "min")
                t.fastest = run.GetAdjustedRealTime();
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto floor = m_times.find(FloorName);
        if (floor == m_times.end()) {
            std::printf("\nNo floor measured in this run: no ratios.\n");
            return;
        }
        const Times &f = floor->second;
        const bool repeated = f.median > 0;
        if (repeated)
            std::printf("\nRatio to the floor (%s: median %.2f us, fastest %.2f us):\n  %-36s %8s %8s\n", FloorName,
                        f.median, f.fastest, "", "median", "fastest");
        else
            std::printf("\nRatio to the floor (%s, %.2f us):\n", FloorName, f.single);
        for (const char *name : caseOrder) {
            const auto it = m_times.find(name);
            if (it == m_times.end())
                continue;
            const Times &t = it->second;
            if (repeated)
                std::printf("  %-36s %8.3f %8.3f\n", name, t.median / f.median, t.fastest / f.fastest);
            else
                std::printf("  %-36s %8.3f\n", name, t.single / f.single);
        }
    }

private:
    struct Times
    {
        double single = 0, median = 0, fastest = 0;
    };
    std::map<std::string, Times> m_times;
};

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
