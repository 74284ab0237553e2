/*
 * Follows the root window's children over one xcb connection until one of them shows a picture.
 * Creation events put a window in a map and attach a damage object to it, map events stamp its
 * time, and both map and damage events lead to a look at its pixels, which ends the wait when it
 * finds two colours. The constructor asks for these events, reset() drops what an earlier run
 * left, and waitForPaint() consumes them. The screen is known only once the connection has
 * succeeded, so callers check ok() first.
 */
#include "Watch.h"

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <poll.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>

namespace {

// CLOCK_MONOTONIC is shared by all processes, so a caller can subtract its own start time from
// these values.
long long nowNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

struct Watched
{
    xcb_damage_damage_t damage = 0;
    // 0 until the map event is read; damage notices before that do not lead to a pixel check.
    long long mappedAt = 0;
};

} // namespace

struct PaintWatch::State
{
    xcb_connection_t *connection = nullptr;
    xcb_screen_t *screen = nullptr;
    // The server assigns extension event numbers at run time, so this is worked out on connecting.
    uint8_t damageNotify = 0;
    std::map<xcb_window_t, Watched> windows;

    // Whether the part of `window` on screen shows more than one colour.
    bool painted(xcb_window_t window)
    {
        // The window may vanish between its event and this request; the reply is then null and it
        // counts as not painted.
        xcb_get_geometry_reply_t *g =
            xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
        if (!g)
            return false;
        // A top-level window with no window manager is a child of the root:
        // its position is the screen's. GetImage wants the part on screen.
        const int left = g->x < 0 ? -g->x : 0, top = g->y < 0 ? -g->y : 0;
        // On a screen 1920 wide, a window 100 wide at x = 1900 gives left 0 and right 20; at x =
        // -10 it gives left 10 and right 100.
        const int right = std::min<int>(g->width, screen->width_in_pixels - g->x);
        const int bottom = std::min<int>(g->height, screen->height_in_pixels - g->y);
        const uint8_t depth = g->depth;
        std::free(g);
        if (right <= left || bottom <= top)
            return false;
        xcb_get_image_reply_t *image = xcb_get_image_reply(
            connection,
            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, int16_t(left), int16_t(top),
                          uint16_t(right - left), uint16_t(bottom - top), ~0u),
            nullptr);
        if (!image)
            return false;
        bool mixed = false;
        const uint8_t *data = xcb_get_image_data(image);
        const int length = xcb_get_image_data_length(image);
        if (depth >= 24 && length >= 8) {
            // 32 bits a pixel; the top byte is padding or alpha.
            uint32_t first;
            std::memcpy(&first, data, 4);
            for (int i = 4; i + 4 <= length && !mixed; i += 4) {
                uint32_t pixel;
                std::memcpy(&pixel, data + i, 4);
                // The mask drops the top byte, so 0xff000000 and 0x00000000 are the same colour.
                mixed = ((pixel ^ first) & 0xffffff) != 0;
            }
        } else {
            for (int i = 1; i < length && !mixed; ++i)
                mixed = data[i] != data[0];
        }
        std::free(image);
        return mixed;
    }
};

PaintWatch::PaintWatch()
    : m(new State)
{
    int screenNumber = 0;
    m->connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(m->connection)) {
        m_error = "cannot open the display";
        return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m->connection));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    m->screen = screens.data;
    // This reply belongs to the connection and must not be freed, unlike the others.
    const xcb_query_extension_reply_t *damage = xcb_get_extension_data(m->connection, &xcb_damage_id);
    if (!damage || !damage->present) {
        m_error = "the X server has no DAMAGE extension";
        return;
    }
    m->damageNotify = uint8_t(damage->first_event + XCB_DAMAGE_NOTIFY);
    // DAMAGE requires the version exchange before its other requests; the answer itself is not
    // used.
    std::free(xcb_damage_query_version_reply(
        m->connection, xcb_damage_query_version(m->connection, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
        nullptr));
    // New top-level windows and their mapping.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(m->connection, m->screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m->connection);
    m_ok = true;
}

