#include "forms/Platform.h"

#include <QWindow>

#include <windows.h>

namespace platform {

// Qt picks Win32 on Windows, and only it.
void chooseWindowSystem()
{
}

// Qt asks the system for fonts as it needs them: nothing to read ahead.
void readFontConfiguration()
{
}

// A tool window has no task bar button and no place in Alt+Tab; without a
// title bar it looks like any other. Set while the window is hidden: the task
// bar reads the style when the window is shown.
void keepOutOfTaskbar(QWindow *window)
{
    if (!window)
        return;
    const auto hwnd = reinterpret_cast<HWND>(window->winId());
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
    SetWindowLongPtrW(hwnd, GWL_EXSTYLE, (style | WS_EX_TOOLWINDOW) & ~LONG_PTR(WS_EX_APPWINDOW));
}

// Windows gives a window its frame when it creates it, and Qt knows it then.
void watchFrameExtents(std::function<void(WId)>)
{
}

QMargins shownFrame(const QWindow *, const QMargins &reported)
{
    return reported;
}

} // namespace platform
