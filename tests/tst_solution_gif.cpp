/*
 * Checks the embedded solution animation in three ways: its GIF structure through giflib, its
 * pixels against a fresh rendering of the board, and each picture against the puzzle's rules. The
 * screen's density picks which of the two stored files a run examines. Qt's reader supplies whole
 * composed pictures, while giflib supplies what Qt hides: palette, delays, disposal and stored
 * rectangles. The picture checks work on RGB32 images, so transparency plays no part in them.
 */
#include "Fixture.h"
#include "GifWriter.h"
#include "RiverModel.h"
#include "SolutionFrames.h"
#include "desktop/Unit1.h"
#include "forms/Graphics.h"

#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QTest>

#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace {

// The animation's place in the solution window.
QSize animationSize()
{
    // Size at density 1; structure() multiplies it by density() to get pixels.
    const auto &animation = rivanelle::layout::control(rivanelle::layout::solution, "RxGIFAnimator1");
    return {animation.width, animation.height};
}

// The animation the game embeds for this screen's density.
int density()
{
    // Rounded to a whole factor, so a ratio of 1.5 gives 2 and selects the @2x file.
    return qRound(qApp->devicePixelRatio());
}

QString animationPath()
{
    return density() == 2 ? QStringLiteral(":/pictures/solution@2x.gif") : QStringLiteral(":/pictures/solution.gif");
}

QList<QImage> decodedFrames()
{
    // One reader serves the whole loop because each read() moves on to the next picture and builds
    // on those before it.
    QImageReader reader(animationPath());
    QList<QImage> frames;
    for (int i = 0; i < reader.imageCount(); ++i)
        frames.append(reader.read().convertToFormat(QImage::Format_RGB32));
    return frames;
}

struct GifCloser
{
    // unique_ptr calls this only for a non-null handle. The close error is dropped, as the data
    // has been read by then.
    void operator()(GifFileType *gif) const
    {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using GifFile = std::unique_ptr<GifFileType, GifCloser>;

// Bytes in memory with a read position. giflib keeps a pointer to it in UserData, so it must
// outlive the GifFile: declare it first, as both users do.
struct Source
{
    QByteArray bytes;
    qsizetype at = 0;
};

int readFrom(GifFileType *gif, GifByteType *out, int length)
{
    auto *source = static_cast<Source *>(gif->UserData);
    // Near the end fewer bytes are left than asked for: with 10 left and 255 wanted, 10 are copied
    // and the next call returns 0, which giflib takes as a failed read.
    const int n = int(qMin<qsizetype>(length, source->bytes.size() - source->at));
    memcpy(out, source->bytes.constData() + source->at, size_t(n));
    source->at += n;
    return n;
}

// The animation's own palette, read with giflib.
QList<QRgb> committedPalette()
{
    QFile file(animationPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    Source source{file.readAll()};
    int error = 0;
    GifFile gif(DGifOpen(&source, readFrom, &error));
    // Failure gives an empty palette, which the caller's check for 256 entries turns into a test
    // failure.
    if (!gif || DGifSlurp(gif.get()) != GIF_OK || !gif->SColorMap)
        return {};
    QList<QRgb> palette;
    for (int i = 0; i < gif->SColorMap->ColorCount; ++i) {
        const GifColorType &c = gif->SColorMap->Colors[i];
        palette.append(qRgb(c.Red, c.Green, c.Blue));
    }
    return palette;
}

// Straight-line distance in RGB, ignoring alpha: channels that differ by 3, 4 and 0 are 5 apart.
double distance(QRgb a, QRgb b)
{
    const int dr = qRed(a) - qRed(b), dg = qGreen(a) - qGreen(b), db = qBlue(a) - qBlue(b);
    return std::sqrt(double(dr * dr + dg * dg + db * db));
}

// Pixels of the stored picture that are not (nearly) the palette's best
// colour for the board as it renders now.
int misplacedPixels(const QImage &stored, const QImage &rendered, const QList<QRgb> &palette)
{
    // Leaves room for a decoder that rounds a shade differently.
    constexpr double slack = 4.0;
    // Distance from each rendered colour to its nearest palette entry, kept so that the palette is
    // searched once per colour and not once per pixel.
    QHash<QRgb, double> best;
    int misplaced = 0;
    for (int y = 0; y < rendered.height(); ++y) {
        for (int x = 0; x < rendered.width(); ++x) {
            const QRgb want = rendered.pixel(x, y) & 0xffffff;
            auto found = best.constFind(want);
            if (found == best.cend()) {
                // Above any real distance (at most about 442). An empty palette would leave it
                // there and every pixel would pass, so callers must check the palette first.
                double nearest = 1e9;
                for (QRgb entry : palette)
                    nearest = std::min(nearest, distance(want, entry));
                found = best.insert(want, nearest);
            }
            // The comparison adds 0 or 1. If the nearest entry is 3 away, a stored pixel up to 7
            // away still counts as right.
            misplaced += distance(want, stored.pixel(x, y)) > *found + slack;
        }
    }
    return misplaced;
}

// Each channel may be off by 8, which leaves room for the palette's rounding: 128 matches 120 to
// 136.
bool near(QColor a, QColor b)
{
    return qAbs(a.red() - b.red()) <= 8 && qAbs(a.green() - b.green()) <= 8 && qAbs(a.blue() - b.blue()) <= 8;
}

// Mean difference per colour channel, 0 to 255.
double meanDifference(const QImage &a, const QImage &b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) + qAbs(qBlue(p) - qBlue(q));
        }
    }
    // Divided by three channels per pixel: one channel off by 24 everywhere gives a mean of 8. The
    // second image must be at least as large as the first.
    return sum / (3.0 * a.width() * a.height());
}

} // namespace

