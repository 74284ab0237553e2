#include "desktop/Startup.h"
#include "desktop/Unit1.h"
#include "desktop/Unit2.h"
#include "desktop/Unit3.h"
#include "forms/Graphics.h"

#include <QDirIterator>
#include <QFile>
#include <QPixmapCache>
#include <QPlatformSurfaceEvent>
#include <QResource>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <atomic>
#include <chrono>
#include <future>

using namespace std::chrono_literals;

namespace {

// A static build (Windows) has its plug-ins linked in: none is ever loaded.
QByteArray mappedFiles()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
}

// What the process holds as the board's first paint ends, before the event
// loop turns again and runs what waits for that paint.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(QList<TLabel *> unseen)
        : m_unseen(std::move(unseen))
    {
        qApp->installEventFilter(this);
    }

    bool done = false;
    QRect createdAt;
    QRect paintedAt;
    QStringList measuredUnseen;
    QByteArray maps;
    QStringList scrollAreas;
    QStringList hiddenPicturesRead;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::PlatformSurface && watched == Form1->windowHandle()
            && static_cast<QPlatformSurfaceEvent *>(event)->surfaceEventType()
                == QPlatformSurfaceEvent::SurfaceCreated) {
            createdAt = Form1->windowHandle()->geometry();
        } else if (event->type() == QEvent::Paint && watched == Form1) {
            qApp->removeEventFilter(this);
            // Measured, a line has its font's height; an empty one keeps it too.
            for (const TLabel *label : m_unseen)
                if (label->height() != 0)
                    measuredUnseen.append(label->window()->objectName() + '.' + label->objectName());
            // The pictures are drawn after the window itself, in this same paint.
            QTimer::singleShot(0, this, [this] {
                paintedAt = Form1->windowHandle()->geometry();
                maps = mappedFiles();
                for (const TForm *form : {static_cast<TForm *>(Form1), static_cast<TForm *>(Form2),
                                          static_cast<TForm *>(Form3)})
                    if (form->findChild<QScrollArea *>())
                        scrollAreas.append(form->objectName());
                // Pictures that only hidden controls show.
                for (const char *name : {"chevre3.jpg", "loup3.jpg", "vincent3.jpg", "sortie.png"}) {
                    const QString file = pictureForScreen(QStringLiteral(":/pictures/") + name).first;
                    QPixmap read;
                    if (QPixmapCache::find(file, &read))
                        hiddenPicturesRead.append(file);
                }
                done = true;
            });
        }
        return false;
    }

private:
    QList<TLabel *> m_unseen;
};

} // namespace

class StartupTest : public QObject
{
    Q_OBJECT

private slots:
    // First, before anything in this process decodes a picture or measures a
    // line. The board's first picture waits for nothing it does not show: no
    // image plug-in loaded (the pictures were decoded at build time, the
    // animation is decoded when first shown), no line measured and no picture
    // read that nobody sees, no scroll area built, and no move of the board
    // once created.
    void firstPaintWaitsForNothingItDoesNotShow()
    {
        FontConfigPreload fonts;
        TApplication application;
        createWindows(application);
        fonts.wait();
        QList<TLabel *> unseen = Form2->findChildren<TLabel *>() + Form3->findChildren<TLabel *>();
        unseen << Form1->Label1 << Form1->Label2; // empty, hidden
        FirstPaint firstPaint(unseen);
        Form1->Show();
        QTRY_VERIFY(firstPaint.done);

        QStringList plugIns;
        for (const QString &line : QString::fromLocal8Bit(firstPaint.maps).split('\n'))
            if (line.contains(QLatin1String("/imageformats/")) && !plugIns.contains(line.section(' ', -1)))
                plugIns.append(line.section(' ', -1));
        QVERIFY2(plugIns.isEmpty(), qPrintable(plugIns.join(' ')));
        QVERIFY2(firstPaint.measuredUnseen.isEmpty(), qPrintable(firstPaint.measuredUnseen.join(' ')));
        QVERIFY2(firstPaint.hiddenPicturesRead.isEmpty(), qPrintable(firstPaint.hiddenPicturesRead.join(' ')));
        QVERIFY2(firstPaint.scrollAreas.isEmpty(), qPrintable(firstPaint.scrollAreas.join(' ')));
        QVERIFY(!firstPaint.createdAt.isNull());
        QCOMPARE(firstPaint.paintedAt, firstPaint.createdAt);
        // The lines on screen were measured by then, and the others come next.
        QCOMPARE(Form1->Label3->height(), Form1->Label3->fontMetrics().height());
        for (const TLabel *label : unseen)
            QTRY_COMPARE(label->height(), label->fontMetrics().height());
    }

    // Every still picture is also stored decoded, pixel for pixel as its
    // decoder reads it: a picture left out would be decoded at start (JPEG by
    // a plug-in, PNG inflated).
    void everyStillPictureIsBakedAsDecoded()
    {
        int pictures = 0;
        for (QDirIterator it(QStringLiteral(":/pictures")); it.hasNext();) {
            const QString path = it.next();
            if (path.endsWith(QLatin1String(".gif")))
                continue;
            ++pictures;
            const QResource baked(QStringLiteral(":/baked/") + path.mid(2));
            QVERIFY2(baked.isValid(), qPrintable(path));
            const QImage read = readPicture(path).toImage();
            QImage decoded = QImage(path).convertToFormat(read.format());
            // The reader takes an "@2x" in the name for ratio 2; the pixels are what count.
            decoded.setDevicePixelRatio(1.0);
            QCOMPARE(read, decoded);
        }
        QVERIFY(pictures > 0);
    }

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

QTEST_MAIN(StartupTest)
#include "tst_startup.moc"
