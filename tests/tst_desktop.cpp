#include "Fixture.h"
#include "desktop/Unit1.h"
#include "desktop/Unit2.h"
#include "desktop/Unit3.h"
#include "forms/Graphics.h"

#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QTest>

#include <optional>

// Runs at scales 1, 1.25, 1.5 and 2 (QT_SCALE_FACTOR): on any screen denser
// than 1 every picture must come from its "@2x" file, drawn pixel for pixel at
// 2 and smoothly scaled in between, while the layout keeps its size in
// logical pixels and every edge falls on whole device pixels.
namespace {

QList<TForm *> windows()
{
    return {Form1, Form2, Form3};
}

qreal scale()
{
    return qApp->devicePixelRatio();
}

// The density of the files the pictures come from.
qreal pictureRatio()
{
    return scale() > 1 ? 2.0 : 1.0;
}

// The file a picture must come from at the current scale.
QString fileForScale(const QString &path)
{
    if (scale() <= 1)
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

// The device pixels that a rectangle of a window's logical pixels covers, its
// corners rounded to the nearest pixel, as Qt rounds a widget's area.
QRect onDevice(const QRect &logical)
{
    const QPointF topLeft = QPointF(logical.topLeft()) * scale();
    const QPointF bottomRight = QPointF(logical.x() + logical.width(), logical.y() + logical.height()) * scale();
    return QRect(topLeft.toPoint(), bottomRight.toPoint() - QPoint(1, 1));
}

// A picture as it must look over `device` pixels: its own pixels when they
// fit, else smoothly scaled to fill them exactly.
QImage asDrawn(const QImage &picture, const QSize &device)
{
    return picture.size() == device ? picture : picture.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The colours met along a row or column of an image, one letter a run (K
// black, B blue, T teal, M maroon, ? anything else), and the black runs' lengths.
std::pair<QString, QList<int>> runs(const QImage &image, bool row, int at)
{
    const QList<std::pair<QRgb, QChar>> names = {
        {qRgb(0, 0, 0), 'K'}, {clBlue.rgb(), 'B'}, {clTeal.rgb(), 'T'}, {clMaroon.rgb(), 'M'}};
    QString letters;
    QList<int> black;
    const int length = row ? image.width() : image.height();
    for (int i = 0; i < length; ++i) {
        const QRgb pixel = row ? image.pixel(i, at) : image.pixel(at, i);
        QChar letter = '?';
        for (const auto &[colour, name] : names)
            letter = (pixel | 0xff000000) == (colour | 0xff000000) ? name : letter;
        if (letters.isEmpty() || letters.back() != letter) {
            letters += letter;
            if (letter == 'K')
                black.append(0);
        }
        if (letter == 'K')
            ++black.back();
    }
    return {letters, black};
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
        QCOMPARE(expected.size(), logical.size() * pictureRatio());

        const QPixmap &picture = image->picture();
        QCOMPARE(picture.devicePixelRatio(), pictureRatio());
        QCOMPARE(picture.deviceIndependentSize().toSize(), logical.size());
        QCOMPARE(rgb(picture.toImage()), expected);

        // On screen: the window's own rendering holds the file's pixels at the
        // picture's place, not a stretched copy of the small one, and at a
        // fractional scale the file smoothly scaled to the pixels it covers.
        image->show();
        window->Show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QPixmap shot = window->grab();
        QCOMPARE(shot.devicePixelRatio(), scale());
        const QRect device = onDevice(QRect(image->mapTo(window, QPoint(0, 0)), logical.size()));
        QCOMPARE(rgb(shot.toImage().copy(device)), asDrawn(expected, device.size()));
    }

    // The animation made from the board rendered at this scale.
    void solutionIsDrawnFromTheAnimationForTheScale()
    {
        QImageReader reader(fileForScale(QStringLiteral(":/pictures/solution.gif")));
        const QImage expected = rgb(reader.read());
        QCOMPARE(expected.size(), QSize(711, 375) * pictureRatio());

        TRxGIFAnimator *animator = Form3->RxGIFAnimator1;
        QCOMPARE(animator->size(), QSize(711, 375));
        QCOMPARE(animator->currentFrame().devicePixelRatio(), pictureRatio());
        QCOMPARE(rgb(animator->currentFrame().toImage()), expected);

        // Right of the exit icon, the window shows the frame's own pixels.
        Form3->Show();
        QVERIFY(QTest::qWaitForWindowExposed(Form3));
        const QImage shot = Form3->grab().toImage();
        const QRect device = onDevice(QRect(animator->mapTo(Form3, QPoint(0, 0)), animator->size()));
        const QImage drawn = asDrawn(expected, device.size());
        const int pastIcon = qRound(300 * scale());
        const QRect inFrame(pastIcon, 0, drawn.width() - pastIcon, drawn.height());
        QCOMPARE(rgb(shot.copy(inFrame.translated(device.topLeft()))), drawn.copy(inFrame));
    }

    // Along a line across the board, the colours met in turn: each outline as
    // wide as one logical pixel scaled and rounded, on every side alike, and
    // nothing between the colours (no gap, no seam, no blend).
    void outlinesKeepOneWidthAllRound_data()
    {
        QTest::addColumn<bool>("row");
        QTest::addColumn<int>("at"); // a logical row or column of the board
        QTest::addColumn<QString>("colours");
        QTest::newRow("down the river") << false << 400 << "BKTKB";
        QTest::newRow("down the left bank") << false << 5 << "MK";
        QTest::newRow("down the right bank") << false << 630 << "MK";
        QTest::newRow("across the river's top") << true << 116 << "MKTKMK";
        QTest::newRow("across below the river") << true << 300 << "MKBKMK";
    }

    void outlinesKeepOneWidthAllRound()
    {
        QFETCH(bool, row);
        QFETCH(int, at);
        QFETCH(QString, colours);
        const QImage shot = rgb(Form1->grab().toImage());
        QCOMPARE(shot.size(), onDevice(QRect(QPoint(), Fixture::clientSize(rivanelle::Window::Board))).size());
        // Through the middle of the logical pixel.
        const auto [letters, black] = runs(shot, row, int((at + 0.5) * scale()));
        QCOMPARE(letters, colours);
        const int width = qMax(1, qRound(scale()));
        for (const int length : black)
            QCOMPARE(length, width);
    }

    void layoutKeepsItsLogicalSize()
    {
        QCOMPARE(Form1->size(), Fixture::clientSize(rivanelle::Window::Board));
        QCOMPARE(Form1->client()->geometry(), QRect(QPoint(), Fixture::clientSize(rivanelle::Window::Board)));
        QCOMPARE(Form1->grab().size(), onDevice(QRect(QPoint(), Fixture::clientSize(rivanelle::Window::Board))).size());
        QCOMPARE(Form1->Button1->geometry(), QRect(49, 7, 75, 25));
        QCOMPARE(Form1->Vincent1->geometry(), QRect(153, 120, 66, 107));
    }

    // Every line is in Liberation Sans, or in Arial, which has its metrics:
    // any other font would take another room and break the layout.
    void textIsInAFontWithTheLayoutsMetrics()
    {
        const QStringList metricTwins{QStringLiteral("Liberation Sans"), QStringLiteral("Arial")};
        for (const TForm *form : windows()) {
            for (const TLabel *label : form->findChildren<TLabel *>()) {
                const QString family = QFontInfo(label->font()).family();
                QVERIFY2(metricTwins.contains(family), qPrintable(label->objectName() + QLatin1String(": ") + family));
            }
        }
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
