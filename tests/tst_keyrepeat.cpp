/*
 * Checks, row by row, the policy that tells a held key from one pressed anew. Each row feeds its
 * events in order to a policy object of its own; presses add a letter to the answer, while
 * releases and loss of the keyboard only change what the policy remembers. The rows run under two
 * settings, which differ in what a release means for the press that follows it.
 */
#include "forms/KeyRepeat.h"

#include <QTest>

// Key events as one window sees them, played to the policy: "pA10" a press of
// A at 10 ms, "rA20" a release, "*" flagged as a repeat by the window system,
// "~" synthetic (no scan code), "l" the window losing the keyboard. The
// answer is one letter a press: N pressed anew, R a repeat.
class TestKeyRepeat : public QObject
{
    Q_OBJECT

private slots:
    void sequences_data()
    {
        QTest::addColumn<bool>("releaseEndsRepeat");
        QTest::addColumn<QString>("events");
        QTest::addColumn<QString>("presses");
        const auto x11 = [](const char *name, const char *events, const char *presses) {
            QTest::newRow(qPrintable(QStringLiteral("X: %1").arg(QLatin1String(name))))
                << false << QString::fromLatin1(events) << QString::fromLatin1(presses);
        };
        const auto windows = [](const char *name, const char *events, const char *presses) {
            QTest::newRow(qPrintable(QStringLiteral("Windows: %1").arg(QLatin1String(name))))
                << true << QString::fromLatin1(events) << QString::fromLatin1(presses);
        };
        x11("held, flagged", "pA10 pA*40 pA*70", "NRR");
        // No press is flagged: equal times, 40 with 40 and 70 with 70, make each a repeat. One
        // millisecond between them, as in the row with 41, makes a new press.
        x11("held, unflagged on a busy machine", "pA10 rA40 pA40 rA70 pA70", "NRR");
        x11("let go and pressed again", "pA10 rA40 pA90", "NN");
        x11("pressed again at once", "pA10 rA40 pA41", "NN");
        x11("synthetic release and press at one time", "pA10 rA~40 pA~40", "NN");
        // The press of B uses up A's release, so A is new although its time is also 40.
        x11("a release counts for the next press only", "pA10 rA40 pB40 pA40", "NNN");
        windows("held", "pE10 pE*40 pE*70", "NRR");
        windows("pressed twice, quickly", "pE10 rE20 pE22", "NN");
        windows("held since another window had the keyboard", "l pE*40", "R");
        // The flag alone would give R, as in the row above; the release just before it makes this
        // N.
        windows("let go in another window: the late release comes with the press", "pE10 l rE50 pE*50", "NN");
        windows("same time, unflagged: a press", "pA10 rA40 pA40", "NN");
    }

    void sequences()
    {
        QFETCH(bool, releaseEndsRepeat);
        QFETCH(QString, events);
        QFETCH(QString, presses);
        KeyRepeat policy(releaseEndsRepeat);
        QString answers;
        for (const QString &event : events.split(QLatin1Char(' '))) {
            if (event == QLatin1String("l")) {
                // This event has no key letter, so it must be handled before at(1) is read.
                policy.left();
                continue;
            }
            KeyRepeat::Key key;
            key.key = event.at(1).unicode();
            key.autoRepeat = event.contains(QLatin1Char('*'));
            key.native = !event.contains(QLatin1Char('~'));
            QString time = event.mid(2);
            // A mark left in would make the conversion yield 0: "pA*40" gives "*40", then 40.
            time.remove(QLatin1Char('*')).remove(QLatin1Char('~'));
            key.timestamp = time.toULongLong();
            if (event.startsWith(QLatin1Char('p')))
                answers += policy.pressed(key) ? QLatin1Char('R') : QLatin1Char('N');
            else
                policy.released(key);
        }
        QCOMPARE(answers, presses);
    }
};

QTEST_APPLESS_MAIN(TestKeyRepeat)
#include "tst_keyrepeat.moc"
