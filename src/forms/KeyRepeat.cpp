/*
 * Tells a held key's repeats from new presses by checking each press against the latest native
 * release.
 */
#include "forms/KeyRepeat.h"

KeyRepeat::KeyRepeat(bool releaseEndsRepeat)
    : m_releaseEndsRepeat(releaseEndsRepeat)
{
}

bool KeyRepeat::pressed(const Key &press)
{
    const bool releasedSince = press.key == m_releasedKey;
    // With the flag off, a native release and press of one key both stamped 500 count as still
    // held.
    const bool repeat = m_releaseEndsRepeat
        ? press.autoRepeat && (press.key == m_pressedKey || !releasedSince)
        : press.autoRepeat || (press.native && releasedSince && press.timestamp == m_releasedAt);
    // A release is weighed against the next press only.
    m_releasedKey = 0;
    m_pressedKey = press.key;
    return repeat;
}

void KeyRepeat::released(const Key &release)
{
    if (!release.native)
        return;
    m_releasedKey = release.key;
    m_releasedAt = release.timestamp;
}
