// wfenster.exe info|wait|dpi N|max|alle|icon FILE.exe
//
// Reads the program's window as Windows sees it, from another process (run
// it under the same Wine as the program): what a user cannot measure by eye
// and the X server does not know (the outer size with Windows' own frame, the
// window classes, which control has the keyboard focus).
//
//   wait  waits up to 30 s for the window to be shown; status 1 if it is not
//   info  one line each: title=..., outer=W H, client=W H, focus=TEXT, then
//         control CLASS x y w h TEXT for every control (places relative to
//         the client area), in z-order from the top; and, in screen pixels,
//         screen=W H, work=L T R B (the work area of the window's monitor),
//         window=L T R B, start=L T R B ("Start") and close=L T R B (the
//         close button, as the title bar reports it; "close=none" if not)
//   dpi N sends the window what Windows sends when it is moved to a monitor
//         of N dots per inch, suggesting the place it has now
//   max   maximises the window, as its maximise button does
//   alle  window=L T R B for every shown window of the program, top first
//   icon  the icon Explorer shows for FILE.exe: sizes=... (the sizes of
//         icon 1, as Explorer picks among them)
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const wchar_t kTitle[] = L"Mirelo  ;  Grafische Darstellung von Sortierverfahren";

std::string Utf8(const std::wstring& w) {
    if (w.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
    return s;
}

std::wstring Text(HWND w) {
    wchar_t buf[512];
    const int n = GetWindowTextW(w, buf, 512);
    return std::wstring(buf, static_cast<std::size_t>(n > 0 ? n : 0));
}

std::wstring ClassOf(HWND w) {
    wchar_t buf[256];
    const int n = GetClassNameW(w, buf, 256);
    return std::wstring(buf, static_cast<std::size_t>(n > 0 ? n : 0));
}

HWND gForm = nullptr;

BOOL CALLBACK Control(HWND w, LPARAM) {
    RECT r;
    GetWindowRect(w, &r);
    MapWindowPoints(nullptr, gForm, reinterpret_cast<POINT*>(&r), 2);
    std::printf("control %s %ld %ld %ld %ld %s\n", Utf8(ClassOf(w)).c_str(), r.left, r.top, r.right - r.left,
                r.bottom - r.top, Utf8(Text(w)).c_str());
    return TRUE;
}

void Rect(const char* name, const RECT& r) {
    std::printf("%s=%ld %ld %ld %ld\n", name, r.left, r.top, r.right, r.bottom);
}

// WM_DPICHANGED carries a pointer to the suggested place. The message is not
// one the system copies between processes, so the place is written at the
// same address in the program's memory and in this one's: it arrives either
// way.
int SendDpi(HWND form, int dpi) {
    RECT r;
    GetWindowRect(form, &r);
    DWORD pid = 0;
    GetWindowThreadProcessId(form, &pid);
    HANDLE p = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, pid);
    if (p == nullptr) return 1;
    void* there = VirtualAllocEx(p, nullptr, sizeof r, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    void* here = there != nullptr ? VirtualAlloc(there, sizeof r, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE) : nullptr;
    if (here != there || !WriteProcessMemory(p, there, &r, sizeof r, nullptr)) return 1;
    *static_cast<RECT*>(here) = r;
    DWORD_PTR result = 0;
    const bool sent = SendMessageTimeoutW(form, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(there),
                                          SMTO_ABORTIFHUNG, 10000, &result) != 0;
    VirtualFreeEx(p, there, 0, MEM_RELEASE);
    CloseHandle(p);
    return sent ? 0 : 1;
}

#pragma pack(push, 2)
struct GroupEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bits;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

int Icon(const char* exe) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, exe, -1, nullptr, 0);
    std::wstring path(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, exe, -1, path.data(), n);
    HMODULE file = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    HRSRC group = file != nullptr ? FindResourceW(file, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(14)) : nullptr;
    const auto* dir = group != nullptr ? static_cast<const WORD*>(LockResource(LoadResource(file, group))) : nullptr;
    std::printf("sizes=");
    if (dir != nullptr) {
        const auto* e = reinterpret_cast<const GroupEntry*>(dir + 3);
        for (int i = 0; i < dir[2]; ++i) std::printf("%s%d", i > 0 ? " " : "", e[i].width == 0 ? 256 : e[i].width);
    }
    std::printf("\n");
    return dir != nullptr ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Physical pixels, as the program (aware of each monitor's scale) sees them.
    SetProcessDPIAware();
    const std::string what = argc > 1 ? argv[1] : "";
    if (what == "wait") {
        for (int i = 0; i < 300; ++i) {
            HWND w = FindWindowW(nullptr, kTitle);
            if (w != nullptr && IsWindowVisible(w)) return 0;
            Sleep(100);
        }
        return 1;
    }
    if (what == "alle") {
        EnumWindows(
            [](HWND w, LPARAM) -> BOOL {
                RECT r;
                if (IsWindowVisible(w) && Text(w) == kTitle && GetWindowRect(w, &r)) Rect("window", r);
                return TRUE;
            },
            0);
        std::fflush(stdout);
        return 0;
    }
    if (what != "info" && what != "max" && !(what == "dpi" && argc > 2) && !(what == "icon" && argc > 2)) {
        std::fprintf(stderr, "usage: wfenster info|wait|dpi N|max|alle|icon FILE.exe\n");
        return 2;
    }
    gForm = FindWindowW(nullptr, kTitle);
    if (gForm == nullptr) return 1;
    if (what == "dpi") return SendDpi(gForm, std::atoi(argv[2]));
    if (what == "max") return SendMessageW(gForm, WM_SYSCOMMAND, SC_MAXIMIZE, 0) == 0 ? 0 : 1;
    if (what == "icon") return Icon(argv[2]);
    RECT outer, client;
    GetWindowRect(gForm, &outer);
    GetClientRect(gForm, &client);
    std::printf("title=%s\n", Utf8(Text(gForm)).c_str());
    std::printf("outer=%ld %ld\n", outer.right - outer.left, outer.bottom - outer.top);
    std::printf("client=%ld %ld\n", client.right, client.bottom);
    std::printf("shown=%d\n", IsWindowVisible(gForm) ? 1 : 0);
    std::printf("zoomed=%d\n", IsZoomed(gForm) ? 1 : 0);
    GUITHREADINFO gui{};
    gui.cbSize = sizeof gui;
    GetGUIThreadInfo(GetWindowThreadProcessId(gForm, nullptr), &gui);
    std::printf("focus=%s\n", gui.hwndFocus != nullptr ? Utf8(Text(gui.hwndFocus)).c_str() : "");
    EnumChildWindows(gForm, Control, 0);
    std::printf("screen=%d %d\n", GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(gForm, MONITOR_DEFAULTTONEAREST), &monitor);
    Rect("work", monitor.rcWork);
    Rect("window", outer);
    if (HWND start = FindWindowExW(gForm, nullptr, L"Button", L"Start")) {
        RECT r;
        GetWindowRect(start, &r);
        Rect("start", r);
    }
    // The close button: as the window reports it, else the right end of its
    // title bar, one caption button wide.
    TITLEBARINFOEX bar{};
    bar.cbSize = sizeof bar;
    RECT close = {};
    if (SendMessageW(gForm, WM_GETTITLEBARINFOEX, 0, reinterpret_cast<LPARAM>(&bar)) != 0) close = bar.rgrect[5];
    TITLEBARINFO title{};
    title.cbSize = sizeof title;
    if (close.right <= close.left && GetTitleBarInfo(gForm, &title) && title.rcTitleBar.bottom > title.rcTitleBar.top)
        close = RECT{title.rcTitleBar.right - GetSystemMetrics(SM_CXSIZE), title.rcTitleBar.top, title.rcTitleBar.right,
                     title.rcTitleBar.bottom};
    if (close.right > close.left && close.bottom > close.top)
        Rect("close", close);
    else
        std::printf("close=none\n");
    std::fflush(stdout);
    return 0;
}
