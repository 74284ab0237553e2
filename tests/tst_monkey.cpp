#include "Fixture.h"
#include "RiverModel.h"
#include "desktop/Unit1.h"
#include "desktop/Unit2.h"
#include "desktop/Unit3.h"
#include "forms/Graphics.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QScrollArea>
#include <QTest>
#include <QWindow>

#include <optional>
#include <random>
#include <vector>

#ifdef Q_OS_WIN
#include <windows.h>
#include <psapi.h>
#endif

using namespace river;

namespace {

// One thing a player does. Concrete enough to be played again as it stands.
struct Event
{
    enum Kind { Click, Key, Resize, Minimise, Restore, SwitchTo, CloseBox, Sabotage } kind = Click;
    int window = 1; // 1 board, 2 rules, 3 solution
    QPoint at;      // a click's window coordinates, or a new size
    int key = 0;
    Qt::KeyboardModifiers modifiers;

    QString describe() const
    {
        const QString form = QStringLiteral("Form%1").arg(window);
        switch (kind) {
        case Click:
            return QStringLiteral("click %1 at (%2,%3)").arg(form).arg(at.x()).arg(at.y());
        case Key:
            return QStringLiteral("key %1 on the active window")
                .arg(QKeySequence(QKeyCombination(modifiers & ~Qt::KeypadModifier, Qt::Key(key))).toString());
        case Resize:
            return QStringLiteral("resize Form1 to %1 x %2").arg(at.x()).arg(at.y());
        case Minimise:
            return QStringLiteral("minimise Form1");
        case Restore:
            return QStringLiteral("restore Form1");
        case SwitchTo:
            return QStringLiteral("switch to %1").arg(form);
        case CloseBox:
            return QStringLiteral("close %1 from its frame").arg(form);
        case Sabotage:
            return QStringLiteral("sabotage: add a trip behind the game's back");
        }
        return {};
    }
};

TForm *formNumber(int n)
{
    return n == 1 ? static_cast<TForm *>(Form1) : n == 2 ? static_cast<TForm *>(Form2) : static_cast<TForm *>(Form3);
}

const QRect helpExit = areaOf(rivanelle::layout::rules, QStringLiteral("Image1"));
const QRect helpButton = areaOf(rivanelle::layout::rules, QStringLiteral("Button1"));
const QRect solutionExit = areaOf(rivanelle::layout::solution, QStringLiteral("Image3"));
constexpr int winFrame = rivanelle::layout::solutionLastFrame;

// What the player should see, beyond the board itself.
struct Model
{
    Board board;
    bool helpShown = false;
    bool solutionShown = false;
    bool animating = false;
    int frame = 0; // known only while the animation stands still
    // The window shown last, which keys reach until it or another window is
    // made active, or a click comes: 2 or 3, or 0 for none; and the one shown
    // before it, which they reach again if the last is closed first.
    int asked = 0;
    int askedBefore = 0;

