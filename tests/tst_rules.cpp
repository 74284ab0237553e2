#include "Fixture.h"
#include "RiverModel.h"
#include "Unit1.h"
#include "forms/Graphics.h"

#include <QTest>

#include <array>
#include <optional>
#include <queue>

using namespace river;

namespace {

// Breadth-first over the 16 positions; a position where something is eaten
// ends the game and leads nowhere.
struct Search
{
    std::array<int, 16> trips;
    std::array<std::vector<Position>, 16> shortestPaths; // one each, from the start
    std::array<int, 16> waysIn{}; // shortest paths reaching each position

    Search()
    {
        trips.fill(-1);
        trips[start] = 0;
        // Not "= {start}": GCC 14 under the sanitizers warns, wrongly, that
        // assigning a one-element list reads past it (-Warray-bounds).
        shortestPaths[start].push_back(start);
        waysIn[start] = 1;
        std::queue<Position> queue;
        queue.push(start);
        while (!queue.empty()) {
            const Position p = queue.front();
            queue.pop();
            if (outcomeOf(p) != Outcome::Playing)
                continue;
            for (Position next : crossings(p)) {
                if (trips[next] == -1) {
                    trips[next] = trips[p] + 1;
                    shortestPaths[next] = shortestPaths[p];
                    shortestPaths[next].push_back(next);
                    queue.push(next);
                }
                if (trips[next] == trips[p] + 1)
                    waysIn[next] += waysIn[p];
            }
        }
    }
};

// The picture to click to go from one position to the next.
QString pictureFor(Position from, Position to)
{
    const Position moved = (from ^ to) & ~(1u << Vincent);
    for (const Picture &p : pictures) {
        const bool carried = p.figure == Vincent ? !moved : (moved & (1u << p.figure)) != 0;
        if (carried && p.right == onRight(from, Vincent))
            return QLatin1String(p.name);
    }
    qFatal("no picture takes %s to %s", qPrintable(banks(from)), qPrintable(banks(to)));
}

} // namespace

class RulesTest : public QObject
{
    Q_OBJECT

private slots:
    void sevenTripsIsTheFewestThatWins()
    {
        const Search search;
        QCOMPARE(search.trips[goal], 7);
        // The goat must go first and come back once: the wolf and the cabbage
        // may be taken in either order, and that is all.
        QCOMPARE(search.waysIn[goal], 2);
        // Every one of the ten positions where nothing is eaten can be reached.
        int safe = 0;
        for (Position p = 0; p < 16; ++p)
            safe += search.trips[p] >= 0 && eaten(p).isEmpty();
        QCOMPARE(safe, 10);
    }

    void animatedOrderIsAShortestWin()
    {
        const Search search;
        Board board;
        for (const QString &name : Fixture::solution()) {
            const Picture picture = pictureNamed(name);
            QVERIFY2(board.click(picture.figure, picture.right), qPrintable(name));
            // Each crossing keeps to a shortest way.
            QCOMPARE(search.trips[board.position], board.trips);
            if (board.trips < 7)
                QCOMPARE(board.outcome, Outcome::Playing);
        }
        QCOMPARE(board.outcome, Outcome::Won);
        QCOMPARE(board.trips, search.trips[goal]);
    }

    void everyReachablePositionReadsTheSameOnTheBoard_data()
    {
        QTest::addColumn<std::vector<Position>>("path");
        const Search search;
        for (Position p = 0; p < 16; ++p) {
            if (search.trips[p] >= 0)
                QTest::newRow(qPrintable(banks(p))) << search.shortestPaths[p];
        }
    }

    void everyReachablePositionReadsTheSameOnTheBoard()
    {
        QFETCH(std::vector<Position>, path);
        Fixture fixture;
        QStringList clicks;
        for (size_t i = 1; i < path.size(); ++i)
            clicks.append(pictureFor(path[i - 1], path[i]));
        Fixture::play(clicks);
        const Position p = path.back();
        QCOMPARE(Fixture::banks(), banks(p));
        QCOMPARE(compteur, int(path.size()) - 1);
        const Outcome outcome = outcomeOf(p);
        QCOMPARE(Form1->Label1->caption(), eaten(p));
        QCOMPARE(Form1->color(), outcome == Outcome::Playing ? clBlue : outcome == Outcome::Lost ? clBlack : clLime);
        QCOMPARE(!Form1->Label2->isHidden(), outcome == Outcome::Won);
        QCOMPARE(Form1->Vincent1->isEnabled(), outcome == Outcome::Playing);
    }
};

QTEST_MAIN(RulesTest)
#include "tst_rules.moc"
