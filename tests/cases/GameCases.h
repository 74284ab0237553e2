#pragma once

// The game as every front end gets it, in one table of cases: the desktop
// suite plays them on Play itself (tst_game.cpp), the WebAssembly test
// through the web module's exports (tests/web/game_test.cpp). Each gives the
// checks below a "front" with these members:
//
//   Effect press(Window, int control, Ms now);
//   Play::KeyTarget keyTarget(Window, const KeyPress &);
//   bool shown(Window, int control);  bool enabled(Window, int control);
//   std::string text(Window, int control);  layout::Colour colour(Window);
//   void activated(Window, Ms now);  bool tick(Ms now);  void setLanguage(int);
//   int frame();  std::optional<Ms> due();
//   Placed placeOver(const double (&)[4], double, double, double, double);
//   double fitScale(double, double, double, double, bool);
//
// and a `fail(std::string)` that records a mismatch. Expected texts and
// colours are written out here, not read from the game.
//
// Plain standard C++, and no std::ranges: emscripten 3.1.6 lacks them.

#include "game/Play.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rivanelle::cases {

using Ms = Play::Ms;
namespace L = layout;

constexpr int board(std::string_view name)
{
    return controlIndex(Window::Board, name);
}
constexpr int rules(std::string_view name)
{
    return controlIndex(Window::Rules, name);
}
constexpr int solution(std::string_view name)
{
    return controlIndex(Window::Solution, name);
}

inline constexpr std::string_view wolfAteGoat = "Le loup a mangé la chèvre !";
inline constexpr std::string_view goatAteCabbage = "La chèvre a mangé le chou !";
inline constexpr std::string_view bothEaten = "La chèvre a mangé le chou ! Le loup a mangé la chèvre !";
inline constexpr L::Colour blue{0, 0, 255}, lime{0, 255, 0}, black{0, 0, 0}, navy{0, 0, 128};

// Games played by keys on the board, each from a new game: V Vincent, L the
// wolf, C the goat, H the cabbage, R « Rejouer ». What the board then shows.
struct GameCase
{
    std::string_view name;
    std::string_view keys;
    std::string_view banks; // Vincent's, the wolf's, the goat's, the cabbage's
    std::int32_t trips;
    Outcome outcome;
    std::string_view word;
    std::string_view message;
    L::Colour colour;
};

inline constexpr GameCase games[] = {
    {"a new game", "", "LLLL", 0, Outcome::Playing, "voyage", "", blue},
    {"the goat first", "C", "RLRL", 1, Outcome::Playing, "voyage", "", blue},
    {"Vincent alone first: both eaten", "V", "RLLL", 1, Outcome::ToutMange, "voyage", bothEaten, black},
    {"the wolf first", "L", "RRLL", 1, Outcome::ChevreMangeChou, "voyage", goatAteCabbage, black},
    {"the cabbage first", "H", "RLLR", 1, Outcome::LoupMangeChevre, "voyage", wolfAteGoat, black},
    {"the goat left with the wolf", "CVLV", "LRRL", 4, Outcome::LoupMangeChevre, "voyages", wolfAteGoat, black},
    {"the seven trips, the wolf first", "CVLCHVC", "RRRR", 7, Outcome::Won, "voyages", "", lime},
    {"the seven trips, the cabbage first", "CVHCLVC", "RRRR", 7, Outcome::Won, "voyages", "", lime},
    {"Vincent away: the wolf stays", "CL", "RLRL", 1, Outcome::Playing, "voyage", "", blue},
    {"lost: nobody crosses", "VCV", "RLLL", 1, Outcome::ToutMange, "voyage", bothEaten, black},
    {"won: nobody crosses back", "CVLCHVCV", "RRRR", 7, Outcome::Won, "voyages", "", lime},
    {"back and forth counts every trip", "CCCC", "LLLL", 4, Outcome::Playing, "voyages", "", blue},
    {"replay while playing", "CVR", "LLLL", 0, Outcome::Playing, "voyage", "", blue},
    {"replay after a loss", "LR", "LLLL", 0, Outcome::Playing, "voyage", "", blue},
    {"replay after the win, then play on", "CVLCHVCRC", "RLRL", 1, Outcome::Playing, "voyage", "", blue},
};

