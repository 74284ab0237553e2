/*
 * Checks the names, descriptions, roles, states, press actions and key bindings that Qt's
 * accessibility interfaces report for the widgets of Form1, Form2 and Form3. Test functions with a
 * _data partner run once per row of it, and several tables are built from the layout, which then
 * is the expected side while the live widgets are the tested one. Widgets are reached through
 * control() or the global form pointers and turned into interfaces by reader(). Where a row needs
 * a game under way, Fixture::play() clicks through it first. The tests share the global forms and
 * jeu, so a Fixture is built before each row and dropped after it.
 */
#include "Fixture.h"
#include "desktop/Unit1.h"
#include "desktop/Unit2.h"
#include "desktop/Unit3.h"
#include "forms/Graphics.h"

#include <QAccessible>
#include <QTest>

#include <optional>

// What a screen reader finds, read through Qt's accessibility interfaces,
// the same ones the desktop's accessibility bridge serves.
namespace {

// Names of board controls to click, in order. Each click is one trip, so the list's length is also
// the counter expected at the win.
const QStringList sevenTrips = Fixture::solution();
namespace L = rivanelle::layout;
const QString onLeft = toQString(L::bankName(rivanelle::Bank::Left));
const QString onRight = toQString(L::bankName(rivanelle::Bank::Right));

// What a reader calls a control of the board.
QString nameOf(std::string_view control)
{
    // Looks only at the layout's accessibleName, with no fallback to the shown text, so it suits
    // the figures' pictures but not captioned controls.
    return toQString(L::control(L::board, control).accessibleName);
}

// Never returns null: qFatal ends the whole run instead, which lets callers use the result
// unchecked. Qt keeps ownership of the interface, so nobody deletes it.
QAccessibleInterface *reader(QObject *object)
{
    QAccessibleInterface *interface = QAccessible::queryAccessibleInterface(object);
    if (!interface)
        qFatal("no accessible interface for %s", qPrintable(object->objectName()));
    return interface;
}

// Any first part other than Form1 or Form2 means Form3. A control is searched by its object name,
// and the result is null when the form has no such child.
QObject *control(const QString &path)
{
    // "Form1" is a window, "Form1/chou1" a control in it.
    const QStringList parts = path.split(QLatin1Char('/'));
    QObject *form = parts[0] == QLatin1String("Form1") ? static_cast<QObject *>(Form1)
                  : parts[0] == QLatin1String("Form2") ? static_cast<QObject *>(Form2)
                                                       : static_cast<QObject *>(Form3);
    return parts.size() == 1 ? form : form->findChild<QObject *>(parts[1]);
}

// Walks the tree as a reader does, keeping what it would announce.
void collectShown(QAccessibleInterface *node, QList<QAccessibleInterface *> &found)
{
    // Depth first, a parent before its children. The node passed in is not itself collected.
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface *child = node->child(i);
        // Skipping an invisible child also skips everything below it, so a figure's hidden picture
        // on the other bank is never collected.
        if (!child || child->state().invisible)
            continue;
        found.append(child);
        collectShown(child, found);
    }
}

} // namespace

class AccessibilityTest : public QObject
{
    Q_OBJECT

    std::optional<Fixture> fixture;

private slots:
    // Qt Test calls init and cleanup around every data row, so the clicks of one row do not carry
    // over into the next. cleanup also runs after a failed check has returned early from the test.
    void init() { fixture.emplace(); }
    void cleanup() { fixture.reset(); }

