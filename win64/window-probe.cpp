// window-probe frame TITLE   prints "left top width height" of the shown
//                            top-level window of that title
// window-probe active        prints the title of the active window
// window-probe titles        prints the title of each shown top-level window
// window-probe texts TITLE   prints the text of each shown control in that window
// window-probe controls TITLE  prints "id left top width height class" of each
//                            shown control in that window, on the screen
// window-probe press TITLE ID  presses the button of that control id in that
//                            window, as a click would
// window-probe close TITLE   asks that window to close, as its close box does
// window-probe version FILE  prints a program's version information, one
//                            "Name=value" a line, in the interface's language
// window-probe shortcut FILE  prints a shortcut's "Target=" and "Description="
// What Windows reports, for the suites that play the game and its installer
// under Wine. There an X window manager draws a frame Wine does not know of, a
// window without a title bar may have the keyboard without the X window manager
// ever knowing, and an installer's pages are Windows controls.
#include <windows.h>
#include <shlobj.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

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

HWND shown(const wchar_t *title)
{
    Search search{title};
    EnumWindows(visit, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Prints as UTF-8, one line; false for an empty text.
bool print(const wchar_t *text)
{
    char utf8[4096];
    if (!*text || !WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, nullptr, nullptr))
        return false;
    std::printf("%s\n", utf8);
    return true;
}

BOOL CALLBACK printTitle(HWND window, LPARAM)
{
    wchar_t title[256];
    if (IsWindowVisible(window) && GetWindowTextW(window, title, 256))
        print(title);
    return TRUE;
}

BOOL CALLBACK printText(HWND control, LPARAM)
{
    wchar_t text[1024];
    if (IsWindowVisible(control) && GetWindowTextW(control, text, 1024))
        print(text);
    return TRUE;
}

BOOL CALLBACK printControl(HWND control, LPARAM)
{
    RECT area;
    wchar_t name[64];
    if (!IsWindowVisible(control) || !GetWindowRect(control, &area) || !GetClassNameW(control, name, 64))
        return TRUE;
    char utf8[256];
    WideCharToMultiByte(CP_UTF8, 0, name, -1, utf8, sizeof utf8, nullptr, nullptr);
    std::printf("%d %ld %ld %ld %ld %s\n", GetDlgCtrlID(control), area.left, area.top, area.right - area.left,
                area.bottom - area.top, utf8);
    return TRUE;
}

BOOL CALLBACK findControl(HWND control, LPARAM data)
{
    auto *search = reinterpret_cast<std::pair<int, HWND> *>(data);
    if (GetDlgCtrlID(control) == search->first && IsWindowVisible(control)) {
        search->second = control;
        return FALSE;
    }
    return TRUE;
}

int version(const wchar_t *file)
{
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(file, &ignored);
    if (!size)
        return 1;
    std::vector<char> data(size);
    if (!GetFileVersionInfoW(file, 0, size, data.data()))
        return 1;
    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT length = 0;
    if (VerQueryValueW(data.data(), L"\\", reinterpret_cast<void **>(&fixed), &length) && fixed)
        std::printf("Fixed=%u.%u.%u.%u\n", HIWORD(fixed->dwProductVersionMS), LOWORD(fixed->dwProductVersionMS),
                    HIWORD(fixed->dwProductVersionLS), LOWORD(fixed->dwProductVersionLS));
    // The strings of the first language the file names.
    struct Translation { WORD language, codePage; } *translation = nullptr;
    if (!VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void **>(&translation), &length)
        || length < sizeof *translation)
        return 1;
    for (const wchar_t *name : {L"ProductName", L"ProductVersion", L"FileVersion", L"FileDescription",
                                L"CompanyName", L"LegalCopyright"}) {
        wchar_t path[128];
        std::swprintf(path, 128, L"\\StringFileInfo\\%04x%04x\\%ls", translation->language, translation->codePage,
                      name);
        wchar_t *value = nullptr;
        if (VerQueryValueW(data.data(), path, reinterpret_cast<void **>(&value), &length) && value) {
            const std::wstring line = std::wstring(name) + L"=" + value;
            print(line.c_str());
        }
    }
    return 0;
}

// As Explorer reads it: the .lnk's format is the shell's business.
int shortcut(const wchar_t *file)
{
    if (FAILED(CoInitialize(nullptr)))
        return 1;
    IShellLinkW *link = nullptr;
    IPersistFile *persist = nullptr;
    bool read = SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                           reinterpret_cast<void **>(&link)))
        && SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void **>(&persist)))
        && SUCCEEDED(persist->Load(file, STGM_READ));
    wchar_t text[1024];
    if (read && SUCCEEDED(link->GetPath(text, 1024, nullptr, 0)))
        print((std::wstring(L"Target=") + text).c_str());
    if (read && SUCCEEDED(link->GetDescription(text, 1024)))
        print((std::wstring(L"Description=") + text).c_str());
    if (persist)
        persist->Release();
    if (link)
        link->Release();
    CoUninitialize();
    return read ? 0 : 1;
}

int usage()
{
    std::fputs("usage: window-probe frame TITLE | active | titles | texts TITLE | controls TITLE | press TITLE ID | close TITLE | version FILE | shortcut FILE\n",
               stderr);
    return 2;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc == 3 && std::wcscmp(argv[1], L"frame") == 0) {
        const HWND window = shown(argv[2]);
        RECT frame;
        if (!window || !GetWindowRect(window, &frame))
            return 1;
        std::printf("%ld %ld %ld %ld\n", frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top);
        return 0;
    }
    if (argc == 2 && std::wcscmp(argv[1], L"active") == 0) {
        const HWND active = GetForegroundWindow();
        wchar_t title[256];
        if (!active || !GetWindowTextW(active, title, 256))
            return 1;
        return print(title) ? 0 : 1;
    }
    if (argc == 2 && std::wcscmp(argv[1], L"titles") == 0) {
        EnumWindows(printTitle, 0);
        return 0;
    }
    if (argc == 3 && std::wcscmp(argv[1], L"texts") == 0) {
        const HWND window = shown(argv[2]);
        if (!window)
            return 1;
        EnumChildWindows(window, printText, 0);
        return 0;
    }
    if (argc == 3 && std::wcscmp(argv[1], L"controls") == 0) {
        const HWND window = shown(argv[2]);
        if (!window)
            return 1;
        EnumChildWindows(window, printControl, 0);
        return 0;
    }
    if (argc == 4 && std::wcscmp(argv[1], L"press") == 0) {
        const HWND window = shown(argv[2]);
        std::pair<int, HWND> search{_wtoi(argv[3]), nullptr};
        if (!window)
            return 1;
        EnumChildWindows(window, findControl, reinterpret_cast<LPARAM>(&search));
        if (!search.second || !IsWindowEnabled(search.second))
            return 1;
        // What the button sends its window when clicked.
        return PostMessageW(window, WM_COMMAND, MAKEWPARAM(search.first, BN_CLICKED),
                            reinterpret_cast<LPARAM>(search.second)) ? 0 : 1;
    }
    if (argc == 3 && std::wcscmp(argv[1], L"close") == 0) {
        const HWND window = shown(argv[2]);
        return window && PostMessageW(window, WM_CLOSE, 0, 0) ? 0 : 1;
    }
    if (argc == 3 && std::wcscmp(argv[1], L"version") == 0)
        return version(argv[2]);
    if (argc == 3 && std::wcscmp(argv[1], L"shortcut") == 0)
        return shortcut(argv[2]);
    return usage();
}
