// The floor for a run's cost under Wine: a bare Win32 window of the
// program's outer size with one panel that moves every 500 ms, as a pointer
// does during a run, its message loop sleeping until a message comes or the
// next move is due. Nothing else: no fonts, no cards, no screen reader.
#include <windows.h>

static LRESULT CALLBACK Proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcW(w, msg, wp, lp);
}

int WINAPI wWinMain(HINSTANCE inst, HINSTANCE, PWSTR, int) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = inst;
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = L"BarePanel";
    RegisterClassW(&wc);
    HWND w = CreateWindowW(L"BarePanel", L"Bare panel window", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 306, 293, 632,
                           426, nullptr, nullptr, inst, nullptr);
    HWND panel = CreateWindowW(L"STATIC", L"X", WS_CHILD | WS_VISIBLE | SS_CENTER, 47, 112, 15, 33, w, nullptr, inst,
                               nullptr);
    ShowWindow(w, SW_SHOWNORMAL);
    DWORD next = GetTickCount() + 500;
    int slot = 0;
    for (;;) {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (m.message == WM_QUIT) return 0;
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
        const DWORD now = GetTickCount();
        if (static_cast<LONG>(next - now) <= 0) {
            slot = (slot + 1) % 10;
            SetWindowPos(panel, nullptr, 47 + slot * 58, 112, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            next += 500;
            continue;
        }
        MsgWaitForMultipleObjectsEx(0, nullptr, next - now, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
}
