#include "GifWriter.h"
#include "ManualClock.h"
#include "forms/RxGifAnimator.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const QList<QColor> colours = {Qt::red, Qt::green, Qt::blue, Qt::yellow};

// A small animation, one flat colour per frame, with the given delays in hundredths.
QString writeAnimation(const QTemporaryDir &dir, const QList<int> &delays)
{
    GifAnimation animation{{}, delays};
    for (int i = 0; i < delays.size(); ++i) {
        QImage frame(12, 7, QImage::Format_RGB32);
        frame.fill(colours[i % colours.size()]);
        animation.frames.append(frame);
    }
    const QString path = dir.filePath(QStringLiteral("animation.gif"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(encodeGif(animation)) <= 0)
        return {};
    return path;
}

} // namespace

class AnimatorTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<TRxGIFAnimator> animator;
    ManualClock *clock = nullptr;

    void load(const QList<int> &delays)
    {
        const QString path = writeAnimation(dir, delays);
        QVERIFY(!path.isEmpty());
        animator = std::make_unique<TRxGIFAnimator>(nullptr, "animator", QRect(3, 4, 12, 7), path);
        clock = useManualClock(animator.get());
    }

    // Index and picture agree: the frame shown is the frame counted.
    void verifyShows(int index)
    {
        QCOMPARE(animator->FrameIndex(), index);
        QCOMPARE(animator->grab().toImage().pixelColor(5, 3), colours[index % colours.size()]);
    }

private slots:
    // First, before any test decodes: building the picture does not load
    // Qt's GIF plug-in, which start-up must not.
    void initTestCase()
    {
        load({100, 100});
#ifdef Q_OS_LINUX
        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        QVERIFY(!maps.readAll().contains("libqgif"));
        animator->frameCount();
        QVERIFY(maps.seek(0));
        QVERIFY(maps.readAll().contains("libqgif"));
#endif // a static build (Windows) has its plug-ins linked in: none is loaded
    }

    void cleanup()
    {
        animator.reset();
        clock = nullptr;
    }

    void stateAfterLoading()
    {
        load({100, 100, 100});
        QCOMPARE(animator->geometry(), QRect(3, 4, 12, 7));
        QVERIFY(!animator->Animate());
        QVERIFY(!clock->pending());
        verifyShows(0);
        QCOMPARE(animator->frameCount(), 3);
        // Frame 0's delay is the one that runs first.
        animator->setAnimate(true);
        clock->advance(999);
        verifyShows(0);
        clock->advance(1);
        verifyShows(1);
    }

    void delays_data()
    {
        QTest::addColumn<int>("hundredths");
        QTest::addColumn<int>("milliseconds");
        // Qt's reading of "no delay", as browsers do.
        QTest::newRow("none reads as 100 ms") << 0 << 100;
        QTest::newRow("one hundredth reads as none") << 1 << 100;
        QTest::newRow("two hundredths are held at the floor") << 2 << 50;
        QTest::newRow("below the floor") << 4 << 50;
        QTest::newRow("at the floor") << 5 << 50;
        QTest::newRow("just above the floor") << 6 << 60;
        QTest::newRow("one second") << 100 << 1000;
        QTest::newRow("at the ceiling") << 1000 << 10000;
        QTest::newRow("just above the ceiling") << 1001 << 10000;
        QTest::newRow("largest stored") << 65535 << 10000;
    }

    void delays()
    {
        QFETCH(int, hundredths);
        QFETCH(int, milliseconds);
        load({hundredths, 100});
        QCOMPARE(animator->frameDelay(0), milliseconds);
        animator->setAnimate(true);
        clock->advance(milliseconds - 1);
        verifyShows(0);
        clock->advance(1);
        verifyShows(1);
    }

    void loopsForEver()
    {
        load({10, 20, 30});
        animator->setAnimate(true);
        // Each frame holds its own delay; after the last comes the first.
        const QList<std::pair<int, int>> steps = {{100, 1}, {200, 2}, {300, 0}, {100, 1}, {200, 2}, {300, 0}};
        for (const auto &[wait, next] : steps) {
            clock->advance(wait - 1);
            QCOMPARE(animator->FrameIndex(), (next + 2) % 3);
            clock->advance(1);
            verifyShows(next);
        }
        // One long wait passes several frames, each at its own time.
        clock->advance(100 + 200 + 300 + 100);
        verifyShows(1);
    }

    void settingAnimateToItsValueDoesNothing()
    {
        load({100, 100, 100});
        animator->setAnimate(false);
        QVERIFY(!clock->pending());
        animator->setAnimate(true);
        clock->advance(600);
        // Not a restart: the wait under way keeps its end.
        animator->setAnimate(true);
        clock->advance(400);
        verifyShows(1);
    }

    void stopKeepsTheFrameAndResumeGoesOn()
    {
        load({100, 200, 100});
        animator->setAnimate(true);
        clock->advance(1300);
        verifyShows(1);
        animator->setAnimate(false);
        QVERIFY(!animator->Animate());
        clock->advance(60000);
        verifyShows(1);
        // Resuming gives the frame on screen its whole delay again.
        animator->setAnimate(true);
        clock->advance(1999);
        verifyShows(1);
        clock->advance(1);
        verifyShows(2);
        clock->advance(1000);
        verifyShows(0);
    }

    void frameIndex_data()
    {
        QTest::addColumn<bool>("animate");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("wait");
        QTest::addColumn<int>("next");
        // Frame 1 is on screen with 400 ms of its 1000 ms gone when the index is set.
        QTest::newRow("animating, later frame") << true << 2 << 2 << 3000 << 3;
        QTest::newRow("animating, earlier frame") << true << 0 << 0 << 1000 << 1;
        QTest::newRow("animating, last frame wraps") << true << 3 << 3 << 4000 << 0;
        QTest::newRow("animating, the frame shown keeps its wait") << true << 1 << 1 << 600 << 2;
        QTest::newRow("animating, negative ignored") << true << -1 << 1 << 600 << 2;
        QTest::newRow("animating, past the end ignored") << true << 4 << 1 << 600 << 2;
        QTest::newRow("stopped, later frame") << false << 2 << 2 << 3000 << 3;
        QTest::newRow("stopped, past the end ignored") << false << 4 << 1 << 1000 << 2;
    }

    void frameIndex()
    {
        QFETCH(bool, animate);
        QFETCH(int, index);
        QFETCH(int, shown);
        QFETCH(int, wait);
        QFETCH(int, next);
        load({100, 100, 300, 400});
        animator->setAnimate(true);
        clock->advance(1400);
        animator->setAnimate(animate);
        animator->setFrameIndex(index);
        verifyShows(shown);
        animator->setAnimate(true);
        clock->advance(wait - 1);
        verifyShows(shown);
        clock->advance(1);
        verifyShows(next);
    }

    void singleFrameNeverWaits()
    {
        load({100});
        animator->setAnimate(true);
        QVERIFY(!clock->pending());
        animator->setFrameIndex(1);
        verifyShows(0);
    }

    void missingPictureShowsNothing()
    {
        TRxGIFAnimator missing(nullptr, "missing", QRect(0, 0, 12, 7), dir.filePath(QStringLiteral("none.gif")));
        ManualClock *idle = useManualClock(&missing);
        missing.setAnimate(true);
        missing.setFrameIndex(1);
        QVERIFY(!idle->pending());
        QCOMPARE(missing.frameCount(), 0);
        QCOMPARE(missing.FrameIndex(), 0);
    }
};

QTEST_MAIN(AnimatorTest)
#include "tst_animator.moc"
