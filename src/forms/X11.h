#pragma once

#include <QMargins>
#include <QtGui/qwindowdefs.h>

#include <functional>

class QWindow;

// The little the layer needs from X11 that Qt does not offer. Everything here
// does nothing on other platforms (offscreen, Wayland).
namespace x11 {

// Before a window is mapped: asks the window manager to leave it out of the
// task bar, the pager and the window switcher. The window manager drops the
// request when the window is hidden, so it is made before each showing.
void keepOutOfTaskbar(QWindow *window);

// Calls `changed` with the X window each time the window manager sets the
// frame extents of one of the program's windows. Qt reads the new extents
// when asked but tells no one that they changed.
void watchFrameExtents(std::function<void(WId)> changed);

// The frame around a mapped window, in the window's own pixels: `reported`,
// Qt's reading of the frame extents, unless the window tree proves them
// unscaled (see extentsUnscaled); then the frame the tree shows.
QMargins shownFrame(const QWindow *window, const QMargins &reported);

// KWin 5.27 on Wayland, with X11 programs scaling themselves, gives the frame
// extents in its own pixels, not the X server's: the frame around the client
// in the window tree is then the extents, side by side, times one scale above
// 1, give or take a pixel of rounding. mutter's invisible borders also make
// the tree's frame larger, but on sides without extents: not a scaling.
// Both in the X server's pixels.
bool extentsUnscaled(const QMargins &extents, const QMargins &tree);

} // namespace x11
