#pragma once

#include "desktop/Unit3.h"
#include "forms/RxGifAnimator.h"

#include <memory>
#include <optional>
#include <utility>

// A frame clock whose time moves only when the test says so.
class ManualClock : public TFrameClock
{
public:
    qint64 now() const override { return m_now; }

    void wakeAt(qint64 due, std::function<void()> expired) override
    {
        m_due = due;
        m_expired = std::move(expired);
    }

    void stop() override
    {
        m_due.reset();
        m_expired = nullptr;
    }

    bool pending() const { return m_due.has_value(); }

    // Lets `ms` milliseconds pass, firing every wait that ends within them,
    // each at the moment it is due.
    void advance(qint64 ms) { advance(ms, 0); }

    // The same on a busy machine: each wake-up comes `late` ms after its wait ended.
    void advance(qint64 ms, qint64 late)
    {
        const qint64 end = m_now + ms;
        while (m_due && *m_due + late <= end) {
            m_now = qMax(m_now, *m_due + late);
            m_due.reset();
            // The call back usually sets the next wait.
            std::exchange(m_expired, nullptr)();
        }
        m_now = end;
    }

private:
    qint64 m_now = 0;
    std::optional<qint64> m_due;
    std::function<void()> m_expired;
};

// Puts a manual clock into the solution window and returns it for the test to drive.
inline ManualClock *useManualClock(TForm3 *form)
{
    auto clock = std::make_unique<ManualClock>();
    ManualClock *raw = clock.get();
    form->setClock(std::move(clock));
    return raw;
}
