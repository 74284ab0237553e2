#include "forms/RxGifAnimator.h"

#include <QTest>

#include <array>
#include <string>

// The frame clocks' arithmetic on a time the test sets, and the real clock's
// timer waited on through its events.
class ClockTest : public QObject
{
    Q_OBJECT

private slots:
    // Each frame's wait starts when the last one was due, so a slow frame
    // change does not push every later frame back; one more than a wait late
    // starts afresh.
    void lateWakeUpsDoNotAddUp_data()
    {
        QTest::addColumn<qint64>("late"); // ms past the first wait's end
        QTest::addColumn<qint64>("wait"); // the second wait, from then
        QTest::newRow("on time") << qint64(0) << qint64(150);
        QTest::newRow("a busy call back") << qint64(100) << qint64(50);
        QTest::newRow("a whole wait late") << qint64(150) << qint64(0);
        QTest::newRow("more than a wait late") << qint64(151) << qint64(150);
    }

    void lateWakeUpsDoNotAddUp()
    {
        QFETCH(qint64, late);
        QFETCH(qint64, wait);
        TFrameSchedule schedule;
        qint64 second = -1;
        QCOMPARE(schedule.start(1000, 150, [&] { second = schedule.start(1150 + late, 150, [] {}); }), 150);
        schedule.expire();
        QCOMPARE(second, wait);
    }

    // Outside its call back a wait counts from the moment it is started.
    void waitStartedBetweenFramesCountsFromThen()
    {
        TFrameSchedule schedule;
        QCOMPARE(schedule.start(1000, 150, [] {}), 150);
        QCOMPARE(schedule.start(1100, 150, [] {}), 150);
        schedule.expire();
        QCOMPARE(schedule.start(1400, 150, [] {}), 150);
    }

    // The call back that starts the next wait replaces itself while it runs;
    // what it holds must still be there after (AddressSanitizer would say).
    void callBackMayStartTheNextWait()
    {
        TTimerClock clock;
        const std::string held(200, 'x');
        const std::array<char, 64> bulk{}; // too big to sit inside std::function
        std::string seen;
        clock.start(1, [&clock, &seen, held, bulk] {
            clock.start(1, [] {});
            seen = held + bulk.data();
        });
        QTRY_COMPARE(seen.size(), size_t(200));
    }

    void stopCancelsTheWait()
    {
        TTimerClock clock;
        TTimerClock witness;
        bool fired = false;
        bool witnessed = false;
        clock.start(1, [&] { fired = true; });
        clock.stop();
        // Timers due together fire in the order they were started.
        witness.start(1, [&] { witnessed = true; });
        QTRY_VERIFY(witnessed);
        QVERIFY(!fired);
    }
};

QTEST_MAIN(ClockTest)
#include "tst_clock.moc"
