#pragma once

// What the windows do with the game, for every screen alike: which window is
// open, what each control shows, what a press or a key does, and where the
// solution animation stands. The desktop windows and the web page only draw
// what this says and pass the player's input on.
//
// Windows are named by their place in layout::forms and controls by their
// place in their window's table, bottom to top.

#include "game/Animation.h"
#include "game/Game.h"
#include "game/Layout.h"
#include "game/Text.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace rivanelle {

enum class Window : std::uint8_t { Board, Rules, Solution };
inline constexpr int windowCount = 3;

constexpr const layout::Form &layoutOf(Window window)
{
    return *layout::forms[std::size_t(window)];
}

// The place of control `name` in `window`'s table; a name that is not there
// does not compile where it is used in a constant expression.
constexpr int controlIndex(Window window, std::string_view name)
{
    const layout::Form &form = layoutOf(window);
    for (std::size_t i = 0; i < form.controls.size(); ++i) {
        if (form.controls[i].name == name)
            return int(i);
    }
    throw "no such control";
}

// What a press led to that the front end must do itself, beyond drawing the
// controls again.
enum class Effect : std::uint8_t { None, BoardChanged, OpenRules, CloseRules, OpenSolution, CloseSolution };

// What a control says of itself, beyond what it shows, in the player's
// language: for screen readers, its tooltip, and the key that presses it.
struct ControlLabels
{
    std::string_view accessibleName;
    std::string_view accessibleDescription;
    std::string_view toolTip;
    std::string_view key; // as layout::Control::key, the letter translated
};

// What a control shows now.
struct ControlView
{
    bool shown;
    bool enabled;          // answers clicks and keys
    std::string_view text; // a text line's or a button's caption
    layout::Colour colour; // a shape's fill, a text's colour
};

// A key as the front ends name it: "Enter" (Return, Enter and Space alike),
// "Escape", "F1" or a capital letter, whatever the keyboard's layout.
struct KeyPress
{
    std::string_view key;
    bool alt = false;
    bool control = false; // Ctrl, or the Command or Windows key
    // The control that has the keyboard focus, or -1: for a front end whose
    // controls do not take Enter themselves.
    int focused = -1;
};

class Play
{
public:
    using Ms = Animation::Ms;

    constexpr explicit Play(int language = 0)
        : m_language(language)
        , m_animation(layout::solutionDelays)
    {
    }

    const Game &game() const { return m_game; }

    // The language every text is in (Text.h): French until told.
    int language() const { return m_language; }
    void setLanguage(int language) { m_language = language; }
    // The window's title.
    std::string_view caption(Window window) const;
    ControlLabels labels(Window window, int control) const;
    bool isOpen(Window window) const { return m_open[std::size_t(window)]; }
    const Animation &animation() const { return m_animation; }

    ControlView view(Window window, int control) const;
    // The window's background.
    layout::Colour colour(Window window) const;

    // A click on `control`, or its key: nothing unless the control shows,
    // answers clicks and is enabled. `now` is the animation's clock.
    Effect press(Window window, int control, Ms now);
    // What `key` does in `window`. Enter presses the focused control, else
    // the window's button, and the button's mnemonic letter presses it, with
    // or without Alt; Alt and Enter together do nothing. Any other key
    // presses the topmost control bound to it that a click would reach,
    // without Alt only. With Control, nothing: that is someone else's
    // shortcut.
    struct KeyTarget
    {
        bool bound;  // the key belongs to the window, pressing or not
        int control; // what it presses now, or -1
    };
    KeyTarget keyTarget(Window window, const KeyPress &key) const;

    // The window system closed a window or made it the active one (a close
    // box, the player's click). The solution animates from its activation on.
    void closed(Window window);
    void activated(Window window, Ms now);

    // Moves the animation on to `now`; returns whether its frame changed.
    bool tick(Ms now) { return m_animation.advance(now); }

    // A new game, as « Rejouer » starts.
    void replay() { m_game = Game(); }
    // Takes a game up where it stands, as the tests set one.
    void resume(const Game &game) { m_game = game; }

private:
    bool answers(Window window, int control) const;

    Game m_game;
    int m_language;
    std::array<bool, windowCount> m_open{true, false, false};
    Animation m_animation;
    mutable char m_counter[12]{};
};

// Where a window `width` x `height` goes over the rectangle `over` (left,
// top, width, height): centred, halves rounded toward zero, then moved by the
// least distance that keeps it inside an area `areaWidth` x `areaHeight` from
// the origin, the far edges first, so that a window larger than the area keeps
// its top-left corner in it. Sizes may be fractional on a scaled page.
struct Placed
{
    double left, top;
};
Placed placeOver(const double (&over)[4], double width, double height, double areaWidth, double areaHeight);

// The scale at which a window `width` x `height` shows whole in an area
// `areaWidth` x `areaHeight`: its own size where there is room, else scaled
// down whole, never up; or, a window made for that screen (`fills`), as large
// as the area allows.
double fitScale(double width, double height, double areaWidth, double areaHeight, bool fills = false);

} // namespace rivanelle
