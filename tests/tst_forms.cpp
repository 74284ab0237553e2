/*
 * Drives the game's windows as a player would, with simulated clicks and keys, and compares what
 * shows with the layout tables and the board's recorded state. The tests work on the shared
 * globals Form1 (the board), Form2 (the rules) and Form3 (the solution), with a new fixture around
 * each test. Form3 is reached through Form2, which is reached from Form1, so the opening helpers
 * build on one another. Animation time comes from a hand-driven clock, so frame changes are
 * checked to the exact tick without real waiting, whereas window activation is waited for in real
 * time.
 */
#include "Fixture.h"
#include "ManualClock.h"
#include "desktop/Unit1.h"
#include "desktop/Unit2.h"
#include "desktop/Unit3.h"
#include "forms/Graphics.h"
#include "forms/Platform.h"

#include <QApplication>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <optional>

namespace {

namespace L = rivanelle::layout;

// Counts with inherits(), so a window of a derived class is included, and hidden top-level windows
// count too. Each bool adds 0 or 1.
int topLevelsOf(const char *className)
{
    int count = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        count += widget->inherits(className);
    return count;
}

// Centres the outer frame, not the client area, on the whole virtual desktop. On a desktop 800
// wide, a window 300 wide goes to x = 250; one 900 wide would give -50, which qMax holds at 0 so
// that its top left corner stays reachable.
QPoint desktopCentred(const QWidget *window)
{
    const QSize desktop = window->screen()->virtualSize();
    const QSize outer = window->frameGeometry().size();
    return {qMax(0, (desktop.width() - outer.width()) / 2), qMax(0, (desktop.height() - outer.height()) / 2)};
}

} // namespace

class WindowsTest : public QObject
{
    Q_OBJECT

    std::optional<Fixture> fixture;
    // Set by init() once the fixture stands and cleared by cleanup() before it goes. This class
    // never deletes it.
    ManualClock *clock = nullptr;

    // Waits for Form2 to be active, not merely shown, because callers go on to read its focus and
    // send it keys. A failing QVERIFY returns from this helper and marks the running test failed.
    void openHelp()
    {
        Fixture::click(Form1->Image1);
        QVERIFY(QTest::qWaitForWindowActive(Form2));
    }

    // The question mark or F1 on the board, by the test's "byKey" column.
    static void askForHelp(bool byKey)
    {
        // The key goes to the native window handle, so Qt itself picks the receiving widget by
        // focus, as for a real key press.
        if (byKey)
            QTest::keyClick(Form1->windowHandle(), Qt::Key_F1);
        else
            Fixture::click(Form1->Image1);
    }

    // A window's exit icon or Escape.
    static void leave(TForm *form, TImage *exitIcon, bool byKey)
    {
        if (byKey)
            QTest::keyClick(form->windowHandle(), Qt::Key_Escape);
        else
            Fixture::click(exitIcon);
    }

    // Shared by the _data slots whose test runs once by mouse and once by keyboard. QTest pairs a
    // _data slot with its test by name, and the test fetches "byKey" from the current row.
    static void byIconOrKey(const char *icon, const char *key)
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow(icon) << false;
        QTest::newRow(key) << true;
    }

    // Goes through the rules window, so Form2 is left open behind Form3; several tests rely on
    // that.
    void openSolution()
    {
        openHelp();
        Fixture::click(Form2->Button1);
        QVERIFY(QTest::qWaitForWindowActive(Form3));
    }

    // The picture shown, and whether the window waits for the next.
    void verifyFrame(int index, bool animating)
    {
        QCOMPARE(Form3->RxGIFAnimator1->FrameIndex(), index);
        QCOMPARE(clock->pending(), animating);
    }

    // Reads the delay from the animation itself, so the tests that step by it keep working if the
    // picture's timing changes.
    static int delayOf(int frame) { return Form3->RxGIFAnimator1->frameDelay(frame); }

