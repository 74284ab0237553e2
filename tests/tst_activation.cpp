/*
 * Runs the activation policy through scripted events, with no real window or clock. For each Step
 * of a row, sequences() updates the Desk, which plays the window system, calls the matching method
 * of Activation if there is one, and compares the window answered with the step's want. An answer
 * is a request that changes nothing on the Desk; a later active() step has to carry it out. Time
 * is a number in the step, so limits are tested to the millisecond.
 */
#include "forms/Activation.h"

#include <QTest>

#include <utility>

namespace {

using Window = Activation::Window;

// The game's three windows: any address is an id, here their names'.
const char *const board = "board";
const char *const rules = "rules";
const char *const solution = "solution";

QString nameOf(Window window)
{
    return window ? QString::fromLatin1(static_cast<const char *>(window)) : QStringLiteral("none");
}

// The windows as the window system has them: shown, or active. Hiding a window
// leaves the activation with it, as Qt does until the window manager moves it.
class Desk final : public Activation::Windows
{
public:
    // checked() returns true whatever the window: it is called to record the question and does not
    // alter the answer.
    bool visible(Window window) const override { return checked(window) && shown.contains(window); }
    bool active(Window window) const override { return checked(window) && window == focus; }
    Window activeWindow() const override { return focus; }
    std::vector<Window> visibleWindows() const override { return std::vector<Window>(shown.cbegin(), shown.cend()); }

    QList<Window> shown;
    // Null when no window is active. Hiding a window does not clear it, so a hidden window can
    // still be the active one here.
    Window focus = nullptr;
    // Destroyed windows, never to be asked about.
    QList<Window> gone;
    mutable QStringList misuse;

private:
    bool checked(Window window) const
    {
        // The question is noted rather than failed on the spot: QVERIFY returns without a value,
        // so it cannot be used in a function that returns bool.
        if (gone.contains(window))
            misuse.append(nameOf(window));
        return true;
    }
};

// What happens, as the program, the player and the window manager make it,
// and what the policy must answer: the window to activate, or the one a key
// goes to; none where nothing is said.
struct Step
{
    // Again differs from First in the flag passed to shown(), and Minimise from Hide in the one
    // passed to hidden(). Minimise also leaves the window in the Desk's shown list.
    enum Kind { First, Again, Paint, Turn, Active, Inactive, Hide, Minimise, Key, Click, Press, Gone } kind;
    Window window = nullptr;
    // Compared after every step, so a step that leaves it null asserts that the policy answers
    // nothing.
    Window want = nullptr;
    int at = 0; // milliseconds
};

// The program shows the window for the first time: it waits for its paint.
Step first(Window window) { return {Step::First, window}; }
Step again(Window window, Window want) { return {Step::Again, window, want}; }
// Expects no window: a paint can do no more than queue one, and the following turn() tells whether
// it is activated.
Step paint(Window window) { return {Step::Paint, window}; }
// The event loop's next turn, which runs what painting queued.
Step turn(Window want = nullptr) { return {Step::Turn, nullptr, want}; }
Step active(Window window, Window want = nullptr, int at = 0) { return {Step::Active, window, want, at}; }
// Qt lets the activation go, with no window to take it.
Step inactive() { return {Step::Inactive}; }
Step hide(Window window, Window want = nullptr, int at = 0) { return {Step::Hide, window, want, at}; }
Step minimise(Window window) { return {Step::Minimise, window}; }
// A key reaches a control of the window.
Step key(Window from, Window want, int at = 0) { return {Step::Key, from, want, at}; }
// A mouse button pressed anywhere.
Step click() { return {Step::Click}; }
// A key or a mouse button pressed on a window itself.
Step press() { return {Step::Press}; }
Step gone(Window window) { return {Step::Gone, window}; }

// The board shown, painted and active; each one after it the same way.
const QList<Step> started{first(board), paint(board), turn(board), active(board)};
QList<Step> opened(Window window) { return {first(window), paint(window), turn(window), active(window)}; }
// The solution is active and was used last, before it the rules, then the board. The hiding rows
// below count on this order.
const QList<Step> allOpen = started + opened(rules) + opened(solution);

} // namespace

// Lets a list of Steps pass through addColumn and QFETCH. It must stand at global scope, once Step
// is complete.
Q_DECLARE_METATYPE(Step)