// The same game in English, whose keys follow the names shown: G the goat, C
// the cabbage, W the wolf, V Vincent, R "Replay". The French letters H and L
// name nobody there.
inline constexpr std::string_view englishLanguage = "en";
inline constexpr GameCase englishGames[] = {
    {"a new game", "", "LLLL", 0, Outcome::Playing, "trips", "", blue},
    {"the goat first", "G", "RLRL", 1, Outcome::Playing, "trip", "", blue},
    {"there and back", "GV", "LLRL", 2, Outcome::Playing, "trips", "", blue},
    {"Vincent alone first: both eaten", "V", "RLLL", 1, Outcome::ToutMange, "trip",
     "The goat ate the cabbage! The wolf ate the goat!", black},
    {"the wolf first", "W", "RRLL", 1, Outcome::ChevreMangeChou, "trip", "The goat ate the cabbage!", black},
    {"the cabbage first", "C", "RLLR", 1, Outcome::LoupMangeChevre, "trip", "The wolf ate the goat!", black},
    {"the seven trips", "GVWGCVG", "RRRR", 7, Outcome::Won, "trips", "", lime},
    {"the French letters", "HL", "LLLL", 0, Outcome::Playing, "trips", "", blue},
    {"replay", "GVR", "LLLL", 0, Outcome::Playing, "trips", "", blue},
};

inline constexpr struct
{
    Window window;
    std::string_view control;
    std::string_view text;
} englishTexts[] = {
    {Window::Board, "Button1", "&Replay"},
    {Window::Board, "Label2", "YOU WIN!!!"},
    {Window::Rules, "Button1", "See the &solution"},
    {Window::Rules, "Label3", "the wolf and the goat together;"},
    {Window::Solution, "Label1", "Here is one possible solution:"},
};

// A click on one control, after keys on the board from a new game: what it
// leads to, and the board's banks and trips after it.
struct PressCase
{
    std::string_view name;
    std::string_view keys;
    Window window;
    int control;
    Effect effect;
    std::string_view banks;
    std::int32_t trips;
};

inline constexpr PressCase presses[] = {
    {"the goat's shown picture", "", Window::Board, board("chevre1"), Effect::BoardChanged, "RLRL", 1},
    {"the goat's hidden picture", "", Window::Board, board("chevre3"), Effect::None, "LLLL", 0},
    {"Vincent from the right bank", "C", Window::Board, board("Vincent3"), Effect::BoardChanged, "LLRL", 2},
    {"a figure Vincent is away from", "C", Window::Board, board("loup1"), Effect::None, "RLRL", 1},
    {"a figure once lost", "V", Window::Board, board("Vincent3"), Effect::None, "RLLL", 1},
    {"a figure once won", "CVLCHVC", Window::Board, board("chevre3"), Effect::None, "RRRR", 7},
    {"replay", "CV", Window::Board, board("Button1"), Effect::BoardChanged, "LLLL", 0},
    {"replay once lost", "L", Window::Board, board("Button1"), Effect::BoardChanged, "LLLL", 0},
    {"the arrow, which answers no click", "", Window::Board, board("fleche"), Effect::None, "LLLL", 0},
    {"a bank", "", Window::Board, board("Shape2"), Effect::None, "LLLL", 0},
    {"the counter", "C", Window::Board, board("Label3"), Effect::None, "RLRL", 1},
    {"the help icon", "", Window::Board, board("Image1"), Effect::OpenRules, "LLLL", 0},
    {"the help icon once lost", "V", Window::Board, board("Image1"), Effect::OpenRules, "RLLL", 1},
    {"the rules' exit", "", Window::Rules, rules("Image1"), Effect::CloseRules, "LLLL", 0},
    {"the rules' button", "C", Window::Rules, rules("Button1"), Effect::OpenSolution, "RLRL", 1},
    {"a line of the rules", "", Window::Rules, rules("Label9"), Effect::None, "LLLL", 0},
    {"the solution's exit", "", Window::Solution, solution("Image3"), Effect::CloseSolution, "LLLL", 0},
    {"the animation", "", Window::Solution, solution("RxGIFAnimator1"), Effect::None, "LLLL", 0},
    {"past the board's table", "", Window::Board, int(L::boardControls.size()), Effect::None, "LLLL", 0},
    {"before the board's table", "", Window::Board, -1, Effect::None, "LLLL", 0},
    // The board's replay button has the place of a line of the rules.
    {"the rules at the replay button's place", "C", Window::Rules, board("Button1"), Effect::None, "RLRL", 1},
};

