#include "forms/Platform.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QLocale>
#include <QWindow>

#include <memory>

#include <windows.h>

namespace platform {

namespace {

// Offscreen, as the suites run, a window's id is Qt's own count, not a handle:
// nothing of Win32's applies to it.
bool onWin32()
{
    return QGuiApplication::platformName() == QLatin1String("windows");
}

} // namespace

bool disconnectMayHang()
{
    return false;
}

// Windows takes a process's windows down with it: the board goes as it is
// closed, not once each window has been hidden (two seconds each under Wine
// with no window manager, which waits for one to acknowledge the hiding).
bool endsAtClose()
{
    return onWin32();
}

// The style is Windows' whatever the window system, offscreen too.
bool defaultButtonPulses()
{
    return true;
}

// Qt picks Win32 on Windows, and only it.
void chooseWindowSystem()
{
}

// Qt asks the system for fonts as it needs them: nothing to read ahead.
QStringList preferredLanguages()
{
    // Qt reads them from the user's interface language list.
    return QLocale::system().uiLanguages();
}

void readFontConfiguration()
{
}

// A tool window has no task bar button and no place in Alt+Tab; without a
// title bar it looks like any other. Set while the window is hidden: the task
// bar reads the style when the window is shown.
void keepOutOfTaskbar(QWindow *window)
{
    if (!window || !onWin32())
        return;
    const auto hwnd = reinterpret_cast<HWND>(window->winId());
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
    SetWindowLongPtrW(hwnd, GWL_EXSTYLE, (style | WS_EX_TOOLWINDOW) & ~LONG_PTR(WS_EX_APPWINDOW));
}

bool releaseEndsRepeat()
{
    return true;
}

// Windows hands the keyboard on itself as a window hides.
void handKeyboard(const QWindow *, const QWindow *)
{
}

namespace {

// Tells each move or resize of a top-level window: its frame may have changed
// with it (Wine sizes it anew once the X window manager has framed it).
class WindowPosFilter : public QAbstractNativeEventFilter
{
public:
    explicit WindowPosFilter(std::function<void(WId)> changed) : m_changed(std::move(changed)) {}

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "windows_generic_MSG")
            return false;
        const auto *msg = static_cast<const MSG *>(message);
        if (msg->message == WM_WINDOWPOSCHANGED && !(GetWindowLongPtrW(msg->hwnd, GWL_STYLE) & WS_CHILD))
            m_changed(WId(msg->hwnd));
        return false;
    }

private:
    std::function<void(WId)> m_changed;
};

} // namespace

void watchFrameExtents(std::function<void(WId)> changed)
{
    // One filter for the program's life, removed by the application with its filters.
    static std::unique_ptr<WindowPosFilter> filter;
    if (filter || !onWin32())
        return;
    filter = std::make_unique<WindowPosFilter>(std::move(changed));
    qApp->installNativeEventFilter(filter.get());
}

// Qt keeps the margins it reckoned when it made the window. The frame Windows
// reports is the window's rectangle around its client area: under Wine it
// follows the X window manager's title bar, not Qt's reckoning.
QMargins shownFrame(const QWindow *window, const QMargins &reported)
{
    if (!window || !window->handle() || !onWin32())
        return reported;
    const auto hwnd = reinterpret_cast<HWND>(window->winId());
    RECT outer;
    RECT client;
    POINT corner{0, 0};
    if (!GetWindowRect(hwnd, &outer) || !GetClientRect(hwnd, &client) || !ClientToScreen(hwnd, &corner))
        return reported;
    const qreal ratio = window->devicePixelRatio();
    const auto side = [ratio](long pixels) { return qMax(0, qRound(pixels / ratio)); };
    return QMargins(side(corner.x - outer.left), side(corner.y - outer.top),
                    side(outer.right - (corner.x + client.right)), side(outer.bottom - (corner.y + client.bottom)));
}

} // namespace platform
