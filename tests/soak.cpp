// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// A lesson's worth of dragging in one process: one million drag steps, and
// the resident memory must grow by less than 1 MB. It runs for minutes, so
// the test command leaves it out; scripts/soak runs it.
// QUINTORA_SOAK_STEPS sets another number of measured steps.

#include "Board.h"

#include <QFile>

#include <cmath>
#include <malloc.h>
#include <numbers>
#include <unistd.h>

using namespace board;

namespace {

constexpr int StepsPerDrag = 1000;
// The drags repeat after this many, so a warm-up of one round has touched
// every buffer and cache the measured rounds touch.
constexpr int DragsPerRound = 40;

qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : -1;
}

qint64 measuredSteps()
{
    bool ok = false;
    const qint64 steps = qEnvironmentVariable("QUINTORA_SOAK_STEPS").toLongLong(&ok);
    return ok && steps > 0 ? steps : 1000000;
}

// What the heap holds in live blocks: flat when nothing leaks, however the
// resident memory moves with the blocks the allocator keeps for reuse.
qint64 heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
}

} // namespace

class Soak : public QObject
{
    Q_OBJECT

public:
    // Past QtTest's five minutes for one test function, yet still ending a hang.
    Soak()
    {
        if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
            qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number(std::max<qint64>(300000, measuredSteps() * 2)));
    }

private Q_SLOTS:
    void millionDragSteps();
};

void Soak::millionDragSteps()
{
    const qint64 measured = measuredSteps();
    const qint64 warmUpDrags = DragsPerRound;
    const qint64 drags = warmUpDrags + (measured + StepsPerDrag - 1) / StepsPerDrag;

    const QImage fresh = Form1().gamen->canvasImage().copy();
    auto form = shownForm();
    Pointer pointer(*form);
    qint64 before = 0, heapBefore = 0;
    for (qint64 d = 0; d < drags; ++d) {
        if (d == warmUpDrags) {
            before = residentBytes();
            heapBefore = heapInUse();
        }
        // Each drag takes one vertex round a closed figure-of-eight of whole
        // pixels, so it ends exactly where it began; every tenth goes 10 000
        // pixels out and back.
        const int n = int(d % 5) + 1;
        const int a = 1 + int(d % 4), b = 1 + int(d % DragsPerRound / 8);
        const double reach = d % 10 == 9 ? 10000 : 100 + 40 * (d % 8);
        const QPointF start(kInitialVertex[n - 1].x, kInitialVertex[n - 1].y);
        pointer.press(Qt::LeftButton, start);
        QCOMPARE(form->dragVertex, n);
        for (int i = 1; i <= StepsPerDrag; ++i) {
            const double t = 2 * std::numbers::pi * i / StepsPerDrag;
            pointer.move(start + QPointF(std::round(reach * std::sin(a * t)), std::round(reach * std::sin(b * t))));
            if (i % 4 == 0)
                QCoreApplication::processEvents();
        }
        pointer.release(Qt::LeftButton, start);
        QCoreApplication::processEvents();
    }
    const qint64 after = residentBytes();
    const qint64 steps = (drags - warmUpDrags) * StepsPerDrag;
    qInfo("%lld drag steps after %lld of warm-up: resident %lld KiB before, %lld KiB after, growth %lld KiB; "
          "heap in use grew by %lld KiB",
          steps, warmUpDrags * StepsPerDrag, before / 1024, after / 1024, (after - before) / 1024,
          (heapInUse() - heapBefore) / 1024);

    QVERIFY(before > 0 && after > 0);
    QVERIFY2(after - before < 1024 * 1024, "resident memory grew by 1 MB or more");
    // Every drag came back to where it started, so the board is as it was.
    QCOMPARE(image(*form), fresh);
}

QTEST_MAIN(Soak)
#include "soak.moc"
