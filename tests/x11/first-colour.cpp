// Prints the colour a window's first picture shows at a point, once the window
// is next mapped: "first-colour WINDOW X Y [SKIP]" (the X window's id, client
// coordinates, and a colour to pass over) prints "ready" once it watches,
// then e.g. "00ff00". Under a compositing window manager the window's new
// picture reads black (000000) until the program draws into it. It waits
// on the X server's events (DAMAGE), so it reads the first picture drawn there
// however long the program takes to draw it, and however late it is read.
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

template<class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

int fail(const char *why)
{
    std::fprintf(stderr, "first-colour: %s\n", why);
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4 && argc != 5)
        return fail("usage: first-colour WINDOW X Y [SKIP]");
    const long skip = argc == 5 ? std::strtol(argv[4], nullptr, 16) : -1;
    const auto window = xcb_window_t(std::strtoul(argv[1], nullptr, 0));
    const auto x = int16_t(std::atoi(argv[2])), y = int16_t(std::atoi(argv[3]));
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(xcb_connect(nullptr, nullptr),
                                                                                 &xcb_disconnect);
    xcb_connection_t *c = connection.get();
    if (xcb_connection_has_error(c))
        return fail("no X server");
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(c, &xcb_damage_id);
    if (!extension || !extension->present)
        return fail("no DAMAGE extension");
    Reply<xcb_damage_query_version_reply_t> version(
        xcb_damage_query_version_reply(c, xcb_damage_query_version(c, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
                                       nullptr),
        &std::free);
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    if (xcb_request_check(c, xcb_change_window_attributes_checked(c, window, XCB_CW_EVENT_MASK, &mask)))
        return fail("no such window");
    const xcb_damage_damage_t damage = xcb_generate_id(c);
    xcb_damage_create(c, damage, window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr), &std::free);
    if (attributes && attributes->map_state != XCB_MAP_STATE_UNMAPPED)
        return fail("the window is mapped already");
    std::puts("ready");
    std::fflush(stdout);

    bool mapped = false;
    const uint8_t damageNotify = uint8_t(extension->first_event + XCB_DAMAGE_NOTIFY);
    while (std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event{xcb_wait_for_event(c), &std::free}) {
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_MAP_NOTIFY) {
            mapped = true;
        } else if (type == XCB_UNMAP_NOTIFY) {
            mapped = false;
        } else if (type == damageNotify) {
            const auto *damaged = reinterpret_cast<const xcb_damage_notify_event_t *>(event.get());
            const xcb_rectangle_t &area = damaged->area;
            if (!mapped || x < area.x || y < area.y || x >= area.x + area.width || y >= area.y + area.height)
                continue;
            Reply<xcb_get_image_reply_t> image(
                xcb_get_image_reply(c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, x, y, 1, 1, ~0u), nullptr),
                &std::free);
            if (!image || xcb_get_image_data_length(image.get()) < 3)
                return fail("the window cannot be read");
            const uint8_t *pixel = xcb_get_image_data(image.get());
            const long colour = long(pixel[2]) << 16 | long(pixel[1]) << 8 | pixel[0];
            if (colour == skip)
                continue;
            std::printf("%06lx\n", colour);
            std::fflush(stdout);
            return 0;
        }
    }
    return fail("the X server went away");
}
