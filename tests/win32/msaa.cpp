// msaa.exe baum | fokus SECONDS COUNT
//
// A small screen-reader client of our own: reads the program's window from
// another process through Microsoft Active Accessibility, as a screen reader
// does (run it under the same Wine as the program).
//
//   baum   the accessible objects, one line each, in the order MSAA lists
//          them (AccessibleChildren), from the window down:
//            DEPTH<TAB>NAME<TAB>ROLE<TAB>STATE
//          where STATE lists "checked" and "focused" if set, else "-";
//          the first lines are the window's own object and its client
//          object, both named by its title
//   fokus  prints "bereit" once it listens, then "focus NAME<TAB>STATE" for
//          each focus event of the program's window (SetWinEventHook, out of
//          context), until COUNT events or SECONDS have passed
#include <windows.h>
// IID_IAccessible defined here: the import library's copy is not linked in.
#include <initguid.h>
#include <oleacc.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const wchar_t kTitle[] = L"Mirelo  ;  Grafische Darstellung von Sortierverfahren";

std::string Utf8(const wchar_t* w, int n = -1) {
    if (w == nullptr) return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, w, n, nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w, n, s.data(), size, nullptr, nullptr);
    if (n == -1 && !s.empty()) s.pop_back();  // the terminating zero
    return s;
}

VARIANT Self(LONG child = CHILDID_SELF) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = child;
    return v;
}

std::string Name(IAccessible* acc, VARIANT child) {
    BSTR b = nullptr;
    if (FAILED(acc->get_accName(child, &b)) || b == nullptr) return "";
    std::string s = Utf8(b, static_cast<int>(SysStringLen(b)));
    SysFreeString(b);
    return s;
}

std::string Role(IAccessible* acc, VARIANT child) {
    VARIANT r;
    VariantInit(&r);
    if (FAILED(acc->get_accRole(child, &r)) || r.vt != VT_I4) {
        VariantClear(&r);
        return "?";
    }
    wchar_t text[128];
    const UINT n = GetRoleTextW(static_cast<DWORD>(r.lVal), text, 128);
    return n > 0 ? Utf8(text, static_cast<int>(n)) : "?";
}

std::string State(IAccessible* acc, VARIANT child) {
    VARIANT s;
    VariantInit(&s);
    if (FAILED(acc->get_accState(child, &s)) || s.vt != VT_I4) {
        VariantClear(&s);
        return "-";
    }
    std::string out;
    if (s.lVal & STATE_SYSTEM_CHECKED) out += "checked ";
    if (s.lVal & STATE_SYSTEM_FOCUSED) out += "focused ";
    if (out.empty()) return "-";
    out.pop_back();
    return out;
}

void Line(int depth, IAccessible* acc, VARIANT child) {
    std::printf("%d\t%s\t%s\t%s\n", depth, Name(acc, child).c_str(), Role(acc, child).c_str(),
                State(acc, child).c_str());
}

// A window's client object, then what MSAA lists as its children: a child
// window is read through its own client object, a simple element in place.
void Walk(HWND w, int depth) {
    IAccessible* client = nullptr;
    const HRESULT hr = AccessibleObjectFromWindow(w, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                                  reinterpret_cast<void**>(&client));
    if (FAILED(hr) || client == nullptr) {
        std::printf("%d\t<no client object: %08lx>\t?\t-\n", depth, static_cast<unsigned long>(hr));
        return;
    }
    Line(depth, client, Self());
    LONG count = 0;
    client->get_accChildCount(&count);
    std::vector<VARIANT> children(static_cast<std::size_t>(count > 0 ? count : 0));
    LONG got = 0;
    if (count > 0 && SUCCEEDED(AccessibleChildren(client, 0, count, children.data(), &got))) {
        for (LONG i = 0; i < got; ++i) {
            VARIANT& c = children[static_cast<std::size_t>(i)];
            if (c.vt == VT_DISPATCH && c.pdispVal != nullptr) {
                IAccessible* child = nullptr;
                HWND h = nullptr;
                if (SUCCEEDED(c.pdispVal->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&child))) &&
                    SUCCEEDED(WindowFromAccessibleObject(child, &h)) && h != nullptr && h != w)
                    Walk(h, depth + 1);
                else if (child != nullptr)
                    Line(depth + 1, child, Self());
                if (child != nullptr) child->Release();
            } else if (c.vt == VT_I4) {
                Line(depth + 1, client, c);
            }
            VariantClear(&c);
        }
    }
    client->Release();
}

int gEvents = 0;

void CALLBACK Focus(HWINEVENTHOOK, DWORD, HWND w, LONG object, LONG child, DWORD, DWORD) {
    IAccessible* acc = nullptr;
    VARIANT v;
    VariantInit(&v);
    if (FAILED(AccessibleObjectFromEvent(w, static_cast<DWORD>(object), static_cast<DWORD>(child), &acc, &v)) ||
        acc == nullptr)
        return;
    std::printf("focus %s\t%s\n", Name(acc, v).c_str(), State(acc, v).c_str());
    std::fflush(stdout);
    VariantClear(&v);
    acc->Release();
    ++gEvents;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string what = argc > 1 ? argv[1] : "";
    if (what != "baum" && !(what == "fokus" && argc > 3)) {
        std::fprintf(stderr, "usage: msaa baum | fokus SECONDS COUNT\n");
        return 2;
    }
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    HWND form = FindWindowW(nullptr, kTitle);
    if (form == nullptr) {
        std::fprintf(stderr, "msaa: no window\n");
        return 1;
    }
    if (what == "baum") {
        IAccessible* window = nullptr;
        if (SUCCEEDED(AccessibleObjectFromWindow(form, static_cast<DWORD>(OBJID_WINDOW), IID_IAccessible,
                                                 reinterpret_cast<void**>(&window))) &&
            window != nullptr) {
            Line(0, window, Self());
            window->Release();
        }
        Walk(form, 1);
        std::fflush(stdout);
        return 0;
    }
    const int seconds = std::atoi(argv[2]), count = std::atoi(argv[3]);
    DWORD pid = 0;
    GetWindowThreadProcessId(form, &pid);
    HWINEVENTHOOK hook =
        SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr, Focus, pid, 0, WINEVENT_OUTOFCONTEXT);
    if (hook == nullptr) return 1;
    std::printf("bereit\n");
    std::fflush(stdout);
    const DWORD end = GetTickCount() + static_cast<DWORD>(seconds) * 1000;
    SetTimer(nullptr, 0, 100, nullptr);
    MSG m;
    while (gEvents < count && static_cast<LONG>(end - GetTickCount()) > 0 && GetMessageW(&m, nullptr, 0, 0) > 0)
        DispatchMessageW(&m);
    UnhookWinEvent(hook);
    CoUninitialize();
    return gEvents >= count ? 0 : 1;
}
