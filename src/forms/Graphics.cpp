#include "forms/Graphics.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QPixmapCache>
#include <QResource>
#include <QtEndian>

#include <cstring>

Qt::Key toQtKey(std::string_view key)
{
    if (key == "F1")
        return Qt::Key_F1;
    if (key == "Escape")
        return Qt::Key_Escape;
    // A letter's key code is its capital.
    if (key.size() == 1 && key[0] >= 'A' && key[0] <= 'Z')
        return Qt::Key(key[0]);
    return Qt::Key(0);
}

namespace {

QStringList &uiFontFamilies()
{
    static QStringList families;
    return families;
}

} // namespace

void setUiFontFamilies(const QStringList &families)
{
    uiFontFamilies() = families;
}

QFont uiFont(int pixelHeight, bool bold)
{
    QFont font;
    if (!uiFontFamilies().isEmpty())
        font.setFamilies(uiFontFamilies());
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

std::pair<QString, qreal> pictureForScreen(const QString &path)
{
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    if (ratio > 1.0) {
        const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
        const QString dense = path.left(dot) + QStringLiteral("@2x") + path.mid(dot);
        if (QFile::exists(dense))
            return {dense, 2.0};
    }
    return {path, 1.0};
}

namespace {

// The pixels decoded at build time (see BakePictures.cpp), if there are any.
QImage bakedPicture(const QString &file)
{
    if (!file.startsWith(QLatin1String(":/")))
        return QImage();
    const QResource baked(QStringLiteral(":/baked/") + file.mid(2));
    constexpr qint64 header = 16;
    if (!baked.isValid() || baked.compressionAlgorithm() != QResource::NoCompression || baked.size() < header)
        return QImage();
    const uchar *data = baked.data();
    if (std::memcmp(data, "RVP1", 4) != 0)
        return QImage();
    const quint32 width = qFromLittleEndian<quint32>(data + 4);
    const quint32 height = qFromLittleEndian<quint32>(data + 8);
    const auto format = QImage::Format(qFromLittleEndian<quint32>(data + 12));
    if ((format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied) || width > 4096
        || height > 4096 || baked.size() < header + qint64(width) * height * 4)
        return QImage();
    // Read-only over the program's own data; QPixmap copies it.
    return QImage(data + header, int(width), int(height), int(width) * 4, format);
}

} // namespace

QPixmap readPicture(const QString &file)
{
    QPixmap pixmap;
    if (QPixmapCache::find(file, &pixmap))
        return pixmap;
    QImage image = bakedPicture(file);
    if (image.isNull()) {
        // By the file's own suffix: left to guess, the reader would load every
        // image plug-in to ask whether it knows a PNG file.
        QImageReader reader(file, QFileInfo(file).suffix().toLatin1());
        reader.setAutoDetectImageFormat(false);
        image = reader.read();
    }
    pixmap = QPixmap::fromImage(image);
    // The reader takes an "@2x" in the name for ratio 2.
    pixmap.setDevicePixelRatio(1.0);
    QPixmapCache::insert(file, pixmap);
    return pixmap;
}

QPixmap loadPicture(const QString &path)
{
    const auto [file, ratio] = pictureForScreen(path);
    QPixmap pixmap = readPicture(file);
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

QRect deviceArea(const QPainter &painter, const QRectF &area)
{
    const QTransform &toDevice = painter.deviceTransform();
    return QRect(toDevice.map(area.topLeft()).toPoint(), toDevice.map(area.bottomRight()).toPoint() - QPoint(1, 1));
}

void fillDeviceArea(QPainter &painter, const QRect &area, const QColor &colour)
{
    painter.fillRect(painter.deviceTransform().inverted().mapRect(QRectF(area)), colour);
}

void drawPicture(QPainter &painter, const QPixmap &picture, QPixmap &scaled)
{
    const QRect device = deviceArea(painter, QRectF(QPointF(0, 0), picture.deviceIndependentSize()));
    if (device.size() == picture.size() || device.isEmpty()) {
        painter.drawPixmap(QPointF(0, 0), picture);
        return;
    }
    // Scaled once to exactly the pixels it covers, then copied as it stands:
    // smoother than scaling on each paint, and no pixel left half covered.
    const qreal scale = painter.deviceTransform().m11();
    if (scaled.size() != device.size()) {
        scaled = QPixmap::fromImage(
            picture.toImage().scaled(device.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    scaled.setDevicePixelRatio(scale);
    painter.drawPixmap(painter.deviceTransform().inverted().map(QPointF(device.topLeft())), scaled);
}
