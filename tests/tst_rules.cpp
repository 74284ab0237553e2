#include "Fixture.h"
#include "RiverModel.h"
#include "desktop/Unit1.h"
#include "forms/Graphics.h"

#include <QTest>

#include <map>
#include <queue>
#include <vector>

namespace {

using rivanelle::Bank;
using rivanelle::Figure;
using rivanelle::Game;

// The game's own rules searched breadth first from the start: every position
// they let a player reach, the fewest trips to it, one shortest way there and
// how many shortest ways there are. A game that has ended leads nowhere.
struct Search
{
    struct Reached
    {
        int trips;
        std::vector<Figure> path; // the figure taken across on each trip
        int ways;
        rivanelle::Outcome outcome;
    };
    std::map<rivanelle::Banks, Reached> reached;

    Search()
    {
        const Game start;
        reached[start.banks] = {0, {}, 1, start.outcome};
        std::queue<Game> queue;
        queue.push(start);
        while (!queue.empty()) {
            const Game game = queue.front();
            queue.pop();
            const Reached from = reached.at(game.banks);
            for (Figure figure : rivanelle::allFigures) {
                Game next = game;
                if (!next.cross(figure))
                    continue;
                auto [at, added] = reached.try_emplace(next.banks, Reached{next.trips, from.path, 0, next.outcome});
                if (added) {
                    at->second.path.push_back(figure);
                    queue.push(next);
                }
                if (at->second.trips == next.trips)
                    at->second.ways += from.ways;
            }
        }
    }

    const Reached &win() const
    {
        return reached.at({Bank::Right, Bank::Right, Bank::Right, Bank::Right});
    }
};

// The board picture that takes `figure` across from where Vincent stands.
QString pictureFor(const rivanelle::Banks &banks, Figure figure)
{
    const Bank vincent = banks[std::size_t(Figure::Vincent)];
    for (const rivanelle::layout::FigurePicture &p : rivanelle::layout::figurePictures) {
        if (p.figure == figure && p.bank == vincent)
            return toQString(p.name);
    }
    qFatal("no picture of that figure");
}

river::Position positionOf(const rivanelle::Banks &banks)
{
    // The reference model numbers the figures as the game does.
    river::Position p = 0;
    for (Figure f : rivanelle::allFigures)
        p |= banks[std::size_t(f)] == Bank::Right ? 1u << unsigned(f) : 0u;
    return p;
}

} // namespace

class RulesTest : public QObject
{
    Q_OBJECT

private slots:
    void sevenTripsIsTheFewestThatWins()
    {
        const Search search;
        QCOMPARE(search.win().trips, 7);
        // The goat must go first and come back once: the wolf and the cabbage
        // may be taken in either order, and that is all.
        QCOMPARE(search.win().ways, 2);
        // Every one of the ten positions where nothing is eaten can be reached.
        int safe = 0;
        for (const auto &[banks, reached] : search.reached)
            safe += reached.outcome == rivanelle::Outcome::Playing || reached.outcome == rivanelle::Outcome::Won;
        QCOMPARE(safe, 10);
    }

    // The solution the animation shows, played on the board, wins by a
    // shortest way, every step on one.
    void animatedOrderIsAShortestWin()
    {
        Fixture fixture;
        const Search search;
        for (const QString &name : Fixture::solution()) {
            const qint32 before = compteur;
            Fixture::play({name});
            QCOMPARE(compteur, before + 1);
            QCOMPARE(search.reached.at(jeu.game().banks).trips, compteur);
        }
        QCOMPARE(Fixture::banks(), QStringLiteral("RRRR"));
        QVERIFY(!Form1->Label2->isHidden());
        QCOMPARE(compteur, search.win().trips);
    }

    // Each position the rules allow, reached on the board by clicks, reads as
    // the rules told again say it should.
    void everyReachablePositionReadsTheSameOnTheBoard_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<unsigned>("position");
        const Search search;
        for (const auto &[banks, reached] : search.reached) {
            QStringList clicks;
            Game game;
            for (Figure figure : reached.path) {
                clicks.append(pictureFor(game.banks, figure));
                game.cross(figure);
            }
            const river::Position p = positionOf(banks);
            QTest::newRow(qPrintable(river::banks(p))) << clicks << p;
        }
    }

    void everyReachablePositionReadsTheSameOnTheBoard()
    {
        QFETCH(QStringList, clicks);
        QFETCH(unsigned, position);
        Fixture fixture;
        Fixture::play(clicks);
        QCOMPARE(Fixture::banks(), river::banks(position));
        QCOMPARE(compteur, int(clicks.size()));
        const river::Outcome outcome = river::outcomeOf(position);
        QCOMPARE(Form1->Label1->caption(), river::eaten(position));
        QCOMPARE(Form1->color(), outcome == river::Outcome::Playing ? clBlue
                                 : outcome == river::Outcome::Lost  ? clBlack
                                                                    : clLime);
        QCOMPARE(!Form1->Label2->isHidden(), outcome == river::Outcome::Won);
        QCOMPARE(Form1->Vincent1->isEnabled(), outcome == river::Outcome::Playing);
    }
};

QTEST_MAIN(RulesTest)
#include "tst_rules.moc"
