// The game's model on its own, without a window: every position and move
// held against the rules told again in RiverModel.h, and the cases worth
// naming as one table.

#include "Game.h"
#include "RiverModel.h"

#include <QTest>

#include <limits>

using namespace rivanelle;

Q_DECLARE_METATYPE(rivanelle::Figure)
Q_DECLARE_METATYPE(rivanelle::Outcome)

namespace {

// "LLLL": Vincent's bank, then the wolf's, the goat's and the cabbage's.
Banks banksOf(const char *text)
{
    Banks banks{};
    for (Figure f : allFigures)
        banks[std::size_t(f)] = text[int(f)] == 'R' ? Bank::Right : Bank::Left;
    return banks;
}

QString textOf(const Banks &banks)
{
    QString text;
    for (Bank b : banks)
        text += b == Bank::Right ? QLatin1Char('R') : QLatin1Char('L');
    return text;
}

// The independent model numbers the figures as this one does.
river::Position positionOf(const Banks &banks)
{
    river::Position p = 0;
    for (Figure f : allFigures) {
        if (banks[std::size_t(f)] == Bank::Right)
            p |= 1u << int(f);
    }
    return p;
}

QString messageOf(Outcome outcome)
{
    const std::string_view text = message(outcome);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

class TestGame : public QObject
{
    Q_OBJECT

private slots:
    void newGame()
    {
        const Game game;
        QCOMPARE(textOf(game.banks), QStringLiteral("LLLL"));
        QCOMPARE(game.trips, 0);
        QCOMPARE(game.outcome, Outcome::Playing);
    }

    void moves_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<Figure>("figure");
        QTest::addColumn<bool>("crossed");
        QTest::addColumn<QString>("to");
        QTest::addColumn<Outcome>("outcome");
        const auto row = [](const char *name, const char *from, Figure f, bool crossed, const char *to, Outcome o) {
            QTest::newRow(name) << QString::fromLatin1(from) << f << crossed << QString::fromLatin1(to) << o;
        };
        row("goat first: wolf and cabbage may stay", "LLLL", Figure::Chevre, true, "RLRL", Outcome::Playing);
        row("Vincent alone first: all three left", "LLLL", Figure::Vincent, true, "RLLL", Outcome::ToutMange);
        row("wolf first: goat and cabbage left", "LLLL", Figure::Loup, true, "RRLL", Outcome::ChevreMangeChou);
        row("cabbage first: wolf and goat left", "LLLL", Figure::Chou, true, "RLLR", Outcome::LoupMangeChevre);
        row("Vincent away: the wolf cannot cross", "RLRL", Figure::Loup, false, "RLRL", Outcome::Playing);
        row("Vincent brings the goat back", "RLRL", Figure::Chevre, true, "LLLL", Outcome::Playing);
        row("Vincent leaves wolf and goat on the right", "RRRL", Figure::Vincent, true, "LRRL", Outcome::LoupMangeChevre);
        row("the goat cannot cross without Vincent", "LLRL", Figure::Chevre, false, "LLRL", Outcome::Playing);
        row("the goat joins the others", "LRLR", Figure::Chevre, true, "RRRR", Outcome::Won);
        // Unreachable in play, judged all the same: the win does not look at Vincent.
        row("all three across, Vincent back", "RRRR", Figure::Vincent, true, "LRRR", Outcome::Won);
    }

    void moves()
    {
        QFETCH(QString, from);
        QFETCH(Figure, figure);
        QFETCH(bool, crossed);
        QFETCH(QString, to);
        QFETCH(Outcome, outcome);
        Game game;
        game.banks = banksOf(qPrintable(from));
        QCOMPARE(game.canCross(figure), crossed);
        QCOMPARE(game.cross(figure), crossed);
        QCOMPARE(textOf(game.banks), to);
        QCOMPARE(game.trips, crossed ? 1 : 0);
        QCOMPARE(game.outcome, outcome);
    }

    // Every position and figure, against the rules told independently.
    void agreesWithTheRulesEverywhere()
    {
        for (river::Position p = 0; p < 16; ++p) {
            for (Figure f : allFigures) {
                Game game;
                for (Figure g : allFigures)
                    game.banks[std::size_t(g)] = river::onRight(p, river::Figure(g)) ? Bank::Right : Bank::Left;
                river::Board board;
                board.position = p;
                const bool right = river::onRight(p, river::Figure(f));
                const bool expected = board.click(river::Figure(f), right);
                const QString what = QStringLiteral("%1, %2").arg(river::banks(p)).arg(int(f));
                QVERIFY2(game.cross(f) == expected, qPrintable(what));
                QVERIFY2(positionOf(game.banks) == board.position, qPrintable(what));
                if (!expected)
                    continue;
                // The independent model judges by what is eaten; it has no
                // rule for the unreachable "all across, Vincent behind".
                const bool reachable = !(p == river::goal);
                if (reachable) {
                    QVERIFY2(game.over() == (board.outcome != river::Outcome::Playing), qPrintable(what));
                    QVERIFY2(messageOf(game.outcome) == board.message, qPrintable(what));
                }
            }
        }
    }

    void endedGameRefusesEveryone()
    {
        for (Outcome outcome : {Outcome::LoupMangeChevre, Outcome::ChevreMangeChou, Outcome::ToutMange, Outcome::Won}) {
            Game game;
            game.outcome = outcome;
            const Game before = game;
            for (Figure f : allFigures) {
                QVERIFY(!game.cross(f));
                QVERIFY(game == before);
            }
        }
    }

    void tripsAndTheirWord_data()
    {
        QTest::addColumn<int>("trips");
        QTest::addColumn<QString>("word");
        for (int n : {0, 1})
            QTest::addRow("%d", n) << n << QStringLiteral("voyage");
        for (int n : {2, 7, 100, std::numeric_limits<int>::max()})
            QTest::addRow("%d", n) << n << QStringLiteral("voyages");
        // Past the largest count the counter wraps to the most negative.
        QTest::addRow("wrapped") << std::numeric_limits<int>::min() << QStringLiteral("voyage");
    }

    void tripsAndTheirWord()
    {
        QFETCH(int, trips);
        QFETCH(QString, word);
        const std::string_view text = tripWord(trips);
        QCOMPARE(QString::fromUtf8(text.data(), qsizetype(text.size())), word);
    }

    void counterWrapsWithoutOverflow()
    {
        Game game;
        game.trips = std::numeric_limits<std::int32_t>::max();
        QVERIFY(game.cross(Figure::Chevre));
        QCOMPARE(game.trips, std::numeric_limits<std::int32_t>::min());
    }
};

QTEST_APPLESS_MAIN(TestGame)
#include "tst_game.moc"