class ActivationTest : public QObject
{
    Q_OBJECT

private slots:
    void sequences_data()
    {
        QTest::addColumn<QList<Step>>("steps");

        // Showing.
        QTest::newRow("shown for the first time: activated once its paint is out, once")
            << QList{first(board), paint(board), turn(board), paint(board), turn()};
        QTest::newRow("shown again: activated at once, no paint awaited")
            << started + opened(rules) + QList{hide(rules, board), active(board), again(rules, rules), paint(rules), turn()};
        QTest::newRow("shown again before its first paint: activated at once, not again once painted")
            << QList{first(board), again(board, board), paint(board), turn()};
        QTest::newRow("a second window shown before the first one's paint: only the second")
            << QList{first(board), first(rules), paint(board), turn(), paint(rules), turn(rules)};
        // The board is already queued when the rules are shown, so paintOut() has to decide
        // afresh, and that turn answers none.
        QTest::newRow("a second window shown between a paint and its turn supersedes it")
            << QList{first(board), paint(board), first(rules), turn(), paint(rules), turn(rules)};
        QTest::newRow("hidden between its paint and its turn: not activated")
            << started + QList{first(rules), paint(rules), hide(rules), turn()};

        // Keys typed before the window asked for is active.
        // A key sent on reaches the window asked for, where it stays.
        QTest::newRow("F1 then S at once: keys follow the window asked for")
            << started + QList{first(rules), key(board, rules), key(rules, nullptr), first(solution),
                               key(board, solution), paint(rules), paint(solution), turn(solution), active(solution),
                               key(solution, nullptr)};
        // The board never lost the activation, so hiding the rules answers none. The request must
        // still be dropped, or the next key would be sent to a hidden window.
        QTest::newRow("F1 then Escape: the rules gone before they were active, the board keeps the keyboard")
            << started + QList{first(rules), key(board, rules), hide(rules), key(board, nullptr)};
        // The board is active here too, yet a window is answered: the rules were asked for after
        // the board was used, so they come next once the solution is gone.
        QTest::newRow("F1, S, Escape: the solution gone before it was active hands back to the rules")
            << started + QList{first(rules), key(board, rules), first(solution), key(board, solution),
                               hide(solution, rules), key(board, rules), active(rules), key(rules, nullptr)};
        QTest::newRow("a click is the player's own choice: keys stay")
            << started + QList{first(rules), click(), key(board, nullptr)};
        QTest::newRow("any window made active: keys stay where they reach")
            << started + QList{first(rules), active(board), key(board, nullptr)};

        // Hiding the active window.
        QTest::newRow("handed to the window used last, not the one shown last")
            << allOpen + QList{active(board), active(solution), hide(solution, board)};
        // The click and the press withdraw the request, yet the solution was shown after the rules
        // and still ranks above the board, so it is the one chosen.
        QTest::newRow("a window asked for counts as used before it is active")
            << started + opened(rules) + QList{first(solution), click(), press(), hide(rules, solution)};
        QTest::newRow("no window manager: Qt let the activation go, we hand it on")
            << started + opened(rules) + QList{inactive(), hide(rules, board)};
        QTest::newRow("hiding a window that is not active does nothing")
            << started + opened(rules) + QList{active(board), hide(rules)};
        // The press comes before the hand-off, so it does not cancel it. Keys are sent on to the
        // rules until those are active, and then stay.
        QTest::newRow("Escape twice at once: the second, still reaching the hidden solution, goes to the rules")
            << allOpen + QList{press(), hide(solution, rules), key(solution, rules), key(solution, rules),
                               active(rules), key(rules, nullptr)};
        // At 1010, 10 ms after the hand-off, the board's activation is answered with the rules
        // again, and a key reaching the board meanwhile is sent on.
        QTest::newRow("Escape twice at once, the second reaching the board the window manager chose: to the rules")
            << allOpen + QList{press(), hide(solution, rules, 1000), active(board, rules, 1010), key(board, rules),
                               active(rules, nullptr, 1020), key(rules, nullptr)};
        QTest::newRow("Escape twice under Wine, the second queued for the board before the rules were back: to the rules")
            << allOpen + QList{press(), hide(solution, rules, 1000), active(board, rules, 1010),
                               active(rules, nullptr, 1020), key(board, rules, 1030), key(rules, nullptr, 1040)};
        QTest::newRow("a key reaching a window left inactive after the deadline stays")
            << allOpen + QList{press(), hide(solution, rules, 1000), active(rules, nullptr, 1020),
                               key(board, nullptr, 1500)};
        QTest::newRow("the window manager's choice standing after the deadline: keys stay on the board")
            << allOpen + QList{hide(solution, rules, 1000), active(board, nullptr, 1500), key(board, nullptr)};
        QTest::newRow("a key reaching a hidden window with nothing handed on stays")
            << allOpen + QList{active(board), hide(solution), key(solution, nullptr)};
        // A press after the hand-off, unlike one before it, ends the redirection, even for a key
        // that reaches a hidden window.
        QTest::newRow("after a press since the hand-off, keys stay where they reach")
            << allOpen + QList{hide(solution, rules), press(), key(solution, nullptr)};
        QTest::newRow("minimised by the window system: nothing handed on")
            << started + opened(rules) + QList{minimise(rules)};

        // xfwm4 gives the board the keyboard after our hand-off.
        QTest::newRow("xfwm4 takes it 499 ms after the hand-off: the window chosen again")
            << allOpen + QList{hide(solution, rules, 1000), active(rules, nullptr, 1100), active(board, rules, 1499),
                               active(rules, nullptr, 1550), active(board, nullptr, 1560)};
        // The limit is exclusive: 1499 - 1000 = 499 is within it, 1500 - 1000 = 500 is not. The
        // row above also shows that choosing again at 1499 opens no new period, since the board is
        // left alone at 1560.
        QTest::newRow("xfwm4 takes it 500 ms after: left with the board")
            << allOpen + QList{hide(solution, rules, 1000), active(board, nullptr, 1500)};
        QTest::newRow("a key or click on a window since: the player's choice stays")
            << allOpen + QList{hide(solution, rules, 1000), press(), active(board, nullptr, 1100)};
        QTest::newRow("a window the program shows since: its choice stays")
            << allOpen + QList{hide(solution, rules, 1000), again(solution, solution), active(board, nullptr, 1100)};

        // A window destroyed is never asked about again.
        QTest::newRow("destroyed while asked for") << started + QList{first(rules), gone(rules), key(board, nullptr)};
    }

