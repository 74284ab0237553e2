/*
 * Plays the river-crossing game on the real board with simulated clicks and key presses, then
 * checks what the board shows and counts. A fresh fixture is set up before every row and dropped
 * after it, while the forms, the game and the trip counter are reached as globals. The
 * table-driven tests bring the board to a state, act once or several times, and hand the result to
 * shared helpers that compare banks, counter, word, colour and message. Other tests grab the
 * window as an image and read single pixels, or send key events by hand where flags and timestamps
 * matter. A failed check inside a helper returns from that helper alone, so the test that called
 * it runs on.
 */
#include "Fixture.h"
#include "RiverModel.h"
#include "desktop/Startup.h"
#include "desktop/Unit1.h"
#include "desktop/Unit2.h"
#include "desktop/Unit3.h"
#include "forms/Graphics.h"
#include "forms/Platform.h"

#include <QApplication>
#include <QRegularExpression>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <limits>
#include <memory>
#include <optional>

using river::bothEaten;
using river::goatAteCabbage;
using river::Outcome;
using river::wolfAteGoat;

namespace {

// Filled in during static initialization, before QTEST_MAIN's main() creates the application, so
// Fixture::solution() must not need one.
const QStringList sevenTrips = Fixture::solution();

// Expected labels are built with the same function that tripWord() offers the program, so a wrong
// word would pass here; the literal words in counterWord_data() are what pin it down.
QString word(int trips)
{
    return toQString(rivanelle::tripWord(trips));
}

// Sets the game as it stands and has the board show it.
void resume(const rivanelle::Game &game)
{
    // The game is set first because verification() then draws from it; swapped, the board would
    // still show the earlier state.
    jeu.resume(game);
    Form1->verification();
}

// The figures' keys that do what clicks on these pictures do.
QString keysFor(const QStringList &clicks)
{
    // Both pictures of a pair belong to one figure, so "chevre1" and "chevre3" each add the same
    // letter. It reads the river tables and no widget, which lets data functions call it before a
    // board exists.
    QString keys;
    for (const QString &name : clicks)
        keys += QLatin1Char(river::figureKeys[river::pictureNamed(name).figure]);
    return keys;
}

// The two pictures of one figure, one for each bank. A crossing hides one and shows the other, so
// exactly one of them is shown at any time.
struct Pair
{
    TImage *left;
    TImage *right;
};

// Built anew from Form1 on each call, so the pointers are those of the current row's board; don't
// keep the list across rows.
QList<Pair> pairs()
{
    return {{Form1->Vincent1, Form1->Vincent3}, {Form1->loup1, Form1->loup3},
            {Form1->chevre1, Form1->chevre3}, {Form1->chou1, Form1->chou3}};
}

// The eight pictures that take clicks as figures. The arrow and the help icon are left out, since
// verifyOutcome() expects of these eight that they are disabled when the game ends.
QList<TImage *> figures()
{
    return {Form1->loup1, Form1->loup3, Form1->chevre1, Form1->chevre3,
            Form1->chou1, Form1->chou3, Form1->Vincent1, Form1->Vincent3};
}

// Masking off the alpha byte lets a result be compared with a colour's rgb() masked the same way,
// and makes black plain 0. The coordinates are image pixels, which match the layout's logical ones
// only at a device pixel ratio of 1.
QRgb pixel(const QImage &image, int x, int y)
{
    return image.pixel(x, y) & 0xffffff;
}

} // namespace

// QTest runs the private slots as tests and pairs each with the slot of the same name ending in
// _data. The verify helpers stand above that section because a slot there would be run as a test
// of its own.
class BoardTest : public QObject
{
    Q_OBJECT

    std::optional<Fixture> fixture;

    // Comparing the two flags with != fails both when a figure shows on two banks and when it
    // shows on none. The left picture's name in the failure tells which figure it was.
    void verifyOnePicturePerPair()
    {
        for (const Pair &pair : pairs())
            QVERIFY2(pair.left->isShown() != pair.right->isShown(), qPrintable(pair.left->objectName()));
    }

    // Ties everything that depends on the outcome together: blue, an arrow and live pictures while
    // playing, black after a loss, lime and the banner after a win. The message is passed in
    // because a loss has three possible texts, while the other two outcomes expect an empty one.
    void verifyOutcome(Outcome outcome, const QString &message)
    {
        const bool playing = outcome == Outcome::Playing;
        QCOMPARE(Form1->color(), playing ? clBlue : outcome == Outcome::Lost ? clBlack : clLime);
        QCOMPARE(Form1->fleche->isShown(), playing);
        QCOMPARE(Form1->Label2->isHidden(), outcome != Outcome::Won);
        QCOMPARE(Form1->Label1->caption(), message);
        for (TImage *picture : figures()) {
            QCOMPARE(picture->isEnabled(), playing);
            // The hand shows only over pictures that take clicks.
            QCOMPARE(picture->cursor().shape(), playing ? Qt::PointingHandCursor : Qt::ArrowCursor);
        }
    }

