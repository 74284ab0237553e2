#include "forms/Placement.h"

#include <QTest>

#include <optional>

namespace {

using Monitors = QList<Desktop::Monitor>;

// One monitor of 1280 x 1024, or two side by side.
const Desktop single{{1280, 1024}, {0, 0, 1280, 1024}, Monitors{{{0, 0, 1280, 1024}, {0, 0, 1280, 1024}}}};
const Desktop twin{{2560, 1024},
                   {0, 0, 2560, 1024},
                   Monitors{{{0, 0, 1280, 1024}, {0, 0, 1280, 1024}}, {{1280, 0, 1280, 1024}, {1280, 0, 1280, 1024}}}};
// A panel 34 pixels high along the bottom.
const Desktop panel{{1280, 1024}, {0, 0, 1280, 990}, Monitors{{{0, 0, 1280, 1024}, {0, 0, 1280, 990}}}};

// What happens to a window, as the window manager and the player make it.
struct Step
{
    enum Kind { Shown, Frame, Moved } kind;
    QMargins frame;            // Shown: the frame guessed; Frame: the frame reported
    QPoint at;                 // Frame: where the frame is; Moved: the frame's corner
    std::optional<QPoint> want; // Shown: the client's corner; Frame: where the frame goes
};

Step shown(QMargins guess, std::optional<QPoint> client) { return {Step::Shown, guess, {}, client}; }
Step frame(QMargins margins, QPoint at, std::optional<QPoint> moveTo = std::nullopt)
{
    return {Step::Frame, margins, at, moveTo};
}
// The player, or the window manager, moved the frame there.
Step moved(QMargins margins, QPoint at) { return {Step::Moved, margins, at, {}}; }

const QMargins openbox(1, 20, 1, 5);

} // namespace

Q_DECLARE_METATYPE(Step)
Q_DECLARE_METATYPE(Desktop)
Q_DECLARE_METATYPE(TPosition)
Q_DECLARE_METATYPE(std::optional<QRect>)
Q_DECLARE_METATYPE(std::optional<QPoint>)

class PlacementTest : public QObject
{
    Q_OBJECT

private slots:
    // Centred on the desktop or on the board, then whole in the work area of
    // the board's monitor: the rules window is 656 x 322, the board 705 x 373
    // with its frame.
    void centredFrame_data()
    {
        QTest::addColumn<TPosition>("position");
        QTest::addColumn<QSize>("outer");
        QTest::addColumn<std::optional<QRect>>("board");
        QTest::addColumn<Desktop>("desktop");
        QTest::addColumn<std::optional<QPoint>>("want");
        const QSize rules(656, 322), board(705, 373);
        const auto boardAt = [board](int x, int y) { return std::optional(QRect(QPoint(x, y), board)); };
        QTest::newRow("board on the desktop") << TPosition::poDesktopCenter << board << std::optional<QRect>() << single
                                              << std::optional(QPoint(287, 325));
        QTest::newRow("window larger than the screen keeps its corner on it")
            << TPosition::poDesktopCenter << QSize(1408, 1100) << std::optional<QRect>() << single
            << std::optional(QPoint(0, 0));
        QTest::newRow("board over two monitors stays over both")
            << TPosition::poDesktopCenter << board << std::optional<QRect>() << twin << std::optional(QPoint(927, 325));
        QTest::newRow("rules on a board whole on the screen: centred")
            << TPosition::poMainFormCenter << rules << boardAt(287, 325) << single << std::optional(QPoint(311, 350));
        QTest::newRow("rules on a board in the bottom right corner")
            << TPosition::poMainFormCenter << rules << boardAt(1000, 850) << single << std::optional(QPoint(624, 702));
        QTest::newRow("rules on a board off the left edge")
            << TPosition::poMainFormCenter << rules << boardAt(-100, 900) << single << std::optional(QPoint(0, 702));
        QTest::newRow("rules on a board mostly on the second monitor")
            << TPosition::poMainFormCenter << rules << boardAt(2000, 300) << twin << std::optional(QPoint(1904, 325));
        QTest::newRow("rules on a board across both, more on the first")
            << TPosition::poMainFormCenter << rules << boardAt(927, 325) << twin << std::optional(QPoint(624, 350));
        QTest::newRow("rules above a panel") << TPosition::poMainFormCenter << rules << boardAt(300, 700) << panel
                                             << std::optional(QPoint(324, 668));
        QTest::newRow("rules on a board off every monitor: the desktop's area")
            << TPosition::poMainFormCenter << rules << boardAt(3000, 2000) << twin << std::optional(QPoint(1904, 702));
        QTest::newRow("rules without a board: nowhere")
            << TPosition::poMainFormCenter << rules << std::optional<QRect>() << single << std::optional<QPoint>();
        QTest::newRow("designed: nowhere")
            << TPosition::poDesigned << rules << boardAt(0, 0) << single << std::optional<QPoint>();
    }

