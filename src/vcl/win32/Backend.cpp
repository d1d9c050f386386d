// The Windows back end: the plain Win32 API (user32, gdi32). See
// vcl/Backend.h for what it provides.
//
// Input is taken in two steps. A window procedure that sees a user's input
// (a button's BN_CLICKED, the close button, an arrow key) only queues it; the
// pass that dispatched the message runs the queued input once the window
// procedure has returned. So a click that starts a run does not run the
// whole run inside a window procedure: nested runs nest in the program's
// passes, never in the system's window procedures (which Windows and Wine
// nest only so deep).
//
// Tab, Shift+Tab, the arrows and Return are taken in the pass too, before a
// message reaches a window: Windows moves the focus in z-order, and this
// program's controls stack later-above-earlier but tab in creation order.
//
// A form on the simulated clock makes no windows at all: its controls keep
// their state here and a click or close reaches the core directly.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <windowsx.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "vcl/Backend.h"
#include "vcl/Clock.h"
#include "vcl/Controls.h"
#include "vcl/Forms.h"
#include "vcl/win32/Win32.h"

namespace vcl {
namespace backend {

enum class Kind { Form, Panel, Button, Group, Item };

struct Handle {
    Kind kind;
    Handle* parent;
    TControl* control;   // the form, panel, button or group
    TRadioGroup* group;  // a radio item's group
    int index;           // a radio item's place in its group
    HWND hwnd = nullptr;  // none on the simulated clock
    WNDPROC systemProc = nullptr;  // a subclassed system control's own procedure
    std::wstring text;
    COLORREF face = RGB(0xF0, 0xF0, 0xF0);
    bool checked = false;
    bool tabStop = false;
    bool shown = false;       // a form: shown once
    Handle* focus = nullptr;  // a form: the control that has (or last had) its focus
    HFONT font = nullptr;     // a form: the font of its controls
    HBRUSH brush = nullptr;   // a form: its face
    int dpi = 96;             // a form: the scale its layout is drawn at (96 is 100 %)
    std::wstring fontName;    // a form: its font's face and height at 100 %
    int fontPixels = 0;
    int left = 0, top = 0, width = 0, height = 0;  // the place and size the layout gives, at 100 %
    std::string name, description;
};

}  // namespace backend

namespace {

using backend::Handle;
using backend::Kind;

enum class In { Click, Select, Close, StepBack, StepOn, Quit };
struct Input {
    In kind;
    Handle* h;
};

// Windows 8.1 and later tell each monitor's own scale; older systems have
// one for all, which the screen's device context tells.
using MonitorDpiFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);

// The back end's state, in one object. Initialize makes the timer and looks
// up what the system offers; Finalize frees the timer and the queue and
// ends the screen readers' services. The handles are destroyed by the core
// before; the window classes stay registered for the process.
struct State {
    std::vector<Handle*> handles;  // in creation order: the tab order
    std::deque<Input> queue;
    int windows = 0;  // forms with a window
    bool classesRegistered = false;
    HANDLE timer = nullptr;
    bool timerPeriod = false;  // timeBeginPeriod in force (the timer is not high-resolution)
    MonitorDpiFn monitorDpi = nullptr;
    win32::Accessibility accessibility;
};
State gState;

// Windows 10 (1803) and later; older systems refuse the flag.
constexpr DWORD kHighResolutionTimer = 0x00000002;

const wchar_t kFormClass[] = L"GrafischeDarstellungFenster";
const wchar_t kPanelClass[] = L"GrafischeDarstellungFeld";

COLORREF Ref(TColor c) { return RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }

Handle* FromHwnd(HWND w) {
    return w != nullptr ? reinterpret_cast<Handle*>(GetWindowLongPtrW(w, GWLP_USERDATA)) : nullptr;
}

Handle* FormOf(Handle* h) {
    while (h != nullptr && h->kind != Kind::Form) h = h->parent;
    return h;
}

// The whole layout of a form (places, sizes, fonts, bevels) is scaled by its
// dpi / 96, as the desktop's scale factor scales it on Linux: drawn at the
// screen's own resolution, not stretched as a picture.
int S(int v, int dpi) { return MulDiv(v, dpi, 96); }
int S(Handle* h, int v) {
    Handle* form = FormOf(h);
    return S(v, form != nullptr ? form->dpi : 96);
}

void Queue(In kind, Handle* h) { gState.queue.push_back(Input{kind, h}); }

// What a user's click does to the control.
void Click(Handle* h) {
    if (h->kind == Kind::Button)
        backend::InputClick(*h->control);
    else if (h->kind == Kind::Item)
        backend::InputSelect(*h->group, h->index);
}

void Dispatch(const Input& in) {
    if (in.kind == In::Quit) {
        backend::InputQuit();  // the run loop ends once the outermost handler has returned
        return;
    }
    Handle* h = in.h;
    if (h == nullptr) return;  // destroyed since
    switch (in.kind) {
        case In::Click: Click(h); break;
        case In::Select:
            // An auto radio button also reports a click when it gets the focus
            // unchecked; the choice changes once.
            if (h->group->ItemIndex() != h->index) backend::InputSelect(*h->group, h->index);
            break;
        case In::Close:
            if (h->kind == Kind::Form) backend::InputClose(*static_cast<TForm*>(h->control));
            break;
        case In::StepBack:
        case In::StepOn:
            if (h->kind == Kind::Item) backend::InputStep(*h->group, in.kind == In::StepBack ? -1 : 1);
            break;
        default: break;
    }
}

// Runs the queued inputs, in order, outside every window procedure. An input
// may run a whole run, whose passes take the inputs queued after it.
int DispatchQueued() {
    int n = 0;
    while (!gState.queue.empty()) {
        const Input in = gState.queue.front();
        gState.queue.pop_front();
        ++n;
        Dispatch(in);
    }
    return n;
}

// --- Keys ---------------------------------------------------------------------

bool Down(int key) { return (GetKeyState(key) & 0x8000) != 0; }

// Moves the focus to the next (or previous) tab stop of the form, in creation order.
void Tab(Handle* form, bool back) {
    std::vector<Handle*> stops;
    for (Handle* h : gState.handles)
        if ((h->kind == Kind::Button || h->kind == Kind::Item) && h->tabStop && FormOf(h) == form &&
            h->hwnd != nullptr && IsWindowVisible(h->hwnd) && IsWindowEnabled(h->hwnd))
            stops.push_back(h);
    if (stops.empty()) return;
    const auto at = std::find(stops.begin(), stops.end(), form->focus);
    const int n = static_cast<int>(stops.size());
    int i = at != stops.end() ? static_cast<int>(at - stops.begin()) : (back ? 0 : n - 1);
    i = ((i + (back ? -1 : 1)) % n + n) % n;
    backend::SetFocus(stops[static_cast<std::size_t>(i)]);
}

// The keys this program gives a meaning of its own. True if taken.
bool TakeKey(const MSG& m) {
    if (m.message != WM_KEYDOWN) return false;
    Handle* h = FromHwnd(m.hwnd);
    if (h == nullptr) return false;
    const bool modified = Down(VK_CONTROL) || Down(VK_MENU);
    switch (m.wParam) {
        case VK_TAB:
            if (modified) return false;
            if (Handle* form = FormOf(h)) Tab(form, Down(VK_SHIFT));
            return true;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            if (h->kind == Kind::Item) {
                Queue(m.wParam == VK_LEFT || m.wParam == VK_UP ? In::StepBack : In::StepOn, h);
                return true;
            }
            return h->kind == Kind::Button;  // the arrows do nothing on a button
        case VK_RETURN:  // also the keypad's Enter
            if (h->kind != Kind::Button || modified || Down(VK_SHIFT)) return false;
            Queue(In::Click, h);
            return true;
        default: return false;
    }
}

// --- Window procedures ----------------------------------------------------------

// A click reported by a button or radio item.
void Command(WPARAM wp, LPARAM lp) {
    if (HIWORD(wp) != BN_CLICKED) return;
    Handle* c = FromHwnd(reinterpret_cast<HWND>(lp));
    if (c == nullptr) return;
    if (c->kind == Kind::Button) Queue(In::Click, c);
    if (c->kind == Kind::Item) Queue(In::Select, c);
}

LRESULT ControlColour(Handle* form, WPARAM wp) {
    auto dc = reinterpret_cast<HDC>(wp);
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, form != nullptr ? form->face : RGB(0xF0, 0xF0, 0xF0));
    return reinterpret_cast<LRESULT>(form != nullptr && form->brush != nullptr ? form->brush
                                                                                : GetSysColorBrush(COLOR_BTNFACE));
}

