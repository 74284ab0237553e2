#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QStringList>

#include <string_view>
#include <utility>

class QPainter;

inline QString toQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The key named "A".."Z", "F1" or "Escape".
Qt::Key toQtKey(std::string_view key);

// The windows' sans-serif face at a character height in pixels, in the
// families set below (first choice first), else Qt's sans-serif.
QFont uiFont(int pixelHeight, bool bold = false);
void setUiFontFamilies(const QStringList &families);

// The file to draw a picture from and its pixel ratio: its "@2x" twin when
// the screen is dense enough, so it is never stretched from the small one.
std::pair<QString, qreal> pictureForScreen(const QString &path);

// A still picture from the resources, chosen as above.
QPixmap loadPicture(const QString &path);

// The picture in `file` as it is, at ratio 1.
QPixmap readPicture(const QString &file);

// The whole device pixels that a rectangle in the painter's coordinates
// covers, its corners rounded as Qt rounds a widget's own area on a screen of
// fractional scale. Controls drawn on these meet their neighbours and the
// window's edges without a gap, and a line keeps one width along its length.
QRect deviceArea(const QPainter &painter, const QRectF &area);

// Fills whole device pixels.
void fillDeviceArea(QPainter &painter, const QRect &area, const QColor &colour);

// Draws a picture with its top-left corner at the painter's origin: pixel for
// pixel where the screen's density is the picture's own, otherwise smoothly
// scaled to the device pixels it covers. The scaled copy is kept in `scaled`
// from one paint to the next.
void drawPicture(QPainter &painter, const QPixmap &picture, QPixmap &scaled);
