#pragma once

// One game of the crossing puzzle, apart from any window: who stands on which
// bank, the trips made, and how it ended. Plain standard C++, so that the
// desktop board and the web page play by the very same rules.

#include <array>
#include <cstdint>
#include <string_view>

namespace rivanelle {

enum class Figure : std::uint8_t { Vincent, Loup, Chevre, Chou };
inline constexpr std::array<Figure, 4> allFigures{Figure::Vincent, Figure::Loup, Figure::Chevre, Figure::Chou};

enum class Bank : std::uint8_t { Left, Right };
constexpr Bank opposite(Bank bank) { return bank == Bank::Left ? Bank::Right : Bank::Left; }

// Each loss names what was eaten, for its message.
enum class Outcome : std::uint8_t { Playing, LoupMangeChevre, ChevreMangeChou, ToutMange, Won };

// The message line after the game has ended this way, in `language` (Text.h):
// empty unless lost.
std::string_view message(Outcome outcome, int language = 0);
// What the counter says after its number: "voyage" up to one trip, "voyages"
// from two, in French; by its own rule in another language.
std::string_view tripWord(std::int32_t trips, int language = 0);

// Where everyone stands, indexed by Figure.
using Banks = std::array<Bank, 4>;

// The rules, tried in this order, the first that holds deciding: the wolf left
// with the goat, the goat left with the cabbage, all three across (wherever
// Vincent is), all three left behind on the starting bank.
Outcome judge(const Banks &banks);

struct Game
{
    Banks banks{}; // everyone on the left
    std::int32_t trips = 0;
    Outcome outcome = Outcome::Playing;

    Bank bankOf(Figure figure) const { return banks[std::size_t(figure)]; }
    bool over() const { return outcome != Outcome::Playing; }

    // Vincent may always cross, alone; another figure only with him, from his
    // bank; nobody once the game is over.
    bool canCross(Figure figure) const;

    // Takes `figure` across (with Vincent) and judges the result. Returns
    // whether it crossed; a refused crossing changes nothing.
    bool cross(Figure figure);

    friend bool operator==(const Game &a, const Game &b)
    {
        return a.banks == b.banks && a.trips == b.trips && a.outcome == b.outcome;
    }
};

} // namespace rivanelle
