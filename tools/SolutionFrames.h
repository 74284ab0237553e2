#pragma once


#include <QImage>
#include <QList>

// Frame k of the animation pictures the board after k crossings, delays in
// hundredths of a second.
extern const QList<int> solutionDelays;

// Plays the solution on the board window that exists, from its starting
// state, and returns its eight pictures: the board framed as a window, at
// the screen's pixel density. The board is left at its starting state again.
QList<QImage> renderSolutionFrames();

// The board's client area framed as in a window 711 x 375 whose title bar
// strip continues the board upward; `scale` is device pixels per pixel.
QImage frameAround(const QImage &client, int scale);
