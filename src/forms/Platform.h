#pragma once

#include <QMargins>
#include <QStringList>
#include <QtGui/qwindowdefs.h>

#include <functional>

class QWindow;

// What the layer needs from the window system that Qt does not offer, and the
// only place that knows which one it runs on: X11 (under Xwayland too) on
// Linux, Win32 on Windows; native Wayland only for how the program ends.
// Everything else here does nothing where it has no meaning (offscreen,
// native Wayland).
namespace platform {

// Before QApplication exists: the window system to ask Qt for, where Qt's own
// choice is not the best one.
void chooseWindowSystem();

// The languages the user wants the program in, most wanted first, each a
// language tag or a POSIX locale name: on Linux from LANGUAGE's list, then
// LC_ALL, LC_MESSAGES or LANG, whichever is set first; on Windows the
// interface's languages, not the regional format's.
QStringList preferredLanguages();

// Reads the system's font configuration, where there is one to read and Qt
// reads it lazily. Safe on a thread of its own while Qt starts.
void readFontConfiguration();

// Before a window is shown: leaves it out of the task bar, the pager and the
// window switcher. X11 window managers drop the request when the window is
// hidden, so it is made before each showing.
void keepOutOfTaskbar(QWindow *window);

// Whether a held key repeats with presses alone (Windows), rather than with a
// release before each press (X11). Where it does, a release that reaches a
// window which did not get the key's press means the key was let go: Wine
// sends a release it lost, the keyboard having moved to another window
// meanwhile, with the next press, and Qt flags both as a repeat.
bool releaseEndsRepeat();

// Calls `changed` with the native window each time the window manager sets the
// frame of one of the program's windows, where the frame comes later than the
// window (X11). Qt reads the new frame when asked but tells no one.
void watchFrameExtents(std::function<void(WId)> changed);

// The frame around a shown window, in the window's own pixels: `reported`,
// Qt's reading of it, unless the window system proves it wrong (see
// extentsUnscaled).
QMargins shownFrame(const QWindow *window, const QMargins &reported);

// KWin 5.27 on Wayland, with X11 programs scaling themselves, gives the frame
// extents in its own pixels, not the X server's: the frame around the client
// in the window tree is then the extents, side by side, times one scale above
// 1, give or take a pixel of rounding. mutter's invisible borders also make
// the tree's frame larger, but on sides without extents: not a scaling.
// Both in the X server's pixels.
bool extentsUnscaled(const QMargins &extents, const QMargins &tree);

// Before `from`, which has the keyboard, is hidden: gives the keyboard to
// `to`, shown, at once (X11). Asked through the window manager only, it
// would come after the unmapping, and X drops a key typed in between, its
// focus having gone with `from`.
void handKeyboard(const QWindow *from, const QWindow *to);

// Whether closing the connection to the window system, once the event loop has
// ended, can hang the program for ever. Qt's Wayland client stops its two event
// threads one after the other; the first, stopped between being woken to poll
// and polling, leaves the read it was given prepared, and the second then waits
// in its own read for that one. Ending the process closes the connection all
// the same: the compositor frees whatever a client leaves behind.
bool disconnectMayHang();

// Whether closing the main window ends the program at once, its windows left
// for the window system to take down with the process rather than hidden one
// by one first (Win32). Under Wine with no window manager, hiding a window
// with a frame waits two seconds for a window manager to acknowledge it.
bool endsAtClose();

// Whether the style animates a window's default button for ever (Windows'
// style pulses it), so that a button must never become one: it would redraw
// an idle window. Elsewhere the focused button keeps the default button's look.
bool defaultButtonPulses();

} // namespace platform
