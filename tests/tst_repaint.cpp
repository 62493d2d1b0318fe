// What the canvas widget asks the screen to repaint after a drag step: every
// pixel that changed and the sides that moved, and not much more.
#include "Board.h"

#include <QCheckBox>
#include <QLabel>
#include <QPaintEvent>

using namespace board;

namespace {

class PaintRecorder : public QObject
{
public:
    QRegion region;
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            region += static_cast<QPaintEvent *>(event)->region();
            ++paints;
        }
        return false;
    }
};

qint64 area(const QRegion &region)
{
    qint64 a = 0;
    for (const QRect &r : region)
        a += qint64(r.width()) * r.height();
    return a;
}

} // namespace

class TestRepaint : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dragStepRepaintsWhatChanged_data();
    void dragStepRepaintsWhatChanged();
};

void TestRepaint::dragStepRepaintsWhatChanged_data()
{
    QTest::addColumn<int>("vertex");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<bool>("trail");
    QTest::newRow("A by one pixel") << 1 << QPointF(401, 100) << false;
    QTest::newRow("C by one pixel up") << 3 << QPointF(600, 199) << false;
    QTest::newRow("E by twenty pixels") << 5 << QPointF(630, 540) << false;
    QTest::newRow("A by one pixel, nonClear") << 1 << QPointF(401, 101) << true;
}

void TestRepaint::dragStepRepaintsWhatChanged()
{
    QFETCH(int, vertex);
    QFETCH(QPointF, to);
    QFETCH(bool, trail);
    auto form = shownForm();
    form->Check3->setChecked(trail);
    Pointer pointer(*form);
    const PointF v = form->starFigure.vertex[vertex - 1];
    pointer.press(Qt::LeftButton, { v.x, v.y });
    QCOMPARE(form->dragVertex, vertex);

    // Whatever the press and the start-up left to paint is painted first.
    PaintRecorder recorder;
    form->gamen->installEventFilter(&recorder);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    recorder.region = QRegion();
    recorder.paints = 0;

    const int sides[2] = { SideStartingAt(vertex), SideEndingAt(vertex) };
    QLineF before[2];
    for (int i = 0; i < 2; ++i) {
        const LineObject *s = form->Line1[sides[i]];
        before[i] = QLineF(s->x1(), s->y1(), s->x2(), s->y2());
    }
    const QImage old = image(*form).copy();
    pointer.move(to);
    const QImage now = image(*form).copy();
    QVERIFY(old != now);
    QTRY_VERIFY(recorder.paints > 0);
    QCoreApplication::processEvents();

    for (int y = 0; y < now.height(); ++y) {
        for (int x = 0; x < now.width(); ++x) {
            if (old.pixel(x, y) != now.pixel(x, y) && !recorder.region.contains(QPoint(x, y)))
                QFAIL(qPrintable(QStringLiteral("changed pixel %1,%2 not repainted").arg(x).arg(y)));
        }
    }
    // Both ends of both sides that moved, and every point along them, where
    // no letter covers the canvas.
    for (int i = 0; i < 2; ++i) {
        const LineObject *s = form->Line1[sides[i]];
        for (const QLineF &line : { before[i], QLineF(s->x1(), s->y1(), s->x2(), s->y2()) }) {
            for (double t = 0; t <= 1; t += 1.0 / 256) {
                const QPoint p = line.pointAt(t).toPoint();
                bool underLetter = false;
                for (const QLabel *letter : form->Label2)
                    underLetter = underLetter || letter->geometry().adjusted(-2, -2, 2, 2).contains(p);
                if (!underLetter && form->gamen->rect().contains(p) && !recorder.region.contains(p))
                    QFAIL(qPrintable(QStringLiteral("side %1 at %2,%3 not repainted").arg(sides[i]).arg(p.x()).arg(p.y())));
            }
        }
    }
    QVERIFY2(area(recorder.region) < qint64(Canvas::Width) * Canvas::Height / 4,
             qPrintable(QStringLiteral("%1 pixels repainted").arg(area(recorder.region))));
}

QTEST_MAIN(TestRepaint)
#include "tst_repaint.moc"
