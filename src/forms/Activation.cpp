#include "forms/Activation.h"

#include <algorithm>

bool Activation::shown(Window window, bool first)
{
    // The program's own choice of window comes before a hand-off.
    m_handedTo = nullptr;
    // A window created just now is on top already, and asks for the
    // activation once its first picture is out: asked for before, Qt would
    // wait on the X server between mapping the window and painting it. A
    // later showing supersedes an activation still waiting for a paint.
    m_activeOncePainted = first ? window : nullptr;
    if (m_askedFor != window)
        m_askedBefore = m_askedFor;
    m_askedFor = window;
    // Asked for, it is in use, even before it has the keyboard.
    use(window);
    return !first;
}

bool Activation::painted(Window window) const
{
    return window && m_activeOncePainted == window;
}

bool Activation::paintOut(Window window)
{
    // Not if another window was shown since.
    if (!window || m_activeOncePainted != window)
        return false;
    m_activeOncePainted = nullptr;
    return m_windows.visible(window);
}

Activation::Window Activation::activated(Window window, std::int64_t now)
{
    use(window);
    // The window asked for has the keyboard now, or the player chose another.
    m_askedFor = nullptr;
    // xfwm4 passes the focus on unmapping to the top-most window that is in
    // the task bar, the board, maybe after our hand-off: the chosen window is
    // asked for again, if that comes at once.
    if (m_handedTo && m_handedTo != window && m_windows.visible(m_handedTo) && now - m_handedAt < handOffDeadline)
        return m_handedTo;
    // Later, the window manager's choice stands.
    if (m_handedTo != window)
        m_handedTo = nullptr;
    return nullptr;
}

Activation::Window Activation::hidden(Window window, bool spontaneous, std::int64_t now)
{
    // Hidden before it had the keyboard, by keys typed at once: the window
    // asked for before it gets the keyboard, and the keys, in its place.
    if (m_askedFor == window && !spontaneous) {
        m_askedFor = std::exchange(m_askedBefore, nullptr);
        if (m_askedFor && m_windows.visible(m_askedFor) && !m_windows.active(m_askedFor))
            return m_askedFor;
        m_askedFor = nullptr;
    }
    // Hiding the active window hands the activation to the window used most
    // recently, as a desktop would. Without a window manager no one does, and
    // this window would miss its activation when shown again. By now Qt may
    // already have let the activation go.
    const Window active = m_windows.activeWindow();
    if (spontaneous || (active && active != window))
        return nullptr;
    Window next = nullptr;
    std::uint64_t nextUsed = 0;
    for (Window candidate : m_windows.visibleWindows()) {
        const std::uint64_t used = usedAt(candidate);
        if (candidate != window && (!next || used > nextUsed)) {
            next = candidate;
            nextUsed = used;
        }
    }
    m_handedTo = next;
    m_handedAt = now;
    return next;
}

Activation::Window Activation::keyTyped(Window from, std::int64_t now)
{
    // Typed at once after a key that hid its window, it reaches that window,
    // or the one the window system chose meanwhile, before the one handed the
    // keyboard has it: it goes there. Under Wine it may come only after, from
    // the queue of the window the system chose, no longer active: the same.
    if (m_handedTo && from != m_handedTo && m_windows.visible(m_handedTo)
        && (!m_windows.active(m_handedTo)
            || (from && !m_windows.active(from) && now - m_handedAt < handOffDeadline)))
        return m_handedTo;
    if (!m_askedFor)
        return nullptr;
    if (!m_windows.visible(m_askedFor) || m_windows.active(m_askedFor)) {
        m_askedFor = nullptr;
        return nullptr;
    }
    if (!from || from == m_askedFor)
        return nullptr;
    return m_askedFor;
}

void Activation::mousePressed()
{
    // A click is the player's own choice of window.
    m_askedFor = nullptr;
}

void Activation::pressed()
{
    // The player's own choice of window comes before a hand-off.
    m_handedTo = nullptr;
}

void Activation::forget(Window window)
{
    for (Window *slot : {&m_handedTo, &m_activeOncePainted, &m_askedFor, &m_askedBefore}) {
        if (*slot == window)
            *slot = nullptr;
    }
    std::erase_if(m_used, [window](const auto &entry) { return entry.first == window; });
}

void Activation::use(Window window)
{
    const auto entry = std::find_if(m_used.begin(), m_used.end(), [window](const auto &e) { return e.first == window; });
    if (entry != m_used.end())
        entry->second = ++m_uses;
    else
        m_used.emplace_back(window, ++m_uses);
}

std::uint64_t Activation::usedAt(Window window) const
{
    const auto entry = std::find_if(m_used.begin(), m_used.end(), [window](const auto &e) { return e.first == window; });
    return entry != m_used.end() ? entry->second : 0;
}
