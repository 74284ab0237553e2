// The game for the web page: one Play, exported as plain functions. Windows
// and controls are numbers, their places in layout::forms and in their
// window's table, which the generated markup carries; times are the page's
// performance.now(), in milliseconds.
//
// Nothing here calls out of the module, so it imports nothing and the page
// needs no glue.

#include "module.h"

#include "game/Play.h"

#include <cstddef>
#include <cstdint>

namespace {

using namespace rivanelle;

Play play;

// The key's name, written here by the script before it asks about the key.
char keyName[16];
// The last placeOver's answer: left, top.
double placed[2];

bool isWindow(int window)
{
    return window >= 0 && window < windowCount;
}

ControlView viewOf(int window, int control)
{
    return isWindow(window) ? play.view(Window(window), control) : ControlView{false, false, {}, {}};
}

int rgb(layout::Colour c)
{
    return c.r << 16 | c.g << 8 | c.b;
}

// performance.now() counts fractions of a millisecond; the game whole ones.
Play::Ms msOf(double now)
{
    return Play::Ms(now);
}

Play::KeyTarget keyTargetOf(int window, int length, int alt, int control, int focused)
{
    if (!isWindow(window) || length < 0 || std::size_t(length) > sizeof keyName)
        return {false, -1};
    return play.keyTarget(Window(window), {{keyName, std::size_t(length)}, alt != 0, control != 0, focused});
}

} // namespace

#define EXPORT(name) __attribute__((export_name(#name)))

extern "C" {

// A click on `control` of `window`, or its key: what the page must do
// besides drawing again, an Effect.
EXPORT(press) int press(int window, int control, double now)
{
    return isWindow(window) ? int(play.press(Window(window), control, msOf(now))) : int(Effect::None);
}

// Where the script writes a key's name (UTF-8, keyNameSize() bytes at most)
// for keyBound and keyTarget, which take its length.
EXPORT(keyName) char *keyNameBuffer()
{
    return keyName;
}
EXPORT(keyNameSize) int keyNameSize()
{
    return int(sizeof keyName);
}
// Whether the key belongs to `window` (the page then keeps it from the
// browser), and the control it presses now, or -1. `focused` is the control
// with the focus, or -1.
EXPORT(keyBound) int keyBound(int window, int length, int alt, int control, int focused)
{
    return keyTargetOf(window, length, alt, control, focused).bound;
}
EXPORT(keyTarget) int keyTarget(int window, int length, int alt, int control, int focused)
{
    return keyTargetOf(window, length, alt, control, focused).control;
}

// What a control shows now. Its text, UTF-8, is textLength() bytes from
// text(); colours are 0xRRGGBB.
EXPORT(shown) int shown(int window, int control)
{
    return viewOf(window, control).shown;
}
EXPORT(enabled) int enabled(int window, int control)
{
    return viewOf(window, control).enabled;
}
EXPORT(text) const char *text(int window, int control)
{
    return viewOf(window, control).text.data();
}
EXPORT(textLength) int textLength(int window, int control)
{
    return int(viewOf(window, control).text.size());
}
EXPORT(colour) int colour(int window, int control)
{
    return rgb(viewOf(window, control).colour);
}
EXPORT(windowColour) int windowColour(int window)
{
    return isWindow(window) ? rgb(play.colour(Window(window))) : 0;
}

// The page made `window` the active one, or closed it.
EXPORT(activated) void activated(int window, double now)
{
    if (isWindow(window))
        play.activated(Window(window), msOf(now));
}
EXPORT(closed) void closed(int window)
{
    if (isWindow(window))
        play.closed(Window(window));
}

// The solution animation: tick() moves it on to `now` and answers whether its
// frame changed; due() is when it next changes, or -1 while it stands still.
EXPORT(tick) int tick(double now)
{
    return play.tick(msOf(now));
}
EXPORT(frame) int frame()
{
    return play.animation().frame();
}
EXPORT(due) double due()
{
    const auto at = play.animation().due();
    return at ? double(*at) : -1;
}

// Where a window goes over a rectangle, kept on the page: placeOver() answers
// where two doubles stand, left then top.
EXPORT(placeOver) const double *placeOverExport(double left, double top, double width, double height,
                                                double windowWidth, double windowHeight, double areaWidth,
                                                double areaHeight)
{
    const double over[4] = {left, top, width, height};
    const Placed at = placeOver(over, windowWidth, windowHeight, areaWidth, areaHeight);
    placed[0] = at.left;
    placed[1] = at.top;
    return placed;
}
EXPORT(fitScale) double fitScaleExport(double width, double height, double areaWidth, double areaHeight, int fills)
{
    return fitScale(width, height, areaWidth, areaHeight, fills != 0);
}

// Nothing played yet: no trip, no window open but the board. A new build of
// the page may then take over at once.
EXPORT(untouched) int untouched()
{
    return play.game().trips == 0 && !play.isOpen(Window::Rules) && !play.isOpen(Window::Solution);
}

// The language of every text the module gives: a place in the game's list
// of languages, as the generated page names its own.
EXPORT(setLanguage) void setLanguage(int language)
{
    if (language >= 0 && language < rivanelle::text::languageCount())
        play.setLanguage(language);
}

} // extern "C"