void Place(Handle* form, const RECT* moved, int movedDpi);

LRESULT CALLBACK FormProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    Handle* h = FromHwnd(w);
    if (h == nullptr) return DefWindowProcW(w, msg, wp, lp);
    switch (msg) {
        case WM_CLOSE: Queue(In::Close, h); return 0;  // the window stays; the program decides
        case WM_COMMAND: Command(wp, lp); return 0;
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORSTATIC: return ControlColour(h, wp);
        case WM_ERASEBKGND: {
            RECT r;
            GetClientRect(w, &r);
            FillRect(reinterpret_cast<HDC>(wp), &r, h->brush);
            return 1;
        }
        case WM_ACTIVATE:
            // Back in the window, the focus returns to where it was.
            if (LOWORD(wp) != WA_INACTIVE && h->focus != nullptr && h->focus->hwnd != nullptr) {
                ::SetFocus(h->focus->hwnd);
                return 0;
            }
            break;
        case WM_SETFOCUS:
            if (h->focus != nullptr && h->focus->hwnd != nullptr) ::SetFocus(h->focus->hwnd);
            return 0;
        case WM_DPICHANGED:
            // Moved to a monitor of another scale: the layout takes it (or the
            // largest that fits there), and the window stays whole on it.
            if (lp != 0) Place(h, reinterpret_cast<const RECT*>(lp), HIWORD(wp));
            return 0;
        default: break;
    }
    return DefWindowProcW(w, msg, wp, lp);
}

