#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRect>

// An animated GIF89a that loops for ever: one 256-colour palette shared by
// every frame, no transparency, each frame after the first stored as the
// rectangle that changed and drawn over the previous picture.
struct GifAnimation
{
    QList<QImage> frames;          // all of one size
    QList<int> delays;             // hundredths of a second, one per frame
};

QByteArray encodeGif(const GifAnimation &animation);

// The smallest rectangle holding every pixel that differs between two
// pictures of one size; empty when they are the same.
QRect changedRect(const QImage &before, const QImage &after);
