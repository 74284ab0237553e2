#include "GifWriter.h"

#include <QHash>

#include <gif_lib.h>

#include <algorithm>
#include <climits>
#include <vector>

namespace {

constexpr int paletteSize = 256;

// Colours that cover at least one pixel in exactShare keep their exact value:
// the board's flat areas, the arrow and the banner must not drift.
constexpr int exactShare = 5000;
constexpr int maxExact = 96;

struct Palette
{
    std::vector<QRgb> colours;
    QHash<QRgb, uchar> nearest;

    uchar indexOf(QRgb rgb)
    {
        const auto found = nearest.constFind(rgb);
        if (found != nearest.cend())
            return *found;
        int best = 0;
        int bestDistance = INT_MAX;
        for (int i = 0; i < int(colours.size()); ++i) {
            const int dr = qRed(rgb) - qRed(colours[i]);
            const int dg = qGreen(rgb) - qGreen(colours[i]);
            const int db = qBlue(rgb) - qBlue(colours[i]);
            const int distance = dr * dr + dg * dg + db * db;
            if (distance < bestDistance) {
                best = i;
                bestDistance = distance;
            }
        }
        nearest.insert(rgb, uchar(best));
        return uchar(best);
    }
};

QRgb rgbAt(const QImage &image, int x, int y)
{
    return reinterpret_cast<const QRgb *>(image.constScanLine(y))[x] & 0xffffff;
}

Palette makePalette(const QList<QImage> &frames)
{
    QHash<QRgb, qint64> counts;
    qint64 total = 0;
    for (const QImage &frame : frames) {
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                ++counts[rgbAt(frame, x, y)];
        total += qint64(frame.width()) * frame.height();
    }
    // Most frequent first, ties by value, so the same pictures give the same file.
    std::vector<std::pair<qint64, QRgb>> byCount;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        byCount.emplace_back(-it.value(), it.key());
    std::sort(byCount.begin(), byCount.end());

    Palette palette;
    if (byCount.size() <= size_t(paletteSize)) {
        for (const auto &entry : byCount)
            palette.colours.push_back(entry.second);
        return palette;
    }
    for (const auto &[negCount, rgb] : byCount) {
        if (-negCount * exactShare < total || int(palette.colours.size()) == maxExact)
            break;
        palette.colours.push_back(rgb);
    }

    // The rest of the palette by median cut over all frames together.
    const int width = frames.first().width();
    const int height = frames.first().height() * int(frames.size());
    std::vector<GifByteType> red, green, blue;
    red.reserve(size_t(width) * height);
    green.reserve(size_t(width) * height);
    blue.reserve(size_t(width) * height);
    for (const QImage &frame : frames) {
        for (int y = 0; y < frame.height(); ++y) {
            for (int x = 0; x < frame.width(); ++x) {
                const QRgb rgb = rgbAt(frame, x, y);
                red.push_back(GifByteType(qRed(rgb)));
                green.push_back(GifByteType(qGreen(rgb)));
                blue.push_back(GifByteType(qBlue(rgb)));
            }
        }
    }
    int cut = paletteSize - int(palette.colours.size());
    std::vector<GifColorType> cutColours(static_cast<size_t>(paletteSize));
    std::vector<GifByteType> ignored(red.size());
    if (GifQuantizeBuffer(unsigned(width), unsigned(height), &cut, red.data(), green.data(), blue.data(),
                          ignored.data(), cutColours.data()) == GIF_OK) {
        for (int i = 0; i < cut; ++i) {
            const QRgb rgb = qRgb(cutColours[i].Red, cutColours[i].Green, cutColours[i].Blue) & 0xffffff;
            if (std::find(palette.colours.begin(), palette.colours.end(), rgb) == palette.colours.end())
                palette.colours.push_back(rgb);
        }
    }
    return palette;
}

std::vector<uchar> indexed(const QImage &frame, Palette &palette)
{
    std::vector<uchar> indices(size_t(frame.width()) * frame.height());
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            indices[size_t(y) * frame.width() + x] = palette.indexOf(rgbAt(frame, x, y));
    return indices;
}

// The smallest rectangle holding every point where differs(x, y).
QRect boundsWhere(int width, int height, const auto &differs)
{
    QRect changed;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (differs(x, y))
                changed |= QRect(x, y, 1, 1);
    return changed;
}

int appendTo(GifFileType *gif, const GifByteType *data, int length)
{
    static_cast<QByteArray *>(gif->UserData)->append(reinterpret_cast<const char *>(data), length);
    return length;
}

} // namespace

QRect changedRect(const QImage &before, const QImage &after)
{
    const QImage a = before.convertToFormat(QImage::Format_RGB32);
    const QImage b = after.convertToFormat(QImage::Format_RGB32);
    return boundsWhere(a.width(), a.height(), [&](int x, int y) { return rgbAt(a, x, y) != rgbAt(b, x, y); });
}

QByteArray encodeGif(const GifAnimation &animation)
{
    QList<QImage> frames;
    for (const QImage &frame : animation.frames)
        frames.append(frame.convertToFormat(QImage::Format_RGB32));
    if (frames.isEmpty() || frames.size() != animation.delays.size())
        return {};
    const int width = frames.first().width();
    const int height = frames.first().height();

    Palette palette = makePalette(frames);
    std::vector<GifColorType> colours(size_t(paletteSize), GifColorType{0, 0, 0});
    for (size_t i = 0; i < palette.colours.size(); ++i)
        colours[i] = {GifByteType(qRed(palette.colours[i])), GifByteType(qGreen(palette.colours[i])),
                      GifByteType(qBlue(palette.colours[i]))};

    QByteArray out;
    int error = 0;
    GifFileType *gif = EGifOpen(&out, appendTo, &error);
    if (!gif)
        return {};
    EGifSetGifVersion(gif, true);
    ColorMapObject *map = GifMakeMapObject(paletteSize, colours.data());
    bool ok = EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK;
    GifFreeMapObject(map);

    // Loop count 0: for ever.
    static const GifByteType netscape[] = "NETSCAPE2.0";
    static const GifByteType loop[] = {1, 0, 0};
    ok = ok && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK
        && EGifPutExtensionBlock(gif, 11, netscape) == GIF_OK
        && EGifPutExtensionBlock(gif, 3, loop) == GIF_OK
        && EGifPutExtensionTrailer(gif) == GIF_OK;

    std::vector<uchar> previous;
    for (int i = 0; ok && i < frames.size(); ++i) {
        std::vector<uchar> current = indexed(frames[i], palette);
        // The rectangle whose palette indices changed: two colours may share one.
        QRect rect = previous.empty() ? QRect(0, 0, width, height) : boundsWhere(width, height, [&](int x, int y) {
            const size_t at = size_t(y) * width + x;
            return previous[at] != current[at];
        });
        if (rect.isEmpty())
            rect = QRect(0, 0, 1, 1);

        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSAL_UNSPECIFIED;
        control.UserInputFlag = false;
        control.DelayTime = animation.delays[i];
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        GifByteType extension[4];
        const size_t length = EGifGCBToExtension(&control, extension);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) == GIF_OK
            && EGifPutImageDesc(gif, rect.x(), rect.y(), rect.width(), rect.height(), false, nullptr) == GIF_OK;
        for (int y = rect.top(); ok && y <= rect.bottom(); ++y)
            ok = EGifPutLine(gif, current.data() + size_t(y) * width + rect.x(), rect.width()) == GIF_OK;
        previous = std::move(current);
    }
    ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
    return ok ? out : QByteArray();
}
