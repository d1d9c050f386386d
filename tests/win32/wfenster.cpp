// wfenster.exe info|wait
//
// Reads the program's window as Windows sees it, from another process (run
// it under the same Wine as the program): what a user cannot measure by eye
// and the X server does not know (the outer size with Windows' own frame, the
// window classes, which control has the keyboard focus).
//
//   wait  waits up to 30 s for the window to be shown; status 1 if it is not
//   info  one line each: title=..., outer=W H, client=W H, focus=TEXT, then
//         control CLASS x y w h TEXT for every control (places relative to
//         the client area), in z-order from the top
#include <windows.h>

#include <cstdio>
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

}  // namespace

int main(int argc, char** argv) {
    const std::string what = argc > 1 ? argv[1] : "";
    if (what == "wait") {
        for (int i = 0; i < 300; ++i) {
            HWND w = FindWindowW(nullptr, kTitle);
            if (w != nullptr && IsWindowVisible(w)) return 0;
            Sleep(100);
        }
        return 1;
    }
    if (what != "info") {
        std::fprintf(stderr, "usage: wfenster info|wait\n");
        return 2;
    }
    gForm = FindWindowW(nullptr, kTitle);
    if (gForm == nullptr) return 1;
    RECT outer, client;
    GetWindowRect(gForm, &outer);
    GetClientRect(gForm, &client);
    std::printf("title=%s\n", Utf8(Text(gForm)).c_str());
    std::printf("outer=%ld %ld\n", outer.right - outer.left, outer.bottom - outer.top);
    std::printf("client=%ld %ld\n", client.right, client.bottom);
    std::printf("shown=%d\n", IsWindowVisible(gForm) ? 1 : 0);
    GUITHREADINFO gui{};
    gui.cbSize = sizeof gui;
    GetGUIThreadInfo(GetWindowThreadProcessId(gForm, nullptr), &gui);
    std::printf("focus=%s\n", gui.hwndFocus != nullptr ? Utf8(Text(gui.hwndFocus)).c_str() : "");
    EnumChildWindows(gForm, Control, 0);
    std::fflush(stdout);
    return 0;
}