// A card or pointer: face colour, a one-pixel raised bevel, the caption centred.
LRESULT CALLBACK PanelProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    Handle* h = FromHwnd(w);
    if (msg == WM_ERASEBKGND) return 1;  // painted whole in WM_PAINT
    if (msg == WM_NCHITTEST) return HTTRANSPARENT;
    if (msg != WM_PAINT || h == nullptr) return DefWindowProcW(w, msg, wp, lp);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    RECT r;
    GetClientRect(w, &r);
    HBRUSH face = CreateSolidBrush(h->face);
    FillRect(dc, &r, face);
    DeleteObject(face);
    // The bevel: light along the top and left, shadow along the bottom and
    // right, one pixel of the layout wide.
    const int t = std::max(1, S(h, 1));
    HBRUSH light = CreateSolidBrush(RGB(0xFF, 0xFF, 0xFF));
    HBRUSH shadow = CreateSolidBrush(RGB(0xA0, 0xA0, 0xA0));
    const RECT top{0, 0, r.right, t}, left{0, 0, t, r.bottom};
    const RECT bottom{0, r.bottom - t, r.right, r.bottom}, right{r.right - t, 0, r.right, r.bottom};
    FillRect(dc, &top, light);
    FillRect(dc, &left, light);
    FillRect(dc, &bottom, shadow);
    FillRect(dc, &right, shadow);
    DeleteObject(light);
    DeleteObject(shadow);
    Handle* form = FormOf(h);
    HGDIOBJ oldFont = form != nullptr && form->font != nullptr ? SelectObject(dc, form->font) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    DrawTextW(dc, h->text.c_str(), static_cast<int>(h->text.size()), &r,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (oldFont != nullptr) SelectObject(dc, oldFont);
    EndPaint(w, &ps);
    return 0;
}

