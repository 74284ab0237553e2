#include "Fixture.h"
#include "GifWriter.h"
#include "ManualClock.h"
#include "desktop/Unit3.h"
#include "forms/RxGifAnimator.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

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

    void load(const QList<int> &delays)
    {
        const QString path = writeAnimation(dir, delays);
        QVERIFY(!path.isEmpty());
        animator = std::make_unique<TRxGIFAnimator>(nullptr, "animator", QRect(3, 4, 12, 7), path);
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

    void cleanup() { animator.reset(); }

    void stateAfterLoading()
    {
        load({100, 100, 100});
        QCOMPARE(animator->geometry(), QRect(3, 4, 12, 7));
        verifyShows(0);
        QCOMPARE(animator->frameCount(), 3);
    }

    // The delays as stored, read as browsers read them; what the windows make
    // of them is the game's affair.
    void delays_data()
    {
        QTest::addColumn<int>("hundredths");
        QTest::addColumn<int>("milliseconds");
        QTest::newRow("none reads as 100 ms") << 0 << 100;
        QTest::newRow("one hundredth reads as none") << 1 << 100;
        QTest::newRow("two hundredths") << 2 << 20;
        QTest::newRow("one second") << 100 << 1000;
        QTest::newRow("largest stored, not held to any ceiling") << 65535 << 655350;
    }

    void delays()
    {
        QFETCH(int, hundredths);
        QFETCH(int, milliseconds);
        load({hundredths, 100});
        QCOMPARE(animator->frameDelay(0), milliseconds);
        QCOMPARE(animator->frameDelay(1), 1000);
        QCOMPARE(animator->frameDelay(2), 0);
        QCOMPARE(animator->frameDelay(-1), 0);
    }

    void frameIndex_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("shown");
        QTest::newRow("later frame") << 2 << 2;
        QTest::newRow("last frame") << 3 << 3;
        QTest::newRow("negative ignored") << -1 << 1;
        QTest::newRow("past the end ignored") << 4 << 1;
    }

    void frameIndex()
    {
        QFETCH(int, index);
        QFETCH(int, shown);
        load({100, 100, 300, 400});
        animator->setFrameIndex(1);
        verifyShows(1);
        animator->setFrameIndex(index);
        verifyShows(shown);
        QCOMPARE(animator->currentFrame().toImage().pixelColor(2, 2), colours[shown % colours.size()]);
    }

    void missingPictureShowsNothing()
    {
        TRxGIFAnimator missing(nullptr, "missing", QRect(0, 0, 12, 7), dir.filePath(QStringLiteral("none.gif")));
        missing.setFrameIndex(1);
        QCOMPARE(missing.frameCount(), 0);
        QCOMPARE(missing.FrameIndex(), 0);
        QVERIFY(missing.currentFrame().isNull());
    }

    // The solution window paces the picture it shows by the delays the game
    // gives, which must be the ones the picture stores.
    void solutionPacedByThePicturesOwnDelays()
    {
        Fixture fixture;
        const rivanelle::Animation paced(rivanelle::layout::solutionDelays);
        TRxGIFAnimator *picture = Form3->RxGIFAnimator1;
        QCOMPARE(picture->frameCount(), paced.frameCount());
        for (int i = 0; i < paced.frameCount(); ++i)
            QCOMPARE(paced.delay(i), picture->frameDelay(i));
    }

    // A late wake-up shows the next picture late, and the one after on time:
    // the window asks the game with the time it woke, and waits for when the
    // game says.
    void lateWakeUpsDoNotAddUp()
    {
        Fixture fixture;
        ManualClock *clock = useManualClock(Form3);
        TRxGIFAnimator *picture = Form3->RxGIFAnimator1;
        Form3->Show();
        QVERIFY(QTest::qWaitForWindowActive(Form3));
        const int first = picture->frameDelay(0);
        const int second = picture->frameDelay(1);
        const int late = second / 3;
        clock->advance(first + late - 1, late);
        QCOMPARE(picture->FrameIndex(), 0);
        clock->advance(1, late);
        QCOMPARE(picture->FrameIndex(), 1);
        clock->advance(second - late - 1);
        QCOMPARE(picture->FrameIndex(), 1);
        clock->advance(1);
        QCOMPARE(picture->FrameIndex(), 2);
    }
};

QTEST_MAIN(AnimatorTest)
#include "tst_animator.moc"