    // The banks, the counter and the outcome a row of the case table expects.
    void verifyExpectedBoard()
    {
        // The calling test's data function must declare these four columns with these names and
        // types, or the fetch aborts the run. The letters of banks stand for Vincent, wolf, goat
        // and cabbage in that order, L or R: "RLRL" is Vincent and the goat across.
        QFETCH(QString, banks);
        QFETCH(int, trips);
        QFETCH(Outcome, outcome);
        QFETCH(QString, message);
        QCOMPARE(Fixture::banks(), banks);
        QCOMPARE(compteur, trips);
        QCOMPARE(Form1->Label3->caption(), QString::number(trips));
        QCOMPARE(Form1->Label4->caption(), word(trips));
        verifyOutcome(outcome, message);
    }

    // Shared by the start-up and replay tests, so a replayed board is held to exactly what a new
    // one shows.
    void verifyInitialState()
    {
        QCOMPARE(Fixture::banks(), QStringLiteral("LLLL"));
        QCOMPARE(compteur, 0);
        QCOMPARE(Form1->Label3->caption(), QStringLiteral("0"));
        QCOMPARE(Form1->Label4->caption(), word(0));
        verifyOnePicturePerPair();
        verifyOutcome(Outcome::Playing, QString());
    }

private slots:
    // QTest calls these around each data row, not once per test, and calls cleanup() even after a
    // failed check, so a broken row can't leave its board to the next. Data functions run before
    // init(), so they must not touch Form1.
    void init() { fixture.emplace(); }
    void cleanup() { fixture.reset(); }

    void startsWithOnlyTheBoardShownCentred()
    {
        QCOMPARE(Application->MainForm(), Form1);
        QVERIFY(Form1->isVisible());
        QVERIFY(Form2->isHidden());
        QVERIFY(Form3->isHidden());
        QCOMPARE(Form1->windowTitle(), QStringLiteral("Rivanelle"));
        QCOMPARE(Form1->client()->size(), Fixture::clientSize(rivanelle::Window::Board));
        const QSize desktop = Form1->screen()->virtualSize();
        const QSize outer = Form1->frameGeometry().size();
        // The outer size, frame included, is centred on the whole virtual desktop. Integer
        // division drops a half pixel: 89 spare pixels put the window at 44. The desktop's origin
        // isn't added, so the check expects it at 0, 0.
        QCOMPARE(Form1->frameGeometry().topLeft(),
                 QPoint((desktop.width() - outer.width()) / 2, (desktop.height() - outer.height()) / 2));
        verifyInitialState();
    }

    void creatingTheBoardResetsTheCounter()
    {
        // The 42 only has to differ from 0, so that the reset by the second board can be seen.
        resume({{}, 42, rivanelle::Outcome::Playing});
        // A separate application object has no main form yet, so the first form it creates must
        // become its own, leaving the global Application's alone.
        TApplication again;
        TForm1 *board = nullptr;
        again.CreateForm(board);
        QCOMPARE(compteur, 0);
        QCOMPARE(again.MainForm(), board);
    }