// The system's buttons, group box and radio buttons, subclassed: where the
// focus is, and the group box passes its items' clicks and colours on.
LRESULT CALLBACK ControlProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    Handle* h = FromHwnd(w);
    if (h == nullptr) return DefWindowProcW(w, msg, wp, lp);
    const WNDPROC system = h->systemProc;
    switch (msg) {
        case WM_SETFOCUS:
            if (Handle* form = FormOf(h)) form->focus = h;
            break;
        case WM_COMMAND:
            if (h->kind == Kind::Group) {
                Command(wp, lp);
                return 0;
            }
            break;
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORSTATIC:
            if (h->kind == Kind::Group) return ControlColour(FormOf(h), wp);
            break;
        case WM_ERASEBKGND:
            if (h->kind == Kind::Group) {
                Handle* form = FormOf(h);
                RECT r;
                GetClientRect(w, &r);
                FillRect(reinterpret_cast<HDC>(wp), &r,
                         form != nullptr && form->brush != nullptr ? form->brush : GetSysColorBrush(COLOR_BTNFACE));
                return 1;
            }
            break;
        default: break;
    }
    return CallWindowProcW(system, w, msg, wp, lp);
}

void RegisterClasses() {
    if (gState.classesRegistered) return;
    HINSTANCE inst = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = FormProc;
    wc.hInstance = inst;
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the arrow
    wc.hIcon = LoadIconW(inst, MAKEINTRESOURCEW(1));
    wc.lpszClassName = kFormClass;
    RegisterClassExW(&wc);
    wc.lpfnWndProc = PanelProc;
    wc.hIcon = nullptr;
    wc.lpszClassName = kPanelClass;
    RegisterClassExW(&wc);
    gState.classesRegistered = true;
}

// --- The window on its monitor ----------------------------------------------------

int SystemDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen != nullptr) ReleaseDC(nullptr, screen);
    return dpi;
}

int MonitorDpi(HMONITOR m) {
    UINT x = 0, y = 0;
    if (gState.monitorDpi != nullptr && m != nullptr && SUCCEEDED(gState.monitorDpi(m, 0 /* effective */, &x, &y)) &&
        y > 0)
        return static_cast<int>(y);
    return SystemDpi();
}

RECT WorkArea(HMONITOR m) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (m != nullptr && GetMonitorInfoW(m, &info)) return info.rcWork;
    RECT r{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
    return r;
}

// The scale a form of this outer size (at 100 %) is drawn at on a monitor
// of the given scale: the monitor's own where the window fits its work area,
// else the largest step of 25 % below it that fits, and 100 % where none
// does. (The same rule as the Linux projector scale.)
int FittingDpi(int monitorDpi, const RECT& work, int width, int height) {
    const int roomW = work.right - work.left, roomH = work.bottom - work.top;
    auto fits = [&](int dpi) { return S(width, dpi) <= roomW && S(height, dpi) <= roomH; };
    if (monitorDpi <= 96 || fits(monitorDpi)) return std::max(monitorDpi, 96);
    for (int dpi = (monitorDpi - 1) / 24 * 24; dpi > 96; dpi -= 24)
        if (fits(dpi)) return dpi;
    return 96;
}

// The wanted place where the window lies whole inside the work area there,
// else moved just enough that it does; a window larger than the area shows
// its top-left corner. (The same rule as the Linux back end's.)
POINT Inside(int left, int top, int width, int height, const RECT& work) {
    auto fit = [](int at, int size, int low, int high) {
        if (size >= high - low) return low;
        return std::clamp(at, low, high - size);
    };
    return POINT{fit(left, width, work.left, work.right), fit(top, height, work.top, work.bottom)};
}

