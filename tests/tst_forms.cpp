#include "Fixture.h"
#include "ManualClock.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "forms/Graphics.h"
#include "forms/Platform.h"

#include <QApplication>
#include <QScreen>
#include <QTest>

#include <optional>

namespace {

const QPoint questionMark(27, 19);

int topLevelsOf(const char *className)
{
    int count = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        count += widget->inherits(className);
    return count;
}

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
    ManualClock *clock = nullptr;

    void openHelp()
    {
        Fixture::click(Form1, questionMark);
        QVERIFY(QTest::qWaitForWindowActive(Form2));
    }

    // The question mark or F1 on the board, by the test's "byKey" column.
    static void askForHelp(bool byKey)
    {
        if (byKey)
            QTest::keyClick(Form1->windowHandle(), Qt::Key_F1);
        else
            Fixture::click(Form1, questionMark);
    }

    // A window's exit icon or Escape.
    static void leave(TForm *form, TImage *exitIcon, bool byKey)
    {
        if (byKey)
            QTest::keyClick(form->windowHandle(), Qt::Key_Escape);
        else
            Fixture::click(exitIcon);
    }

    static void byIconOrKey(const char *icon, const char *key)
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow(icon) << false;
        QTest::newRow(key) << true;
    }

    void openSolution()
    {
        openHelp();
        Fixture::click(Form2->Button1);
        QVERIFY(QTest::qWaitForWindowActive(Form3));
    }

    void verifyFrame(int index, bool animating)
    {
        QCOMPARE(Form3->RxGIFAnimator1->FrameIndex(), index);
        QCOMPARE(Form3->RxGIFAnimator1->Animate(), animating);
    }

