#include "Fixture.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

#include <QAccessible>
#include <QTest>

#include <optional>

// What a screen reader finds, read through Qt's accessibility interfaces,
// the same ones the desktop's accessibility bridge serves.
namespace {

const QStringList sevenTrips = Fixture::solution();
const QString onLeft = QStringLiteral("sur la rive gauche");
const QString onRight = QStringLiteral("sur la rive droite");

QAccessibleInterface *reader(QObject *object)
{
    QAccessibleInterface *interface = QAccessible::queryAccessibleInterface(object);
    if (!interface)
        qFatal("no accessible interface for %s", qPrintable(object->objectName()));
    return interface;
}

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
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface *child = node->child(i);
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
    void init() { fixture.emplace(); }
    void cleanup() { fixture.reset(); }

    void controlsHaveFrenchNames_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("role");
        const int button = QAccessible::Button;
        QTest::newRow("board") << "Form1" << "Rivanelle" << int(QAccessible::Window);
        QTest::newRow("cabbage") << "Form1/chou1" << "Le chou" << button;
        QTest::newRow("cabbage across") << "Form1/chou3" << "Le chou" << button;
        QTest::newRow("goat") << "Form1/chevre1" << "La chèvre" << button;
        QTest::newRow("goat across") << "Form1/chevre3" << "La chèvre" << button;
        QTest::newRow("wolf") << "Form1/loup1" << "Le loup" << button;
        QTest::newRow("wolf across") << "Form1/loup3" << "Le loup" << button;
        QTest::newRow("Vincent") << "Form1/Vincent1" << "Vincent" << button;
        QTest::newRow("Vincent across") << "Form1/Vincent3" << "Vincent" << button;
        QTest::newRow("help icon") << "Form1/Image1" << "Aide" << button;
        QTest::newRow("arrow") << "Form1/fleche" << "Flèche vers la rive droite" << int(QAccessible::Graphic);
        QTest::newRow("replay button without its ampersand") << "Form1/Button1" << "Rejouer" << button;
        QTest::newRow("counter") << "Form1/Label3" << "0" << int(QAccessible::StaticText);
        QTest::newRow("counter word") << "Form1/Label4" << "voyage" << int(QAccessible::StaticText);
        QTest::newRow("rules window") << "Form2" << "Aide" << int(QAccessible::Window);
        QTest::newRow("rules exit icon") << "Form2/Image1" << "Fermer l'aide" << button;
        QTest::newRow("solution button without its ampersand") << "Form2/Button1" << "Voir la solution" << button;
        QTest::newRow("rules text") << "Form2/Label7" << "Cliquer sur Vincent le fera traverser seul."
                                    << int(QAccessible::StaticText);
        QTest::newRow("solution window") << "Form3" << "Solution" << int(QAccessible::Window);
        QTest::newRow("solution exit icon") << "Form3/Image3" << "Fermer la solution" << button;
        QTest::newRow("solution animation") << "Form3/RxGIFAnimator1" << "Animation de la solution"
                                            << int(QAccessible::Animation);
    }

    void controlsHaveFrenchNames()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QFETCH(int, role);
        QObject *object = control(path);
        QVERIFY2(object, qPrintable(path));
        QAccessibleInterface *interface = reader(object);
        QCOMPARE(interface->text(QAccessible::Name), name);
        QCOMPARE(int(interface->role()), role);
    }

    // A reader finds one picture per figure, the one shown, and hears its bank.
    void readerFindsEachFigureOnItsBank_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QString>("banks"); // Vincent, wolf, goat, cabbage
        QTest::newRow("start") << QStringList() << "LLLL";
        QTest::newRow("goat across") << QStringList{"chevre1"} << "RLRL";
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
        const QStringList names = {"Vincent", "Le loup", "La chèvre", "Le chou"};
        for (int i = 0; i < names.size(); ++i) {
            QStringList heard;
            for (QAccessibleInterface *node : shown) {
                if (node->text(QAccessible::Name) == names[i])
                    heard.append(node->text(QAccessible::Description));
            }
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
        QTest::newRow("playing") << QStringList{"chevre1", "Vincent3"} << "2" << "voyages" << "" << false << false;
        QTest::newRow("both eaten") << QStringList{"Vincent1"} << "1" << "voyage"
                                    << "La chèvre a mangé le chou ! Le loup a mangé la chèvre !" << false << true;
        QTest::newRow("wolf ate goat") << QStringList{"chou1"} << "1" << "voyage"
                                       << "Le loup a mangé la chèvre !" << false << true;
        QTest::newRow("won") << sevenTrips << "7" << "voyages" << "" << true << true;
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
        QCOMPARE(reader(Form1->Label3)->text(QAccessible::Description), QStringLiteral("nombre de voyages"));
        QCOMPARE(reader(Form1->Label4)->text(QAccessible::Name), word);
        QCOMPARE(reader(Form1->Label1)->text(QAccessible::Name), message);
        QAccessibleInterface *bannerReader = reader(Form1->Label2);
        QCOMPARE(!bannerReader->state().invisible, banner);
        QCOMPARE(bannerReader->text(QAccessible::Name), QStringLiteral("GAGNÉ  !!!"));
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
        QTRY_VERIFY(Form3->isVisible());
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
        QTest::newRow("cabbage") << "Form1/chou1" << "H";
        QTest::newRow("cabbage across") << "Form1/chou3" << "H";
        QTest::newRow("goat") << "Form1/chevre1" << "C";
        QTest::newRow("goat across") << "Form1/chevre3" << "C";
        QTest::newRow("wolf") << "Form1/loup1" << "L";
        QTest::newRow("wolf across") << "Form1/loup3" << "L";
        QTest::newRow("Vincent") << "Form1/Vincent1" << "V";
        QTest::newRow("Vincent across") << "Form1/Vincent3" << "V";
        QTest::newRow("help icon") << "Form1/Image1" << "F1";
        QTest::newRow("rules exit icon") << "Form2/Image1" << "Esc";
        QTest::newRow("solution exit icon") << "Form3/Image3" << "Esc";
    }

    void pressActionNamesItsKey()
    {
        QFETCH(QString, path);
        QFETCH(QString, key);
        QAccessibleActionInterface *actions = reader(control(path))->actionInterface();
        QVERIFY(actions);
        QCOMPARE(actions->keyBindingsForAction(QAccessibleActionInterface::pressAction()), QStringList{key});
        QVERIFY(actions->keyBindingsForAction(QAccessibleActionInterface::setFocusAction()).isEmpty());
    }

    void arrowOffersNoAction()
    {
        QAccessibleActionInterface *actions = reader(Form1->fleche)->actionInterface();
        QVERIFY(!actions || actions->actionNames().isEmpty());
    }
};

QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