    void pressBoardButton() { board.replay(); }
    void ask(int window)
    {
        if (asked != window)
            askedBefore = asked;
        asked = window;
    }
    void showHelp()
    {
        helpShown = true;
        ask(2);
    }
    void pressHelpButton()
    {
        solutionShown = true;
        ask(3);
    }
    void closed(int window)
    {
        (window == 2 ? helpShown : solutionShown) = false;
        if (asked == window) {
            asked = askedBefore == 2 && helpShown ? 2 : 0;
            askedBefore = 0;
        }
    }
};

bool presses(const Event &e, int mnemonic)
{
    if (e.key == Qt::Key_Return || e.key == Qt::Key_Enter)
        return true;
    if (e.key == Qt::Key_Space)
        return e.modifiers == Qt::NoModifier;
    return e.key == mnemonic && !(e.modifiers & ~(Qt::AltModifier | Qt::ShiftModifier));
}

// Plays events on the real windows and on the model side by side.
class Monkey
{
public:
    // Performs `e` and says what the player should now see.
    void apply(const Event &e)
    {
        TForm *form = formNumber(e.window);
        switch (e.kind) {
        case Event::Click:
            // A player clicks only inside a window on screen.
            if (form->isHidden() || form->isMinimized() || !form->rect().contains(e.at))
                return;
            model.asked = 0;
            predictClick(e.window, e.at);
            QTest::mouseClick(form->windowHandle(), Qt::LeftButton, Qt::NoModifier, e.at);
            break;
        case Event::Key: {
            QWidget *active = QApplication::activeWindow();
            if (!active || active->isMinimized())
                return;
            // The window system gives the key to the active window; the game
            // to the one asked for, while it waits to become active.
            const QWidget *receiver = active;
            if (model.asked == 2 && model.helpShown)
                receiver = Form2;
            else if (model.asked == 3 && model.solutionShown)
                receiver = Form3;
            if (receiver == Form1 && presses(e, Qt::Key_R))
                model.pressBoardButton();
            else if (receiver == Form2 && presses(e, Qt::Key_S))
                model.pressHelpButton();
            else
                predictPictureKey(receiver, e);
            QTest::keyClick(active->windowHandle(), Qt::Key(e.key), e.modifiers);
            break;
        }
        case Event::Resize:
            // An icon cannot be resized.
            if (Form1->isMinimized())
                return;
            Form1->resize(e.at.x(), e.at.y());
            break;
        case Event::Minimise:
            Form1->showMinimized();
            break;
        case Event::Restore:
            Form1->showNormal();
            Form1->activateWindow();
            break;
        case Event::SwitchTo:
            if (form->isHidden() || form->isMinimized())
                return;
            form->raise();
            form->activateWindow();
            break;
        case Event::CloseBox:
            model.closed(e.window);
            form->close();
            break;
        case Event::Sabotage: {
            // One more trip than the board was told of.
            rivanelle::Game game = jeu.game();
            ++game.trips;
            jeu.resume(game);
            break;
        }
        }
        QCoreApplication::processEvents();
        QWidget *active = QApplication::activeWindow();
        // The solution animates from the moment its window is active.
        if (active == Form3)
            model.animating = true;
        if (active && active != m_active)
            model.asked = 0;
        m_active = active;
    }

    // The first difference between the windows and the model, if any.
    QString mismatch() const
    {
        const Board &b = model.board;
        const bool playing = b.outcome == Outcome::Playing;
        for (const Picture &p : pictures) {
            TImage *shown = picture(p);
            if (shown->isShown() != (onRight(b.position, p.figure) == p.right))
                return QStringLiteral("%1 shown: %2").arg(shown->objectName()).arg(shown->isShown());
            if (shown->isEnabled() != playing)
                return QStringLiteral("%1 enabled: %2").arg(shown->objectName()).arg(shown->isEnabled());
            if (shown->cursor().shape() != (playing ? Qt::PointingHandCursor : Qt::ArrowCursor))
                return QStringLiteral("%1 has the wrong cursor").arg(shown->objectName());
        }
        // Exactly one picture of each pair shows, whatever the model says.
        for (size_t i = 0; i < pictures.size(); i += 2) {
            const TImage *left = picture(pictures[i]);
            if (left->isShown() == picture(pictures[i + 1])->isShown())
                return QStringLiteral("%1 and its twin both %2").arg(left->objectName(), left->isShown() ? "shown" : "hidden");
        }
        // The counter is the crossings accepted since the last replay.
        if (compteur != b.trips)
            return QStringLiteral("compteur %1, trips %2").arg(compteur).arg(b.trips);
        if (Form1->Label3->caption() != QString::number(b.trips))
            return QStringLiteral("counter reads %1").arg(Form1->Label3->caption());
        if (Form1->Label4->caption() != (b.trips > 1 ? QStringLiteral("voyages") : QStringLiteral("voyage")))
            return QStringLiteral("word reads %1").arg(Form1->Label4->caption());
        if (Form1->Label1->caption() != b.message)
            return QStringLiteral("message reads \"%1\"").arg(Form1->Label1->caption());
        if (Form1->Label2->isHidden() == (b.outcome == Outcome::Won))
            return QStringLiteral("banner shown: %1").arg(!Form1->Label2->isHidden());
        if (Form1->fleche->isShown() != playing)
            return QStringLiteral("arrow shown: %1").arg(Form1->fleche->isShown());
        const QColor colour = playing ? clBlue : b.outcome == Outcome::Lost ? clBlack : clLime;
        if (Form1->color() != colour)
            return QStringLiteral("colour %1").arg(Form1->color().name());
        if (Form1->focusWidget() != Form1->Button1)
            return QStringLiteral("the board's focus left its button");
        if (Form2->isHidden() == model.helpShown)
            return QStringLiteral("rules window shown: %1").arg(!Form2->isHidden());
        if (Form3->isHidden() == model.solutionShown)
            return QStringLiteral("solution window shown: %1").arg(!Form3->isHidden());
        if (jeu.animation().animating() != model.animating)
            return QStringLiteral("animating: %1").arg(jeu.animation().animating());
        if (!model.animating && Form3->RxGIFAnimator1->FrameIndex() != model.frame)
            return QStringLiteral("still on frame %1").arg(Form3->RxGIFAnimator1->FrameIndex());
        return {};
    }

