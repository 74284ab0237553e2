#include "Startup.h"

#include <QTest>

#include <atomic>
#include <chrono>
#include <future>

using namespace std::chrono_literals;

class StartupTest : public QObject
{
    Q_OBJECT

private slots:
    // The job runs beside the caller: held until the caller lets it go, it
    // would time out if it ran inside the constructor. wait() returns only
    // once it is done, and a second wait() is harmless.
    void jobRunsBesideTheCallerUntilWaitedFor()
    {
        std::promise<void> go;
        std::shared_future<void> released = go.get_future().share();
        std::atomic<bool> wasReleased = false, done = false;
        std::thread::id ranOn;
        BackgroundJob job([&] {
            ranOn = std::this_thread::get_id();
            wasReleased = released.wait_for(5s) == std::future_status::ready;
            done = true;
        });
        QVERIFY(!done);
        go.set_value();
        job.wait();
        QVERIFY(done);
        QVERIFY(wasReleased);
        QVERIFY(ranOn != std::this_thread::get_id());
        job.wait();
    }

    // Left without wait(), it is waited for as it goes, not abandoned (which
    // would end the program).
    void destroyedUnwaitedItWaits()
    {
        std::promise<void> go;
        std::atomic<bool> done = false;
        {
            BackgroundJob job([&, released = go.get_future().share()] {
                released.wait_for(5s);
                done = true;
            });
            go.set_value();
        }
        QVERIFY(done);
    }
};

QTEST_GUILESS_MAIN(StartupTest)
#include "tst_startup.moc"