    void crossings_data()
    {
        // Each row lists clicks by picture name and the board after the last one. A refused click
        // is listed but not counted, so trips may be smaller than the number of clicks.
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QString>("banks");
        QTest::addColumn<int>("trips");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QString>("message");

        QTest::newRow("goat first: wolf and cabbage may stay together")
            << QStringList{"chevre1"} << "RLRL" << 1 << Outcome::Playing << QString();
        QTest::newRow("wolf refused while Vincent is across")
            << QStringList{"chevre1", "loup1"} << "RLRL" << 1 << Outcome::Playing << QString();
        // After "chevre1" the board is RLRL, after "Vincent3" LLRL with 2 trips. The goat is then
        // on the right without Vincent, so "chevre3" changes nothing and the count stays 2.
        QTest::newRow("goat refused while Vincent is back on the left")
            << QStringList{"chevre1", "Vincent3", "chevre3"} << "LLRL" << 2 << Outcome::Playing << QString();
        QTest::newRow("bringing the goat back counts a trip")
            << QStringList{"chevre1", "chevre3"} << "LLLL" << 2 << Outcome::Playing << QString();
        QTest::newRow("Vincent alone first: both eaten")
            << QStringList{"Vincent1"} << "RLLL" << 1 << Outcome::Lost << bothEaten;
        QTest::newRow("wolf first: goat eats cabbage on the left")
            << QStringList{"loup1"} << "RRLL" << 1 << Outcome::Lost << goatAteCabbage;
        QTest::newRow("cabbage first: wolf eats goat on the left")
            << QStringList{"chou1"} << "RLLR" << 1 << Outcome::Lost << wolfAteGoat;
        // RLRL, LLRL, RRRL, then LRRL: the game is lost when Vincent leaves, not when the wolf
        // arrives, since he still guards the pair at the third trip. The losing trip is counted.
        QTest::newRow("wolf and goat left on the right")
            << QStringList{"chevre1", "Vincent3", "loup1", "Vincent3"} << "LRRL" << 4 << Outcome::Lost << wolfAteGoat;
        QTest::newRow("goat and cabbage left on the right")
            << QStringList{"chevre1", "Vincent3", "chou1", "Vincent3"} << "LLRR" << 4 << Outcome::Lost << goatAteCabbage;
        QTest::newRow("seven-trip win")
            << sevenTrips << "RRRR" << 7 << Outcome::Won << QString();
        // The cabbage goes before the wolf: RLRL, LLRL, RLRR, LLLR, RRLR, LRLR, RRRR. Bringing the
        // goat back at the fourth trip is what keeps it from the cabbage.
        QTest::newRow("mirror seven-trip win")
            << QStringList{"chevre1", "Vincent3", "chou1", "chevre3", "loup1", "Vincent3", "chevre1"}
            << "RRRR" << 7 << Outcome::Won << QString();
        // The seven-trip way with two detours of two trips each, Vincent going over and back alone
        // and the goat doing the same with him: 7 + 4 = 11. A win therefore can't depend on the
        // count.
        QTest::newRow("eleven-trip win")
            << QStringList{"chevre1", "Vincent3", "Vincent1", "Vincent3", "loup1", "chevre3",
                           "chevre1", "chevre3", "chou1", "Vincent3", "chevre1"}
            << "RRRR" << 11 << Outcome::Won << QString();
        // The first click already loses the game, so the three that follow must leave both the
        // banks and the count of 1 as they are.
        QTest::newRow("figures ignore clicks after a loss")
            << QStringList{"Vincent1", "Vincent3", "loup1", "chou1"} << "RLLL" << 1 << Outcome::Lost << bothEaten;
        QTest::newRow("figures ignore clicks after a win")
            << (sevenTrips + QStringList{"chevre3", "Vincent3", "loup3"}) << "RRRR" << 7 << Outcome::Won << QString();
    }

    void crossings()
    {
        QFETCH(QStringList, clicks);
        // Clicks are played one at a time, in the same game, so that the pictures are checked
        // after each crossing and not just at the end.
        for (const QString &name : clicks) {
            Fixture::play({name});
            verifyOnePicturePerPair();
        }
        verifyExpectedBoard();
    }

    void counterWord_data()
    {
        // "from" is the count the game is resumed with and "trips" the crossings then played,
        // which reaches the limits of 32 bits without two billion clicks.
        QTest::addColumn<qint32>("from");
        QTest::addColumn<int>("trips");
        QTest::addColumn<QString>("counter");
        QTest::addColumn<QString>("word");
        // Zero takes the singular, as in French; the plural starts at 2.
        QTest::newRow("0") << 0 << 0 << "0" << "voyage";
        QTest::newRow("1") << 0 << 1 << "1" << "voyage";
        QTest::newRow("2") << 0 << 2 << "2" << "voyages";
        QTest::newRow("7") << 0 << 7 << "7" << "voyages";
        QTest::newRow("100") << 0 << 100 << "100" << "voyages";
        const qint32 largest = std::numeric_limits<qint32>::max();
        // Starts at 2147483646, so one trip reaches the largest value, the second wraps to
        // -2147483648 and the third gives -2147483647.
        QTest::newRow("2^31 - 1") << largest - 1 << 1 << "2147483647" << "voyages";
        // The count wraps as a 32-bit register does, and the word follows its sign.
        QTest::newRow("wraps to -2^31") << largest - 1 << 2 << "-2147483648" << "voyage";
        QTest::newRow("-2^31 + 1") << largest - 1 << 3 << "-2147483647" << "voyage";
    }