    Model model;
    struct
    {
        qint64 crossings = 0, wins = 0, losses = 0;
    } tally;

private:
    QPointer<QWidget> m_active;

    static TImage *picture(const Picture &p) { return Form1->findChild<TImage *>(QLatin1String(p.name)); }

    void cross(Figure figure, bool right)
    {
        if (model.board.click(figure, right)) {
            ++tally.crossings;
            tally.wins += model.board.outcome == Outcome::Won;
            tally.losses += model.board.outcome == Outcome::Lost;
        }
    }

    // The keys that click a picture: a figure's letter (Shift allowed) and F1
    // on the board, Escape in the other two windows.
    void predictPictureKey(const QWidget *active, const Event &e)
    {
        if (e.modifiers & ~(Qt::ShiftModifier | Qt::KeypadModifier))
            return;
        if (active == Form1) {
            for (Figure figure : allFigures) {
                if (e.key == figureKeys[figure])
                    cross(figure, onRight(model.board.position, figure));
            }
            if (e.key == Qt::Key_F1)
                model.showHelp();
        } else if (e.key == Qt::Key_Escape) {
            closeWithExitIcon(active == Form2 ? 2 : 3);
        }
    }

    void closeWithExitIcon(int window)
    {
        model.closed(window);
        if (window == 3) {
            model.animating = false;
            model.frame = winFrame;
        }
    }

    void predictClick(int window, QPoint at)
    {
        if (window == 1) {
            // Scrolling and the scroll bars are the toolkit's; what lies under
            // the point on the board is the model's.
            // Until the window has been made smaller than the board, there is no scroll area.
            const auto *scroll = Form1->findChild<QScrollArea *>();
            const QWidget *viewport = scroll ? scroll->viewport() : Form1;
            if (!viewport->rect().contains(viewport->mapFrom(Form1, at)))
                return;
            const QPoint onBoard = Form1->client()->mapFrom(Form1, at);
            if (!QRect(QPoint(), boardSize).contains(onBoard))
                return;
            const Hit hit = hitTest(model.board, onBoard);
            if (hit.kind == Hit::Picture)
                cross(hit.figure, hit.right);
            else if (hit.kind == Hit::Replay)
                model.pressBoardButton();
            else if (hit.kind == Hit::Help)
                model.showHelp();
        } else if (window == 2) {
            if (helpExit.contains(at))
                closeWithExitIcon(2);
            else if (helpButton.contains(at))
                model.pressHelpButton();
        } else if (solutionExit.contains(at)) {
            closeWithExitIcon(3);
        }
    }
};

// The events a player might try next, some of them aimed where things happen.
class Player
{
public:
    explicit Player(quint64 seed) : m_random(seed) {}

    Event next(const Model &model)
    {
        const int roll = pick(100);
        Event e;
        if (roll < 50) {
            e.at = Form1->client()->mapTo(Form1, aimAtBoard(model.board));
        } else if (roll < 62 && model.helpShown) {
            e.window = 2;
            e.at = aimAt({helpExit, helpButton, QRect(QPoint(), Fixture::clientSize(rivanelle::Window::Rules))});
        } else if (roll < 68 && model.solutionShown) {
            e.window = 3;
            e.at = aimAt({solutionExit, QRect(QPoint(), Fixture::clientSize(rivanelle::Window::Solution))});
        } else if (roll < 84) {
            e.kind = Event::Key;
            chooseKey(e);
        } else if (roll < 89) {
            e.kind = Event::Resize;
            e.at = pick(4) ? QPoint(120 + pick(1000), 90 + pick(620)) : QPoint(boardSize.width(), boardSize.height());
        } else if (roll < 91) {
            e.kind = Event::Minimise;
        } else if (roll < 94) {
            e.kind = Event::Restore;
        } else if (roll < 98) {
            e.kind = Event::SwitchTo;
            e.window = 1 + pick(3);
        } else {
            e.kind = Event::CloseBox;
            e.window = 2 + pick(2);
        }
        return e;
    }

private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }

