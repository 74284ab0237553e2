// Where the windows go: the glue between TForm and Placement, which knows
// nothing of Qt.
#include "forms/Forms.h"
#include "forms/Platform.h"

#include <QScreen>
#include <QWindow>

namespace {

// What placement needs to know of the screens.
Desktop desktopOf(const QScreen *screen)
{
    if (!screen)
        return {};
    Desktop desktop{screen->virtualSize(), screen->availableVirtualGeometry(), {}};
    for (const QScreen *monitor : screen->virtualSiblings())
        desktop.monitors.append({monitor->geometry(), monitor->availableGeometry()});
    return desktop;
}

} // namespace

void TForm::setPosition(TPosition position)
{
    m_position = position;
    if (position == TPosition::poDesigned) {
        m_placement = Placement();
        return;
    }
    m_placement = Placement([this](const QMargins &frame) {
        const std::optional<QRect> board =
            m_main && m_main != this ? std::optional(m_main->outerRect()) : std::nullopt;
        return centredFrame(m_position, size().grownBy(frame), board, desktopOf(screen()));
    });
}

// Before mapping, Qt asks for the client's corner (static gravity); after, the
// frame's (north-west gravity, user position). openbox, xfwm4, KWin, mutter,
// icewm and fluxbox all honour both.

std::optional<QMargins> TForm::reportedFrame() const
{
    if (windowFlags().testFlag(Qt::FramelessWindowHint))
        return QMargins();
    const QWindow *window = windowHandle();
    if (!window || !isVisible())
        return std::nullopt;
    const QMargins frame = platform::shownFrame(window, window->frameMargins());
    // No frame reported yet, or no window manager to report one.
    if (!Placement::isFrame(frame) || frame.isNull())
        return std::nullopt;
    return frame;
}

QMargins TForm::likelyFrame() const
{
    if (const auto frame = reportedFrame())
        return *frame;
    // The window manager frames our windows alike: the board's frame is the
    // best guess for the solution window's.
    if (m_main && m_main != this && !windowFlags().testFlag(Qt::FramelessWindowHint)) {
        if (const auto frame = m_main->reportedFrame())
            return *frame;
    }
    return {};
}

// Qt reckons the frame's corner with the extents, which may not be the frame shown.
QPoint TForm::framePosition(const QMargins &frame) const
{
    const QWindow *window = windowHandle();
    const QMargins extents = window->frameMargins();
    return window->framePosition() + QPoint(extents.left() - frame.left(), extents.top() - frame.top());
}

QRect TForm::outerRect() const
{
    return geometry().marginsAdded(reportedFrame().value_or(QMargins()));
}

void TForm::frameReported()
{
    QWindow *window = windowHandle();
    if (!window || !window->isExposed())
        return;
    const auto frame = reportedFrame();
    if (!frame)
        return;
    if (const auto target = m_placement.frameReported(*frame, framePosition(*frame)))
        window->setFramePosition(*target);
}