class SolutionGifTest : public QObject
{
    Q_OBJECT

    std::optional<Fixture> fixture;

private slots:
    // Qt Test calls this before each test function and each data row, so every row starts from a
    // new board. The _data function runs earlier, without a fixture, and uses only static helpers.
    void init() { fixture.emplace(); }
    void cleanup() { fixture.reset(); }

    void structure()
    {
        QFile file(animationPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        Source source{file.readAll()};
        QVERIFY(source.bytes.startsWith("GIF89a"));
        int error = 0;
        GifFile gif(DGifOpen(&source, readFrom, &error));
        QVERIFY(gif);
        QCOMPARE(DGifSlurp(gif.get()), GIF_OK);

        const int s = density();
        QCOMPARE(QSize(gif->SWidth, gif->SHeight), animationSize() * s);
        QVERIFY(gif->SColorMap);
        QCOMPARE(gif->SColorMap->ColorCount, 256);
        QCOMPARE(gif->ImageCount, 8);

        // Loop for ever: "NETSCAPE2.0" then the sub-block 1, count 0.
        const SavedImage &first = gif->SavedImages[0];
        bool loops = false;
        // giflib stores the application block and its data as neighbours, so they are examined in
        // pairs; stopping one short keeps the second index in range.
        for (int i = 0; i + 1 < first.ExtensionBlockCount; ++i) {
            const ExtensionBlock &block = first.ExtensionBlocks[i];
            const ExtensionBlock &next = first.ExtensionBlocks[i + 1];
            loops |= block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11
                && !memcmp(block.Bytes, "NETSCAPE2.0", 11) && next.ByteCount == 3 && next.Bytes[0] == 1
                && next.Bytes[1] == 0 && next.Bytes[2] == 0;
        }
        QVERIFY(loops);
        // Qt reports endless looping as -1.
        QCOMPARE(QImageReader(animationPath()).loopCount(), -1);

        const QList<QImage> pictures = decodedFrames();
        QCOMPARE(pictures.size(), int(rivanelle::layout::solutionDelays.size()));
        for (int i = 0; i < gif->ImageCount; ++i) {
            const GifImageDesc &desc = gif->SavedImages[i].ImageDesc;
            // No picture has its own colour table, so the global palette read by
            // committedPalette() holds for all of them.
            QVERIFY(!desc.ColorMap);
            GraphicsControlBlock control{};
            // This fails for a picture without a graphics control block, so each one must carry
            // its own delay.
            QCOMPARE(DGifSavedExtensionToGCB(gif.get(), i, &control), GIF_OK);
            QCOMPARE(control.DelayTime, rivanelle::layout::solutionDelays[std::size_t(i)]);
            // Each picture is left in place for the next to draw over, which is what lets later
            // ones store only a changed rectangle.
            QCOMPARE(control.DisposalMode, DISPOSAL_UNSPECIFIED);
            QCOMPARE(control.TransparentColor, NO_TRANSPARENT_COLOR);
            const QRect rect(desc.Left, desc.Top, desc.Width, desc.Height);
            if (i == 0) {
                QCOMPARE(rect, QRect(QPoint(), animationSize() * s));
            } else {
                // Only what changed since the picture before.
                QCOMPARE(rect, changedRect(pictures[i - 1], pictures[i]));
            }
        }
    }

    void picturesMatchTheBoard()
    {
#ifdef Q_OS_WIN
        QSKIP("The animation holds the board as Linux draws it: Windows draws its text with another "
              "rasterizer and hinting, a few pixels apart at the edges of letters.");
#endif
        const QList<QImage> rendered = renderSolutionFrames();
        const QList<QImage> committed = decodedFrames();
        const QList<QRgb> palette = committedPalette();
        // The palette and the sizes are checked before misplacedPixels(), which cannot detect an
        // empty palette and reads both images at the same coordinates.
        QCOMPARE(palette.size(), 256);
        QCOMPARE(committed.size(), rendered.size());
        for (int i = 0; i < rendered.size(); ++i) {
            QCOMPARE(committed[i].size(), rendered[i].size());
            const int misplaced = misplacedPixels(committed[i], rendered[i], palette);
            QVERIFY2(misplaced == 0, qPrintable(QStringLiteral("frame %1: %2 pixels differ from the board; "
                                                               "run `make solution-gif`").arg(i).arg(misplaced)));
        }
    }

    void framesFollowTheSolution_data()
    {
        QTest::addColumn<int>("frame");
        QTest::addColumn<QString>("banks");
        // The banks after each crossing, as the puzzle's rules have them.
        river::Board board;
        const QStringList clicks = Fixture::solution();
        // One row more than there are clicks: row 0 is the starting position, and row i shows the
        // banks after i crossings.
        for (int i = 0; i <= int(clicks.size()); ++i) {
            QTest::newRow(qPrintable(QStringLiteral("frame %1").arg(i + 1))) << i << river::banks(board.position);
            if (i < int(clicks.size())) {
                const river::Picture p = river::pictureNamed(clicks[i]);
                QVERIFY(board.click(p.figure, p.right));
            }
        }
        QCOMPARE(board.outcome, river::Outcome::Won);
    }

    void framesFollowTheSolution()
    {
        QFETCH(int, frame);
        QFETCH(QString, banks);
        const int s = density();
        // value() yields a null image for a frame that is not there, so the next check fails
        // instead of the index going out of range.
        const QImage picture = decodedFrames().value(frame);
        QVERIFY(!picture.isNull());
        auto at = [s, &picture](QPoint p) { return QColor(picture.pixel(p * s)); };
        auto is = [&at](QPoint p, QColor colour) { return near(at(p), colour); };
        // Where the board's client corner lies in the picture, at density 1. Points on the board
        // add it; bare points address the border and the title bar's place.
        const QPoint client(4, 23);

        // In the order of the letters in `banks`, since the index is shared; the left bank's
        // picture comes first in each pair.
        const QList<std::pair<TImage *, TImage *>> figures = {{Form1->Vincent1, Form1->Vincent3},
                                                               {Form1->loup1, Form1->loup3},
                                                               {Form1->chevre1, Form1->chevre3},
                                                               {Form1->chou1, Form1->chou3}};
        for (int i = 0; i < figures.size(); ++i) {
            const auto [left, right] = figures[i];
            for (TImage *side : {left, right}) {
                const QImage drawing = side->picture().toImage().convertToFormat(QImage::Format_RGB32);
                const QImage there = picture.copy(QRect((side->pos() + client) * s, drawing.size()));
                // True for the left picture when the letter is L and for the right one when it is
                // not. With Vincent at R, the left gives true == false, so it must be absent, and
                // the right gives false == false, so it must be there.
                const bool shown = (side == left) == (banks[i] == QLatin1Char('L'));
                // Tests both directions: a shown figure must differ from its drawing by less than
                // 8 on average, a hidden one by 8 or more.
                QVERIFY2((meanDifference(there, drawing) < 8) == shown, qPrintable(side->objectName()));
            }
        }

        const bool won = frame == rivanelle::layout::solutionLastFrame;
        const QColor strip = won ? clLime : clBlue;
        // The board's strips, and the title bar's place carrying on the banks and the strip.
        for (const QPoint p : {client + QPoint(250, 60), client + QPoint(450, 300), QPoint(350, 10)})
            QVERIFY(is(p, strip));
        QVERIFY(is(QPoint(70, 10), clMaroon));
        QVERIFY(is(QPoint(640, 10), clMaroon));
        QVERIFY(is(client + QPoint(300, 125), clTeal));
        // No help icon and no replay button where the exit icon lies.
        QVERIFY(is(client + QPoint(27, 19), clMaroon));
        QVERIFY(is(client + QPoint(86, 19), clMaroon));
        // The arrow while playing; the red banner over the river once won.
        QCOMPARE(is(client + QPoint(346, 19), clYellow), !won);
        // Counts red along a row of 126 points instead of trusting one: more than 5 means the
        // banner is there, and before the win 5 or fewer must be found.
        int red = 0;
        for (int x = 288; x < 414; ++x)
            red += is(client + QPoint(x, 175), clRed);
        QCOMPARE(red > 5, won);
        // A window border all round.
        for (const QPoint p : {QPoint(2, 200), QPoint(708, 200), QPoint(350, 2), QPoint(350, 372)})
            QVERIFY(!is(p, clMaroon) && !is(p, strip));
    }
};

QTEST_MAIN(SolutionGifTest)
#include "tst_solution_gif.moc"
