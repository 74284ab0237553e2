#include "forms/RxGifAnimator.h"

#include <QElapsedTimer>
#include <QTest>

#include <array>
#include <string>

// The real frame clock, on the real clock: waits of a tenth of a second or so.
class ClockTest : public QObject
{
    Q_OBJECT

private slots:
    // Each frame's wait starts when the last one was due, so a slow frame
    // change does not push every later frame back.
    void lateWakeUpsDoNotAddUp()
    {
        TTimerClock clock;
        QElapsedTimer since;
        qint64 second = -1;
        since.start();
        clock.start(150, [&] {
            QElapsedTimer busy;
            busy.start();
            while (busy.elapsed() < 100) {
            }
            clock.start(150, [&] { second = since.elapsed(); });
        });
        QTRY_VERIFY_WITH_TIMEOUT(second >= 0, 2000);
        QVERIFY2(second >= 300 && second < 380, qPrintable(QString::number(second)));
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
        bool fired = false;
        clock.start(1, [&] { fired = true; });
        clock.stop();
        QTest::qWait(20);
        QVERIFY(!fired);
    }
};

QTEST_MAIN(ClockTest)
#include "tst_clock.moc"