    void counterWord()
    {
        QFETCH(qint32, from);
        QFETCH(int, trips);
        QFETCH(QString, counter);
        QFETCH(QString, word);
        const QPoint counterAt = Form1->Label3->pos();
        const QPoint wordAt = Form1->Label4->pos();
        // With 0 trips the loop below doesn't run, so that row checks the labels as resuming alone
        // sets them. Even passes click the left goat and odd ones the right, so each click lands
        // on the shown picture.
        resume({{}, from, rivanelle::Outcome::Playing});
        // The goat may shuttle forever: nothing is ever left alone with a partner.
        for (int i = 0; i < trips; ++i)
            Fixture::click(i % 2 ? Form1->chevre3 : Form1->chevre1);
        QCOMPARE(Form1->Label3->caption(), counter);
        QCOMPARE(Form1->Label4->caption(), word);
        // A long count grows into the word; the word keeps its place.
        QCOMPARE(Form1->Label3->pos(), counterAt);
        QCOMPARE(Form1->Label4->pos(), wordAt);
        verifyOutcome(Outcome::Playing, QString());
    }

    void clicksOutsideFiguresDoNothing_data()
    {
        // Every row must leave the board as "before" made it. The points are in the window's
        // logical pixels.
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QPoint>("at");
        // Places come from the layout table by name, because no board exists yet when this data
        // function runs.
        const auto middle = [](const char *name) { return river::areaOf(QLatin1String(name)).center(); };
        QTest::newRow("arrow") << QStringList() << middle("fleche");
        QTest::newRow("river") << QStringList() << QPoint(350, 130);
        QTest::newRow("left bank") << QStringList() << QPoint(70, 300);
        QTest::newRow("right bank") << QStringList() << QPoint(630, 300);
        QTest::newRow("blue strip") << QStringList() << QPoint(350, 60);
        QTest::newRow("counter label") << QStringList() << QPoint(34, 325);
        QTest::newRow("word label") << QStringList() << QPoint(55, 325);
        QTest::newRow("hidden goat's place") << QStringList() << middle("chevre3");
        QTest::newRow("hidden Vincent's place over the river") << QStringList() << middle("Vincent3");
        // The board is RRRL here and still in play, as Vincent is with the wolf and the goat. The
        // wolf's left place is thus bare bank on a live board, unlike the rows after a loss.
        QTest::newRow("hidden wolf's place after it crossed")
            << QStringList{"chevre1", "Vincent3", "loup1"} << middle("loup1");
        QTest::newRow("disabled Vincent after a loss") << QStringList{"Vincent1"} << middle("Vincent3");
        QTest::newRow("message line after a loss") << QStringList{"Vincent1"} << QPoint(200, 300);
        QTest::newRow("banner after a win") << sevenTrips << QPoint(330, 170);
    }

    void clicksOutsideFiguresDoNothing()
    {
        QFETCH(QStringList, before);
        QFETCH(QPoint, at);
        Fixture::play(before);
        // Read after the setup clicks, so each row is compared with its own state and needs no
        // expected values.
        const QString banksBefore = Fixture::banks();
        const qint32 tripsBefore = compteur;
        const QColor colorBefore = Form1->color();
        Fixture::click(Form1, at);
        QCOMPARE(Fixture::banks(), banksBefore);
        QCOMPARE(compteur, tripsBefore);
        QCOMPARE(Form1->color(), colorBefore);
        // The help icon opens Form2, so a stray click that reached it would show here.
        QVERIFY(Form2->isHidden());
    }

    void replay_data()
    {
        // Covers the three outcomes, since the button must work when the figures are disabled as
        // well as when they are live.
        QTest::addColumn<QStringList>("before");
        QTest::newRow("at the start") << QStringList();
        QTest::newRow("in the middle") << QStringList{"chevre1", "Vincent3", "loup1"};
        QTest::newRow("after a loss") << QStringList{"chevre1", "Vincent3", "chou1", "Vincent3"};
        QTest::newRow("after a win") << sevenTrips;
    }

    void replay()
    {
        QFETCH(QStringList, before);
        Fixture::play(before);
        Fixture::click(Form1->Button1);
        verifyInitialState();
        // The figures answer again.
        Fixture::click(Form1->chevre1);
        QCOMPARE(Fixture::banks(), QStringLiteral("RLRL"));
        QCOMPARE(compteur, 1);
    }