    void centredFrame()
    {
        QFETCH(TPosition, position);
        QFETCH(QSize, outer);
        QFETCH(std::optional<QRect>, board);
        QFETCH(Desktop, desktop);
        QFETCH(std::optional<QPoint>, want);
        QCOMPARE(::centredFrame(position, outer, board, desktop), want);
    }

    // The events each window manager sends, as recorded from it, and where the
    // board's frame must go: the board is 703 x 348 on one 1280 x 1024 monitor.
    void windowManagers_data()
    {
        QTest::addColumn<QList<Step>>("steps");
        QTest::newRow("openbox: no frame guessed, then its frame")
            << QList{shown({}, QPoint(288, 338)), frame(openbox, {287, 318}, QPoint(287, 325))};
        QTest::newRow("frame guessed right: nothing to move")
            << QList{shown(openbox, QPoint(288, 345)), frame(openbox, {287, 325})};
        QTest::newRow("KWin: a 1 x 1 frame first, then its title bar")
            << QList{shown({}, QPoint(288, 338)), frame({-1, -1, -1, -1}, {289, 339}),
                     frame({0, 41, 0, 0}, {288, 297}, QPoint(288, 317))};
        // The X11 layer hands over the frame the window tree shows (tst_x11):
        // the extents, half its title bar at 200 %, would put the board 9 pixels low.
        QTest::newRow("KWin 5.27 at 200 %, X11 programs scaling themselves: the frame shown")
            << QList{shown({}, QPoint(288, 338)), frame({0, 37, 0, 0}, {288, 301}, QPoint(288, 319))};
        QTest::newRow("fluxbox: a frame, then its final one")
            << QList{shown({}, QPoint(288, 338)), frame(openbox, {287, 318}, QPoint(287, 325)),
                     moved(openbox, {287, 325}), frame({1, 30, 1, 5}, {287, 325}, QPoint(287, 320))};
        QTest::newRow("xfwm4: pushed aside once mapped, moved back")
            << QList{shown(openbox, QPoint(288, 345)), frame(openbox, {0, 325}, QPoint(287, 325))};
        QTest::newRow("moved by the player: a new frame leaves it there")
            << QList{shown(openbox, QPoint(288, 345)), frame(openbox, {287, 325}), moved(openbox, {40, 30}),
                     frame({1, 21, 1, 5}, {40, 30})};
        QTest::newRow("shown again: where the player left it")
            << QList{shown(openbox, QPoint(288, 345)), frame(openbox, {287, 325}), moved(openbox, {40, 30}),
                     shown(openbox, QPoint(41, 50)), frame(openbox, {41, 50}, QPoint(40, 30))};
        QTest::newRow("shown again with another frame: the same corner")
            << QList{shown(openbox, QPoint(288, 345)), frame(openbox, {287, 325}), moved(openbox, {40, 30}),
                     shown(openbox, QPoint(41, 50)), frame({2, 29, 2, 2}, {40, 30})};
    }

    void windowManagers()
    {
        QFETCH(QList<Step>, steps);
        const QSize board(703, 348);
        Placement placement([board](const QMargins &margins) {
            return ::centredFrame(TPosition::poDesktopCenter, board.grownBy(margins), std::nullopt, single);
        });
        for (qsizetype i = 0; i < steps.size(); ++i) {
            const Step &step = steps[i];
            switch (step.kind) {
            case Step::Shown:
                QVERIFY2(placement.showing(step.frame) == step.want, qPrintable(QString::number(i)));
                break;
            case Step::Frame:
                QVERIFY2(placement.frameReported(step.frame, step.at) == step.want, qPrintable(QString::number(i)));
                break;
            case Step::Moved:
                placement.moved(step.at + QPoint(step.frame.left(), step.frame.top()), step.at);
                break;
            }
        }
    }

    // The corner asked for before the window exists is the one it is shown at.
    void firstCornerIsTheShownOne()
    {
        Placement placement([](const QMargins &margins) {
            return ::centredFrame(TPosition::poDesktopCenter, QSize(703, 348).grownBy(margins), std::nullopt, single);
        });
        const auto first = placement.firstClientCorner(openbox);
        QCOMPARE(first, std::optional(QPoint(288, 345)));
        QCOMPARE(placement.showing(openbox), first);
        QCOMPARE(placement.firstClientCorner(openbox), std::optional<QPoint>());
        QVERIFY(!Placement().showing(openbox));
    }
};

QTEST_MAIN(PlacementTest)
#include "tst_placement.moc"