HFONT MakeFont(const Handle* form) {
    return CreateFontW(-S(form->fontPixels, form->dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
                       form->fontName.c_str());
}

// Draws the form's layout at another scale: its font, and every control at
// its place and size scaled, so nothing moves relative to the window. Only
// a form with a window has a scale to take (Place).
void Rescale(Handle* form, int dpi) {
    if (form->dpi == dpi) return;
    form->dpi = dpi;
    HFONT old = form->font;
    form->font = MakeFont(form);
    for (Handle* h : gState.handles) {
        if (h == form || h->hwnd == nullptr || FormOf(h) != form) continue;
        SendMessageW(h->hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(form->font), FALSE);
        SetWindowPos(h->hwnd, nullptr, S(h->left, dpi), S(h->top, dpi), S(h->width, dpi), S(h->height, dpi),
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (old != nullptr) DeleteObject(old);
    RedrawWindow(form->hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// Whether another shown window of this program (of any process) has its
// top-left corner at the place.
bool Occupied(HWND self, POINT place) {
    struct Search {
        HWND self;
        POINT place;
        bool found;
    } search{self, place, false};
    EnumWindows(
        [](HWND w, LPARAM lp) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lp);
            wchar_t cls[64];
            RECT r;
            if (w != s->self && IsWindowVisible(w) && GetClassNameW(w, cls, 64) > 0 &&
                std::wcscmp(cls, kFormClass) == 0 && GetWindowRect(w, &r) && r.left == s->place.x &&
                r.top == s->place.y)
                s->found = true;
            return s->found ? FALSE : TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Puts the form whole on the monitor it is wanted on: at its scale there
// (or the largest that fits), at the wanted place or moved just enough.
// The wanted place is the layout's, scaled; or, from the system, where the
// window was moved to (a monitor of another scale).
void Place(Handle* form, const RECT* moved, int movedDpi) {
    if (form->hwnd == nullptr) return;
    HMONITOR monitor;
    int dpi;
    if (moved != nullptr) {
        monitor = MonitorFromRect(moved, MONITOR_DEFAULTTONEAREST);
        dpi = movedDpi;
    } else {
        const int system = SystemDpi();
        const RECT wanted{S(form->left, system), S(form->top, system), S(form->left + form->width, system),
                          S(form->top + form->height, system)};
        monitor = MonitorFromRect(&wanted, MONITOR_DEFAULTTONEAREST);
        dpi = MonitorDpi(monitor);
    }
    const RECT work = WorkArea(monitor);
    Rescale(form, FittingDpi(dpi, work, form->width, form->height));
    if (IsZoomed(form->hwnd) || IsIconic(form->hwnd)) return;  // maximised or minimised: the system's size
    const int w = S(form->width, form->dpi), h = S(form->height, form->dpi);
    const POINT at =
        moved != nullptr ? POINT{moved->left, moved->top} : POINT{S(form->left, form->dpi), S(form->top, form->dpi)};
    POINT place = Inside(at.x, at.y, w, h, work);
    // A second window of the program opening where the first one stands
    // steps down and right by a title bar's height, as windows cascade, so
    // it does not hide the first one exactly.
    if (moved == nullptr && !form->shown) {
        const int step =
            GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYSIZEFRAME) + GetSystemMetrics(SM_CXPADDEDBORDER);
        for (int i = 0; i < 16 && Occupied(form->hwnd, place); ++i) {
            const POINT next = Inside(place.x + step, place.y + step, w, h, work);
            if (next.x == place.x && next.y == place.y) break;  // the work area's corner: no room to step
            place = next;
        }
    }
    SetWindowPos(form->hwnd, nullptr, place.x, place.y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

Handle* Make(Kind kind, Handle* parent, TControl* control) {
    auto* h = new Handle();
    h->kind = kind;
    h->parent = parent;
    h->control = control;
    h->group = nullptr;
    h->index = -1;
    gState.handles.push_back(h);
    return h;
}

// A child window of the form, above the controls made before it.
void MakeChild(Handle* h, const wchar_t* cls, DWORD style) {
    if (h->parent == nullptr || h->parent->hwnd == nullptr) return;
    h->hwnd = CreateWindowExW(0, cls, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, 0, 0, 0, 0,
                              h->parent->hwnd, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (h->hwnd == nullptr) return;
    SetWindowLongPtrW(h->hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(h));
    if (std::wcscmp(cls, kPanelClass) != 0) {
        h->systemProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(h->hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ControlProc)));
    }
    if (Handle* form = FormOf(h)) SendMessageW(h->hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(form->font), FALSE);
    SetWindowPos(h->hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// One pass over the window system's queue: every message now pending, each
// followed by the inputs it queued. Returns how many messages and inputs.
int Pump() {
    int n = DispatchQueued();
    if (gState.windows == 0) return n;
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        ++n;
        if (m.message == WM_QUIT) continue;  // the program ends through its own quit request
        if (!TakeKey(m)) {
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
        n += DispatchQueued();
    }
    return n;
}

// Sleeps until a message arrives or WaitNs nanoseconds have passed.
void Sleep(std::int64_t WaitNs) {
    if (gState.timer == nullptr) {  // no timer: the message wait's own time-out, in whole milliseconds
        MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>((WaitNs + 999999) / 1000000), QS_ALLINPUT,
                                    MWMO_INPUTAVAILABLE);
        return;
    }
    // A timer that expired while nobody waited keeps its signal, and would
    // end this wait at once: cancel and clear it before arming it again.
    CancelWaitableTimer(gState.timer);
    WaitForSingleObject(gState.timer, 0);
    LARGE_INTEGER due;
    due.QuadPart = -std::max<std::int64_t>(WaitNs / 100, 1);  // relative, in units of 100 ns
    if (!SetWaitableTimer(gState.timer, &due, 0, nullptr, nullptr, FALSE)) return;
    if (gState.windows == 0)
        WaitForSingleObject(gState.timer, INFINITE);
    else
        MsgWaitForMultipleObjectsEx(1, &gState.timer, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    CancelWaitableTimer(gState.timer);
}

}  // namespace

namespace backend {

void PrepareHeadless() {}  // forms on the simulated clock make no windows (CreateForm)

// The high-resolution performance counter, as the kernel's monotonic clock
// is on Linux: the system's own GetTickCount advances in steps of 10 to
// 16 ms and would make every wait up to that much late.
std::int64_t MonotonicNs() {
    static const long long frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f.QuadPart;
    }();
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    return std::int64_t(c.QuadPart / frequency) * 1000000000 +
           std::int64_t((c.QuadPart % frequency) * 1000000000LL / frequency);
}

void Initialize() {
    if (gState.timer != nullptr) return;
    // The program scales its own layout with each monitor's resolution
    // (Windows 10 1703 and later; the manifest says so too), else with the
    // system's.
    HMODULE user = GetModuleHandleW(L"user32.dll");
    using AwarenessFn = BOOL(WINAPI*)(HANDLE);
    auto aware = user != nullptr ? reinterpret_cast<AwarenessFn>(
                                       reinterpret_cast<void*>(GetProcAddress(user, "SetProcessDpiAwarenessContext")))
                                 : nullptr;
    // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2
    if (aware == nullptr || !aware(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4)))) SetProcessDPIAware();
    if (HMODULE shcore = LoadLibraryW(L"shcore.dll"))
        gState.monitorDpi =
            reinterpret_cast<MonitorDpiFn>(reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")));
    gState.accessibility.Start();
    gState.timer = CreateWaitableTimerExW(nullptr, nullptr, kHighResolutionTimer, TIMER_ALL_ACCESS);
    if (gState.timer == nullptr) {
        // Older systems: a plain timer, with the system's timer period at 1 ms.
        gState.timer = CreateWaitableTimerW(nullptr, FALSE, nullptr);
        gState.timerPeriod = win32::BeginTimerPeriod();
    }
}

void Finalize() {
    gState.queue.clear();
    if (gState.timer != nullptr) CloseHandle(gState.timer);
    gState.timer = nullptr;
    if (gState.timerPeriod) win32::EndTimerPeriod();
    gState.timerPeriod = false;
    gState.accessibility.Stop();
}

void PostQuit() {
    Queue(In::Quit, nullptr);
}

void DropQuit() {
    gState.queue.erase(
        std::remove_if(gState.queue.begin(), gState.queue.end(), [](const Input& in) { return in.kind == In::Quit; }),
        gState.queue.end());
}

Handle* CreateForm(TForm& Form, const FormLook& Look) {
    Handle* h = Make(Kind::Form, nullptr, &Form);
    h->face = Ref(Look.Color);
    h->text = win32::Wide(Look.Caption);
    if (!ClockDriver().KeepsScreen()) return h;  // a form on the simulated clock is kept without a window
    RegisterClasses();
    h->brush = CreateSolidBrush(h->face);
    h->fontName = win32::Wide(Look.FontName);
    h->fontPixels = Look.FontPixels;
    h->left = Look.Left;
    h->top = Look.Top;
    h->width = Look.Width;
    h->height = Look.Height;
    h->font = MakeFont(h);
    // CreateWindow takes the outer size, frame included, as the form stores
    // it; Place gives the scale, the size and the place on the monitor.
    h->hwnd = CreateWindowExW(0, kFormClass, h->text.c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, Look.Left,
                              Look.Top, Look.Width, Look.Height, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (h->hwnd == nullptr) {
        win32::Fail("the window could not be created");
    }
    Place(h, nullptr, 0);
    SetWindowLongPtrW(h->hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(h));
    ++gState.windows;
    return h;
}

Handle* CreatePanel(TControl& Control, Handle* Parent) {
    Handle* h = Make(Kind::Panel, Parent, &Control);
    MakeChild(h, kPanelClass, 0);
    return h;
}

Handle* CreateButton(TControl& Control, Handle* Parent) {
    Handle* h = Make(Kind::Button, Parent, &Control);
    h->tabStop = true;
    MakeChild(h, L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP);
    return h;
}

Handle* CreateRadioGroup(TControl& Control, Handle* Parent) {
    Handle* h = Make(Kind::Group, Parent, &Control);
    MakeChild(h, L"BUTTON", BS_GROUPBOX | WS_CLIPCHILDREN);
    return h;
}

Handle* CreateRadioItem(TRadioGroup& Group, int Index, const std::string& Text, Handle* GroupHandle) {
    Handle* h = Make(Kind::Item, GroupHandle, nullptr);
    h->group = &Group;
    h->index = Index;
    h->text = win32::Wide(Text);
    MakeChild(h, L"BUTTON", BS_AUTORADIOBUTTON | (Index == 0 ? WS_GROUP : 0));
    if (h->hwnd != nullptr) SetWindowTextW(h->hwnd, h->text.c_str());
    return h;
}

void Destroy(Handle* H) {
    if (H == nullptr) return;
    // Children made here go first (the core destroys a form's controls before it).
    std::vector<Handle*> children;
    for (Handle* c : gState.handles)
        if (c->parent == H) children.push_back(c);
    for (Handle* c : children) Destroy(c);
    for (Input& in : gState.queue)
        if (in.h == H) in.h = nullptr;
    for (Handle* f : gState.handles)
        if (f->focus == H) f->focus = nullptr;
    gState.handles.erase(std::remove(gState.handles.begin(), gState.handles.end(), H), gState.handles.end());
    if (H->hwnd != nullptr && IsWindow(H->hwnd)) {
        SetWindowLongPtrW(H->hwnd, GWLP_USERDATA, 0);
        if (H->systemProc != nullptr)
            SetWindowLongPtrW(H->hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(H->systemProc));
        DestroyWindow(H->hwnd);
    }
    if (H->kind == Kind::Form && H->hwnd != nullptr) --gState.windows;
    if (H->font != nullptr) DeleteObject(H->font);
    if (H->brush != nullptr) DeleteObject(H->brush);
    delete H;
}

void SetBounds(Handle* H, int Left, int Top, int Width, int Height) {
    if (H->kind == Kind::Form) {
        // The window keeps its outer size; only its place moves, and it
        // stays whole on the screen.
        H->left = Left;
        H->top = Top;
        Place(H, nullptr, 0);
        return;
    }
    H->left = Left;
    H->top = Top;
    H->width = Width;
    H->height = Height;
    if (H->hwnd == nullptr) return;
    SetWindowPos(H->hwnd, nullptr, S(H, Left), S(H, Top), S(H, Width), S(H, Height), SWP_NOZORDER | SWP_NOACTIVATE);
}

void SetText(Handle* H, const std::string& Text) {
    H->text = win32::Wide(Text);
    if (H->hwnd == nullptr) return;
    SetWindowTextW(H->hwnd, H->text.c_str());  // a panel's also read by screen readers
    if (H->kind == Kind::Panel) InvalidateRect(H->hwnd, nullptr, FALSE);
}

void SetFace(Handle* H, TColor Color) {
    H->face = Ref(Color);
    if (H->hwnd == nullptr) return;
    if (H->kind == Kind::Form) {
        if (H->brush != nullptr) DeleteObject(H->brush);
        H->brush = CreateSolidBrush(H->face);
    }
    InvalidateRect(H->hwnd, nullptr, TRUE);
}

void SetChecked(Handle* H, bool Checked) {
    H->checked = Checked;
    if (H->hwnd != nullptr) SendMessageW(H->hwnd, BM_SETCHECK, Checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void SetTabStop(Handle* H, bool TabStop) {
    H->tabStop = TabStop;
    if (H->hwnd == nullptr) return;
    const LONG_PTR style = GetWindowLongPtrW(H->hwnd, GWL_STYLE);
    SetWindowLongPtrW(H->hwnd, GWL_STYLE, TabStop ? (style | WS_TABSTOP) : (style & ~LONG_PTR{WS_TABSTOP}));
}

void SetAccessibleText(Handle* H, const std::string& Name, const std::string& Description) {
    H->name = Name;
    H->description = Description;
    if (H->hwnd != nullptr) gState.accessibility.Describe(H->hwnd, Name, Description);
}

void SetFocus(Handle* H) {
    Handle* form = FormOf(H);
    if (form != nullptr) form->focus = H;
    if (H->hwnd != nullptr && form != nullptr && form->shown) ::SetFocus(H->hwnd);
}

Handle* FocusedHandle(Handle* Form) { return Form != nullptr ? Form->focus : nullptr; }

bool IsAncestor(Handle* Outer, Handle* Inner) {
    if (Outer == nullptr) return false;
    for (Handle* h = Inner; h != nullptr; h = h->parent)
        if (h == Outer) return true;
    return false;
}

void ShowForm(Handle* Form) {
    Form->shown = true;
    if (Form->hwnd == nullptr) return;
    ShowWindow(Form->hwnd, SW_SHOWNORMAL);
    UpdateWindow(Form->hwnd);
    SetForegroundWindow(Form->hwnd);
    if (Form->focus != nullptr && Form->focus->hwnd != nullptr) ::SetFocus(Form->focus->hwnd);
}

bool IsVisible(Handle* H) {
    if (H->hwnd != nullptr) return IsWindowVisible(H->hwnd) != FALSE;
    Handle* form = FormOf(H);
    return form != nullptr && form->shown;
}

void DeliverClick(Handle* H) {
    if (H == nullptr) return;
    if (H->hwnd == nullptr) {
        Click(H);
        return;
    }
    // The press and release of a left click in the middle, as the control
    // gets them from the system; then what they queued.
    RECT r;
    GetClientRect(H->hwnd, &r);
    const LPARAM at = MAKELPARAM(r.right / 2, r.bottom / 2);
    SendMessageW(H->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(H->hwnd, WM_LBUTTONUP, 0, at);
    DispatchQueued();
}

void DeliverClose(Handle* Form) {
    if (Form == nullptr || Form->kind != Kind::Form) return;
    if (Form->hwnd == nullptr) {
        InputClose(*static_cast<TForm*>(Form->control));
        return;
    }
    SendMessageW(Form->hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    DispatchQueued();
}

void HandlePending(std::int64_t WaitNs) {
    if (Pump() > 0 || WaitNs <= 0) return;
    Sleep(WaitNs);
    Pump();
}

void RunLoop() {
    while (!Application.Terminated()) {
        if (Pump() > 0 || Application.Terminated()) continue;
        if (gState.windows == 0) return;  // nothing can arrive
        MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
}

// The sentence is announced on the form the program names: a window not
// shown (or none, on the simulated clock) announces nothing.
void Announce(Handle* Form, const std::string& Sentence) {
    if (Form != nullptr && Form->shown && Form->hwnd != nullptr) gState.accessibility.Announce(Form->hwnd, Sentence);
}

// Nothing paints into memory here (the GIF export is the desktop's).
bool PaintClientArea(Handle*, double, TBitmap&) { return false; }
bool CanPaintText() { return false; }

}  // namespace backend
}  // namespace vcl
