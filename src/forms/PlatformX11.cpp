/*
 * Answers the platform layer's questions on Linux, mostly by talking to the X server over the xcb
 * connection Qt already holds. The functions that need X fetch that connection first and, where
 * there is none, do nothing or hand back what they were given. Frame extents take two paths: an
 * event filter tells a callback that a window's extents changed, and shownFrame, when asked,
 * weighs them against the window tree. Replies from xcb belong to the caller, so each is freed
 * once its values are copied out.
 */
#include "forms/Platform.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QList>
#include <QRect>
#include <QWindow>

#include <fontconfig/fontconfig.h>
#include <xcb/xcb.h>

#include <cmath>
#include <memory>
#include <optional>

namespace platform {
namespace {

// Null before the application exists or when Qt runs on a platform other than X11. The connection
// stays Qt's own and must not be closed here.
xcb_connection_t *connection()
{
    auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Waits for the server's answer. The false asks it to create an atom it does not know yet, so
// XCB_ATOM_NONE means the request itself failed.
xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, false, uint16_t(qstrlen(name)), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return result;
}

// Where the client sits in the window the window manager framed it in (the
// root's child), in the X server's pixels; nothing if it was not reparented.
std::optional<QMargins> treeFrame(xcb_connection_t *c, xcb_window_t client)
{
    xcb_window_t top = client;
    xcb_window_t root = XCB_NONE;
    // A window manager nests the client a level or two deep.
    for (int depth = 0; depth < 8; ++depth) {
        xcb_query_tree_reply_t *tree = xcb_query_tree_reply(c, xcb_query_tree(c, top), nullptr);
        if (!tree)
            return std::nullopt;
        root = tree->root;
        const xcb_window_t parent = tree->parent;
        free(tree);
        // Stops with top on the root's child. For a client inside a frame inside the root, the
        // first pass moves top to the frame and the second ends here.
        if (parent == root || parent == XCB_NONE)
            break;
        top = parent;
    }
    if (top == client)
        return std::nullopt;
    // All three requests go out before the first reply is awaited, so they cost one round trip
    // instead of three.
    const xcb_get_geometry_cookie_t frameCookie = xcb_get_geometry(c, top);
    const xcb_get_geometry_cookie_t clientCookie = xcb_get_geometry(c, client);
    const xcb_translate_coordinates_cookie_t atCookie = xcb_translate_coordinates(c, client, root, 0, 0);
    xcb_get_geometry_reply_t *frame = xcb_get_geometry_reply(c, frameCookie, nullptr);
    xcb_get_geometry_reply_t *inner = xcb_get_geometry_reply(c, clientCookie, nullptr);
    xcb_translate_coordinates_reply_t *at = xcb_translate_coordinates_reply(c, atCookie, nullptr);
    std::optional<QMargins> margins;
    if (frame && inner && at) {
        // X gives a window's size without its border but its position with it, so the border
        // counts twice: a width of 800 with a border of 1 covers 802 pixels.
        const int border = frame->border_width;
        const QRect outer(frame->x, frame->y, frame->width + 2 * border, frame->height + 2 * border);
        const QRect own(at->dst_x, at->dst_y, inner->width, inner->height);
        // QRect's right and bottom are the last pixel inside, on both rectangles alike, so the
        // differences are exact: an outer 810 wide at 100 and a client 800 wide at 105 give 909 -
        // 904 = 5 on the right.
        margins = QMargins(own.left() - outer.left(), own.top() - outer.top(), outer.right() - own.right(),
                           outer.bottom() - own.bottom());
    }
    free(frame);
    free(inner);
    free(at);
    return margins;
}

class FrameExtentsFilter : public QAbstractNativeEventFilter
{
public:
    FrameExtentsFilter(xcb_atom_t extents, std::function<void(WId)> changed)
        : m_extents(extents), m_changed(std::move(changed))
    {
    }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        // The top bit marks an event sent by another client; masked off, such an event counts too.
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            const auto *property = static_cast<const xcb_property_notify_event_t *>(message);
            if (property->atom == m_extents)
                m_changed(property->window);
        }
        // The event is never consumed: Qt needs it as well, and handles it only after this filter
        // has run.
        return false;
    }

private:
    xcb_atom_t m_extents;
    std::function<void(WId)> m_changed;
};

} // namespace

bool disconnectMayHang()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool endsAtClose()
{
    return false;
}

bool defaultButtonPulses()
{
    return false;
}

// A platform already named in QT_QPA_PLATFORM is kept, and without DISPLAY the choice is left to
// Qt. Qt tries the names in the list in turn.
void chooseWindowSystem()
{
    // Qt would pick Wayland by WAYLAND_DISPLAY or XDG_SESSION_TYPE. Wayland
    // still serves if the X server does not answer.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
}

QStringList preferredLanguages()
{
    // With LANGUAGE "de:en" and LANG "de_DE.UTF-8" the result is de, en, de_DE.UTF-8. It is empty
    // when none of the variables is set.
    QStringList languages = qEnvironmentVariable("LANGUAGE").split(u':', Qt::SkipEmptyParts);
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString locale = qEnvironmentVariable(name);
        if (!locale.isEmpty()) {
            languages.append(locale);
            break;
        }
    }
    return languages;
}

// Safe beside Qt: fontconfig publishes its configuration atomically.
void readFontConfiguration()
{
    FcInit();
}

