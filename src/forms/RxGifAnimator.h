#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>

// The time an animation runs on, and one call back at a time: a QTimer's
// in the program, a clock moved by hand in the tests.
class TFrameClock
{
public:
    virtual ~TFrameClock() = default;
    // Milliseconds on a steady count.
    virtual qint64 now() const = 0;
    // Calls `expired` once at `due` (at once if that has passed), replacing
    // any wait under way.
    virtual void wakeAt(qint64 due, std::function<void()> expired) = 0;
    virtual void stop() = 0;
};

// Waits on a single-shot QTimer of the user-interface thread, so that frame
// changes run between other events and go on while the window is hidden.
class TTimerClock : public TFrameClock
{
public:
    TTimerClock();
    qint64 now() const override { return m_since.elapsed(); }
    void wakeAt(qint64 due, std::function<void()> expired) override;
    void stop() override { m_timer.stop(); }

private:
    QTimer m_timer;
    QElapsedTimer m_since;
    std::function<void()> m_expired;
};

// The frames of an animated GIF picture, one shown at a time; what paces them
// is its window's business. The frames are decoded on first need, not when
// the window is built: nothing of the file is read before.
class TRxGIFAnimator : public QWidget
{
    Q_OBJECT

public:
    TRxGIFAnimator(QWidget *parent, const char *name, const QRect &geometry, const QString &picture);

    int FrameIndex() const { return m_index; }
    // Shows frame `index`; an index out of range is ignored.
    void setFrameIndex(int index);

    int frameCount();
    // How long frame `index` is stored to stay, in milliseconds.
    int frameDelay(int index);
    const QPixmap &currentFrame();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void decode();

    QString m_path;
    qreal m_ratio = 1.0;
    bool m_decoded = false;
    QList<QPixmap> m_frames;
    QList<QPixmap> m_scaled; // each frame at a fractional scale, once shown
    QList<int> m_delays;
    int m_index = 0;
};