    QPoint inside(const QRect &r) { return {r.left() + pick(r.width()), r.top() + pick(r.height())}; }

    QPoint aimAt(std::initializer_list<QRect> places)
    {
        return inside(places.begin()[pick(int(places.size()))]);
    }

    QPoint aimAtBoard(const Board &board)
    {
        // Now and then follow the seven-trip solution, so that games are won too.
        const int roll = pick(10);
        static const QStringList solution = Fixture::solution();
        if (roll < 4 && board.trips < int(solution.size()))
            return inside(areaOf(solution[board.trips]));
        if (roll < 6)
            return inside(pictures[pick(8)].area());
        if (roll < 7)
            return inside(pick(2) ? helpIcon : replayButton);
        if (roll < 8)
            return inside(m_quietPlaces[pick(int(m_quietPlaces.size()))]);
        // Anywhere in the window, scroll bars and the area beyond the board included.
        const QSize size = Form1->size();
        return Form1->client()->mapFrom(Form1, QPoint(pick(size.width()), pick(size.height())));
    }

    void chooseKey(Event &e)
    {
        static const Qt::KeyboardModifiers letterModifiers[] = {
            Qt::NoModifier, Qt::AltModifier, Qt::ShiftModifier, Qt::AltModifier | Qt::ShiftModifier, Qt::ControlModifier};
        switch (pick(8)) {
        case 0:
            e.key = Qt::Key_R;
            break;
        case 1:
            e.key = Qt::Key_S;
            break;
        case 2:
            e.key = Qt::Key_Return;
            return;
        case 3:
            e.key = Qt::Key_Enter;
            e.modifiers = Qt::KeypadModifier;
            return;
        case 4:
            e.key = Qt::Key_Space;
            return;
        case 5:
            e.key = std::array{Qt::Key_Tab, Qt::Key_Escape, Qt::Key_F1, Qt::Key_Left, Qt::Key_Backtab}[pick(5)];
            return;
        case 6:
            // The figures' keys, often enough to play games from the keyboard.
            e.key = figureKeys[pick(4)];
            break;
        default:
            e.key = Qt::Key_A + pick(26);
            break;
        }
        e.modifiers = letterModifiers[pick(5)];
    }

    std::mt19937_64 m_random;
    const std::array<QRect, 8> m_quietPlaces = quietPlaces();
};

struct Failure
{
    qsizetype index;
    QString what;
};

// Plays `events` from a fresh start; the first event after which the windows
// and the model disagree.
std::optional<Failure> play(const std::vector<Event> &events)
{
    Fixture fixture;
    Monkey monkey;
    for (qsizetype i = 0; i < qsizetype(events.size()); ++i) {
        monkey.apply(events[i]);
        const QString what = monkey.mismatch();
        if (!what.isEmpty())
            return Failure{i, what};
    }
    return std::nullopt;
}

// Cuts a failing history down: first to the shortest tail that still fails,
// then by dropping ever smaller runs of events, within a budget of replays.
std::vector<Event> shrink(std::vector<Event> events, int budget = 300)
{
    const auto fails = [&budget](const std::vector<Event> &candidate) -> std::optional<Failure> {
        --budget;
        return play(candidate);
    };
    for (size_t tail = 1; tail < events.size() && budget > 0; tail *= 2) {
        const std::vector<Event> candidate(events.end() - tail, events.end());
        if (const auto failure = fails(candidate)) {
            events.assign(candidate.begin(), candidate.begin() + failure->index + 1);
            break;
        }
    }
    for (size_t run = std::max<size_t>(1, events.size() / 2); run >= 1 && budget > 0; run /= 2) {
        for (size_t from = 0; from < events.size() && events.size() > 1 && budget > 0;) {
            std::vector<Event> candidate(events.begin(), events.begin() + from);
            candidate.insert(candidate.end(), events.begin() + std::min(events.size(), from + run), events.end());
            if (const auto failure = fails(candidate))
                events.assign(candidate.begin(), candidate.begin() + failure->index + 1);
            else
                from += run;
        }
    }
    return events;
}

qint64 residentKiB()
{
#ifdef Q_OS_WIN
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    return GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters) ? qint64(counters.WorkingSetSize / 1024) : 0;
#endif
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

qint64 fromEnvironment(const char *name, qint64 fallback)
{
    bool ok = false;
    const qint64 value = qEnvironmentVariable(name).toLongLong(&ok);
    return ok ? value : fallback;
}

