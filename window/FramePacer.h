#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <vector>

class QWidget;

// Paints a window at most once per frame of its screen. A pointer sends moves
// far more often than a screen shows pictures (a 1000 Hz mouse against a 60 Hz
// projector); repainting after each of them would cost more than all of the
// board's own work and show nothing more. A change after a quiet spell is
// painted at once; during a stream of moves the next frame shows the newest
// state, so the picture is never more than one frame behind.
class FramePacer : public QObject
{
public:
    explicit FramePacer(QWidget *window);

    // Runs just before each frame is painted, to add what only then is known.
    void beforeFrame(std::function<void()> work) { m_beforeFrame.push_back(std::move(work)); }
    // A frame held back for its time.
    bool isFrameWaiting() const { return m_timer.isActive(); }
    // Paints the held-back frame now, e.g. before the window's pixels are read.
    void paintNow();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    qint64 frameNanoseconds() const;
    void sendRequest();

    QWidget *m_window;
    QElapsedTimer m_sincePaint;
    QTimer m_timer;
    bool m_sending = false;
    std::vector<std::function<void()>> m_beforeFrame;
};
