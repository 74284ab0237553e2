#pragma once

// The solution animation's clock: which frame shows and when the next one is
// due, on any millisecond count the caller reads (a steady clock, the page's
// performance.now(), or a test's own), so that nothing here waits.

#include <cstdint>
#include <optional>
#include <span>

namespace rivanelle {

class Animation
{
public:
    using Ms = std::int64_t;

    static constexpr int minimumDelay = 50;
    static constexpr int maximumDelay = 10000;

    // Each frame's delay in hundredths of a second, as the picture stores them.
    explicit constexpr Animation(std::span<const int> hundredths)
        : m_delays(hundredths)
    {
    }

    int frameCount() const { return int(m_delays.size()); }
    // How long frame `index` stays, in milliseconds: ten times its stored
    // delay, held between the limits above.
    int delay(int index) const;

    int frame() const { return m_frame; }
    bool animating() const { return m_animating; }
    // When the shown frame gives way to the next, while animating.
    std::optional<Ms> due() const;

    // Starting resumes from the frame shown with its whole delay; stopping
    // keeps the frame shown. Setting the state it has already does nothing.
    void setAnimating(bool animating, Ms now);
    // Shows frame `index` at once, the next change moving on from it; an index
    // out of range, or the one shown, is ignored.
    void setFrame(int index, Ms now);
    // Moves on past every frame whose delay has ended by `now`, looping after
    // the last; returns whether the frame shown changed. Each wait counts from
    // when the last one was due, so that late wake-ups do not add up; a wake-up
    // later than a whole wait starts afresh from `now`.
    bool advance(Ms now);

private:
    void wait(Ms from);

    std::span<const int> m_delays;
    int m_frame = 0;
    bool m_animating = false;
    Ms m_due = 0;
};

} // namespace rivanelle
