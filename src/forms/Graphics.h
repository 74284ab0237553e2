#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QString>

#include <utility>

class QPainter;

// The named colours the windows use.
inline const QColor clBlack{0, 0, 0};
inline const QColor clMaroon{128, 0, 0};
inline const QColor clNavy{0, 0, 128};
inline const QColor clTeal{0, 128, 128};
inline const QColor clRed{255, 0, 0};
inline const QColor clLime{0, 255, 0};
inline const QColor clYellow{255, 255, 0};
inline const QColor clBlue{0, 0, 255};
inline const QColor clAqua{0, 255, 255};

// The windows' sans-serif face at a character height in pixels.
QFont uiFont(int pixelHeight, bool bold = false);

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
