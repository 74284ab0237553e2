#include "game/Animation.h"

#include <algorithm>

namespace rivanelle {

int Animation::delay(int index) const
{
    if (index < 0 || index >= frameCount())
        return 0;
    return std::clamp(10 * m_delays[std::size_t(index)], minimumDelay, maximumDelay);
}

std::optional<Animation::Ms> Animation::due() const
{
    // A single frame, or none, has nothing to change to.
    if (!m_animating || frameCount() < 2)
        return std::nullopt;
    return m_due;
}

void Animation::wait(Ms from)
{
    m_due = from + delay(m_frame);
}

void Animation::setAnimating(bool animating, Ms now)
{
    if (animating == m_animating)
        return;
    m_animating = animating;
    if (animating)
        wait(now);
}

void Animation::setFrame(int index, Ms now)
{
    if (index < 0 || index >= frameCount() || index == m_frame)
        return;
    m_frame = index;
    wait(now);
}

bool Animation::advance(Ms now)
{
    if (!due() || now < m_due)
        return false;
    const int from = m_frame;
    while (now >= m_due) {
        const Ms was = m_due;
        m_frame = (m_frame + 1) % frameCount();
        wait(was);
        // More than a whole wait late: start afresh rather than race through.
        if (m_due < now) {
            wait(now);
            break;
        }
    }
    return m_frame != from;
}

} // namespace rivanelle
