// The game's model on its own, without a window: every position and move
// held against the rules told again in RiverModel.h, and the cases worth
// naming as one table. Then what the windows do with it (Play, Animation),
// through the table of cases the web module's test plays too.

#include "cases/GameCases.h"
#include "game/Animation.h"
#include "game/Game.h"
#include "game/Play.h"
#include "RiverModel.h"

#include <QMap>
#include <QRegularExpression>
#include <QTest>

#include <array>
#include <limits>
#include <vector>

using namespace rivanelle;

// Lets QVariant, and so the test tables, carry these two enums: moves_data streams them into
// columns and moves fetches them back by type. The macro must stand outside any namespace, hence
// the full names in spite of the using directive.
Q_DECLARE_METATYPE(rivanelle::Figure)
Q_DECLARE_METATYPE(rivanelle::Outcome)

namespace {

// "LLLL": Vincent's bank, then the wolf's, the goat's and the cabbage's.
Banks banksOf(const char *text)
{
    // The text must have a letter for each figure, as it is indexed by the figure's number. Any
    // letter other than R reads as the left bank: "RLRL" puts Vincent and the goat on the right,
    // the wolf and the cabbage on the left.
    Banks banks{};
    for (Figure f : allFigures)
        banks[std::size_t(f)] = text[int(f)] == 'R' ? Bank::Right : Bank::Left;
    return banks;
}

QString textOf(const Banks &banks)
{
    // Goes through the banks in index order, the order banksOf reads, so a position survives the
    // trip to text and back and can be compared as a readable string.
    QString text;
    for (Bank b : banks)
        text += b == Bank::Right ? QLatin1Char('R') : QLatin1Char('L');
    return text;
}

// The independent model numbers the figures as this one does.
river::Position positionOf(const Banks &banks)
{
    // One bit a figure, set when it is on the right: "RLRL" sets bits 0 and 2 and gives 5, "LLLL"
    // gives 0 and "RRRR" gives 15.
    river::Position p = 0;
    for (Figure f : allFigures) {
        if (banks[std::size_t(f)] == Bank::Right)
            p |= 1u << int(f);
    }
    return p;
}

QString messageOf(Outcome outcome)
{
    // The size is passed along because a string_view does not promise a terminating zero.
    const std::string_view text = message(outcome);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Play itself, as the cases' checks call a front end.
struct PlayFront
{
    // Held by value, so each test that makes a front starts from a new game in the default
    // language, whatever other tests have done.
    Play play;

    Effect press(Window window, int control, Play::Ms now) { return play.press(window, control, now); }
    Play::KeyTarget keyTarget(Window window, const KeyPress &key) { return play.keyTarget(window, key); }
    bool shown(Window window, int control) { return play.view(window, control).shown; }
    bool enabled(Window window, int control) { return play.view(window, control).enabled; }
    // Copied into a string of its own, so that a check can keep the text across later calls.
    std::string text(Window window, int control) { return std::string(play.view(window, control).text); }
    layout::Colour colour(Window window) { return play.colour(window); }
    void activated(Window window, Play::Ms now) { play.activated(window, now); }
    bool tick(Play::Ms now) { return play.tick(now); }
    void setLanguage(int language) { play.setLanguage(language); }
    int frame() { return play.animation().frame(); }
    // Empty when no frame change is waiting, which differs from a change due at time 0.
    std::optional<Play::Ms> due() { return play.animation().due(); }
    Placed placeOver(const double (&over)[4], double width, double height, double areaWidth, double areaHeight)
    {
        // The qualified name is needed here and in fitScale: unqualified, it would find this
        // member first and not the game's function.
        return rivanelle::placeOver(over, width, height, areaWidth, areaHeight);
    }
    double fitScale(double width, double height, double areaWidth, double areaHeight, bool fills)
    {
        return rivanelle::fitScale(width, height, areaWidth, areaHeight, fills);
    }
};

// Runs `check` with a recorder of mismatches; they fail the test together.
#define CHECK_CASE(check)                                                                                     \
    do {                                                                                                      \
        QStringList mismatches;                                                                               \
        const auto fail = [&mismatches](const std::string &what) { mismatches << QString::fromStdString(what); }; \
        check;                                                                                                \
        QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.join(QLatin1Char('\n'))));                       \
    } while (false)

