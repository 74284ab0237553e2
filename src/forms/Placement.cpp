#include "forms/Placement.h"

#include <QtGlobal>

namespace {

// The work area of the monitor that holds most of the rectangle; the
// desktop's when it lies on none.
QRect workAreaHolding(const QRect &rect, const Desktop &desktop)
{
    QRect area = desktop.workArea;
    qint64 most = 0;
    for (const Desktop::Monitor &monitor : desktop.monitors) {
        const QRect common = monitor.geometry.intersected(rect);
        const qint64 held = qint64(common.width()) * common.height();
        if (held > most) {
            most = held;
            area = monitor.workArea;
        }
    }
    return area;
}

} // namespace

std::optional<QPoint> centredFrame(TPosition position, QSize outer, std::optional<QRect> board,
                                   const Desktop &desktop)
{
    QPoint at;
    QRect area;
    if (position == TPosition::poDesktopCenter) {
        at = {(desktop.size.width() - outer.width()) / 2, (desktop.size.height() - outer.height()) / 2};
        area = desktop.workArea;
    } else if (position == TPosition::poMainFormCenter && board) {
        at = {board->left() + (board->width() - outer.width()) / 2,
              board->top() + (board->height() - outer.height()) / 2};
        area = workAreaHolding(*board, desktop);
    } else {
        return std::nullopt;
    }
    if (area.isEmpty())
        return QPoint(qMax(0, at.x()), qMax(0, at.y()));
    // The far edges first: a window too large for the area keeps its top-left inside.
    at.setX(qMax(area.left(), qMin(at.x(), area.right() + 1 - outer.width())));
    at.setY(qMax(area.top(), qMin(at.y(), area.bottom() + 1 - outer.height())));
    return at;
}

bool Placement::isFrame(const QMargins &frame)
{
    // KWin first parents a new window in a 1 x 1 frame: negative margins.
    return frame.left() >= 0 && frame.top() >= 0 && frame.right() >= 0 && frame.bottom() >= 0;
}

std::optional<QPoint> Placement::firstClientCorner(const QMargins &likelyFrame) const
{
    if (!m_centre || m_stage != Stage::Pending)
        return std::nullopt;
    const auto target = m_centre(likelyFrame);
    if (!target)
        return std::nullopt;
    return *target + QPoint(likelyFrame.left(), likelyFrame.top());
}

std::optional<QPoint> Placement::showing(const QMargins &likelyFrame)
{
    if (!m_centre)
        return std::nullopt;
    if (m_stage != Stage::Pending) {
        m_target = m_frameAt;
        m_stage = Stage::Returning;
        return m_clientAt;
    }
    m_stage = Stage::Showing;
    const auto target = m_centre(likelyFrame);
    if (!target)
        return std::nullopt;
    m_placedWith = likelyFrame;
    m_target = m_frameAt = *target;
    m_clientAt = *target + QPoint(likelyFrame.left(), likelyFrame.top());
    return m_clientAt;
}

std::optional<QPoint> Placement::aimAt(const QMargins &frame, QPoint framePosition)
{
    const auto target = m_centre(frame);
    if (!target)
        return std::nullopt;
    m_placedWith = frame;
    m_target = *target;
    return framePosition != m_target ? std::optional(m_target) : std::nullopt;
}

std::optional<QPoint> Placement::frameReported(const QMargins &frame, QPoint framePosition)
{
    if (!m_centre || !isFrame(frame))
        return std::nullopt;
    switch (m_stage) {
    case Stage::Pending:
        return std::nullopt;
    case Stage::Showing:
        m_stage = Stage::Placed;
        if (frame != m_placedWith)
            return aimAt(frame, framePosition);
        // Also where the window manager moved it: xfwm4 pushes a window that
        // straddles two monitors onto one, then lets the program move it back.
        return framePosition != m_target ? std::optional(m_target) : std::nullopt;
    case Stage::Returning:
        m_stage = Stage::Placed;
        m_placedWith = frame;
        return framePosition != m_target ? std::optional(m_target) : std::nullopt;
    case Stage::Placed:
        // fluxbox may report a frame, then its final one: the window follows
        // as long as it stays where it was put.
        if (frame != m_placedWith && framePosition == m_target)
            return aimAt(frame, framePosition);
        return std::nullopt;
    }
    return std::nullopt;
}

void Placement::moved(QPoint client, QPoint frame)
{
    m_clientAt = client;
    m_frameAt = frame;
}
