#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QTimer>
#include <QWidget>

#include "game/Layout.h"

#include <functional>
#include <memory>

// What paces an animation: one call back after a wait. The animator owns one;
// tests hand it a clock they move by hand.
class TFrameClock
{
public:
    virtual ~TFrameClock() = default;
    // Calls `expired` once, `ms` milliseconds from now, replacing any wait under way.
    virtual void start(int ms, std::function<void()> expired) = 0;
    virtual void stop() = 0;
};

// When the waits of a frame clock end, on whatever millisecond count the
// clock reads, so that the arithmetic can be driven with any time.
class TFrameSchedule
{
public:
    // Sets a wait of `ms` at `now`, replacing any under way; returns how long
    // from `now` it lasts.
    qint64 start(qint64 now, int ms, std::function<void()> expired);
    // Runs the call back of the wait that has ended.
    void expire();

private:
    std::function<void()> m_expired;
    qint64 m_due = 0;
    bool m_firing = false;
};

// Waits on a single-shot QTimer of the user-interface thread, so frame changes
// run between other events and go on while the window is hidden.
class TTimerClock : public TFrameClock
{
public:
    TTimerClock();
    void start(int ms, std::function<void()> expired) override;
    void stop() override;

private:
    QTimer m_timer;
    QElapsedTimer m_since;
    TFrameSchedule m_schedule;
};

// An animated GIF picture at the size its window's layout gives, looping for
// ever. The frames are decoded on first need, not when the window is built:
// nothing of the file is read before.
class TRxGIFAnimator : public QWidget
{
    Q_OBJECT

public:
    TRxGIFAnimator(QWidget *parent, const char *name, const QRect &geometry, const QString &picture);
    TRxGIFAnimator(QWidget *parent, const rivanelle::layout::Control &line);
    ~TRxGIFAnimator() override;

    bool Animate() const { return m_animate; }
    // Starting resumes from the current frame with its full delay; stopping
    // leaves the current frame on screen.
    void setAnimate(bool animate);

    int FrameIndex() const { return m_index; }
    // Shows frame `index` at once; the next change moves on from it. An index
    // out of range or equal to the current one is ignored.
    void setFrameIndex(int index);

    int frameCount();
    // How long frame `index` stays, in milliseconds.
    int frameDelay(int index);
    const QPixmap &currentFrame();

    void setClock(std::unique_ptr<TFrameClock> clock);

    static constexpr int minimumDelay = 50;
    static constexpr int maximumDelay = 10000;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void decode();
    void wait();
    void advance();

    QString m_path;
    qreal m_ratio = 1.0;
    bool m_decoded = false;
    QList<QPixmap> m_frames;
    QList<QPixmap> m_scaled; // each frame at a fractional scale, once shown
    QList<int> m_delays;
    int m_index = 0;
    bool m_animate = false;
    std::unique_ptr<TFrameClock> m_clock;
};