// A row for each case of a table, by its name.
template <class Table>
void caseRows(const Table &table)
{
    // A row holds just the position of its case, and the test looks the case up again by it. The
    // cast to int matters, since a streamed value must have exactly its column's type.
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < std::size(table); ++i)
        QTest::newRow(std::string(table[i].name).c_str()) << int(i);
}

} // namespace

// Qt Test runs a slot once for each row that the slot of the same name with _data has filled in.
// The tests share no member: each builds its own Game, Play or Animation, so they can run alone or
// in any order. Times are plain numbers handed in, so nothing here waits on a real clock.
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
        // Streams the values in the order the columns were added above; both order and types must
        // be kept in step with them.
        const auto row = [](const char *name, const char *from, Figure f, bool crossed, const char *to, Outcome o) {
            QTest::newRow(name) << QString::fromLatin1(from) << f << crossed << QString::fromLatin1(to) << o;
        };
        // Vincent goes with whoever crosses, so letters 1 and 3 flip together: LLLL becomes RLRL.
        row("goat first: wolf and cabbage may stay", "LLLL", Figure::Chevre, true, "RLRL", Outcome::Playing);
        row("Vincent alone first: all three left", "LLLL", Figure::Vincent, true, "RLLL", Outcome::ToutMange);
        row("wolf first: goat and cabbage left", "LLLL", Figure::Loup, true, "RRLL", Outcome::ChevreMangeChou);
        row("cabbage first: wolf and goat left", "LLLL", Figure::Chou, true, "RLLR", Outcome::LoupMangeChevre);
        // Vincent is on the right and the wolf on the left, so the click is refused: banks, trips
        // and outcome must all stay as they were.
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
        // Just the banks are set: trips stay 0 and the outcome stays Playing, so a row can start
        // from a position that play would already have ended.
        game.banks = banksOf(qPrintable(from));
        // Asked before cross, which changes the banks the answer depends on. Both must tell the
        // same, as a front end may use the one to foresee the other.
        QCOMPARE(game.canCross(figure), crossed);
        QCOMPARE(game.cross(figure), crossed);
        QCOMPARE(textOf(game.banks), to);
        // A refused crossing is not counted.
        QCOMPARE(game.trips, crossed ? 1 : 0);
        QCOMPARE(game.outcome, outcome);
    }

    // Every position and figure, against the rules told independently.
    void agreesWithTheRulesEverywhere()
    {
        // A position is four bits, one a figure, so 0 to 15 covers them all, including those play
        // cannot reach; 5, for one, is RLRL.
        for (river::Position p = 0; p < 16; ++p) {
            for (Figure f : allFigures) {
                Game game;
                // The same position is set up in both models, here bank by bank and below as the
                // bits themselves.
                for (Figure g : allFigures)
                    game.banks[std::size_t(g)] = river::onRight(p, river::Figure(g)) ? Bank::Right : Bank::Left;
                river::Board board;
                board.position = p;
                // The independent model also wants the bank clicked. It is read from the position
                // before the move, so the click lands where the figure stands.
                const bool right = river::onRight(p, river::Figure(f));
                const bool expected = board.click(river::Figure(f), right);
                // Names the position and the figure in a failure, since this test has no rows to
                // tell its cases apart.
                const QString what = QStringLiteral("%1, %2").arg(river::banks(p)).arg(int(f));
                // This call makes the move as well as judging it; the comparison of positions
                // below relies on its having run.
                QVERIFY2(game.cross(f) == expected, qPrintable(what));
                QVERIFY2(positionOf(game.banks) == board.position, qPrintable(what));
                // A refusal is fully checked by now: both said no and both positions still agree.
                // No move was made, so there is no outcome to judge.
                if (!expected)
                    continue;
                // The independent model judges by what is eaten; it has no
                // rule for the unreachable "all across, Vincent behind".
                const bool reachable = !(p == river::goal);
                // Starting from the goal, the positions have still been compared above; just the
                // outcome and its message are left out.
                if (reachable) {
                    QVERIFY2(game.over() == (board.outcome != river::Outcome::Playing), qPrintable(what));
                    QVERIFY2(messageOf(game.outcome) == board.message, qPrintable(what));
                }
            }
        }
    }

    void endedGameRefusesEveryone()
    {
        // The banks stay at the start, LLLL, where everyone is on Vincent's bank and could cross.
        // A refusal can thus come from the outcome alone.
        for (Outcome outcome : {Outcome::LoupMangeChevre, Outcome::ChevreMangeChou, Outcome::ToutMange, Outcome::Won}) {
            Game game;
            game.outcome = outcome;
            // A copy of the whole state, so that the comparison also catches a refused click that
            // changes the banks, the trips or the outcome.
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
        // Asked without a language, tripWord must answer in French.
        const std::string_view text = tripWord(trips);
        QCOMPARE(QString::fromUtf8(text.data(), qsizetype(text.size())), word);
    }

    void counterWrapsWithoutOverflow()
    {
        Game game;
        // The goat's crossing from the start is legal, so the count goes up by one from 2147483647
        // and must come out as -2147483648. Plain signed addition would be undefined there, so the
        // counter must not rely on it.
        game.trips = std::numeric_limits<std::int32_t>::max();
        QVERIFY(game.cross(Figure::Chevre));
        QCOMPARE(game.trips, std::numeric_limits<std::int32_t>::min());
    }

    // ---- What the windows do with the game: the shared cases ----

    void games_data() { caseRows(cases::games); }
    void games()
    {
        QFETCH(int, index);
        const cases::GameCase &c = cases::games[index];
        PlayFront front;
        // The name fail comes from the macro, which declares it around the check. A recorded
        // mismatch ends the test here, so the comparisons below run just for a case that passed.
        CHECK_CASE(cases::checkGame(front, c, fail));
        // What the board shows is the game's state.
        const Game &game = front.play.game();
        QCOMPARE(textOf(game.banks), QString::fromUtf8(c.banks.data(), qsizetype(c.banks.size())));
        QCOMPARE(game.trips, c.trips);
        QCOMPARE(game.outcome, c.outcome);
    }

    void presses_data() { caseRows(cases::presses); }
    void presses()
    {
        QFETCH(int, index);
        const cases::PressCase &c = cases::presses[index];
        PlayFront front;
        // For an effect that opens neither window both flags are false, and the checks then demand
        // that both windows are shut.
        CHECK_CASE(cases::checkPress(front, c, fail));
        // The windows a press opens and closes are so.
        const bool rules = c.effect == Effect::OpenRules, solution = c.effect == Effect::OpenSolution;
        QCOMPARE(front.play.isOpen(Window::Rules), rules);
        QCOMPARE(front.play.isOpen(Window::Solution), solution);
        QVERIFY(front.play.isOpen(Window::Board));
    }

    void closingWindows()
    {
        Play play;
        // The rules are opened from the board and the solution from the rules. Opening the second
        // must leave the first open, and the solution's exit icon must close its own window alone.
        play.press(Window::Board, cases::board("Image1"), 0);
        play.press(Window::Rules, cases::rules("Button1"), 0);
        QVERIFY(play.isOpen(Window::Rules) && play.isOpen(Window::Solution));
        play.press(Window::Solution, cases::solution("Image3"), 0);
        QVERIFY(play.isOpen(Window::Rules) && !play.isOpen(Window::Solution));
        // A close box closes the others; the board stays.
        play.closed(Window::Rules);
        play.closed(Window::Board);
        QVERIFY(!play.isOpen(Window::Rules) && play.isOpen(Window::Board));
    }

    void keys_data() { caseRows(cases::keys); }
    void keys()
    {
        QFETCH(int, index);
        PlayFront front;
        CHECK_CASE(cases::checkKey(front, cases::keys[index], fail));
    }

    void english()
    {
        PlayFront front;
        // The replay is handed over as a call of its own because PlayFront has no such member for
        // the check to use.
        CHECK_CASE(cases::checkEnglish(front, [&front] { front.play.replay(); }, fail));
    }

    // ---- Languages ----

    void languageChosen_data()
    {
        QTest::addColumn<QStringList>("preferences");
        QTest::addColumn<QString>("language");
        const auto row = [](const char *name, const QStringList &preferences, const char *language) {
            QTest::newRow(name) << preferences << QString::fromLatin1(language);
        };
        // With no usable preference the choice falls back to French, as it does below for
        // languages not on offer and for C and POSIX.
        row("nothing said", {}, "fr");
        row("a POSIX locale", {"en_GB.UTF-8"}, "en");
        row("a language tag", {"en-US"}, "en");
        row("capitals", {"EN"}, "en");
        row("a locale with a modifier", {"en@quot"}, "en");
        row("French", {"fr_CA.UTF-8", "en"}, "fr");
        // The order of preference decides, not the order of the languages on offer: German is
        // passed over and French, next in line, wins over English.
        row("the first that we have", {"de_DE", "fr", "en"}, "fr");
        row("the first that we have, English", {"de", "en_US", "fr"}, "en");
        row("none that we have", {"de_DE.UTF-8", "pt-BR"}, "fr");
        row("C and POSIX", {"C", "POSIX", "C.UTF-8"}, "fr");
        row("empty entries", {"", "_GB", "en"}, "en");
        // The language part must match as a whole: "eng" is longer than "en" and "e" shorter, so
        // neither counts as English.
        row("not a prefix", {"eng", "e"}, "fr");
    }
    void languageChosen()
    {
        QFETCH(QStringList, preferences);
        QFETCH(QString, language);
        // Owns the characters that the views below point into. It must be filled before the views
        // are made, because a growing vector moves its strings and would leave earlier views
        // dangling.
        std::vector<std::string> names;
        for (const QString &p : preferences)
            names.push_back(p.toStdString());
        const std::vector<std::string_view> views(names.begin(), names.end());
        QCOMPARE(toQString(text::code(text::choose(views))), language);
    }

    // Each language's own rule: French counts none as one, English as many.
    void plurals_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("words"); // for 0, 1, 2, 11, 101 trips
        QTest::newRow("fr") << "fr" << QStringList{"voyage", "voyage", "voyages", "voyages", "voyages"};
        QTest::newRow("en") << "en" << QStringList{"trips", "trip", "trips", "trips", "trips"};
    }
    void plurals()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, words);
        const std::string code = language.toStdString();
        const std::string_view preferences[] = {code};
        const int chosen = text::choose(preferences);
        // Guards the words below: a code that was not recognised would fall back to French, and
        // the test would then judge the wrong language's plurals.
        QCOMPARE(toQString(text::code(chosen)), language);
        QStringList said;
        for (int n : {0, 1, 2, 11, 101})
            said << toQString(tripWord(n, chosen));
        QCOMPARE(said, words);
    }

    // In every language: the keys of a window are apart from each other and
    // from its button's mnemonic, and each picture's tooltip names its key,
    // so that a translation cannot leave a key that two controls share or
    // that the player is told wrong.
    void keysApartAndNamed()
    {
        for (int language = 0; language < text::languageCount(); ++language) {
            Play play(language);
            for (Window window : {Window::Board, Window::Rules, Window::Solution}) {
                const layout::Form &form = layoutOf(window);
                // Made anew for each window and language, so the same key may serve in two
                // windows.
                QMap<QString, QString> owners; // key -> what it presses
                for (int i = 0; i < int(form.controls.size()); ++i) {
                    const layout::Control &c = form.controls[std::size_t(i)];
                    const QString where = toQString(text::code(language)) + QLatin1Char(' ') + toQString(form.name)
                        + QLatin1Char('-') + toQString(c.name);
                    QString key = toQString(play.labels(window, i).key);
                    // A button's key is the letter after the ampersand in its caption: "&Abc"
                    // would give A. It is raised to a capital to compare equal with the pictures'
                    // keys.
                    if (c.kind == layout::Kind::Button) {
                        const QString caption = toQString(play.view(window, i).text);
                        const qsizetype at = caption.indexOf(QLatin1Char('&'));
                        QVERIFY2(at >= 0 && at + 1 < caption.size(), qPrintable(where + ": no mnemonic"));
                        key = caption.at(at + 1).toUpper();
                    } else if (!key.isEmpty()) {
                        const QString tip = toQString(play.labels(window, i).toolTip);
                        // Escape is not looked for by name. The pattern is then just two word
                        // boundaries, which any tooltip with a word in it meets.
                        const QString named = key == QLatin1String("Escape") ? QString() : key;
                        // The word boundaries make the key stand alone: G is found in "Goat (G)"
                        // but not in "Goat".
                        QVERIFY2(tip.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(named))),
                                 qPrintable(where + ": the tooltip \"" + tip + "\" does not name " + key));
                        QVERIFY2(key.size() > 1 || (key.at(0) >= QLatin1Char('A') && key.at(0) <= QLatin1Char('Z')),
                                 qPrintable(where + ": " + key + " is no capital letter"));
                    }
                    // Controls without a key have nothing to clash with.
                    if (key.isEmpty())
                        continue;
                    // A figure's two pictures share their key.
                    const QString owner = toQString(play.labels(window, i).accessibleName);
                    // Tests for the key first, because reading a missing one with owners[key]
                    // would insert an empty owner.
                    QVERIFY2(!owners.contains(key) || owners[key] == owner,
                             qPrintable(where + ": " + key + " also presses " + owners[key]));
                    owners[key] = owner;
                }
            }
        }
    }

    void animationSchedule()
    {
        PlayFront front;
        // Both checks use the same front, the start first, while its Play is still new.
        CHECK_CASE(cases::checkStart(front, fail));
        CHECK_CASE(cases::checkSchedule(front, fail));
    }

    void placement()
    {
        PlayFront front;
        CHECK_CASE(cases::checkPlacements(front, fail));
    }

    // The counter as a 32-bit register shows it, past its largest count too.
    void counterText_data()
    {
        QTest::addColumn<int>("trips");
        QTest::addColumn<QString>("counter");
        QTest::addColumn<QString>("word");
        const int most = std::numeric_limits<int>::max(), least = std::numeric_limits<int>::min();
        QTest::newRow("largest") << most << QStringLiteral("2147483647") << QStringLiteral("voyages");
        QTest::newRow("wrapped") << least << QStringLiteral("-2147483648") << QStringLiteral("voyage");
        QTest::newRow("below zero") << -10 << QStringLiteral("-10") << QStringLiteral("voyage");
    }
    void counterText()
    {
        QFETCH(int, trips);
        QFETCH(QString, counter);
        QFETCH(QString, word);
        Play play;
        Game game;
        game.trips = trips;
        // Puts a whole Game in place at once, since no test could reach such counts by playing.
        play.resume(game);
        const auto text = [&](const char *name) {
            const std::string_view t = play.view(Window::Board, cases::board(name)).text;
            return QString::fromUtf8(t.data(), qsizetype(t.size()));
        };
        QCOMPARE(text("Label3"), counter);
        QCOMPARE(text("Label4"), word);
    }

    // ---- The animation's clock on its own ----

    // Ten times the stored hundredths, held between 50 ms and 10 s.
    void animationDelays()
    {
        // Static, so that the delays outlive the Animation made from a view of them.
        static constexpr std::array<int, 9> stored{0, 3, 5, 6, 999, 1000, 1001, -1, 100};
        const Animation animation(stored);
        // At the low end 3 would give 30 and is raised to 50, while 6 gives its own 60. At the
        // high end 999 gives 9990, 1000 just reaches the ceiling, and 1001 would give 10010 and is
        // cut to 10000.
        const int expected[] = {50, 50, 50, 60, 9990, 10000, 10000, 50, 1000};
        for (std::size_t i = 0; i < stored.size(); ++i)
            QCOMPARE(animation.delay(int(i)), expected[i]);
        // Outside the frames the answer is 0, not the floor of 50, so a missing frame can be told
        // from a short one.
        QCOMPARE(animation.delay(-1), 0);
        QCOMPARE(animation.delay(int(stored.size())), 0);
    }

    void animationStartsAndStops()
    {
        static constexpr std::array<int, 3> stored{10, 20, 30};
        Animation animation(stored);
        QVERIFY(!animation.animating() && !animation.due());
        animation.setAnimating(true, 1000);
        // Frame 0 stores 10 hundredths, that is 100 ms, and 1000 + 100 = 1100.
        QCOMPARE(animation.due(), std::optional<Animation::Ms>(1100));
        // Started again: no restart.
        animation.setAnimating(true, 1050);
        QCOMPARE(animation.due(), std::optional<Animation::Ms>(1100));
        // A change is due at its very time, not just after it.
        QVERIFY(animation.advance(1100));
        QCOMPARE(animation.frame(), 1);
        // Stopped, it keeps its frame and nothing is due; stopping twice is
        // the same; started again, the frame's whole delay.
        animation.setAnimating(false, 1150);
        animation.setAnimating(false, 1160);
        QVERIFY(!animation.due());
        QVERIFY(!animation.advance(5000));
        QCOMPARE(animation.frame(), 1);
        animation.setAnimating(true, 6000);
        // Frame 1 lasts 200 ms, so 6000 + 200. The 150 ms that were left when it stopped at 1150
        // are forgotten.
        QCOMPARE(animation.due(), std::optional<Animation::Ms>(6200));
    }

    void animationSetFrame()
    {
        static constexpr std::array<int, 3> stored{10, 20, 30};
        Animation animation(stored);
        animation.setAnimating(true, 0);
        animation.setFrame(2, 40);
        QCOMPARE(animation.frame(), 2);
        // The wait counts from the moment the frame was set: 40 plus frame 2's 300 ms. What was
        // left of frame 0's wait is dropped.
        QCOMPARE(animation.due(), std::optional<Animation::Ms>(340));
        // The frame shown, or one out of range: nothing changes, not even
        // when the next is due.
        for (int index : {2, -1, 3}) {
            // Had the call restarted the wait at 100, the next change would be due at 400.
            animation.setFrame(index, 100);
            QCOMPARE(animation.frame(), 2);
            QCOMPARE(animation.due(), std::optional<Animation::Ms>(340));
        }
        QVERIFY(animation.advance(340));
        // After the last frame comes the first again.
        QCOMPARE(animation.frame(), 0);
        // Stopped, a frame shows at once and nothing becomes due.
        animation.setAnimating(false, 400);
        animation.setFrame(1, 400);
        QCOMPARE(animation.frame(), 1);
        QVERIFY(!animation.due());
    }

    // One frame has nothing to change to; no frame neither.
    void animationWithoutChange()
    {
        static constexpr std::array<int, 1> one{10};
        for (std::span<const int> frames : {std::span<const int>(one), std::span<const int>()}) {
            Animation animation(frames);
            animation.setAnimating(true, 0);
            // Being switched on and having a change due are separate: the animation counts as
            // running though nothing will ever be due.
            QVERIFY(animation.animating());
            QVERIFY(!animation.due());
            QVERIFY(!animation.advance(100000));
            QCOMPARE(animation.frame(), 0);
        }
    }
};

// Makes no application object, which the model does not need; a test that opens a window could not
// use this main.
QTEST_APPLESS_MAIN(TestGame)
#include "tst_game.moc"
