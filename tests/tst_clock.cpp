#include "forms/RxGifAnimator.h"

#include <QTest>

#include <array>
#include <optional>
#include <string>

// The program's frame clock, its timer waited on through its events.
class ClockTest : public QObject
{
    Q_OBJECT

private slots:
    // The call back that sets the next wait replaces itself while it runs;
    // what it holds must still be there after (AddressSanitizer would say).
    void callBackMayStartTheNextWait()
    {
        TTimerClock clock;
        const std::string held(200, 'x');
        const std::array<char, 64> bulk{}; // too big to sit inside std::function
        std::string seen;
        clock.wakeAt(clock.now() + 1, [&clock, &seen, held, bulk] {
            clock.wakeAt(clock.now() + 1, [] {});
            seen = held + bulk.data();
        });
        QTRY_COMPARE(seen.size(), size_t(200));
    }

    // A time already past wakes at once, after the events before it, and not
    // before it is due otherwise.
    void wakesAtItsTime_data()
    {
        QTest::addColumn<qint64>("from"); // ms from now
        QTest::newRow("past") << qint64(-1000);
        QTest::newRow("now") << qint64(0);
        QTest::newRow("soon") << qint64(20);
    }

    void wakesAtItsTime()
    {
        QFETCH(qint64, from);
        TTimerClock clock;
        const qint64 due = clock.now() + from;
        std::optional<qint64> woke;
        clock.wakeAt(due, [&] { woke = clock.now(); });
        QVERIFY(!woke);
        QTRY_VERIFY(woke.has_value());
        QVERIFY2(*woke >= due, qPrintable(QStringLiteral("%1 < %2").arg(*woke).arg(due)));
    }

    // A new wait replaces the one under way; stop cancels it.
    void onlyTheLastWaitFires_data()
    {
        QTest::addColumn<bool>("stopped");
        QTest::newRow("replaced") << false;
        QTest::newRow("stopped") << true;
    }

    void onlyTheLastWaitFires()
    {
        QFETCH(bool, stopped);
        TTimerClock clock;
        TTimerClock witness;
        int fired = 0;
        clock.wakeAt(clock.now() + 1, [&] { fired += 1; });
        if (stopped)
            clock.stop();
        else
            clock.wakeAt(clock.now() + 1, [&] { fired += 10; });
        bool witnessed = false;
        // Timers due together fire in the order they were started.
        witness.wakeAt(witness.now() + 1, [&] { witnessed = true; });
        QTRY_VERIFY(witnessed);
        QCOMPARE(fired, stopped ? 0 : 10);
    }
};

QTEST_MAIN(ClockTest)
#include "tst_clock.moc"
