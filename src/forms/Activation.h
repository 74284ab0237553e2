#pragma once

#include <cstdint>
#include <utility>
#include <vector>

// Which of the program's windows gets the keyboard, apart from Qt so that
// each window manager's sequence of events can be played to it. Windows are
// opaque ids (null for none); times are milliseconds on a steady clock. The
// windows tell it what happens to them and do what it answers.
//
// - A window shown for the first time asks for the activation once its first
//   picture is out, unless another window was shown since and if it is still
//   shown; a window shown again is raised and activated at once.
// - The window system hands the keyboard to a window some time after it is
//   asked for: keys typed in between that reach another of the program's
//   windows go to the one asked for, until one of the windows becomes active
//   or a click comes. The window asked for hidden before it was ever active
//   hands back to the one asked for before it.
// - Hiding the active window hands the activation to the visible window used
//   (shown or made active) last, as a desktop would: without a window manager
//   no one does. xfwm4 may then give the board the keyboard on its own: if
//   that comes soon after, the window chosen is activated again. Keys that
//   reach the hidden window or another meanwhile go to the window chosen,
//   until it is active.
class Activation
{
public:
    using Window = const void *;

    // What the policy reads of the windows when it decides.
    class Windows
    {
    public:
        virtual bool visible(Window window) const = 0;
        virtual bool active(Window window) const = 0;
        // The program's active window, one of the windows or not, if any.
        virtual Window activeWindow() const = 0;
        // The windows visible now.
        virtual std::vector<Window> visibleWindows() const = 0;

    protected:
        ~Windows() = default;
    };

    explicit constexpr Activation(const Windows &windows) : m_windows(windows) {}

    // The program shows the window, for the first time when `first`. True:
    // raise and activate it now.
    bool shown(Window window, bool first);
    // The window painted. True: call paintOut on the event loop's next turn.
    bool painted(Window window) const;
    // The turn painted() asked for. True: activate the window now.
    bool paintOut(Window window);

    // The window became the active one: the window to activate instead, if any.
    Window activated(Window window, std::int64_t now);
    // The window was hidden, by the window system when `spontaneous`: the
    // window to activate, if any.
    Window hidden(Window window, bool spontaneous, std::int64_t now);

    // A key pressed or released in a control of `from`, one of the windows
    // (null: a window of the program that is not one of them): the window
    // whose keyboard it goes to instead, if any.
    Window keyTyped(Window from, std::int64_t now);
    // A mouse button pressed anywhere in the program.
    void mousePressed();
    // A mouse button or a key pressed in a window and left to the window
    // itself by its controls.
    void pressed();

    // The window is being destroyed.
    void forget(Window window);

    // How long after a hand-off the window manager's own choice is undone.
    static constexpr std::int64_t handOffDeadline = 500;

private:
    void use(Window window);
    std::uint64_t usedAt(Window window) const;

    const Windows &m_windows;
    // The window a hand-off chose, and when.
    Window m_handedTo = nullptr;
    std::int64_t m_handedAt = 0;
    // Counts showings and activations: each window's last use.
    std::uint64_t m_uses = 0;
    std::vector<std::pair<Window, std::uint64_t>> m_used;
    // The window shown for the first time, to activate once painted.
    Window m_activeOncePainted = nullptr;
    // The window last shown, until one of the windows is made active, and the
    // one shown before it, asked for again if the last is hidden first.
    Window m_askedFor = nullptr;
    Window m_askedBefore = nullptr;
};