    void replayKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("replays");
        // QTest checks each value's type against its column, so the key is turned into an int and
        // a lone modifier into the flags type. Without that the row would abort the run instead of
        // failing.
        QTest::newRow("Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << true;
        QTest::newRow("Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << true;
        QTest::newRow("Space") << int(Qt::Key_Space) << Qt::KeyboardModifiers() << true;
        QTest::newRow("r") << int(Qt::Key_R) << Qt::KeyboardModifiers() << true;
        QTest::newRow("R") << int(Qt::Key_R) << Qt::KeyboardModifiers(Qt::ShiftModifier) << true;
        QTest::newRow("Alt+r") << int(Qt::Key_R) << Qt::KeyboardModifiers(Qt::AltModifier) << true;
        QTest::newRow("Alt+R") << int(Qt::Key_R) << (Qt::AltModifier | Qt::ShiftModifier) << true;
        QTest::newRow("Ctrl+R is not the mnemonic") << int(Qt::Key_R) << Qt::KeyboardModifiers(Qt::ControlModifier) << false;
        QTest::newRow("another letter") << int(Qt::Key_X) << Qt::KeyboardModifiers() << false;
        QTest::newRow("Alt+another letter") << int(Qt::Key_S) << Qt::KeyboardModifiers(Qt::AltModifier) << false;
    }

    void replayKeys()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, replays);
        // Three trips without a loss: a key that replays brings the count to 0, and one that
        // doesn't must leave 3.
        Fixture::play({"chevre1", "Vincent3", "loup1"});
        // Clicks elsewhere on the board never take the focus from the button.
        Fixture::click(Form1, QPoint(350, 60));
        Fixture::click(Form1->Label3);
        QCOMPARE(QApplication::focusWidget(), Form1->Button1);
        // Sent to the window rather than to the button, so that Qt itself decides between the
        // mnemonic and the focused control.
        QTest::keyClick(Form1->windowHandle(), Qt::Key(key), modifiers);
        if (replays)
            verifyInitialState();
        else
            QCOMPARE(compteur, 3);
        QCOMPARE(QApplication::focusWidget(), Form1->Button1);
    }

    // A figure's key does what a click on its shown picture does, the same
    // refusals included, whatever control holds the focus.
    void figureKeys_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("banks");
        QTest::addColumn<int>("trips");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QString>("message");
        const Qt::KeyboardModifiers none;
        const QStringList start;
        // Taking the goat is the one first trip that doesn't lose, so this is the way to have
        // Vincent across on a live board.
        const QStringList vincentAcross{"chevre1"};
        const QStringList vincentBack{"chevre1", "Vincent3"};
        const QStringList lost{"Vincent1"};

        QTest::newRow("C, Vincent on the left: the goat crosses")
            << start << "C" << none << "RLRL" << 1 << Outcome::Playing << QString();
        QTest::newRow("H, Vincent on the left: the cabbage crosses, the wolf eats the goat")
            << start << "H" << none << "RLLR" << 1 << Outcome::Lost << wolfAteGoat;
        QTest::newRow("L, Vincent on the left: the wolf crosses, the goat eats the cabbage")
            << start << "L" << none << "RRLL" << 1 << Outcome::Lost << goatAteCabbage;
        QTest::newRow("V, Vincent on the left: he crosses alone, both are eaten")
            << start << "V" << none << "RLLL" << 1 << Outcome::Lost << bothEaten;
        QTest::newRow("C, Vincent on the right with the goat: it comes back")
            << vincentAcross << "C" << none << "LLLL" << 2 << Outcome::Playing << QString();
        QTest::newRow("V, Vincent on the right: he comes back alone")
            << vincentAcross << "V" << none << "LLRL" << 2 << Outcome::Playing << QString();
        QTest::newRow("L refused, Vincent on the other bank")
            << vincentAcross << "L" << none << "RLRL" << 1 << Outcome::Playing << QString();
        QTest::newRow("H refused, Vincent on the other bank")
            << vincentAcross << "H" << none << "RLRL" << 1 << Outcome::Playing << QString();
        QTest::newRow("C refused, Vincent back on the left without the goat")
            << vincentBack << "C" << none << "LLRL" << 2 << Outcome::Playing << QString();
        // The letters come from the click list, so both tests play the same crossings and must end
        // on the same board.
        QTest::newRow("seven-trip win from the keyboard")
            << start << keysFor(sevenTrips) << none << "RRRR" << 7 << Outcome::Won << QString();
        QTest::newRow("every key does nothing after a loss")
            << lost << "CHLV" << none << "RLLL" << 1 << Outcome::Lost << bothEaten;
        QTest::newRow("every key does nothing after a win")
            << sevenTrips << "CHLV" << none << "RRRR" << 7 << Outcome::Won << QString();
        QTest::newRow("upper case, as with Caps Lock or Shift")
            << start << "C" << Qt::KeyboardModifiers(Qt::ShiftModifier) << "RLRL" << 1 << Outcome::Playing << QString();
        QTest::newRow("Ctrl+C is not the goat's")
            << start << "C" << Qt::KeyboardModifiers(Qt::ControlModifier) << "LLLL" << 0 << Outcome::Playing << QString();
        QTest::newRow("Alt+V is not Vincent's")
            << start << "V" << Qt::KeyboardModifiers(Qt::AltModifier) << "LLLL" << 0 << Outcome::Playing << QString();
        // R is absent because it presses the replay button. None of these letters may open the
        // help window either, which the test checks at its end.
        QTest::newRow("letters of no figure")
            << start << "AQWZMGXO" << none << "LLLL" << 0 << Outcome::Playing << QString();
    }

    void figureKeys()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, keys);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        Fixture::play(before);
        for (const QChar letter : keys) {
            // Qt's codes for the letter keys are those of the capitals, 67 for "C", so the letters
            // in the table must be upper case; lower case is a matter of modifiers.
            QTest::keyClick(Form1->windowHandle(), Qt::Key(letter.unicode()), modifiers);
            verifyOnePicturePerPair();
            // Nothing on the board takes the focus from the button.
            QCOMPARE(QApplication::focusWidget(), Form1->Button1);
        }
        verifyExpectedBoard();
        QVERIFY(Form2->isHidden());
    }

    // The key a picture's tool tip names presses it.
    void picturesNameTheKeyThatPressesThem()
    {
        // The key's name is captured from the end of the tip, so any text may come before it.
        const QRegularExpression named(QStringLiteral("\\(touche (\\w+)\\)$"));
        // Image1 comes last because Form2 stays open once its key is pressed, and an open Form2
        // would let any later picture pass the check below.
        for (TImage *picture : figures() + QList<TImage *>{Form1->Image1}) {
            // Replaying first puts all figures back on the left, so the four left pictures are
            // tried and the four right ones skipped. It also undoes a loss caused by the key
            // before.
            Fixture::click(Form1->Button1);
            if (!picture->isShown())
                continue;
            const QRegularExpressionMatch key = named.match(picture->toolTip());
            QVERIFY2(key.hasMatch(), qPrintable(picture->toolTip()));
            QTest::keyClick(Form1->windowHandle(), toQtKey(key.captured(1).toStdString()));
            // A figure's key hides the picture on the bank it leaves; the help icon stays shown
            // and opens Form2 instead.
            QVERIFY2(!picture->isShown() || Form2->isVisible(), qPrintable(picture->objectName()));
        }
        QVERIFY(Form2->isVisible());
    }

    void heldKeyPressesOnce_data()
    {
        // From one trip, each of these keys would change the count if it acted: the replay keys to
        // 0, the goat's and Vincent's to 2. A count of 1 therefore proves the repeat was ignored.
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("r") << int(Qt::Key_R);
        QTest::newRow("the goat's key") << int(Qt::Key_C);
        QTest::newRow("Vincent's key") << int(Qt::Key_V);
    }

    void heldKeyPressesOnce()
    {
        QFETCH(int, key);
        Fixture::play({"chevre1"});
        // The last argument flags the event as an auto-repeat. It is built by hand and sent
        // straight to the focused control because a simulated key click makes a fresh press.
        QKeyEvent repeat(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(QApplication::focusWidget(), &repeat);
        QCOMPARE(compteur, 1);
    }

    // Under X a held key repeats as a release and a press with one timestamp,
    // which Qt may leave unflagged when the press comes a moment late. On
    // Windows a held key repeats with presses alone; Wine may repeat as X
    // does, and sends a release it lost (the keyboard moved to another window
    // meanwhile) with the next press, and Qt flags both as a repeat.
    void releaseThenPress_data()
    {
        QTest::addColumn<bool>("pressedHere"); // the goat's key, first pressed on the board
        QTest::addColumn<quint32>("scanCode");
        QTest::addColumn<int>("gap"); // ms between the release and the next press
        QTest::addColumn<bool>("flagged");
        QTest::addColumn<int>("tripsX");
        QTest::addColumn<int>("tripsWindows");
        // The first press has already made one trip, so 1 means the second press was taken as a
        // repeat and 2 that it brought the goat back. Windows expects 2 here because an unflagged
        // release ends the hold there.
        QTest::newRow("unflagged release and press at one time") << true << 54u << 0 << false << 1 << 2;
        QTest::newRow("release and press at one time flagged") << true << 54u << 0 << true << 1 << 1;
        QTest::newRow("a press later") << true << 54u << 120 << false << 2 << 2;
        // Differs from the first row by its scan code of 0 alone: such events don't come from a
        // held key, so equal times must not make them a repeat.
        QTest::newRow("synthetic events at one time") << true << 0u << 0 << false << 2 << 2;
        // The board never saw the first press, so the count starts at 0. Where a release ends the
        // repeat the flagged press acts once; elsewhere it is ignored.
        QTest::newRow("pressed in another window: release and press flagged")
            << false << 54u << 0 << true << 0 << 1;
    }

    void releaseThenPress()
    {
        QFETCH(bool, pressedHere);
        QFETCH(quint32, scanCode);
        QFETCH(int, gap);
        QFETCH(bool, flagged);
        QFETCH(int, tripsX);
        QFETCH(int, tripsWindows);
        // The platform layer says at run time which rule holds, so one table serves both systems.
        const int trips = platform::releaseEndsRepeat() ? tripsWindows : tripsX;
        const auto send = [scanCode](QEvent::Type type, quint64 at, bool repeat) {
            QKeyEvent event(type, Qt::Key_C, Qt::NoModifier, scanCode, 0, 0, QStringLiteral("c"), repeat);
            // The timestamp must be set before sending, as it is what tells a repeat from a new
            // press. Fixed times keep the rows independent of the machine's speed.
            event.setTimestamp(at);
            QApplication::sendEvent(QApplication::focusWidget(), &event);
        };
        if (pressedHere) {
            send(QEvent::KeyPress, 1000, false);
            QCOMPARE(Fixture::banks(), QStringLiteral("RLRL"));
        }
        send(QEvent::KeyRelease, 1500, flagged);
        // With a gap of 0 both events carry 1500; with 120 the press comes at 1620. The repeat
        // sent last follows 100 ms after the press in either case.
        send(QEvent::KeyPress, 1500 + gap, flagged);
        QCOMPARE(compteur, trips);
        // Held on: the repeats that follow act no more.
        send(QEvent::KeyPress, 1600 + gap, true);
        QCOMPARE(compteur, trips);
    }

    void statusColourShowsAroundTheRiver_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("playing") << QStringList() << clBlue;
        QTest::newRow("lost") << QStringList{"Vincent1"} << clBlack;
        QTest::newRow("won") << sevenTrips << clLime;
    }

    void statusColourShowsAroundTheRiver()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QColor, colour);
        Fixture::play(clicks);
        // grab() renders the form itself, so what lies over the window on screen doesn't matter.
        const QImage board = Form1->grab().toImage();
        // Two points above the river and two below, all between the banks, where the form's own
        // colour shows.
        for (const QPoint at : {QPoint(250, 60), QPoint(450, 100), QPoint(250, 240), QPoint(450, 340)})
            QCOMPARE(pixel(board, at.x(), at.y()), colour.rgb() & 0xffffff);
        // The banks and the river keep their own colours.
        QCOMPARE(pixel(board, 70, 50), clMaroon.rgb() & 0xffffff);
        QCOMPARE(pixel(board, 630, 300), clMaroon.rgb() & 0xffffff);
        QCOMPARE(pixel(board, 300, 125), clTeal.rgb() & 0xffffff);
        // One-pixel black outlines; the left bank lies over the river's end.
        QCOMPARE(pixel(board, 139, 150), 0u);
        QCOMPARE(pixel(board, 140, 150), clTeal.rgb() & 0xffffff);
        QCOMPARE(pixel(board, 300, 113), 0u);
        QCOMPARE(pixel(board, 300, 114), clTeal.rgb() & 0xffffff);
    }

    void bannerIsRedOverTheRiver()
    {
        Fixture::play(sevenTrips);
        const QImage board = Form1->grab().toImage();
        const QRect banner = Form1->Label2->geometry();
        int red = 0;
        int teal = 0;
        // QRect's bottom() and right() are the last pixels inside, hence <= in both loops.
        for (int y = banner.top(); y <= banner.bottom(); ++y) {
            for (int x = banner.left(); x <= banner.right(); ++x) {
                // Each comparison adds 0 or 1. Only exact colours count, so blended pixels at the
                // letters' edges add to neither sum.
                red += pixel(board, x, y) == (clRed.rgb() & 0xffffff);
                teal += pixel(board, x, y) == (clTeal.rgb() & 0xffffff);
            }
        }
        // Solid red letters on the river showing through a transparent line.
        QVERIFY2(red > 200, qPrintable(QString::number(red)));
        QVERIFY2(teal > banner.width() * banner.height() / 3, qPrintable(QString::number(teal)));
        // With the banner wholly inside the river, the teal counted above can't be missing because
        // part of the line lies elsewhere.
        QVERIFY(Form1->Shape3->geometry().contains(banner));
    }

    void disabledPicturesLookTheSame()
    {
        // Taken before the loss, while the pictures are enabled, as the reference for how they
        // should look.
        const QImage before = Form1->grab().toImage();
        Fixture::click(Form1->chou1); // the wolf eats the goat: the figures left behind are disabled
        QVERIFY(!Form1->loup1->isEnabled());
        const QImage after = Form1->grab().toImage();
        // The form turns from blue to black meanwhile, so just the areas of the two figures still
        // in place are compared.
        for (TImage *picture : {Form1->chevre1, Form1->loup1})
            QCOMPARE(after.copy(picture->geometry()), before.copy(picture->geometry()));
    }

    // Each picture shows at its place, a hidden one leaves the bank or the
    // river there; a click at the middle of a shown one reaches it, nothing
    // drawn over it.
    void picturesShowAndTakeClicksWhereTheyStand_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::newRow("start") << QStringList();
        QTest::newRow("all across") << sevenTrips;
    }

    void picturesShowAndTakeClicksWhereTheyStand()
    {
        QFETCH(QStringList, before);
        Fixture::play(before);
        // Both images are brought to one format, since QImage counts images of different formats
        // as unequal.
        const QImage board = Form1->client()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (TImage *picture : Form1->client()->findChildren<TImage *>(Qt::FindDirectChildrenOnly)) {
            const QRect area = river::areaOf(picture->objectName());
            const QImage drawn = picture->picture().toImage().convertToFormat(QImage::Format_RGB32);
            // A picture may be smaller than its area but not larger; the comparison below covers
            // the picture's own size from the area's top left corner.
            QVERIFY2(QRect(QPoint(), area.size()).contains(QRect(QPoint(), drawn.size())),
                     qPrintable(picture->objectName()));
            // With an alpha channel the background would blend in, and the board's pixels would no
            // longer equal the file's.
            QVERIFY(!picture->picture().hasAlphaChannel());
            // Works both ways: a shown picture must match pixel for pixel, and a hidden one must
            // not appear at its place.
            QCOMPARE(board.copy(QRect(area.topLeft(), drawn.size())) == drawn, picture->isShown());
            // childAt() returns the topmost visible child, so a label or shape lying over the
            // middle of a shown picture fails here.
            QCOMPARE(Form1->client()->childAt(area.center()) == picture, picture->isShown());
        }
        QCOMPARE(Form1->chou1->picture().toImage(), Form1->chou3->picture().toImage());
    }

    void resizedBoardScrollsOrShowsStatusColour()
    {
        // The scroll area comes with the first resize below the board's size.
        QVERIFY(!Form1->findChild<QScrollArea *>());
        Form1->resize(400, 200);
        auto *scroll = Form1->findChild<QScrollArea *>();
        QVERIFY(scroll);
        // Scroll bars appear once the layout has run through the event loop, so the check is
        // retried instead of made once.
        QTRY_VERIFY(scroll->horizontalScrollBar()->isVisible());
        QVERIFY(scroll->verticalScrollBar()->isVisible());
        // The controls keep their places in the scrolled board.
        QCOMPARE(Form1->chevre1->geometry(), river::areaOf(QStringLiteral("chevre1")));

        // Vincent leaving alone loses the game and turns the form black, which sets the area
        // around the board apart from the blue it starts with.
        Fixture::click(Form1->Vincent1);
        Form1->resize(900, 500);
        QTRY_VERIFY(!scroll->horizontalScrollBar()->isVisible());
        const QImage window = Form1->grab().toImage();
        // One point right of the board and one below it; the bank read last shows that the board
        // keeps to the top left corner.
        QCOMPARE(pixel(window, 800, 200), clBlack.rgb() & 0xffffff);
        QCOMPARE(pixel(window, 300, 450), clBlack.rgb() & 0xffffff);
        QCOMPARE(pixel(window, 70, 50), clMaroon.rgb() & 0xffffff);
    }

    void closingTheBoardEndsTheProgram()
    {
        // Set up before any window closes, so that it counts a signal sent too early as well.
        QSignalSpy lastWindowClosed(qApp, &QGuiApplication::lastWindowClosed);
        Form2->Show();
        Form3->Show();
        Form2->close();
        // Closing another window only hides it.
        QVERIFY(Form2->isHidden());
        QCOMPARE(lastWindowClosed.count(), 0);
        // Form3 is left open on purpose: closing the board must end the program even with another
        // window showing.
        QVERIFY(Form3->isVisible());
        // Qt decides to quit only inside the event loop; the guard ends a loop that would not.
        QTimer::singleShot(0, Form1, [] { Form1->close(); });
        QTimer guard;
        guard.callOnTimeout([] { QCoreApplication::exit(1); });
        // If the loop hasn't ended after 10 seconds, the guard makes exec() return 1, so the
        // comparison below fails instead of the test hanging.
        guard.start(10000);
        QCOMPARE(QApplication::exec(), 0);
        QCOMPARE(lastWindowClosed.count(), 1);
    }
};

// Supplies main() with a QApplication, which the forms need. The .moc file is included after it
// because a class with Q_OBJECT defined in a source file has its generated code compiled here.
QTEST_MAIN(BoardTest)
#include "tst_board.moc"