private slots:
    void init()
    {
        fixture.emplace();
        clock = useManualClock(Form3->RxGIFAnimator1);
    }

    void cleanup()
    {
        clock = nullptr;
        fixture.reset();
    }

    void helpLayout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<int>("pixelHeight");
        const auto lime = [](const char *name, QPoint at, const char *text) {
            QTest::newRow(name) << name << at << QString::fromUtf8(text) << clLime << 13;
        };
        lime("Label1", {13, 12}, "Vincent doit traverser la rivière avec un loup, une chèvre et un chou. "
                                 "Il ne peut traverser qu'avec un seul des");
        lime("Label2", {182, 35}, "trois à la fois (ou seul) mais il ne peut pas laisser :");
        lime("Label3", {237, 67}, "le loup et la chèvre ensemble ;");
        lime("Label4", {237, 88}, "la chèvre et le chou ensemble.");
        lime("Label5", {95, 124}, "Le loup, la chèvre et le chou ne peuvent traverser qu'en compagnie de Vincent.");
        lime("Label6", {104, 156}, "Cliquer sur l'un des trois le fera traverser avec Vincent s'il est du même côté.");
        lime("Label7", {209, 176}, "Cliquer sur Vincent le fera traverser seul.");
        lime("Label8", {159, 217}, "Aide Vincent à faire traverser le loup, la chèvre et le chou.");
        lime("Label9", {167, 241}, "(7 voyages suffisent pour faire traverser tout le monde)");
        QTest::newRow("Label10") << "Label10" << QPoint(178, 277)
                                 << QStringLiteral("Jeu et dessins : l'équipe Rivanelle (CC BY 4.0), décembre 2026")
                                 << clAqua << 11;
    }

    void helpLayout()
    {
        QFETCH(QString, name);
        QFETCH(QPoint, at);
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        QFETCH(int, pixelHeight);
        auto *label = Form2->client()->findChild<TLabel *>(name, Qt::FindDirectChildrenOnly);
        QVERIFY(label);
        QCOMPARE(label->pos(), at);
        QCOMPARE(label->caption(), text);
        QCOMPARE(label->palette().color(QPalette::WindowText), colour);
        QCOMPARE(label->font().pixelSize(), pixelHeight);
        QVERIFY(!label->font().bold());
        // Measured once start-up has settled, though its window is not shown.
        QTRY_COMPARE(label->height(), label->fontMetrics().height());
        // One line that fits in the window.
        QVERIFY2(label->geometry().right() < Form2->client()->width(), qPrintable(name));
    }

    void helpWindowAndItsControls()
    {
        QCOMPARE(Form2->client()->size(), QSize(656, 322));
        QCOMPARE(Form2->color(), clNavy);
        QCOMPARE(Form2->windowTitle(), QStringLiteral("Aide"));
        QVERIFY(Form2->windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(Form2->Image1->geometry(), QRect(8, 249, 33, 33));
        QCOMPARE(Form2->Image1->picture().size(), QSize(32, 32));
        QCOMPARE(Form2->Image1->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(Form2->Button1->geometry(), QRect(6, 289, 114, 25));
        QCOMPARE(Form2->Button1->text(), QStringLiteral("Voir la &solution"));
        QVERIFY(Form2->Button1->font().bold());
        QCOMPARE(Form2->Button1->font().pixelSize(), 11);
        QStringList stack;
        for (QObject *child : Form2->client()->children())
            stack.append(child->objectName());
        QCOMPARE(stack, QStringList({"Label1", "Label2", "Label3", "Label4", "Label5", "Label6", "Label7", "Label8",
                                     "Label10", "Image1", "Label9", "Button1"}));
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
        QCOMPARE(outer, QSize(656, 322));
        QCOMPARE(Form2->pos(), QPoint(board.left() + (board.width() - 656) / 2, board.top() + (board.height() - 322) / 2));
        QCOMPARE(QApplication::focusWidget(), Form2->Button1);
        QVERIFY(Form3->isHidden());
        // The board stays usable behind it.
        Fixture::click(Form1->chevre1);
        QCOMPARE(compteur, 1);
        QVERIFY(Form2->isVisible());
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
        QVERIFY(QTest::qWaitForWindowActive(Form1));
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
        openHelp();
        QVERIFY(Form2->isVisible());
    }

    void solutionKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("opens");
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
        Fixture::play({"chevre1", "Vincent3"});
        const QString before = Fixture::boardState();
        openHelp();
        // A click on the rules' text leaves the focus on the button.
        Fixture::click(Form2, QPoint(300, 130));
        QTest::keyClick(Form2->windowHandle(), Qt::Key(key), modifiers);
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
        QTest::newRow("F1 then S") << false << false << QList{f1, s} << "123" << "Form3" << false;
        QTest::newRow("F1 then Escape") << false << false << QList{f1, esc} << "1" << "Form1" << false;
        QTest::newRow("F1 then the goat's key") << false << false << QList{f1, c} << "12" << "Form2" << false;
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
        QWidget *keyboard = QApplication::focusWidget();
        QVERIFY(keyboard);
        if (byQuestionMark)
            QTest::mouseClick(Form1->Image1, Qt::LeftButton);
        for (int key : keys)
            QTest::keyClick(keyboard, Qt::Key(key));
        QString shown;
        for (TForm *form : {static_cast<TForm *>(Form1), static_cast<TForm *>(Form2), static_cast<TForm *>(Form3)})
            shown += form->isVisible() ? form->objectName().back() : QChar();
        QCOMPARE(shown.remove(QChar()), open);
        QCOMPARE(Form1->chevre3->isShown(), goatCrossed);
        QTRY_COMPARE(QApplication::activeWindow()->objectName(), active);
    }

    // A click is the player's own choice of window: keys stay there.
    void keysStayWhereThePlayerClicks()
    {
        QTest::mouseClick(Form1->Image1, Qt::LeftButton);
        QTest::mouseClick(Form1->Shape3, Qt::LeftButton);
        QTest::keyClick(Form1->Button1, Qt::Key_C);
        QVERIFY(Form1->chevre3->isShown());
        QVERIFY(Form2->isVisible());
    }

    void exitIconsNameTheirKey()
    {
        QCOMPARE(Form2->Image1->toolTip(), QStringLiteral("Fermer (touche Échap)"));
        QCOMPARE(Form3->Image3->toolTip(), QStringLiteral("Fermer (touche Échap)"));
    }

    void solutionWindowAndItsControls()
    {
        QCOMPARE(Form3->windowTitle(), QStringLiteral("Solution"));
        QCOMPARE(Form3->client()->size(), QSize(710, 414));
        QCOMPARE(Form3->color(), clNavy);
        QVERIFY(!Form3->windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(Form3->RxGIFAnimator1->geometry(), QRect(-1, 39, 711, 375));
        QCOMPARE(Form3->Label1->pos(), QPoint(243, 11));
        QCOMPARE(Form3->Label1->caption(), QStringLiteral("Voici une solution possible :"));
        QCOMPARE(Form3->Label1->palette().color(QPalette::WindowText), clYellow);
        QCOMPARE(Form3->Label1->font().pixelSize(), 16);
        QVERIFY(Form3->Label1->font().bold());
        QCOMPARE(Form3->Image3->geometry(), QRect(63, 57, 33, 33));
        QCOMPARE(Form3->Image3->cursor().shape(), Qt::PointingHandCursor);
        // The exit icon is the rules window's own picture.
        QCOMPARE(Form3->Image3->picture().toImage(), Form2->Image1->picture().toImage());
        QStringList stack;
        for (QObject *child : Form3->client()->children())
            stack.append(child->objectName());
        QCOMPARE(stack, QStringList({"RxGIFAnimator1", "Label1", "Image3"}));
        verifyFrame(0, false);
    }

    void firstOpeningLoopsTheSolution()
    {
        openSolution();
        QCOMPARE(Form3->frameGeometry().topLeft(), desktopCentred(Form3));
        QVERIFY(Form2->isVisible());
        verifyFrame(0, true);
        // Seven pictures a second each, the win picture two seconds, then again.
        for (int frame = 1; frame <= 8; ++frame) {
            clock->advance(999);
            QCOMPARE(Form3->RxGIFAnimator1->FrameIndex(), frame - 1);
            clock->advance(frame == 8 ? 1001 : 1);
            QCOMPARE(Form3->RxGIFAnimator1->FrameIndex(), frame % 8);
        }
        clock->advance(1000);
        verifyFrame(1, true);
    }

    void exitIconStopsOnTheWinPicture_data() { byIconOrKey("exit icon", "Escape"); }

    void exitIconStopsOnTheWinPicture()
    {
        QFETCH(bool, byKey);
        openSolution();
        clock->advance(2500);
        verifyFrame(2, true);
        const QImage thirdPicture = Form3->RxGIFAnimator1->grab().toImage();
        leave(Form3, Form3->Image3, byKey);
        QVERIFY(Form3->isHidden());
        verifyFrame(7, false);
        // The rules window, still open behind it, is the active one again.
        QVERIFY(QTest::qWaitForWindowActive(Form2));
        clock->advance(60000);
        verifyFrame(7, false);
        QVERIFY(Form3->RxGIFAnimator1->grab().toImage() != thirdPicture);

        Fixture::click(Form2->Button1);
        QVERIFY(QTest::qWaitForWindowActive(Form3));
        verifyFrame(7, true);
        clock->advance(1999);
        verifyFrame(7, true);
        clock->advance(1);
        verifyFrame(0, true);
        clock->advance(1000);
        verifyFrame(1, true);
    }

    void closeBoxHidesAndTheAnimationRunsOn()
    {
        openSolution();
        clock->advance(500);
        QVERIFY(Form3->close());
        QVERIFY(Form3->isHidden());
        QVERIFY(Form1->isVisible());
        clock->advance(3000);
        verifyFrame(3, true);
        Fixture::click(Form2->Button1);
        QVERIFY(QTest::qWaitForWindowActive(Form3));
        // Reopening neither restarts nor resets the wait under way.
        verifyFrame(3, true);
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
        const QImage icon = Form3->Image3->picture().toImage().convertToFormat(QImage::Format_RGB32);
        for (int frame = 0; frame < 8; ++frame) {
            const QImage window = Form3->client()->grab().toImage().convertToFormat(QImage::Format_RGB32);
            QCOMPARE(window.copy(QRect(QPoint(63, 57) * icon.devicePixelRatio(), icon.size())), icon);
            clock->advance(Form3->RxGIFAnimator1->frameDelay(frame));
        }
        Fixture::click(Form3, QPoint(79, 73));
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

QTEST_MAIN(WindowsTest)
#include "tst_forms.moc"
