#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>
#include <functional>

// Nanoseconds on the clock the harness reads before it starts the process.
inline long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

// Calls `then` once the first paint of `window` is done and flushed: the next
// turn of the event loop after its first paint event.
class FirstPaint : public QObject
{
public:
    FirstPaint(const QWidget *window, std::function<void()> then)
        : m_window(window), m_then(std::move(then))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->window() == m_window) {
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, qApp, m_then);
        }
        return false;
    }

private:
    const QWidget *m_window;
    std::function<void()> m_then;
};

inline void reportFirstPaint()
{
    std::printf("painted %lld\n", monotonicNs());
    std::fflush(stdout);
}
