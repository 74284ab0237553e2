#include "game/Game.h"

#include "game/Text.h"

namespace rivanelle {

namespace {

std::string_view frenchMessage(Outcome outcome)
{
    switch (outcome) {
    case Outcome::LoupMangeChevre:
        return N_("Le loup a mangé la chèvre !");
    case Outcome::ChevreMangeChou:
        return N_("La chèvre a mangé le chou !");
    case Outcome::ToutMange:
        return N_("La chèvre a mangé le chou ! Le loup a mangé la chèvre !");
    case Outcome::Playing:
    case Outcome::Won:
        break;
    }
    return {};
}

} // namespace

std::string_view message(Outcome outcome, int language)
{
    return text::translate(language, frenchMessage(outcome));
}

std::string_view tripWord(std::int32_t trips, int language)
{
    return text::translatePlural(language, NN_("voyage", "voyages"), trips);
}

Outcome judge(const Banks &banks)
{
    const auto at = [&banks](Figure f) { return banks[std::size_t(f)]; };
    const Bank vincent = at(Figure::Vincent), loup = at(Figure::Loup);
    const Bank chevre = at(Figure::Chevre), chou = at(Figure::Chou);
    // Two are alone together when they share a bank the other two have left.
    if (loup == chevre && vincent != loup && chou != loup)
        return Outcome::LoupMangeChevre;
    if (chou == chevre && vincent != chevre && loup != chevre)
        return Outcome::ChevreMangeChou;
    if (loup == Bank::Right && chevre == Bank::Right && chou == Bank::Right)
        return Outcome::Won;
    if (loup == Bank::Left && chevre == Bank::Left && chou == Bank::Left && vincent != Bank::Left)
        return Outcome::ToutMange;
    return Outcome::Playing;
}

bool Game::canCross(Figure figure) const
{
    return !over() && (figure == Figure::Vincent || bankOf(figure) == bankOf(Figure::Vincent));
}

bool Game::cross(Figure figure)
{
    if (!canCross(figure))
        return false;
    // Vincent stands where the figure does: both land on the other bank.
    const Bank to = opposite(bankOf(figure));
    banks[std::size_t(figure)] = to;
    banks[std::size_t(Figure::Vincent)] = to;
    // Past the largest count it wraps to the most negative, as a 32-bit
    // register does; counted unsigned, where wrapping is defined.
    trips = std::int32_t(std::uint32_t(trips) + 1u);
    outcome = judge(banks);
    return true;
}

} // namespace rivanelle