// A key in a window, after keys on the board from a new game: whether the
// window takes it, and the control it presses now (-1: none).
struct KeyCase
{
    std::string_view name;
    std::string_view keys;
    Window window;
    KeyPress key;
    bool bound;
    int control;
};

inline constexpr KeyCase keys[] = {
    {"Enter: the board's button", "", Window::Board, {"Enter"}, true, board("Button1")},
    {"Alt and Enter", "", Window::Board, {"Enter", true}, false, -1},
    {"Ctrl and Enter", "", Window::Board, {"Enter", false, true}, false, -1},
    {"Enter on a focused figure", "", Window::Board, {"Enter", false, false, board("chevre1")}, true,
     board("chevre1")},
    {"Alt and Enter on a focused figure", "", Window::Board, {"Enter", true, false, board("chevre1")}, false, -1},
    {"Enter on a figure focused once lost", "V", Window::Board, {"Enter", false, false, board("chevre1")}, true,
     -1},
    {"Enter, the focus past the table", "", Window::Board, {"Enter", false, false, 99}, true, board("Button1")},
    {"the mnemonic", "CV", Window::Board, {"R"}, true, board("Button1")},
    {"the mnemonic with Alt", "", Window::Board, {"R", true}, true, board("Button1")},
    {"the mnemonic with Ctrl", "", Window::Board, {"R", false, true}, false, -1},
    {"the mnemonic once won", "CVLCHVC", Window::Board, {"R"}, true, board("Button1")},
    {"a figure's key: its shown picture", "", Window::Board, {"C"}, true, board("chevre1")},
    {"a figure's key once across", "C", Window::Board, {"C"}, true, board("chevre3")},
    {"the cabbage's key", "", Window::Board, {"H"}, true, board("chou1")},
    {"a figure's key with Alt", "", Window::Board, {"C", true}, false, -1},
    {"a figure's key with Ctrl", "", Window::Board, {"C", false, true}, false, -1},
    // The key is the wolf's; the crossing is refused at the press.
    {"the wolf's key, Vincent away", "C", Window::Board, {"L"}, true, board("loup1")},
    {"a figure's key once lost", "V", Window::Board, {"V"}, true, -1},
    {"F1", "", Window::Board, {"F1"}, true, board("Image1")},
    {"Escape on the board", "", Window::Board, {"Escape"}, false, -1},
    {"the rules' mnemonic on the board", "", Window::Board, {"S"}, false, -1},
    {"a letter of nothing", "", Window::Board, {"X"}, false, -1},
    {"no key", "", Window::Board, {""}, false, -1},
    {"Escape in the rules", "", Window::Rules, {"Escape"}, true, rules("Image1")},
    {"Enter in the rules", "", Window::Rules, {"Enter"}, true, rules("Button1")},
    {"the rules' mnemonic", "", Window::Rules, {"S"}, true, rules("Button1")},
    {"the rules' mnemonic with Alt", "", Window::Rules, {"S", true}, true, rules("Button1")},
    {"a figure's key in the rules", "", Window::Rules, {"C"}, false, -1},
    {"F1 in the rules", "", Window::Rules, {"F1"}, false, -1},
    {"Escape in the solution", "", Window::Solution, {"Escape"}, true, solution("Image3")},
    {"Escape with Alt in the solution", "", Window::Solution, {"Escape", true}, false, -1},
    {"Enter in the solution, which has no button", "", Window::Solution, {"Enter"}, false, -1},
    {"Enter on the solution's focused exit", "", Window::Solution, {"Enter", false, false, solution("Image3")},
     true, solution("Image3")},
};

