// What a program's windows do, seen from the X server:
//   xwatch damage MS WINDOW...  counts the times the windows are drawn into
//                               (DAMAGE notices) over MS milliseconds
//   xwatch close WINDOW         asks the window to close as a window manager
//                               does (WM_DELETE_WINDOW) and prints the
//                               milliseconds until it is unmapped or destroyed
// Figures for `make bench`; with no window manager, as the bench runs.
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <poll.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

namespace {

long long nowMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr), &std::free);
    return reply ? reply->atom : XCB_NONE;
}

// Calls `handle` with each event until it returns true or `deadline` passes;
// true if it did.
template<class Handle>
bool events(xcb_connection_t *c, long long deadline, Handle handle)
{
    pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
    for (;;) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(c)) {
            const bool done = handle(event);
            std::free(event);
            if (done)
                return true;
        }
        const long long left = deadline - nowMs();
        if (left <= 0 || xcb_connection_has_error(c))
            return false;
        poll(&fd, 1, int(left));
    }
}

int damage(xcb_connection_t *c, int ms, const std::vector<xcb_window_t> &windows)
{
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(c, &xcb_damage_id);
    if (!extension || !extension->present) {
        std::fprintf(stderr, "xwatch: no DAMAGE extension\n");
        return 1;
    }
    std::free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
    std::vector<xcb_damage_damage_t> damages;
    for (const xcb_window_t window : windows) {
        damages.push_back(xcb_generate_id(c));
        xcb_damage_create(c, damages.back(), window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
    }
    // A new damage object reports the window once as it stands: drained,
    // after a round trip, before counting.
    for (const xcb_damage_damage_t d : damages)
        xcb_damage_subtract(c, d, XCB_NONE, XCB_NONE);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    while (xcb_generic_event_t *event = xcb_poll_for_event(c))
        std::free(event);
    long count = 0;
    const uint8_t notify = uint8_t(extension->first_event + XCB_DAMAGE_NOTIFY);
    events(c, nowMs() + ms, [&](xcb_generic_event_t *event) {
        if ((event->response_type & 0x7f) == notify) {
            ++count;
            // Ask for the next notice.
            xcb_damage_subtract(c, reinterpret_cast<xcb_damage_notify_event_t *>(event)->damage, XCB_NONE,
                                XCB_NONE);
            xcb_flush(c);
        }
        return false;
    });
    std::printf("%ld\n", count);
    return 0;
}

int close(xcb_connection_t *c, xcb_window_t window)
{
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &mask);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atom(c, "WM_PROTOCOLS");
    message.data.data32[0] = atom(c, "WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    // Watching before asking.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    const long long asked = nowMs();
    xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&message));
    xcb_flush(c);
    const bool gone = events(c, asked + 60000, [](xcb_generic_event_t *event) {
        const uint8_t type = event->response_type & 0x7f;
        return type == XCB_UNMAP_NOTIFY || type == XCB_DESTROY_NOTIFY;
    });
    if (!gone && !xcb_connection_has_error(c)) {
        std::fprintf(stderr, "xwatch: the window stayed a minute\n");
        return 1;
    }
    std::printf("%lld\n", nowMs() - asked);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(xcb_connect(nullptr, nullptr),
                                                                                 &xcb_disconnect);
    if (xcb_connection_has_error(connection.get())) {
        std::fprintf(stderr, "xwatch: no X server\n");
        return 1;
    }
    if (argc >= 4 && !std::strcmp(argv[1], "damage")) {
        std::vector<xcb_window_t> windows;
        for (int i = 3; i < argc; ++i)
            windows.push_back(xcb_window_t(std::strtoul(argv[i], nullptr, 0)));
        return damage(connection.get(), std::atoi(argv[2]), windows);
    }
    if (argc == 3 && !std::strcmp(argv[1], "close"))
        return close(connection.get(), xcb_window_t(std::strtoul(argv[2], nullptr, 0)));
    std::fprintf(stderr, "usage: xwatch damage MS WINDOW... | xwatch close WINDOW\n");
    return 2;
}
