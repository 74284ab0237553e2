#pragma once

#include <cstdint>

// Tells a key pressed anew from a held key's repeat, from the key events of
// one window alone, apart from Qt so that each window system's sequences can
// be played to it. A held key should act once.
//
// - X sends a held key's repeats as a release and a press with one timestamp.
//   Qt flags them only when both arrive together, so on a busy machine the
//   press may come unflagged: a press with the timestamp of the release just
//   before it is a repeat. Synthetic events, which carry no scan code, are
//   never repeats unflagged.
// - Windows sends repeats as presses alone. A release that comes between
//   means the key was let go: Wine sends a release it lost, the keyboard having
//   moved to another window meanwhile, with the next press, and Qt flags both
//   as a repeat. A flagged press of a key this window never saw pressed is a
//   key held down in another window: a repeat.
class KeyRepeat
{
public:
    struct Key
    {
        int key = 0;
        bool autoRepeat = false; // flagged so by the window system
        bool native = false;     // from the keyboard: it has a scan code
        std::uint64_t timestamp = 0;
    };

    explicit KeyRepeat(bool releaseEndsRepeat);

    // A press: whether it is a held key's repeat.
    bool pressed(const Key &press);
    void released(const Key &release);
    // The window lost the keyboard: a key held from now on is held elsewhere.
    void left() { m_pressedKey = 0; }

private:
    bool m_releaseEndsRepeat;
    // The last release from the keyboard, counting for the next press only.
    int m_releasedKey = 0;
    std::uint64_t m_releasedAt = 0;
    // The key last pressed while the window has had the keyboard.
    int m_pressedKey = 0;
};