// The solution animation, in one run: each step, then the frame shown and
// when the next is due (-1: nothing is). It starts with the exit icon, which
// leaves the win picture standing whatever came before. The frames stay
// 1000 ms each, the win picture 2000.
enum class Step : std::uint8_t { Activate, Tick, Exit };
struct ScheduleStep
{
    std::string_view name;
    Step step;
    Window window; // what Activate activates
    Ms at;
    bool changed; // what Tick answers
    int frame;
    Ms due;
};

inline constexpr ScheduleStep schedule[] = {
    {"the exit stops on the win picture", Step::Exit, Window::Solution, 0, false, 7, -1},
    {"stopped, the clock moves nothing", Step::Tick, Window::Solution, 50000, false, 7, -1},
    {"the board's activation starts nothing", Step::Activate, Window::Board, 60000, false, 7, -1},
    {"the rules' neither", Step::Activate, Window::Rules, 60000, false, 7, -1},
    {"the solution's starts the win picture's whole delay", Step::Activate, Window::Solution, 100000, false, 7,
     102000},
    {"a moment early", Step::Tick, Window::Solution, 101999, false, 7, 102000},
    {"on time: loops to the first", Step::Tick, Window::Solution, 102000, true, 0, 103000},
    {"activated again: no restart", Step::Activate, Window::Solution, 102500, false, 0, 103000},
    {"the board activated: it goes on", Step::Activate, Window::Board, 102600, false, 0, 103000},
    {"40 ms late: the next wait counts from when it was due", Step::Tick, Window::Solution, 103040, true, 1, 104000},
    {"a whole wait late, to the millisecond: two frames on", Step::Tick, Window::Solution, 105000, true, 3,
     106000},
    {"more than a whole wait late: one frame, afresh", Step::Tick, Window::Solution, 107001, true, 4, 108001},
    {"woken twice", Step::Tick, Window::Solution, 107001, false, 4, 108001},
    {"frame 5", Step::Tick, Window::Solution, 108001, true, 5, 109001},
    {"frame 6", Step::Tick, Window::Solution, 109001, true, 6, 110001},
    {"the win picture stays longer", Step::Tick, Window::Solution, 110001, true, 7, 112001},
    {"then loops", Step::Tick, Window::Solution, 112001, true, 0, 113001},
    {"the exit mid-loop", Step::Exit, Window::Solution, 112500, false, 7, -1},
    {"stopped for good", Step::Tick, Window::Solution, 200000, false, 7, -1},
};

// Where a window goes over a rectangle (left, top, width, height), kept in
// an area.
struct PlaceCase
{
    std::string_view name;
    double over[4];
    double width, height, areaWidth, areaHeight;
    double left, top;
};

inline constexpr PlaceCase placements[] = {
    {"the board centred on a page", {0, 0, 800, 600}, 703, 348, 800, 600, 48, 126},
    {"the rules over the board", {48, 126, 703, 348}, 656, 322, 800, 600, 71, 139},
    // -0.5 and -1.5 rounded toward zero, not down.
    {"larger than what it is over", {10, 10, 100, 100}, 101, 103, 1000, 1000, 10, 9},
    {"kept in from the far edges", {900, 900, 100, 100}, 200, 60, 1000, 1000, 800, 920},
    {"kept in from the near edges", {-100, -100, 50, 50}, 20, 20, 1000, 1000, 0, 0},
    {"larger than the area: its top-left corner in it", {0, 0, 300, 200}, 400, 300, 300, 200, 0, 0},
    {"fractional, scaled down on a phone", {0, 0, 360, 740}, 350.5, 174.25, 360, 740, 4, 282},
    {"fractional area: the far edge rounded down", {300, 0, 100, 100}, 50.5, 20, 340.25, 200, 289, 40},
};

struct FitCase
{
    std::string_view name;
    double width, height, areaWidth, areaHeight;
    double scale;
    bool fills = false;
};

inline constexpr FitCase fits[] = {
    {"room enough: never scaled up", 703, 348, 800, 600, 1},
    {"exactly its size", 703, 348, 703, 348, 1},
    {"too narrow", 703, 348, 351.5, 600, 0.5},
    {"too low", 703, 348, 800, 174, 0.5},
    {"the narrower of the two", 703, 348, 351.5, 87, 0.25},
    {"made for the screen: scaled up", 300, 610, 360, 740, 1.2, true},
    {"made for the screen, too low", 300, 610, 360, 305, 0.5, true},
};