QString report(quint64 seed, const Failure &failure, const std::vector<Event> &history)
{
    QString text = QStringLiteral("seed %1: after event %2, %3\nshortest history that fails (%4 events):\n")
                       .arg(seed).arg(failure.index + 1).arg(failure.what).arg(history.size());
    for (const Event &e : history)
        text += QStringLiteral("  %1\n").arg(e.describe());
    return text;
}

} // namespace

class MonkeyTest : public QObject
{
    Q_OBJECT

private slots:
    // MONKEY_SEED and MONKEY_EVENTS choose the run; MONKEY_MAX_GROWTH_KIB, when
    // set, bounds how much resident memory may grow over the second half.
    void randomPlayMatchesTheModel()
    {
        const quint64 seed = fromEnvironment("MONKEY_SEED", 20240611);
        const qint64 count = fromEnvironment("MONKEY_EVENTS", 100000);
        const qint64 maxGrowth = fromEnvironment("MONKEY_MAX_GROWTH_KIB", -1);

        // The record of events is laid out in full first, so that only the
        // windows' own memory can grow while they are played.
        std::vector<Event> history(count);
        qint64 played = 0;
        std::optional<Failure> failure;
        decltype(Monkey::tally) tally;
        // The heap settles over the first events (windows of many sizes have
        // come and gone); growth is measured from half-way.
        qint64 memoryAtStart = residentKiB(), memoryHalfway = 0, memoryAtEnd = 0;
        QStringList tenths;
        QElapsedTimer clock;
        clock.start();
        {
            Fixture fixture;
            Monkey monkey;
            Player player(seed);
            for (; played < count && !failure; ++played) {
                if (count >= 10 && played % (count / 10) == 0)
                    tenths << QString::number(residentKiB());
                if (played == count / 2)
                    memoryHalfway = residentKiB();
                history[played] = player.next(monkey.model);
                monkey.apply(history[played]);
                const QString what = monkey.mismatch();
                if (!what.isEmpty())
                    failure = Failure{played, what};
            }
            memoryAtEnd = residentKiB();
            tally = monkey.tally;
        }
        history.resize(played);
        const qint64 elapsed = qMax<qint64>(1, clock.elapsed());
        qInfo("%lld crossings, %lld games won, %lld lost", tally.crossings, tally.wins, tally.losses);
        qInfo("seed %llu: %lld events in %lld ms, %lld events/s; resident memory %lld KiB at start, "
              "%lld KiB half-way, %lld KiB at the end (each tenth: %s)",
              seed, played, elapsed, played * 1000 / elapsed, memoryAtStart, memoryHalfway, memoryAtEnd,
              qPrintable(tenths.join(QLatin1Char(' '))));
        if (failure) {
            const std::vector<Event> shortest = shrink(history);
            const auto replayed = play(shortest);
            QFAIL(qPrintable(report(seed, replayed.value_or(*failure), shortest)));
        }
        if (maxGrowth >= 0)
            QVERIFY2(memoryAtEnd - memoryHalfway <= maxGrowth,
                     qPrintable(QStringLiteral("grew by %1 KiB").arg(memoryAtEnd - memoryHalfway)));
    }

    // The monkey is only as good as its eye: a board changed behind the game's
    // back must be noticed, and the history cut down to what shows it.
    void mismatchIsCaughtAndCutDownToItsCause()
    {
        std::vector<Event> history;
        {
            Fixture fixture;
            Monkey monkey;
            Player player(7);
            for (int i = 0; i < 300; ++i) {
                history.push_back(player.next(monkey.model));
                monkey.apply(history.back());
                QVERIFY2(monkey.mismatch().isEmpty(), qPrintable(monkey.mismatch()));
            }
        }
        Event sabotage;
        sabotage.kind = Event::Sabotage;
        history.insert(history.begin() + 200, sabotage);
        const auto failure = play(history);
        QVERIFY(failure);
        QCOMPARE(failure->index, 200);
        QVERIFY2(failure->what.startsWith(QLatin1String("compteur")), qPrintable(failure->what));
        const std::vector<Event> shortest = shrink(history);
        QCOMPARE(shortest.size(), size_t(1));
        QCOMPARE(shortest.front().kind, Event::Sabotage);
    }
};

QTEST_MAIN(MonkeyTest)
#include "tst_monkey.moc"

