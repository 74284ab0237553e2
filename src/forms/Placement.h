#pragma once

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>
#include <optional>
#include <utility>

enum class TPosition { poDesigned, poDesktopCenter, poMainFormCenter };

// What placement needs to know of the screens, in the windows' own pixels.
struct Desktop
{
    struct Monitor
    {
        QRect geometry;
        QRect workArea; // less the panels (_NET_WORKAREA)
    };
    QSize size;     // all monitors together, from the origin
    QRect workArea; // of all monitors together
    QList<Monitor> monitors;
};

// Where a window's frame goes the first time it is shown: centred on the
// desktop, or on the board's frame, then moved by the least distance that
// puts it whole in a work area: the desktop's, or that of the monitor holding
// most of the board. A window larger than the area keeps its top-left corner,
// title bar and exit icon included, inside it. Nothing for a main-form-centred
// window without a board.
std::optional<QPoint> centredFrame(TPosition position, QSize outer, std::optional<QRect> board,
                                   const Desktop &desktop);

// One window's placement through its showings, apart from Qt so that each
// window manager's sequence of events can be played to it. Each time the
// window is shown it has a target for its frame's top-left corner: on its first
// showing the centre computed with the frame known then, on later ones where it
// was. It is asked for before mapping; once mapped, when the window manager
// reports the frame, the target is computed again if the frame is not the one
// it was computed with, and the window moved there if it is elsewhere. Where
// the user moves it, it stays.
class Placement
{
public:
    // The centre for a frame of these margins (see centredFrame).
    using Centre = std::function<std::optional<QPoint>(const QMargins &frame)>;

    explicit Placement(Centre centre = {}) : m_centre(std::move(centre)) {}

    // Margins a window manager can report for a frame.
    static bool isFrame(const QMargins &frame);

    bool placesWindow() const { return bool(m_centre); }
    // Where the client's corner goes before the window is mapped for the first
    // time, without showing it (the window can be created there).
    std::optional<QPoint> firstClientCorner(const QMargins &likelyFrame) const;

    // The window is being shown: where its client's corner goes, if anywhere.
    std::optional<QPoint> showing(const QMargins &likelyFrame);

    // The window manager tells the frame of the mapped window and where it is:
    // where to move the frame, if anywhere.
    std::optional<QPoint> frameReported(const QMargins &frame, QPoint framePosition);

    // The window, shown, is now there (moved by the user, the window manager or us).
    void moved(QPoint client, QPoint frame);

private:
    // Pending: never shown; Showing, Returning: shown for the first or a later
    // time, the frame not reported yet; Placed.
    enum class Stage { Pending, Showing, Returning, Placed };
    std::optional<QPoint> aimAt(const QMargins &frame, QPoint framePosition);

    Centre m_centre;
    Stage m_stage = Stage::Pending;
    QMargins m_placedWith;
    QPoint m_target;
    QPoint m_clientAt;
    QPoint m_frameAt;
};
