// The game's model as the web page runs it: compiled to WebAssembly and run
// under Node, it must play by the rules the desktop suites hold.
#include "Game.h"

#include <cstdio>
#include <cstdint>
#include <string>
#include <string_view>

using namespace rivanelle;

namespace {

int failures = 0;

void expect(bool holds, const std::string &what)
{
    if (!holds) {
        std::printf("FAIL: %s\n", what.c_str());
        ++failures;
    }
}

// "LRRL": Vincent, the wolf, the goat, the cabbage.
Banks banksOf(std::string_view where)
{
    Banks banks{};
    for (std::size_t i = 0; i < 4; ++i)
        banks[i] = where[i] == 'R' ? Bank::Right : Bank::Left;
    return banks;
}

std::string where(const Game &game)
{
    std::string out;
    for (Figure f : allFigures)
        out += game.bankOf(f) == Bank::Right ? 'R' : 'L';
    return out;
}

Figure figureOf(char c)
{
    return c == 'L' ? Figure::Loup : c == 'C' ? Figure::Chevre : c == 'H' ? Figure::Chou : Figure::Vincent;
}

void everyPosition()
{
    // Vincent, wolf, goat, cabbage: how each of the sixteen positions stands.
    const struct { const char *banks; Outcome outcome; } table[] = {
        {"LLLL", Outcome::Playing},         {"RLLL", Outcome::ToutMange},
        {"LRLL", Outcome::Playing},         {"RRLL", Outcome::ChevreMangeChou},
        {"LLRL", Outcome::Playing},         {"RLRL", Outcome::Playing},
        {"LRRL", Outcome::LoupMangeChevre}, {"RRRL", Outcome::Playing},
        {"LLLR", Outcome::Playing},         {"RLLR", Outcome::LoupMangeChevre},
        {"LRLR", Outcome::Playing},         {"RRLR", Outcome::Playing},
        {"LLRR", Outcome::ChevreMangeChou}, {"RLRR", Outcome::Playing},
        {"LRRR", Outcome::Won},             {"RRRR", Outcome::Won},
    };
    for (const auto &row : table)
        expect(judge(banksOf(row.banks)) == row.outcome, std::string("judge ") + row.banks);
}

void games()
{
    // Keys pressed in turn (V Vincent, L wolf, C goat, H cabbage): where
    // everyone ends, the trips counted and the outcome.
    const struct { const char *keys; const char *banks; int trips; Outcome outcome; } table[] = {
        {"", "LLLL", 0, Outcome::Playing},
        {"C", "RLRL", 1, Outcome::Playing},
        {"V", "RLLL", 1, Outcome::ToutMange},
        {"L", "RRLL", 1, Outcome::ChevreMangeChou},
        {"H", "RLLR", 1, Outcome::LoupMangeChevre},
        {"CVLV", "LRRL", 4, Outcome::LoupMangeChevre},
        {"CVLCHVC", "RRRR", 7, Outcome::Won},
        {"CVHCLVC", "RRRR", 7, Outcome::Won},
        // Vincent on the other bank: refused, nothing counted.
        {"CL", "RLRL", 1, Outcome::Playing},
        // Over: nobody crosses any more.
        {"VCV", "RLLL", 1, Outcome::ToutMange},
        {"CVLCHVCV", "RRRR", 7, Outcome::Won},
        // Back and forth counts every trip.
        {"CCCC", "LLLL", 4, Outcome::Playing},
    };
    for (const auto &row : table) {
        Game game;
        for (const char *k = row.keys; *k; ++k)
            game.cross(figureOf(*k));
        const std::string name = std::string("game \"") + row.keys + "\"";
        expect(where(game) == row.banks, name + " ends at " + where(game));
        expect(game.trips == row.trips, name + " counts " + std::to_string(game.trips));
        expect(game.outcome == row.outcome, name + " outcome");
        expect(game.over() == (row.outcome != Outcome::Playing), name + " over");
    }
}

void countsAndWords()
{
    Game game;
    game.trips = INT32_MAX;
    game.cross(Figure::Chevre);
    expect(game.trips == INT32_MIN, "the counter wraps as a 32-bit register");
    const struct { std::int32_t trips; std::string_view word; } words[] = {
        {0, "voyage"}, {1, "voyage"}, {2, "voyages"}, {7, "voyages"}, {100, "voyages"}, {INT32_MIN, "voyage"}};
    for (const auto &row : words)
        expect(tripWord(row.trips) == row.word, "word for " + std::to_string(row.trips));
    expect(message(Outcome::LoupMangeChevre) == "Le loup a mangé la chèvre !", "wolf message");
    expect(message(Outcome::ChevreMangeChou) == "La chèvre a mangé le chou !", "goat message");
    expect(message(Outcome::ToutMange) == "La chèvre a mangé le chou ! Le loup a mangé la chèvre !", "both");
    expect(message(Outcome::Won).empty() && message(Outcome::Playing).empty(), "no message otherwise");
}

} // namespace

int main()
{
    everyPosition();
    games();
    countsAndWords();
    std::printf("%s: the model under WebAssembly\n", failures ? "FAIL" : "PASS");
    return failures ? 1 : 0;
}