PaintWatch::~PaintWatch()
{
    // xcb_connect returns an object even when it fails, and that too must be released.
    if (m->connection)
        xcb_disconnect(m->connection);
    delete m;
}

void PaintWatch::parkPointer()
{
    xcb_warp_pointer(m->connection, XCB_NONE, m->screen->root, 0, 0, 0, 0, int16_t(m->screen->width_in_pixels - 1),
                     int16_t(m->screen->height_in_pixels - 1));
    xcb_flush(m->connection);
}

void PaintWatch::reset()
{
    // Events of the last program's windows may still be queued: drain them.
    std::free(xcb_get_input_focus_reply(m->connection, xcb_get_input_focus(m->connection), nullptr));
    // The reply awaited above follows all events the server sent before it, so they are already
    // queued here.
    while (xcb_generic_event_t *event = xcb_poll_for_event(m->connection))
        std::free(event);
    // Later events of an old window find no entry and are ignored.
    m->windows.clear();
    m_mappedAt = 0;
}

long long PaintWatch::waitForPaint(pid_t pid, int timeoutMs)
{
    const long long deadline = nowNs() + timeoutMs * 1000000LL;
    pollfd fd{xcb_get_file_descriptor(m->connection), POLLIN, 0};
    for (;;) {
        // This comes before poll(), since an event already read into xcb's queue no longer makes
        // the descriptor readable.
        xcb_generic_event_t *event = xcb_poll_for_event(m->connection);
        if (!event) {
            if (xcb_connection_has_error(m->connection))
                return 0;
            // The poll below lasts whole milliseconds plus one, 50 at most: 0.3 ms left gives 1,
            // two seconds give 50.
            const long long left = deadline - nowNs();
            if (left <= 0)
                return 0;
            int status = 0;
            // Works only for a child of this process, and reaps it if it has ended.
            if (waitpid(pid, &status, WNOHANG) == pid)
                return 0;
            // Wake now and then to notice a program that died without a window.
            poll(&fd, 1, int(std::min(left / 1000000 + 1, 50LL)));
            continue;
        }
        // Taken before the pixel check, so that its round trips do not count in the result.
        const long long arrived = nowNs();
        // The top bit only marks events sent by another client.
        const uint8_t type = event->response_type & 0x7f;
        xcb_window_t check = 0;
        if (type == XCB_CREATE_NOTIFY) {
            auto *created = reinterpret_cast<xcb_create_notify_event_t *>(event);
            if (created->parent == m->screen->root) {
                Watched &w = m->windows[created->window];
                w.damage = xcb_generate_id(m->connection);
                // At this level one notice comes when the damage stops being empty, and no more
                // until it is subtracted.
                xcb_damage_create(m->connection, w.damage, created->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                xcb_flush(m->connection);
            }
        } else if (type == XCB_MAP_NOTIFY) {
            auto *mapped = reinterpret_cast<xcb_map_notify_event_t *>(event);
            auto found = m->windows.find(mapped->window);
            if (found != m->windows.end()) {
                found->second.mappedAt = arrived;
                // In case it was drawn before its damage was being watched.
                check = mapped->window;
            }
        } else if (type == XCB_DESTROY_NOTIFY) {
            m->windows.erase(reinterpret_cast<xcb_destroy_notify_event_t *>(event)->window);
        } else if (type == m->damageNotify) {
            auto *damaged = reinterpret_cast<xcb_damage_notify_event_t *>(event);
            auto found = m->windows.find(damaged->drawable);
            if (found != m->windows.end()) {
                // Ask for the next notice.
                xcb_damage_subtract(m->connection, found->second.damage, XCB_NONE, XCB_NONE);
                if (found->second.mappedAt)
                    check = damaged->drawable;
            }
        }
        std::free(event);
        // A window still in one colour keeps the loop going, and its next damage notice tests it
        // again.
        if (check && m->painted(check)) {
            m_mappedAt = m->windows[check].mappedAt;
            return arrived;
        }
    }
}