inline constexpr KeyCase englishKeys[] = {
    {"the mnemonic", "", Window::Board, {"R"}, true, board("Button1")},
    {"the rules' mnemonic", "", Window::Rules, {"S"}, true, rules("Button1")},
    {"the goat's key", "", Window::Board, {"G"}, true, board("chevre1")},
    {"the wolf's key", "", Window::Board, {"W"}, true, board("loup1")},
    {"the cabbage's key", "", Window::Board, {"C"}, true, board("chou1")},
    {"the wolf's French key", "", Window::Board, {"L"}, false, -1},
    {"F1", "", Window::Board, {"F1"}, true, board("Image1")},
    {"Escape in the rules", "", Window::Rules, {"Escape"}, true, rules("Image1")},
};

// ---- The checks, the same for every front ----

inline std::string quoted(std::string_view text)
{
    // Appended, not `"\"" + std::string(text)`: GCC 12 at -O3 takes that
    // for an overlapping copy and warns.
    std::string out(1, '"');
    out.append(text);
    out.push_back('"');
    return out;
}

inline std::string colourText(L::Colour c)
{
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// Each key on the board, as a player presses it.
template <class Front>
void pressKeys(Front &front, std::string_view keys)
{
    for (char k : keys) {
        const char name[1] = {k};
        const Play::KeyTarget target = front.keyTarget(Window::Board, KeyPress{{name, 1}});
        if (target.control >= 0)
            front.press(Window::Board, target.control, 0);
    }
}

// The figures' pictures against `banks`, as "LRRL": each figure shows on
// one bank, "-" on none, "2" on both.
template <class Front, class Fail>
void checkBanks(Front &front, std::string_view banks, const std::string &what, Fail fail)
{
    std::string shown(4, '-');
    for (const L::FigurePicture &picture : L::figurePictures) {
        if (!front.shown(Window::Board, board(picture.name)))
            continue;
        char &at = shown[std::size_t(picture.figure)];
        at = at != '-' ? '2' : picture.bank == Bank::Left ? 'L' : 'R';
    }
    if (shown != banks)
        fail(what + ": the pictures show " + shown + ", not " + std::string(banks));
}

template <class Front, class Fail>
void checkGame(Front &front, const GameCase &c, Fail fail)
{
    pressKeys(front, c.keys);
    const std::string what = std::string(c.name) + " (" + std::string(c.keys) + ")";
    checkBanks(front, c.banks, what, fail);
    const auto line = [&](const char *name, std::string_view expected) {
        const std::string text = front.text(Window::Board, board(name));
        if (text != expected)
            fail(what + ": " + name + " reads " + quoted(text) + ", not " + quoted(expected));
    };
    line("Label3", std::to_string(c.trips));
    line("Label4", c.word);
    line("Label1", c.message);
    if (!(front.colour(Window::Board) == c.colour))
        fail(what + ": the board is " + colourText(front.colour(Window::Board)) + ", not " + colourText(c.colour));
    const bool over = c.outcome != Outcome::Playing;
    if (front.shown(Window::Board, board("Label2")) != (c.outcome == Outcome::Won))
        fail(what + ": the banner " + (c.outcome == Outcome::Won ? "does not show" : "shows"));
    if (front.shown(Window::Board, board("fleche")) == over)
        fail(what + ": the arrow " + (over ? "shows" : "does not show"));
    for (const L::FigurePicture &picture : L::figurePictures) {
        if (front.enabled(Window::Board, board(picture.name)) == over)
            fail(what + ": " + std::string(picture.name) + (over ? " answers" : " does not answer"));
    }
    if (!front.enabled(Window::Board, board("Button1")) || !front.enabled(Window::Board, board("Image1")))
        fail(what + ": the replay button or the help icon does not answer");
}

template <class Front, class Fail>
void checkPress(Front &front, const PressCase &c, Fail fail)
{
    pressKeys(front, c.keys);
    const Effect effect = front.press(c.window, c.control, 0);
    const std::string what = std::string(c.name);
    if (effect != c.effect)
        fail(what + ": effect " + std::to_string(int(effect)) + ", not " + std::to_string(int(c.effect)));
    checkBanks(front, c.banks, what, fail);
    const std::string trips = front.text(Window::Board, board("Label3"));
    if (trips != std::to_string(c.trips))
        fail(what + ": the counter reads " + trips + ", not " + std::to_string(c.trips));
}

template <class Front, class Fail>
void checkKey(Front &front, const KeyCase &c, Fail fail)
{
    pressKeys(front, c.keys);
    const Play::KeyTarget target = front.keyTarget(c.window, c.key);
    if (target.bound != c.bound || target.control != c.control) {
        fail(std::string(c.name) + ": " + (target.bound ? "bound" : "not bound") + ", control "
             + std::to_string(target.control) + ", not " + (c.bound ? "bound" : "not bound") + ", control "
             + std::to_string(c.control));
    }
}

// The English games, keys and texts, each from a new game in English; the
// front is left in English.
template <class Front, class Fail, class NewGame>
void checkEnglish(Front &front, NewGame newGame, Fail fail)
{
    const std::string_view preferences[] = {englishLanguage};
    front.setLanguage(text::choose(preferences));
    for (const GameCase &c : englishGames) {
        newGame();
        checkGame(front, c, [&](const std::string &what) { fail("in English, " + what); });
    }
    for (const KeyCase &c : englishKeys) {
        newGame();
        checkKey(front, c, [&](const std::string &what) { fail("in English, " + what); });
    }
    for (const auto &c : englishTexts) {
        const std::string text = front.text(c.window, controlIndex(c.window, c.control));
        if (text != c.text)
            fail("in English, " + std::string(c.control) + " reads " + quoted(text) + ", not " + quoted(c.text));
    }
}

// The whole run, in order.
template <class Front, class Fail>
void checkSchedule(Front &front, Fail fail)
{
    for (const ScheduleStep &s : schedule) {
        bool changed = false;
        switch (s.step) {
        case Step::Activate:
            front.activated(s.window, s.at);
            break;
        case Step::Tick:
            changed = front.tick(s.at);
            break;
        case Step::Exit:
            front.press(Window::Solution, solution("Image3"), s.at);
            break;
        }
        const std::optional<Ms> due = front.due();
        const Ms dueAt = due ? *due : -1;
        if (changed != s.changed || front.frame() != s.frame || dueAt != s.due) {
            fail(std::string(s.name) + ": " + (changed ? "changed" : "unchanged") + ", frame "
                 + std::to_string(front.frame()) + ", due " + std::to_string(dueAt) + "; expected "
                 + (s.changed ? "changed" : "unchanged") + ", frame " + std::to_string(s.frame) + ", due "
                 + std::to_string(s.due));
        }
    }
}

template <class Front, class Fail>
void checkPlacements(Front &front, Fail fail)
{
    for (const PlaceCase &c : placements) {
        const Placed at = front.placeOver(c.over, c.width, c.height, c.areaWidth, c.areaHeight);
        if (at.left != c.left || at.top != c.top)
            fail(std::string(c.name) + ": at " + std::to_string(at.left) + ", " + std::to_string(at.top));
    }
    for (const FitCase &c : fits) {
        const double scale = front.fitScale(c.width, c.height, c.areaWidth, c.areaHeight, c.fills);
        if (scale != c.scale)
            fail(std::string(c.name) + ": scale " + std::to_string(scale));
    }
}

// The windows' own colours, and the start of the page: nothing animating.
template <class Front, class Fail>
void checkStart(Front &front, Fail fail)
{
    if (!(front.colour(Window::Rules) == navy) || !(front.colour(Window::Solution) == navy))
        fail("the rules and the solution are not navy");
    if (front.frame() != 0 || front.due())
        fail("the animation does not stand on its first frame at the start");
    if (front.tick(100000) || front.frame() != 0)
        fail("the animation moves before the solution is ever shown");
}

} // namespace rivanelle::cases
