// What the board does per pointer event, against the cheapest thing that could
// bring a whole new canvas to the screen: one copy of the retained image. The
// cases drive a real window through its handlers, as the canvas widget does,
// and let the queued screen update run after each, as the event loop would.
#include "Form1.h"
#include "Gamen.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

const char *const FloorName = "Floor/copyImage";

struct Board
{
    Form1 form;

    Board()
    {
        form.show();
        QCoreApplication::processEvents();
    }
    ~Board() { QCoreApplication::processEvents(); }

    // The flush that the canvas queues for the end of the handler, run here
    // and now: sending only this one posted event would leave the queue to
    // grow by an empty entry per call.
    void settle()
    {
        QCoreApplication::removePostedEvents(form.gamen, QEvent::MetaCall);
        form.gamen->flush();
    }

    void drag(int n, float x, float y)
    {
        const PointF v = form.starFigure.vertex[n - 1];
        form.gamen_MouseDown(1, 0, v.x, v.y);
        form.gamen_MouseMove(1, 0, x, y);
        form.gamen_MouseUp(1, 0, x, y);
        settle();
    }
};

void Floor_copyImage(benchmark::State &state)
{
    Board board;
    const QImage &image = board.form.gamen->canvas().image();
    std::vector<uchar> copy(size_t(image.sizeInBytes()));
    for (auto _ : state) {
        std::memcpy(copy.data(), image.constBits(), copy.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
}

// Presses on vertex n where it stands, then moves the pointer one pixel to the
// right and back, one handler per iteration.
void runDrag(benchmark::State &state, Board &board, int n, bool paint = false)
{
    Form1 &form = board.form;
    const PointF v = form.starFigure.vertex[n - 1];
    form.gamen_MouseDown(1, 0, v.x, v.y);
    board.settle();
    if (form.dragVertex != n) {
        state.SkipWithError("the press did not pick the vertex");
        return;
    }
    bool out = false;
    for (auto _ : state) {
        out = !out;
        form.gamen_MouseMove(1, 0, v.x + (out ? 1.0f : 0.0f), v.y);
        if (paint)
            QCoreApplication::sendPostedEvents();
        else
            board.settle();
    }
    form.gamen_MouseUp(1, 0, v.x, v.y);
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

// Includes the canvas widget's repaint of what changed, into the offscreen
// backing store.
void Drag_stepWithPaint(benchmark::State &state)
{
    Board board;
    runDrag(state, board, 1, true);
}

void Right_press(benchmark::State &state)
{
    Board board;
    for (auto _ : state) {
        board.form.gamen_MouseDown(2, 0, 300, 300);
        board.settle();
    }
}

// One segment of a stroke per iteration, back and forth between two points.
void runStroke(benchmark::State &state, int option, float x1, float y1, float x2, float y2)
{
    Board board;
    Form1 &form = board.form;
    form.Command3_Click();
    form.Option1[option]->setChecked(true);
    form.gamen_MouseDown(1, 0, x1, y1);
    board.settle();
    bool out = false;
    for (auto _ : state) {
        out = !out;
        form.gamen_MouseMove(1, 0, out ? x2 : x1, out ? y2 : y1);
        board.settle();
    }
    form.gamen_MouseUp(1, 0, x1, y1);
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

BENCHMARK(Floor_copyImage)->Name(FloorName)->Unit(benchmark::kMicrosecond);
BENCHMARK(Drag_step)->Name("Drag/step")->Unit(benchmark::kMicrosecond);
BENCHMARK(Drag_nonClear)->Name("Drag/nonClear")->Unit(benchmark::kMicrosecond);
BENCHMARK(Right_press)->Name("RightPress/repaint")->Unit(benchmark::kMicrosecond);
BENCHMARK(Memo_thickSegment)->Name("Memo/thickSegment")->Unit(benchmark::kMicrosecond);
BENCHMARK(Memo_eraserSegment)->Name("Memo/eraserSegment")->Unit(benchmark::kMicrosecond);
BENCHMARK(Extreme_oneVertexFar)->Name("Extreme/oneVertexFar")->Unit(benchmark::kMicrosecond);
BENCHMARK(Extreme_allVerticesFar)->Name("Extreme/allVerticesFar")->Unit(benchmark::kMicrosecond);
BENCHMARK(Extreme_allOnOnePoint)->Name("Extreme/allOnOnePoint")->Unit(benchmark::kMicrosecond);
BENCHMARK(Extreme_sharpTips)->Name("Extreme/sharpTips")->Unit(benchmark::kMicrosecond);
BENCHMARK(Drag_stepWithPaint)->Name("Drag/stepWithPaint")->Unit(benchmark::kMicrosecond);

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
            // With repetitions, the median stands for the case.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median)
                continue;
            const std::string name = run.run_name.str();
            if (median || !m_fromMedian.count(name)) {
                m_order.push_back(name);
                m_time[name] = run.GetAdjustedRealTime();
                m_fromMedian[name] = median;
            }
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto floor = m_time.find(FloorName);
        if (floor == m_time.end() || floor->second <= 0) {
            std::printf("\nNo floor measured in this run: no ratios.\n");
            return;
        }
        std::printf("\nRatio to the floor (%s, %.2f us):\n", FloorName, floor->second);
        std::vector<std::string> seen;
        for (const std::string &name : m_order) {
            if (std::find(seen.begin(), seen.end(), name) != seen.end())
                continue;
            seen.push_back(name);
            std::printf("  %-28s %8.3f\n", name.c_str(), m_time[name] / floor->second);
        }
    }

private:
    std::vector<std::string> m_order;
    std::map<std::string, double> m_time;
    std::map<std::string, bool> m_fromMedian;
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