void keepOutOfTaskbar(QWindow *window)
{
    xcb_connection_t *c = connection();
    if (!c || !window)
        return;
    // winId() creates the native window if there is none yet, so the property can be set before
    // the first showing.
    const auto id = xcb_window_t(window->winId());
    const xcb_atom_t netWmState = atom(c, "_NET_WM_STATE");
    QList<xcb_atom_t> states;
    xcb_get_property_reply_t *reply =
        xcb_get_property_reply(c, xcb_get_property(c, false, id, netWmState, XCB_ATOM_ATOM, 0, 64), nullptr);
    if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        const auto *data = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        // The length is in bytes, four to an atom: 12 bytes make three states. They are copied
        // because the reply is freed next.
        states = QList<xcb_atom_t>(data, data + xcb_get_property_value_length(reply) / 4);
    }
    free(reply);
    // KWin's window switcher reads the last one, not the task-bar state.
    for (const char *name : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER", "_KDE_NET_WM_STATE_SKIP_SWITCHER"}) {
        const xcb_atom_t state = atom(c, name);
        // The property is written back whole, so states already there are kept, and repeated
        // showings add no duplicates.
        if (!states.contains(state))
            states.append(state);
    }
    // Qt keeps the states it finds on a window that is not mapped yet and adds its own.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, netWmState, XCB_ATOM_ATOM, 32, uint32_t(states.size()),
                        states.constData());
    xcb_flush(c);
}

bool releaseEndsRepeat()
{
    return false;
}

void handKeyboard(const QWindow *from, const QWindow *to)
{
    xcb_connection_t *c = connection();
    // X refuses the focus to a window that is not viewable, hence the visibility test. The handle
    // tests keep winId() from creating a window here.
    if (!c || !from || !to || !from->handle() || !to->handle() || !to->isVisible())
        return;
    xcb_get_input_focus_reply_t *focus = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    const bool fromHasIt = focus && focus->focus == xcb_window_t(from->winId());
    free(focus);
    // Only from a window of ours that has it: never taken from another program.
    if (!fromHasIt)
        return;
    // XCB_CURRENT_TIME has the server use its own clock, so the request is not dropped as older
    // than the last focus change.
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, xcb_window_t(to->winId()), XCB_CURRENT_TIME);
    xcb_flush(c);
}

void watchFrameExtents(std::function<void(WId)> changed)
{
    xcb_connection_t *c = connection();
    if (!c)
        return;
    // One filter for the program's life, removed by the application with its filters.
    static std::unique_ptr<FrameExtentsFilter> filter;
    // The first callback installed stays; later ones are ignored. A call made without a connection
    // installs nothing, so a later one still can.
    if (filter)
        return;
    filter = std::make_unique<FrameExtentsFilter>(atom(c, "_NET_FRAME_EXTENTS"), std::move(changed));
    qApp->installNativeEventFilter(filter.get());
}

QMargins shownFrame(const QWindow *window, const QMargins &reported)
{
    xcb_connection_t *c = connection();
    // No extents yet, or KWin's first 1 x 1 frame: nothing to ask the X server.
    const bool sized = reported.left() >= 0 && reported.top() >= 0 && reported.right() >= 0 && reported.bottom() >= 0;
    if (!c || !window || !window->handle() || reported.isNull() || !sized)
        return reported;
    // Initialised only past the test above, so the atom is asked for once, on a working
    // connection.
    static const xcb_atom_t extentsAtom = atom(c, "_NET_FRAME_EXTENTS");
    const auto id = xcb_window_t(window->winId());
    const xcb_get_property_cookie_t cookie = xcb_get_property(c, false, id, extentsAtom, XCB_ATOM_CARDINAL, 0, 4);
    const std::optional<QMargins> tree = treeFrame(c, id);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(c, cookie, nullptr);
    std::optional<QMargins> extents;
    if (reply && reply->format == 32 && reply->type == XCB_ATOM_CARDINAL && xcb_get_property_value_length(reply) == 16) {
        // left, right, top, bottom
        const auto *side = static_cast<const uint32_t *>(xcb_get_property_value(reply));
        // The property's order differs from QMargins': 5, 5, 30, 5 becomes left 5, top 30, right
        // 5, bottom 5.
        extents = QMargins(int(side[0]), int(side[2]), int(side[1]), int(side[3]));
    }
    free(reply);
    if (!extents || !tree || !extentsUnscaled(*extents, *tree))
        return reported;
    // At a fractional scale the frame may end a pixel inside the client.
    const qreal ratio = window->devicePixelRatio();
    // From the server's pixels to the window's own: at ratio 1.5, 45 becomes 30, and -1 becomes 0.
    const auto side = [ratio](int pixels) { return qMax(0, qRound(pixels / ratio)); };
    return QMargins(side(tree->left()), side(tree->top()), side(tree->right()), side(tree->bottom()));
}

// Extents 5, 30, 5, 5 against a tree of 8, 45, 7, 8 give the scale 45 / 30 = 1.5; the other sides
// should be 7.5 and are within a pixel, so the answer is true. Extents 0, 37, 0, 0 against 25, 60,
// 25, 25 fail on the left, where 0 scales to 0, not 25.
bool extentsUnscaled(const QMargins &extents, const QMargins &tree)
{
    const int reported[] = {extents.left(), extents.top(), extents.right(), extents.bottom()};
    const int shown[] = {tree.left(), tree.top(), tree.right(), tree.bottom()};
    // The widest side tells the scale most precisely.
    int widest = 0;
    for (int side = 1; side < 4; ++side) {
        if (reported[side] > reported[widest])
            widest = side;
    }
    // Keeps the division below from a zero and demands a scale above 1: equal sides mean the
    // extents are already in the server's pixels.
    if (reported[widest] <= 0 || shown[widest] <= reported[widest])
        return false;
    const double scale = double(shown[widest]) / reported[widest];
    for (int side = 0; side < 4; ++side) {
        if (reported[side] < 0 || std::abs(shown[side] - reported[side] * scale) > 1)
            return false;
    }
    return true;
}

} // namespace platform
