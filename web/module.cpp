// The game for the web page: the model and what each control of the three
// windows shows, exported as plain functions over one game. The page's script
// only applies what these return; it knows no rule, text or place.
//
// No library calls, so the module imports nothing and needs no glue.

#include "Game.h"
#include "Layout.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

using namespace rivanelle;
namespace L = rivanelle::layout;

constexpr int indexOf(const L::Form &form, std::string_view name)
{
    for (std::size_t i = 0; i < form.controls.size(); ++i) {
        if (form.controls[i].name == name)
            return int(i);
    }
    throw "no such control";
}

// What a press leads to, beyond the board's own state.
enum Action : int {
    None = 0,
    BoardChanged = 1,
    OpenRules = 2,
    CloseRules = 3,
    OpenSolution = 4,
    CloseSolution = 5,
};

constexpr int formBoard = 0, formRules = 1, formSolution = 2;

constexpr int counterLine = indexOf(L::board, "Label3");
constexpr int wordLine = indexOf(L::board, "Label4");
constexpr int messageLine = indexOf(L::board, "Label1");
constexpr int banner = indexOf(L::board, "Label2");
constexpr int arrow = indexOf(L::board, "fleche");
constexpr int replay = indexOf(L::board, "Button1");
constexpr int help = indexOf(L::board, "Image1");
constexpr int rulesExit = indexOf(L::rules, "Image1");
constexpr int showSolution = indexOf(L::rules, "Button1");
constexpr int solutionExit = indexOf(L::solution, "Image3");

Game game;
char counterText[16];

// The figure a board control pictures, and on which bank; -1 for none.
int figurePicture(int control)
{
    if (control < 0 || std::size_t(control) >= L::board.controls.size())
        return -1;
    for (std::size_t i = 0; i < L::figurePictures.size(); ++i) {
        if (L::figurePictures[i].name == L::board.controls[std::size_t(control)].name)
            return int(i);
    }
    return -1;
}

void writeDecimal(std::int32_t value)
{
    // Counted unsigned, so that the most negative number has a magnitude.
    std::uint32_t magnitude = value < 0 ? 0u - std::uint32_t(value) : std::uint32_t(value);
    char digits[12];
    int n = 0;
    do {
        digits[n++] = char('0' + magnitude % 10u);
        magnitude /= 10u;
    } while (magnitude != 0u);
    int at = 0;
    if (value < 0)
        counterText[at++] = '-';
    while (n > 0)
        counterText[at++] = digits[--n];
    counterText[at] = '\0';
}

// The texts the page shows are NUL-terminated copies of the model's views.
const char *terminated(std::string_view text)
{
    static char buffer[256];
    std::size_t n = text.size() < sizeof buffer - 1 ? text.size() : sizeof buffer - 1;
    for (std::size_t i = 0; i < n; ++i)
        buffer[i] = text[i];
    buffer[n] = '\0';
    return buffer;
}

} // namespace

extern "C" {

// Back to the start, as « Rejouer » does.
__attribute__((export_name("reset"))) void reset()
{
    game = Game{};
}

// A click on, or the key of, control `control` of form `form`; returns an Action.
__attribute__((export_name("press"))) int press(int form, int control)
{
    if (form == formBoard) {
        if (control == replay) {
            reset();
            return BoardChanged;
        }
        if (control == help)
            return OpenRules;
        const int picture = figurePicture(control);
        if (picture < 0)
            return None;
        const L::FigurePicture &which = L::figurePictures[std::size_t(picture)];
        // Only a figure's shown picture can be clicked.
        if (game.bankOf(which.figure) != which.bank)
            return None;
        return game.cross(which.figure) ? BoardChanged : None;
    }
    if (form == formRules)
        return control == rulesExit ? CloseRules : control == showSolution ? OpenSolution : None;
    if (form == formSolution)
        return control == solutionExit ? CloseSolution : None;
    return None;
}

// Whether a board control shows now.
__attribute__((export_name("shown"))) int shown(int control)
{
    if (control == arrow)
        return !game.over();
    if (control == banner)
        return game.outcome == Outcome::Won;
    const int picture = figurePicture(control);
    if (picture >= 0) {
        const L::FigurePicture &which = L::figurePictures[std::size_t(picture)];
        return game.bankOf(which.figure) == which.bank;
    }
    return control >= 0 && std::size_t(control) < L::board.controls.size();
}

// Whether a board control answers clicks now: the figures only while playing.
__attribute__((export_name("enabled"))) int enabled(int control)
{
    return figurePicture(control) < 0 || !game.over();
}

// A board line's text now, UTF-8; null for a control whose text never changes.
__attribute__((export_name("text"))) const char *text(int control)
{
    if (control == counterLine) {
        writeDecimal(game.trips);
        return counterText;
    }
    if (control == wordLine)
        return terminated(tripWord(game.trips));
    if (control == messageLine)
        return terminated(message(game.outcome));
    return nullptr;
}

// The board's colour now, as 0xRRGGBB.
__attribute__((export_name("colour"))) int colour()
{
    const L::Colour c = L::statusColour(game.outcome);
    return (c.r << 16) | (c.g << 8) | c.b;
}

// For the page's tests and its state: where a figure stands (0 left, 1 right),
// the trips, the outcome.
__attribute__((export_name("bank"))) int bank(int figure)
{
    return figure >= 0 && figure < 4 ? int(game.banks[std::size_t(figure)]) : -1;
}
__attribute__((export_name("trips"))) int trips()
{
    return game.trips;
}
__attribute__((export_name("outcome"))) int outcome()
{
    return int(game.outcome);
}

} // extern "C"
