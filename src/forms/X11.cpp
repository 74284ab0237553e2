#include "forms/X11.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QList>
#include <QWindow>

#include <xcb/xcb.h>

#include <memory>

namespace x11 {
namespace {

xcb_connection_t *connection()
{
    auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, false, uint16_t(qstrlen(name)), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return result;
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
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            const auto *property = static_cast<const xcb_property_notify_event_t *>(message);
            if (property->atom == m_extents)
                m_changed(property->window);
        }
        return false;
    }

private:
    xcb_atom_t m_extents;
    std::function<void(WId)> m_changed;
};

} // namespace

void keepOutOfTaskbar(QWindow *window)
{
    xcb_connection_t *c = connection();
    if (!c || !window)
        return;
    const auto id = xcb_window_t(window->winId());
    const xcb_atom_t netWmState = atom(c, "_NET_WM_STATE");
    QList<xcb_atom_t> states;
    xcb_get_property_reply_t *reply =
        xcb_get_property_reply(c, xcb_get_property(c, false, id, netWmState, XCB_ATOM_ATOM, 0, 64), nullptr);
    if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        const auto *data = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        states = QList<xcb_atom_t>(data, data + xcb_get_property_value_length(reply) / 4);
    }
    free(reply);
    // KWin's window switcher reads the last one, not the task-bar state.
    for (const char *name : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER", "_KDE_NET_WM_STATE_SKIP_SWITCHER"}) {
        const xcb_atom_t state = atom(c, name);
        if (!states.contains(state))
            states.append(state);
    }
    // Qt keeps the states it finds on a window that is not mapped yet and adds its own.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, netWmState, XCB_ATOM_ATOM, 32, uint32_t(states.size()),
                        states.constData());
    xcb_flush(c);
}

void watchFrameExtents(std::function<void(WId)> changed)
{
    xcb_connection_t *c = connection();
    if (!c)
        return;
    // One filter for the program's life, removed by the application with its filters.
    static std::unique_ptr<FrameExtentsFilter> filter;
    if (filter)
        return;
    filter = std::make_unique<FrameExtentsFilter>(atom(c, "_NET_FRAME_EXTENTS"), std::move(changed));
    qApp->installNativeEventFilter(filter.get());
}

} // namespace x11
