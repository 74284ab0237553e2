// window-probe frame TITLE   prints "left top width height" of the shown
//                            top-level window of that title
// window-probe active        prints the title of the active window
// What Windows reports, for the suites that play the game under Wine. There an
// X window manager draws a frame Wine does not know of, and a window without a
// title bar may have the keyboard without the X window manager ever knowing.
#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace {

struct Search
{
    const wchar_t *title;
    HWND found = nullptr;
};

BOOL CALLBACK visit(HWND window, LPARAM data)
{
    auto *search = reinterpret_cast<Search *>(data);
    wchar_t title[256];
    GetWindowTextW(window, title, 256);
    if (IsWindowVisible(window) && std::wcscmp(title, search->title) == 0) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

int usage()
{
    std::fputs("usage: window-probe frame TITLE | window-probe active\n", stderr);
    return 2;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc == 3 && std::wcscmp(argv[1], L"frame") == 0) {
        Search search{argv[2]};
        EnumWindows(visit, reinterpret_cast<LPARAM>(&search));
        RECT frame;
        if (!search.found || !GetWindowRect(search.found, &frame))
            return 1;
        std::printf("%ld %ld %ld %ld\n", frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top);
        return 0;
    }
    if (argc == 2 && std::wcscmp(argv[1], L"active") == 0) {
        const HWND active = GetForegroundWindow();
        wchar_t title[256];
        if (!active || !GetWindowTextW(active, title, 256))
            return 1;
        char utf8[1024];
        if (!WideCharToMultiByte(CP_UTF8, 0, title, -1, utf8, sizeof utf8, nullptr, nullptr))
            return 1;
        std::printf("%s\n", utf8);
        return 0;
    }
    return usage();
}
