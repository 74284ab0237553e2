#pragma once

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

} // namespace x11
