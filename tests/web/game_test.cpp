// The game as the web page gets it: the module's own exports (web/module.cpp,
// compiled in as the page's module is built) played through the table of
// cases the desktop suite plays on Play, all under WebAssembly in Node.
//
// The module keeps one game for the page's life: each case starts from a new
// game by the replay button, with the rules and the solution closed.

#include "cases/GameCases.h"
#include "module.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

using namespace rivanelle;
using namespace rivanelle::cases;

namespace {

int passed = 0;
int failed = 0;

// The module as the page's script calls it.
struct Module
{
    Effect press(Window window, int control, Ms now) { return Effect(::press(int(window), control, double(now))); }

    Play::KeyTarget keyTarget(Window window, const KeyPress &key)
    {
        int length = int(key.key.size());
        if (length > keyNameSize())
            return {false, -1};
        std::memcpy(keyNameBuffer(), key.key.data(), key.key.size());
        const int w = int(window), alt = key.alt, control = key.control;
        return {keyBound(w, length, alt, control, key.focused) != 0, ::keyTarget(w, length, alt, control, key.focused)};
    }

    bool shown(Window window, int control) { return ::shown(int(window), control) != 0; }
    bool enabled(Window window, int control) { return ::enabled(int(window), control) != 0; }
    std::string text(Window window, int control)
    {
        return std::string(::text(int(window), control), std::size_t(textLength(int(window), control)));
    }
    layout::Colour colour(Window window)
    {
        const int c = windowColour(int(window));
        return {std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c)};
    }

    void activated(Window window, Ms now) { ::activated(int(window), double(now)); }
    bool tick(Ms now) { return ::tick(double(now)) != 0; }
    int frame() { return ::frame(); }
    std::optional<Ms> due()
    {
        const double at = ::due();
        return at < 0 ? std::nullopt : std::optional<Ms>(Ms(at));
    }

    Placed placeOver(const double (&over)[4], double width, double height, double areaWidth, double areaHeight)
    {
        const double *at = placeOverExport(over[0], over[1], over[2], over[3], width, height, areaWidth, areaHeight);
        return {at[0], at[1]};
    }
    double fitScale(double width, double height, double areaWidth, double areaHeight, bool fills)
    {
        return fitScaleExport(width, height, areaWidth, areaHeight, fills);
    }

    void setLanguage(int language) { ::setLanguage(language); }

    void newGame()
    {
        ::press(int(Window::Board), board("Button1"), 0);
        ::closed(int(Window::Rules));
        ::closed(int(Window::Solution));
    }
};

// Runs one case's checks, each mismatch on a line of its own (the checks
// name the case).
template <class Check>
void run(const char *group, Check check)
{
    bool ok = true;
    check([&](const std::string &what) {
        std::printf("FAIL: %s: %s\n", group, what.c_str());
        ok = false;
    });
    ++(ok ? passed : failed);
}

// Whether a new build may take over: nothing played, no window but the board.
void checkUntouched(Module &module)
{
    run("untouched", [&](auto fail) {
        module.newGame();
        if (!untouched())
            fail("a new game is not untouched");
        pressKeys(module, "C");
        if (untouched())
            fail("a crossing leaves it untouched");
        module.newGame();
        module.press(Window::Board, board("Image1"), 0);
        if (untouched())
            fail("the rules open leave it untouched");
        module.press(Window::Rules, rules("Image1"), 0);
        if (!untouched())
            fail("the rules closed again do not leave it untouched");
    });
}

} // namespace

int main()
{
    Module module;
    // First, as the page starts.
    run("start", [&](auto fail) { checkStart(module, fail); });
    run("animation", [&](auto fail) { checkSchedule(module, fail); });
    for (const GameCase &c : games) {
        run("game", [&](auto fail) {
            module.newGame();
            checkGame(module, c, fail);
        });
    }
    for (const PressCase &c : presses) {
        run("press", [&](auto fail) {
            module.newGame();
            checkPress(module, c, fail);
        });
    }
    for (const KeyCase &c : keys) {
        run("key", [&](auto fail) {
            module.newGame();
            checkKey(module, c, fail);
        });
    }
    run("placement", [&](auto fail) { checkPlacements(module, fail); });
    checkUntouched(module);
    // Last: the module stays in English.
    run("english", [&](auto fail) { checkEnglish(module, [&] { module.newGame(); }, fail); });
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed ? 1 : 0;
}