    void sequences()
    {
        QFETCH(QList<Step>, steps);
        Desk desk;
        Activation activation(desk);
        // Windows whose painted() asked for a follow-up on the next turn; this plays the event
        // loop's queue.
        QList<Window> queued;
        for (qsizetype i = 0; i < steps.size(); ++i) {
            const Step &step = steps[i];
            Window got = nullptr;
            switch (step.kind) {
            case Step::First:
            case Step::Again:
                // A window already shown keeps its single entry, which one removeOne() takes away.
                // The list is updated first, so the policy finds the window visible.
                if (!desk.shown.contains(step.window))
                    desk.shown.append(step.window);
                got = activation.shown(step.window, step.kind == Step::First) ? step.window : nullptr;
                break;
            case Step::Paint:
                if (activation.painted(step.window))
                    queued.append(step.window);
                break;
            case Step::Turn:
                // Taking the list out leaves it empty, so a queued paint is followed up once at
                // most.
                for (Window window : std::exchange(queued, {})) {
                    if (activation.paintOut(window)) {
                        // Two windows answered in one turn would overwrite each other in got, so
                        // the second fails the row.
                        QVERIFY2(!got, qPrintable(QString::number(i)));
                        got = window;
                    }
                }
                break;
            case Step::Active:
                desk.focus = step.window;
                got = activation.activated(step.window, step.at);
                break;
            case Step::Inactive:
                desk.focus = nullptr;
                break;
            case Step::Hide:
                // The focus is left alone, so hidden() can find the window still active though no
                // longer visible.
                desk.shown.removeOne(step.window);
                got = activation.hidden(step.window, false, step.at);
                break;
            case Step::Minimise:
                got = activation.hidden(step.window, true, step.at);
                break;
            case Step::Key:
                got = activation.keyTyped(step.window, step.at);
                break;
            case Step::Click:
                activation.mousePressed();
                break;
            case Step::Press:
                activation.pressed();
                break;
            case Step::Gone:
                // What the window queued goes with it.
                desk.shown.removeOne(step.window);
                queued.removeAll(step.window);
                // Marked as gone before forget() is called, so a question asked about the window
                // from there, or in a later step, is recorded.
                desk.gone.append(step.window);
                activation.forget(step.window);
                break;
            }
            // Checked ahead of the answer, so asking about a destroyed window fails the row even
            // when the answer is right.
            QVERIFY2(desk.misuse.isEmpty(),
                     qPrintable(QStringLiteral("step %1: asked about %2").arg(i).arg(desk.misuse.join(u' '))));
            // Steps are numbered from 0 and include the shared opening: started holds 4 and
            // allOpen 12, so the first step a row adds after allOpen is step 12.
            QVERIFY2(got == step.want,
                     qPrintable(QStringLiteral("step %1: %2, not %3").arg(i).arg(nameOf(got), nameOf(step.want))));
        }
    }
};

QTEST_MAIN(ActivationTest)
#include "tst_activation.moc"