private slots:
    // QTest calls this before each test, and before each row of a test with data, so no row sees
    // another's windows or moves. The fixture is built first because the clock is attached to
    // Form3.
    void init()
    {
        fixture.emplace();
        clock = useManualClock(Form3);
    }

    // QTest calls this after a failed test as well. The pointer is cleared first so that it never
    // outlives what the fixture tears down.
    void cleanup()
    {
        clock = nullptr;
        fixture.reset();
    }

    // Each line of the rules reads as the game words it, whole, on one line
    // of its own inside the window, in its colour.
    void rulesReadWhole()
    {
        // Direct children alone are searched; their number is compared below with the layout's
        // text controls, so a missing or surplus label fails.
        const QList<TLabel *> lines = Form2->client()->findChildren<TLabel *>(Qt::FindDirectChildrenOnly);
        // Measured once start-up has settled, though its window is not shown.
        for (const TLabel *line : lines)
            QTRY_COMPARE(line->height(), line->fontMetrics().height());
        // One picture of the whole client area, so a line hidden beneath another control would
        // show too few pixels of its colour.
        const QImage window = Form2->client()->grab().toImage();
        QCOMPARE(lines.size(), qsizetype(std::count_if(L::rules.controls.begin(), L::rules.controls.end(),
                                                        [](const L::Control &c) { return c.kind == L::Kind::Text; })));
        for (const TLabel *line : lines) {
            // The object name links a label to its layout control, whose view then supplies the
            // expected text and colour.
            const int index = rivanelle::controlIndex(rivanelle::Window::Rules, line->objectName().toStdString());
            const rivanelle::ControlView view = jeu.view(rivanelle::Window::Rules, index);
            QCOMPARE(line->caption(), toQString(view.text));
            QVERIFY2(QRect(QPoint(), Form2->client()->size()).contains(line->geometry()), qPrintable(line->caption()));
            // Checks the pairs of lines for overlap. A line is left out against itself, as its
            // rectangle would intersect itself.
            for (const TLabel *other : lines)
                QVERIFY2(other == line || !other->geometry().intersects(line->geometry()), qPrintable(line->caption()));
            // Letters in the line's colour, give or take their smoothed edges.
            const QColor colour = toQColor(view.colour);
            int coloured = 0;
            const QRect area = line->geometry();
            for (int y = area.top(); y <= area.bottom(); ++y) {
                for (int x = area.left(); x <= area.right(); ++x) {
                    const QColor seen = window.pixelColor(x, y);
                    // The sum is compared before it is added, so a pixel counts as 0 or 1.
                    // Differences of 30, 30 and 30 make 90 and count; 32, 32 and 32 make 96 and do
                    // not.
                    coloured += qAbs(seen.red() - colour.red()) + qAbs(seen.green() - colour.green())
                                    + qAbs(seen.blue() - colour.blue()) < 96;
                }
            }
            // At least 11 matching pixels are needed, so a few stray ones do not pass for a line
            // of text.
            QVERIFY2(coloured > 10, qPrintable(line->caption()));
        }
    }

    void helpWindowAndItsControls()
    {
        QCOMPARE(Form2->client()->size(), Fixture::clientSize(rivanelle::Window::Rules));
        QCOMPARE(Form2->color(), toQColor(L::rules.colour));
        QCOMPARE(Form2->windowTitle(), toQString(L::rules.caption));
        QVERIFY(Form2->windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(Form2->Image1->cursor().shape(), Qt::PointingHandCursor);
        // The button is the window's topmost control.
        QCOMPARE(Form2->client()->children().last(), Form2->Button1);
    }

    void questionMarkOpensTheRulesOverTheBoard_data() { byIconOrKey("question mark", "F1"); }

    void questionMarkOpensTheRulesOverTheBoard()
    {
        QFETCH(bool, byKey);
        const QString before = Fixture::boardState();
        askForHelp(byKey);
        QVERIFY(QTest::qWaitForWindowActive(Form2));
        const QRect board = Form1->frameGeometry();
        const QSize outer = Form2->frameGeometry().size();
        const QSize rules = Fixture::clientSize(rivanelle::Window::Rules);
        // Frame and client sizes agree because the window has no frame, which lets the position
        // below be worked out from the client size. A rules window 500 wide over a board 700 wide
        // at x = 100 belongs at 100 + 200 / 2 = 200.
        QCOMPARE(outer, rules);
        QCOMPARE(Form2->pos(), QPoint(board.left() + (board.width() - rules.width()) / 2,
                                      board.top() + (board.height() - rules.height()) / 2));
        QCOMPARE(QApplication::focusWidget(), Form2->Button1);
        QVERIFY(Form3->isHidden());
        // The board stays usable behind it.
        Fixture::click(Form1->chevre1);
        QCOMPARE(compteur, 1);
        QVERIFY(Form2->isVisible());
        // Form1's Button1 takes back the crossing just made, so the state must equal the one saved
        // before the rules opened.
        Fixture::click(Form1->Button1);
        QCOMPARE(Fixture::boardState(), before);
    }

    void questionMarkBringsTheSameRulesWindowBack_data() { byIconOrKey("question mark", "F1"); }

    void questionMarkBringsTheSameRulesWindowBack()
    {
        QFETCH(bool, byKey);
        openHelp();
        TForm2 *first = Form2;
        const QPoint placed = Form2->pos();
        // The player brings the board in front and moves it.
        Form1->Show();
        // Form2 is still visible here, so the board must be active first; otherwise the later wait
        // for Form2 would prove nothing.
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        // Moving the board makes a second centring visible: a rules window placed anew would land
        // 40 to the right and 30 lower.
        Form1->move(Form1->pos() + QPoint(40, 30));
        askForHelp(byKey);
        QVERIFY(QTest::qWaitForWindowActive(Form2));
        QCOMPARE(Form2, first);
        QCOMPARE(topLevelsOf("TForm2"), 1);
        // Placed once, on its first showing only.
        QCOMPARE(Form2->pos(), placed);
    }

    void exitIconHidesTheRules_data() { byIconOrKey("exit icon", "Escape"); }

    void exitIconHidesTheRules()
    {
        QFETCH(bool, byKey);
        openHelp();
        leave(Form2, Form2->Image1, byKey);
        QVERIFY(Form2->isHidden());
        QVERIFY(Form1->isVisible());
        QVERIFY(Form3->isHidden());
        // Opening again shows that leaving hid the window and that it can still be used.
        openHelp();
        QVERIFY(Form2->isVisible());
    }

    void solutionKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("opens");
        // The keypad's Enter is a key of its own in Qt and carries the keypad modifier, hence a
        // row apart from Return.
        QTest::newRow("Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << true;
        QTest::newRow("Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << true;
        QTest::newRow("Space") << int(Qt::Key_Space) << Qt::KeyboardModifiers() << true;
        QTest::newRow("s") << int(Qt::Key_S) << Qt::KeyboardModifiers() << true;
        QTest::newRow("S") << int(Qt::Key_S) << Qt::KeyboardModifiers(Qt::ShiftModifier) << true;
        QTest::newRow("Alt+s") << int(Qt::Key_S) << Qt::KeyboardModifiers(Qt::AltModifier) << true;
        QTest::newRow("Alt+S") << int(Qt::Key_S) << (Qt::AltModifier | Qt::ShiftModifier) << true;
        QTest::newRow("the board's mnemonic") << int(Qt::Key_R) << Qt::KeyboardModifiers() << false;
        QTest::newRow("Ctrl+S") << int(Qt::Key_S) << Qt::KeyboardModifiers(Qt::ControlModifier) << false;
    }

    void solutionKeys()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, opens);
        // Two moves take the board away from its start, so a key that reached it, even to begin a
        // new game, would alter the state compared below.
        Fixture::play({"chevre1", "Vincent3"});
        const QString before = Fixture::boardState();
        openHelp();
        // A click on the rules' text leaves the focus on the button.
        Fixture::click(Form2, QPoint(300, 130));
        QTest::keyClick(Form2->windowHandle(), Qt::Key(key), modifiers);
        // Read straight after the key, without waiting, so opening has to happen while the key is
        // handled. The wait for activation follows just for rows that open, since it would time
        // out on the others.
        QCOMPARE(Form3->isVisible(), opens);
        if (opens)
            QVERIFY(QTest::qWaitForWindowActive(Form3));
        QVERIFY(Form2->isVisible());
        QCOMPARE(Fixture::boardState(), before);
    }

    // A default button, which a focused button of Qt's own becomes, pulses for
    // ever in Windows' style and redraws the idle window: there ours never is
    // one, focused, pressed by Return or clicked. Elsewhere it keeps the
    // default button's look.
    void buttonsTurnDefaultOnlyWhereThatIsStill()
    {
        QCOMPARE(QApplication::focusWidget(), Form1->Button1);
        QTest::keyClick(Form1->windowHandle(), Qt::Key_Return);
        openHelp();
        QCOMPARE(QApplication::focusWidget(), Form2->Button1);
        QTest::keyClick(Form2->windowHandle(), Qt::Key_Return);
        QVERIFY(QTest::qWaitForWindowActive(Form3));
        // The last of the three cases, a click, comes after focus and Return; the flags are then
        // read on both buttons. Where default buttons pulse, both flags must be false; elsewhere
        // at least one must be true.
        Fixture::click(Form1->Button1);
        for (const QPushButton *button : {static_cast<QPushButton *>(Form1->Button1), static_cast<QPushButton *>(Form2->Button1)})
            QVERIFY2((button->isDefault() || button->autoDefault()) == !platform::defaultButtonPulses(),
                     qPrintable(button->objectName()));
    }

    // Each key belongs to its window: elsewhere it does nothing.
    void keysActOnlyInTheirWindow_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("key");
        QTest::newRow("Escape on the board") << 1 << int(Qt::Key_Escape);
        QTest::newRow("F1 in the rules") << 2 << int(Qt::Key_F1);
        QTest::newRow("the goat's key in the rules") << 2 << int(Qt::Key_C);
        QTest::newRow("Vincent's key in the solution") << 3 << int(Qt::Key_V);
        QTest::newRow("F1 in the solution") << 3 << int(Qt::Key_F1);
    }

    void keysActOnlyInTheirWindow()
    {
        QFETCH(int, window);
        QFETCH(int, key);
        Fixture::play({"chevre1"});
        const QString before = Fixture::boardState();
        // The windows open cumulatively: 1 leaves the board alone, 2 adds the rules, 3 adds the
        // solution on top. The visibility checks at the end use the same thresholds.
        if (window > 1)
            openHelp();
        if (window > 2) {
            Fixture::click(Form2->Button1);
            QVERIFY(QTest::qWaitForWindowActive(Form3));
        }
        TForm *form = window == 1 ? static_cast<TForm *>(Form1) : window == 2 ? static_cast<TForm *>(Form2) : Form3;
        QTest::keyClick(form->windowHandle(), Qt::Key(key));
        QCOMPARE(Fixture::boardState(), before);
        QVERIFY(form->isVisible());
        QCOMPARE(Form2->isVisible(), window > 1);
        QCOMPARE(Form3->isVisible(), window > 2);
        QCOMPARE(QApplication::activeWindow(), form);
    }

    // Keys typed at once after opening a window reach the window that still
    // has the keyboard, before the new one is made active: they act in the
    // window asked for, as the player means them to. Clicks and keys go
    // straight to the widgets: offscreen, a window shown becomes active as
    // soon as events are processed.
    void keysTypedAtOnceActInTheWindowAskedFor_data()
    {
        QTest::addColumn<bool>("rulesOpen");
        QTest::addColumn<bool>("byQuestionMark");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("active");
        QTest::addColumn<bool>("goatCrossed");
        const int f1 = Qt::Key_F1, s = Qt::Key_S, c = Qt::Key_C, esc = Qt::Key_Escape, ret = Qt::Key_Return;
        // "open" lists the last character of each visible form's name. Here F1 opens the rules and
        // S the solution, so all three are visible, "123", and Form3 ends up active.
        QTest::newRow("F1 then S") << false << false << QList{f1, s} << "123" << "Form3" << false;
        QTest::newRow("F1 then Escape") << false << false << QList{f1, esc} << "1" << "Form1" << false;
        QTest::newRow("F1 then the goat's key") << false << false << QList{f1, c} << "12" << "Form2" << false;
        // Escape acts on the solution, the latest window asked for, and so leaves "12" with the
        // rules active.
        QTest::newRow("F1, S, Escape") << false << false << QList{f1, s, esc} << "12" << "Form2" << false;
        QTest::newRow("question mark then Return") << false << true << QList{ret} << "123" << "Form3" << false;
        QTest::newRow("S then Escape in the rules") << true << false << QList{s, esc} << "12" << "Form2" << false;
    }

    void keysTypedAtOnceActInTheWindowAskedFor()
    {
        QFETCH(bool, rulesOpen);
        QFETCH(bool, byQuestionMark);
        QFETCH(QList<int>, keys);
        QFETCH(QString, open);
        QFETCH(QString, active);
        QFETCH(bool, goatCrossed);
        if (rulesOpen)
            openHelp();
        // Taken before the keys are sent and kept for all of them, so later keys still go to the
        // old window's widget although a newer window is showing. With the rules already open it
        // is a widget of that window.
        QWidget *keyboard = QApplication::focusWidget();
        QVERIFY(keyboard);
        if (byQuestionMark)
            QTest::mouseClick(Form1->Image1, Qt::LeftButton);
        for (int key : keys)
            QTest::keyClick(keyboard, Qt::Key(key));
        QString shown;
        // A hidden form adds a null character, which is removed before comparing: board and rules
        // visible with the solution hidden give "1", "2", null, hence "12".
        for (TForm *form : {static_cast<TForm *>(Form1), static_cast<TForm *>(Form2), static_cast<TForm *>(Form3)})
            shown += form->isVisible() ? form->objectName().back() : QChar();
        QCOMPARE(shown.remove(QChar()), open);
        // No row expects the goat to cross: its key, typed after F1, belongs to the rules and must
        // not move it on the board.
        QCOMPARE(Form1->chevre3->isShown(), goatCrossed);
        // Retried because activation arrives with later events, whereas the visibility above is
        // already settled.
        QTRY_COMPARE(QApplication::activeWindow()->objectName(), active);
    }

    // A click is the player's own choice of window: keys stay there.
    void keysStayWhereThePlayerClicks()
    {
        QTest::mouseClick(Form1->Image1, Qt::LeftButton);
        // Without this click on the board, the goat's key would count for the rules just opened,
        // as in the "F1 then the goat's key" row above.
        QTest::mouseClick(Form1->Shape3, Qt::LeftButton);
        QTest::keyClick(Form1->Button1, Qt::Key_C);
        QVERIFY(Form1->chevre3->isShown());
        QVERIFY(Form2->isVisible());
    }

    void solutionWindowAndItsControls()
    {
        QCOMPARE(Form3->windowTitle(), toQString(L::solution.caption));
        QCOMPARE(Form3->client()->size(), Fixture::clientSize(rivanelle::Window::Solution));
        QCOMPARE(Form3->color(), toQColor(L::solution.colour));
        QVERIFY(!Form3->windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(Form3->Image3->cursor().shape(), Qt::PointingHandCursor);
        // The exit icon is the rules window's own picture.
        QCOMPARE(Form3->Image3->picture().toImage(), Form2->Image1->picture().toImage());
        // One picture for each crossing of the solution and one for the start.
        QCOMPARE(Form3->RxGIFAnimator1->frameCount(), int(L::solutionClicks.size()) + 1);
        verifyFrame(0, false);
    }

    void firstOpeningLoopsTheSolution()
    {
        openSolution();
        QCOMPARE(Form3->frameGeometry().topLeft(), desktopCentred(Form3));
        QVERIFY(Form2->isVisible());
        verifyFrame(0, true);
        // Each picture for its own delay, then again from the first.
        const int frames = Form3->RxGIFAnimator1->frameCount();
        // Each picture is checked one tick before its delay ends and again on the tick itself, so
        // a change too early or too late fails. The remainder turns the frame after the last into
        // 0.
        for (int frame = 0; frame < frames; ++frame) {
            clock->advance(delayOf(frame) - 1);
            verifyFrame(frame, true);
            clock->advance(1);
            verifyFrame((frame + 1) % frames, true);
        }
        // The loop ends back on frame 0; one more delay shows that a second round is running.
        clock->advance(delayOf(0));
        verifyFrame(1, true);
    }

    void exitIconStopsOnTheWinPicture_data() { byIconOrKey("exit icon", "Escape"); }

    void exitIconStopsOnTheWinPicture()
    {
        QFETCH(bool, byKey);
        constexpr int last = L::solutionLastFrame;
        openSolution();
        // Stops halfway through the third picture, so leaving must both change the frame and drop
        // a wait already under way.
        clock->advance(delayOf(0) + delayOf(1) + delayOf(2) / 2);
        verifyFrame(2, true);
        const QImage thirdPicture = Form3->RxGIFAnimator1->grab().toImage();
        leave(Form3, Form3->Image3, byKey);
        QVERIFY(Form3->isHidden());
        verifyFrame(last, false);
        // The rules window, still open behind it, is the active one again.
        QVERIFY(QTest::qWaitForWindowActive(Form2));
        // A long stretch with nothing pending: the stopped animation must not move, however far
        // the clock goes.
        clock->advance(60000);
        verifyFrame(last, false);
        QVERIFY(Form3->RxGIFAnimator1->grab().toImage() != thirdPicture);

        Fixture::click(Form2->Button1);
        QVERIFY(QTest::qWaitForWindowActive(Form3));
        verifyFrame(last, true);
        // Reopening gives the picture it stopped on its full delay, with nothing carried over from
        // the wait cut short by leaving.
        clock->advance(delayOf(last) - 1);
        verifyFrame(last, true);
        clock->advance(1);
        verifyFrame((last + 1) % Form3->RxGIFAnimator1->frameCount(), true);
    }

    void closeBoxHidesAndTheAnimationRunsOn()
    {
        openSolution();
        clock->advance(500);
        // The close box differs from the exit icon: it hides the window but neither stops the
        // animation nor changes its frame.
        QVERIFY(Form3->close());
        QVERIFY(Form3->isHidden());
        QVERIFY(Form1->isVisible());
        clock->advance(3000);
        verifyFrame(3, true);
        Fixture::click(Form2->Button1);
        QVERIFY(QTest::qWaitForWindowActive(Form3));
        // Reopening neither restarts nor resets the wait under way.
        verifyFrame(3, true);
        // The clock has run 500 + 3000 = 3500 so far; 499 more makes 3999, still frame 3, and the
        // next tick reaches 4000 and frame 4.
        clock->advance(499);
        verifyFrame(3, true);
        clock->advance(1);
        verifyFrame(4, true);
    }

    void switchingWindowsDoesNotRestartTheAnimation()
    {
        openSolution();
        clock->advance(1500);
        Form1->Show();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        clock->advance(200);
        // Form3 is already visible, so Show() merely brings it forward. The times add up to 1500 +
        // 200 + 299 + 1 = 2000, when frame 2 is due, just as if the windows had never been
        // switched.
        Form3->Show();
        QVERIFY(QTest::qWaitForWindowActive(Form3));
        verifyFrame(1, true);
        clock->advance(299);
        verifyFrame(1, true);
        clock->advance(1);
        verifyFrame(2, true);
    }

    void exitIconStaysOnTopOfEveryFrame()
    {
        openSolution();
        // Both pictures are brought to one format without transparency, so that the comparison
        // depends on the colours alone.
        const QImage icon = Form3->Image3->picture().toImage().convertToFormat(QImage::Format_RGB32);
        for (int frame = 0; frame < Form3->RxGIFAnimator1->frameCount(); ++frame) {
            const QImage window = Form3->client()->grab().toImage().convertToFormat(QImage::Format_RGB32);
            // The icon's position is in widget units but the grabbed picture is in pixels: at a
            // ratio of 2, (10, 20) becomes (20, 40). The icon's size is already in pixels.
            QCOMPARE(window.copy(QRect(Form3->Image3->pos() * icon.devicePixelRatio(), icon.size())), icon);
            clock->advance(delayOf(frame));
        }
        Fixture::click(Form3->Image3);
        QVERIFY(Form3->isHidden());
    }

    void windowsLeaveTheBoardAlone_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::newRow("at the start") << QStringList();
        QTest::newRow("during play") << QStringList{"chevre1", "Vincent3", "loup1"};
        QTest::newRow("after a loss") << QStringList{"Vincent1"};
        QTest::newRow("after a win") << Fixture::solution();
    }

    // Opens the solution twice to cover both ways out, exit icon and close box, with the clock
    // moved on in between. The board, whether in play or ended, must come through unchanged.
    void windowsLeaveTheBoardAlone()
    {
        QFETCH(QStringList, clicks);
        Fixture::play(clicks);
        const QString before = Fixture::boardState();
        openSolution();
        clock->advance(20000);
        Fixture::click(Form3->Image3);
        QCOMPARE(Fixture::boardState(), before);
        openSolution();
        Form3->close();
        Fixture::click(Form2->Image1);
        QCOMPARE(Fixture::boardState(), before);
    }
};

// Supplies main() with the QApplication that widgets need. The .moc file is included after it
// because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(WindowsTest)
#include "tst_forms.moc"
