#pragma once

#include "forms/RxGifAnimator.h"

#include <optional>
#include <utility>

// A frame clock that moves only when the test says so.
class ManualClock : public TFrameClock
{
public:
    void start(int ms, std::function<void()> expired) override
    {
        m_deadline = m_now + ms;
        m_expired = std::move(expired);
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
            // The call back usually starts the next wait, which replaces it.
            const std::function<void()> expired = std::exchange(m_expired, nullptr);
            expired();
        }
        m_now = end;
    }

private:
    qint64 m_now = 0;
    std::optional<qint64> m_deadline;
    std::function<void()> m_expired;
};

// Puts a manual clock into an animator and returns it for the test to drive.
inline ManualClock *useManualClock(TRxGIFAnimator *animator)
{
    auto clock = std::make_unique<ManualClock>();
    ManualClock *raw = clock.get();
    animator->setClock(std::move(clock));
    return raw;
}
