#pragma once

#include "forms/RxGifAnimator.h"

#include <optional>

// A frame clock that moves only when the test says so, on the real clock's
// schedule.
class ManualClock : public TFrameClock
{
public:
    void start(int ms, std::function<void()> expired) override
    {
        m_deadline = m_now + m_schedule.start(m_now, ms, std::move(expired));
    }

    void stop() override { m_deadline.reset(); }

    bool pending() const { return m_deadline.has_value(); }

    // Lets `ms` milliseconds pass, firing every wait that ends within them.
    void advance(qint64 ms)
    {
        const qint64 end = m_now + ms;
        while (m_deadline && *m_deadline <= end) {
            m_now = *m_deadline;
            m_deadline.reset();
            m_schedule.expire();
        }
        m_now = end;
    }

private:
    qint64 m_now = 0;
    std::optional<qint64> m_deadline;
    TFrameSchedule m_schedule;
};

// Puts a manual clock into an animator and returns it for the test to drive.
inline ManualClock *useManualClock(TRxGIFAnimator *animator)
{
    auto clock = std::make_unique<ManualClock>();
    ManualClock *raw = clock.get();
    animator->setClock(std::move(clock));
    return raw;
}
