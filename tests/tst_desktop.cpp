#include "Fixture.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QTest>

#include <optional>

// Runs once at scale 1 and once with QT_SCALE_FACTOR=2: on a dense screen
// every picture must come from its "@2x" file, drawn pixel for pixel, while
// the layout keeps its size in logical pixels.
namespace {

QList<TForm *> windows()
{
    return {Form1, Form2, Form3};
}

qreal scale()
{
    return qApp->devicePixelRatio();
}

// The file a picture must come from at the current scale.
QString fileForScale(const QString &path)
{
    if (scale() < 2)
        return path;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return path.left(dot) + QStringLiteral("@2x") + path.mid(dot);
}

// Pixels only: a file named "@2x" loads with a ratio of 2 of its own.
QImage rgb(const QImage &image)
{
    QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    pixels.setDevicePixelRatio(1.0);
    return pixels;
}

} // namespace

class DesktopTest : public QObject
{
    Q_OBJECT

    std::optional<Fixture> fixture;

private slots:
    void init() { fixture.emplace(); }
    void cleanup() { fixture.reset(); }

    void runsAtTheScaleAsked()
    {
        const qreal asked = qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qgetenv("QT_SCALE_FACTOR").toDouble() : 1.0;
        QCOMPARE(scale(), asked);
    }

    void picturesAreDrawnFromTheFileForTheScale_data()
    {
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::newRow("cabbage") << 1 << "chou1" << ":/pictures/chou.jpg";
        QTest::newRow("cabbage across") << 1 << "chou3" << ":/pictures/chou.jpg";
        QTest::newRow("goat") << 1 << "chevre1" << ":/pictures/chevre1.jpg";
        QTest::newRow("goat across") << 1 << "chevre3" << ":/pictures/chevre3.jpg";
        QTest::newRow("wolf") << 1 << "loup1" << ":/pictures/loup1.jpg";
        QTest::newRow("wolf across") << 1 << "loup3" << ":/pictures/loup3.jpg";
        QTest::newRow("Vincent") << 1 << "Vincent1" << ":/pictures/vincent1.jpg";
        QTest::newRow("Vincent across") << 1 << "Vincent3" << ":/pictures/vincent3.jpg";
        QTest::newRow("help icon") << 1 << "Image1" << ":/pictures/aide.png";
        QTest::newRow("arrow") << 1 << "fleche" << ":/pictures/fleche.png";
        QTest::newRow("rules exit icon") << 2 << "Image1" << ":/pictures/sortie.png";
        QTest::newRow("solution exit icon") << 3 << "Image3" << ":/pictures/sortie.png";
    }

    void picturesAreDrawnFromTheFileForTheScale()
    {
        QFETCH(int, form);
        QFETCH(QString, name);
        QFETCH(QString, file);
        TForm *window = windows()[form - 1];
        auto *image = window->findChild<TImage *>(name);
        QVERIFY(image);
        const QImage logical(file);
        const QImage expected = rgb(QImage(fileForScale(file)));
        QCOMPARE(expected.size(), logical.size() * scale());

        const QPixmap &picture = image->picture();
        QCOMPARE(picture.devicePixelRatio(), scale());
        QCOMPARE(picture.deviceIndependentSize().toSize(), logical.size());
        QCOMPARE(rgb(picture.toImage()), expected);

        // On screen: the window's own rendering holds the file's pixels at the
        // picture's place, not a stretched copy of the small one.
        image->show();
        window->Show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QPixmap shot = window->grab();
        QCOMPARE(shot.devicePixelRatio(), scale());
        const QPoint at = image->mapTo(window, QPoint(0, 0)) * scale();
        QCOMPARE(rgb(shot.toImage().copy(QRect(at, expected.size()))), expected);
    }

    // The animation made from the board rendered at this scale.
    void solutionIsDrawnFromTheAnimationForTheScale()
    {
        QImageReader reader(fileForScale(QStringLiteral(":/pictures/solution.gif")));
        const QImage expected = rgb(reader.read());
        QCOMPARE(expected.size(), QSize(711, 375) * scale());

        TRxGIFAnimator *animator = Form3->RxGIFAnimator1;
        QCOMPARE(animator->size(), QSize(711, 375));
        QCOMPARE(animator->currentFrame().devicePixelRatio(), scale());
        QCOMPARE(rgb(animator->currentFrame().toImage()), expected);

        // Right of the exit icon, the window shows the frame's own pixels.
        Form3->Show();
        QVERIFY(QTest::qWaitForWindowExposed(Form3));
        const QImage shot = Form3->grab().toImage();
        const QRect inFrame(QPoint(300, 0) * scale(), QSize(400, 375) * scale());
        const QPoint inWindow = animator->mapTo(Form3, QPoint(300, 0)) * scale();
        QCOMPARE(rgb(shot.copy(QRect(inWindow, inFrame.size()))), expected.copy(inFrame));
    }

    // Every physical pixel of a shape's edge is the outline's, at any scale.
    void shapeOutlinesFillTheirEdge_data()
    {
        QTest::addColumn<QPoint>("edge");  // a logical pixel of the outline
        QTest::addColumn<QPoint>("inside"); // the next one in: the fill
        QTest::newRow("river, bottom") << QPoint(350, 234) << QPoint(350, 233);
        QTest::newRow("river, top") << QPoint(350, 113) << QPoint(350, 114);
        QTest::newRow("left bank, right") << QPoint(139, 300) << QPoint(138, 300);
        QTest::newRow("right bank, left") << QPoint(562, 300) << QPoint(563, 300);
    }

    void shapeOutlinesFillTheirEdge()
    {
        QFETCH(QPoint, edge);
        QFETCH(QPoint, inside);
        const QImage shot = rgb(Form1->grab().toImage());
        const int s = int(scale());
        for (int dy = 0; dy < s; ++dy) {
            for (int dx = 0; dx < s; ++dx) {
                QCOMPARE(QColor(shot.pixel(edge.x() * s + dx, edge.y() * s + dy)), QColor(Qt::black));
                QVERIFY(QColor(shot.pixel(inside.x() * s + dx, inside.y() * s + dy)) != QColor(Qt::black));
            }
        }
    }

    void layoutKeepsItsLogicalSize()
    {
        QCOMPARE(Form1->size(), QSize(703, 348));
        QCOMPARE(Form1->client()->geometry(), QRect(0, 0, 703, 348));
        QCOMPARE(Form1->grab().size(), QSize(703, 348) * scale());
        QCOMPARE(Form1->Button1->geometry(), QRect(49, 7, 75, 25));
        QCOMPARE(Form1->Vincent1->geometry(), QRect(153, 120, 66, 107));
    }

    // The title bar uses the small icon; task bars and switchers the larger.
    void windowIconHasBothSizes()
    {
        const QIcon icon = QApplication::windowIcon();
        const QList<QSize> sizes = icon.availableSizes();
        QVERIFY2(sizes.contains(QSize(32, 32)), "no 32 px window icon");
        QVERIFY2(sizes.contains(QSize(64, 64)), "no 64 px window icon");
        QCOMPARE(rgb(icon.pixmap(QSize(64, 64), 1.0).toImage()), rgb(QImage(":/pictures/mainicon@2x.png")));
        QCOMPARE(rgb(icon.pixmap(QSize(32, 32), 1.0).toImage()), rgb(QImage(":/pictures/mainicon.png")));
    }

    void applicationNamesItsDesktopEntry()
    {
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("io.github.rivanelle.Rivanelle"));
    }
};

QTEST_MAIN(DesktopTest)
#include "tst_desktop.moc"