    // Every control a reader meets is announced by its name in the layout,
    // else by what it shows (a button's caption without its ampersand), in
    // the role that says what it does; every window by its caption.
    void controlsAreNamedForAReader_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::addColumn<int>("role");
        // The rows come from the layout itself: a control added there gets its row without a
        // change here, and its widget must then exist under the same name.
        for (int w = 0; w < rivanelle::windowCount; ++w) {
            const auto window = rivanelle::Window(w);
            const L::Form &form = rivanelle::layoutOf(window);
            const QString formName = toQString(form.name);
            QTest::newRow(qPrintable(formName)) << formName << toQString(form.caption) << QString()
                                                << int(QAccessible::Window);
            for (int i = 0; i < int(form.controls.size()); ++i) {
                const L::Control &c = form.controls[std::size_t(i)];
                QString name = toQString(c.accessibleName);
                // A caption such as "&Replay" is expected as "Replay". Qt Test runs _data
                // functions before init, so jeu is read here with no fixture standing.
                if (name.isEmpty())
                    name = toQString(jeu.view(window, i).text).remove(QLatin1Char('&'));
                // The order of the cases matters: hand is tested first, so a picture that can be
                // pressed must be a Button, and only the others a Graphic. -1 switches the role
                // check off for that row.
                const int role = c.hand                            ? QAccessible::Button
                               : c.kind == L::Kind::Text           ? QAccessible::StaticText
                               : c.kind == L::Kind::Animation      ? QAccessible::Animation
                               : c.kind == L::Kind::Picture        ? QAccessible::Graphic
                                                                   : -1; // a shape's role is Qt's
                const QString path = formName + QLatin1Char('/') + toQString(c.name);
                QTest::newRow(qPrintable(path)) << path << name << toQString(c.accessibleDescription) << role;
            }
        }
    }

    void controlsAreNamedForAReader()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QFETCH(QString, description);
        QFETCH(int, role);
        QObject *object = control(path);
        // Must come before reader(), which needs a real object. A layout name without a widget
        // thus fails its own row and the remaining rows still run.
        QVERIFY2(object, qPrintable(path));
        QAccessibleInterface *interface = reader(object);
        QCOMPARE(interface->text(QAccessible::Name), name);
        // Where the layout gives no description, whatever the interface reports is left unchecked.
        if (!description.isEmpty())
            QCOMPARE(interface->text(QAccessible::Description), description);
        if (role >= 0)
            QCOMPARE(int(interface->role()), role);
        // Whatever a player can press, a reader can name.
        if (role == QAccessible::Button)
            QVERIFY(!name.isEmpty());
    }

    // A reader finds one picture per figure, the one shown, and hears its bank.
    void readerFindsEachFigureOnItsBank_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QString>("banks"); // Vincent, wolf, goat, cabbage
        QTest::newRow("start") << QStringList() << "LLLL";
        QTest::newRow("goat across") << QStringList{"chevre1"} << "RLRL";
        // Vincent went over with the goat, so the wolf's click is refused and the banks stay as in
        // the row above.
        QTest::newRow("wolf refused on the other bank") << QStringList{"chevre1", "loup1"} << "RLRL";
        QTest::newRow("Vincent back") << QStringList{"chevre1", "Vincent3"} << "LLRL";
        QTest::newRow("seven-trip win") << sevenTrips << "RRRR";
        QTest::newRow("replay brings all back") << (sevenTrips + QStringList{"Button1"}) << "LLLL";
    }

    void readerFindsEachFigureOnItsBank()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QString, banks);
        Fixture::play(clicks);

        QList<QAccessibleInterface *> shown;
        collectShown(reader(Form1), shown);
        // Same order as the letters of banks, since one index serves both. The names come from the
        // left bank's pictures, so each right bank picture must carry the same accessible name to
        // be found after a crossing.
        const QStringList names = {nameOf("Vincent1"), nameOf("loup1"), nameOf("chevre1"), nameOf("chou1")};
        for (int i = 0; i < names.size(); ++i) {
            QStringList heard;
            for (QAccessibleInterface *node : shown) {
                if (node->text(QAccessible::Name) == names[i])
                    heard.append(node->text(QAccessible::Description));
            }
            // Comparing whole lists also checks the number of pictures: a figure shown on both
            // banks gives two entries, one shown on neither gives none, and both fail. For "RLRL"
            // the goat is index 2, an R, so exactly one onRight is expected.
            QCOMPARE(heard, QStringList{banks[i] == QLatin1Char('L') ? onLeft : onRight});
        }
    }

    void counterMessageAndBannerAreRead_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QString>("counter");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("banner");
        QTest::addColumn<bool>("figuresDisabled");
        using rivanelle::Outcome;
        // Messages and trip words are asked of the game rather than written out, so these rows
        // check that a reader hears what the game says, whatever its wording.
        const auto said = [](Outcome outcome) { return toQString(rivanelle::message(outcome)); };
        const auto word = [](int trips) { return toQString(rivanelle::tripWord(trips)); };
        const QString wins = QString::number(sevenTrips.size());
        QTest::newRow("playing") << QStringList{"chevre1", "Vincent3"} << "2" << word(2) << "" << false << false;
        QTest::newRow("both eaten") << QStringList{"Vincent1"} << "1" << word(1) << said(Outcome::ToutMange) << false
                                    << true;
        QTest::newRow("wolf ate goat") << QStringList{"chou1"} << "1" << word(1) << said(Outcome::LoupMangeChevre)
                                       << false << true;
        QTest::newRow("won") << sevenTrips << wins << word(int(sevenTrips.size())) << "" << true << true;
    }

    void counterMessageAndBannerAreRead()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QString, counter);
        QFETCH(QString, word);
        QFETCH(QString, message);
        QFETCH(bool, banner);
        QFETCH(bool, figuresDisabled);
        Fixture::play(clicks);

        QCOMPARE(reader(Form1->Label3)->text(QAccessible::Name), counter);
        QCOMPARE(reader(Form1->Label4)->text(QAccessible::Name), word);
        QCOMPARE(reader(Form1->Label1)->text(QAccessible::Name), message);
        QAccessibleInterface *bannerReader = reader(Form1->Label2);
        QCOMPARE(!bannerReader->state().invisible, banner);
        // The banner's name is compared in every row, even while it is hidden; only its invisible
        // state tells a win from the rest.
        QCOMPARE(bannerReader->text(QAccessible::Name), toQString(L::control(L::board, "Label2").text));
        // Pictures of both banks are checked, shown or not: disabling follows the end of the game,
        // not visibility. The state is a one-bit field, converted to bool so that both sides of
        // QCOMPARE have the same type.
        for (QWidget *figure : {Form1->loup1, Form1->chevre1, Form1->chou1, Form1->Vincent1,
                                Form1->loup3, Form1->chevre3, Form1->chou3, Form1->Vincent3})
            QCOMPARE(bool(reader(figure)->state().disabled), figuresDisabled);
    }

    // A reader's "press" plays as a click does, and only where a click would.
    void pressActionPlaysLikeAClick_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<QString>("counter");
        QTest::addColumn<bool>("goatOnLeft");
        QTest::newRow("goat crosses") << QStringList() << "chevre1" << "1" << false;
        QTest::newRow("hidden goat cannot be pressed") << QStringList() << "chevre3" << "0" << true;
        // Vincent1 alone loses the game after one trip, so the refused press leaves the counter at
        // 1 and the goat on the left.
        QTest::newRow("disabled goat after a loss") << QStringList{"Vincent1"} << "chevre1" << "1" << true;
        QTest::newRow("replay button") << QStringList{"chevre1"} << "Button1" << "0" << true;
        QTest::newRow("help icon leaves the board as it is") << QStringList{"chevre1"} << "Image1" << "1" << false;
    }

    void pressActionPlaysLikeAClick()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, pressed);
        QFETCH(QString, counter);
        QFETCH(bool, goatOnLeft);
        Fixture::play(before);
        QAccessibleActionInterface *actions = reader(control("Form1/" + pressed))->actionInterface();
        QVERIFY(actions);
        // Holds for the hidden and the disabled goat too: they still list the press action, and
        // the refusal shows only in the unchanged game.
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        actions->doAction(QAccessibleActionInterface::pressAction());
        // A push button presses as its animated click ends, a moment later.
        QTRY_COMPARE(Form1->Label3->caption(), counter);
        QTRY_COMPARE(Form1->chevre1->isShown(), goatOnLeft);
    }

    // Pressed by a reader, the icons and buttons open and close the windows.
    void pressActionOpensAndClosesWindows()
    {
        const auto press = [](QObject *control) {
            reader(control)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        };
        press(Form1->Image1);
        QVERIFY(Form2->isVisible());
        press(Form2->Button1);
        // Only this step waits, because Button1 is a push button whose click ends later. The icons
        // act within doAction, so their effect is checked at once.
        QTRY_VERIFY(Form3->isVisible());
        // The rules stay open beneath the solution, so the windows are closed in the reverse order
        // of opening.
        press(Form3->Image3);
        QVERIFY(!Form3->isVisible());
        press(Form2->Image1);
        QVERIFY(!Form2->isVisible());
    }

    // A reader announces the key that presses each picture, and none where
    // no key does.
    void pressActionNamesItsKey_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("key");
        for (const L::Form *form : L::forms) {
            for (const L::Control &c : form->controls) {
                if (c.kind != L::Kind::Picture || !c.hand)
                    continue;
                const QString path = toQString(form->name) + QLatin1Char('/') + toQString(c.name);
                // Readers say Esc.
                const QString key = c.key.text == "Escape" ? QStringLiteral("Esc") : toQString(c.key.text);
                QTest::newRow(qPrintable(path)) << path << key;
            }
        }
    }

    void pressActionNamesItsKey()
    {
        QFETCH(QString, path);
        QFETCH(QString, key);
        QAccessibleActionInterface *actions = reader(control(path))->actionInterface();
        QVERIFY(actions);
        // A picture without a key must give an empty list, not a list holding one empty string.
        QCOMPARE(actions->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
                 key.isEmpty() ? QStringList() : QStringList{key});
        QVERIFY(actions->keyBindingsForAction(QAccessibleActionInterface::setFocusAction()).isEmpty());
    }

    void arrowOffersNoAction()
    {
        // Either answer will do for a picture that takes no click: no action interface at all, or
        // one that lists nothing.
        QAccessibleActionInterface *actions = reader(Form1->fleche)->actionInterface();
        QVERIFY(!actions || actions->actionNames().isEmpty());
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in this source
// file and not in a header.
QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
