// Text, the timer period and screen readers for the Windows back end.
#include <windows.h>
#include <initguid.h>
#include <mmsystem.h>
#include <ole2.h>
#include <oleacc.h>

#include <cstdio>
#include <cstdlib>

#include "vcl/win32/Win32.h"

namespace vcl {
namespace win32 {

namespace {

IAccPropServices* gProps = nullptr;
bool gPropsAsked = false;  // asked for once: a system without them is not asked again
bool gCom = false;

// Looked up at run time: Windows before 10 (1709) and Wine 8 lack the
// notification event, and the program must still start there.
using HostProviderFn = HRESULT(WINAPI*)(HWND, IUnknown**);
using NotifyFn = HRESULT(WINAPI*)(IUnknown*, int, int, BSTR, BSTR);
HMODULE gUia = nullptr;
HostProviderFn gHostProvider = nullptr;
NotifyFn gNotify = nullptr;

constexpr int kNotificationKindActionCompleted = 2;
constexpr int kNotificationProcessingAll = 2;  // every sentence in turn, none dropped

}  // namespace

std::wstring Wide(const std::string& Text) {
    if (Text.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, Text.data(), static_cast<int>(Text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, Text.data(), static_cast<int>(Text.size()), out.data(), n);
    return out;
}

void Fail(const char* What) {
    std::fprintf(stderr, "grafische_darstellung: %s\n", What);
    std::fflush(stderr);
    std::exit(1);
}

bool BeginTimerPeriod() { return timeBeginPeriod(1) == TIMERR_NOERROR; }
void EndTimerPeriod() { timeEndPeriod(1); }

void InitializeExtras() {
    gCom = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    gUia = LoadLibraryW(L"uiautomationcore.dll");
    if (gUia != nullptr) {
        gHostProvider = reinterpret_cast<HostProviderFn>(
            reinterpret_cast<void*>(GetProcAddress(gUia, "UiaHostProviderFromHwnd")));
        gNotify = reinterpret_cast<NotifyFn>(
            reinterpret_cast<void*>(GetProcAddress(gUia, "UiaRaiseNotificationEvent")));
    }
}

void FinalizeExtras() {
    if (gProps != nullptr) gProps->Release();
    gProps = nullptr;
    gPropsAsked = false;
    gHostProvider = nullptr;
    gNotify = nullptr;
    if (gUia != nullptr) FreeLibrary(gUia);
    gUia = nullptr;
    if (gCom) CoUninitialize();
    gCom = false;
}

// The name and description a screen reader reads for the control, put on
// the window's own accessible object (MSAA annotation, which UI Automation
// reads too). The role stays the control's own: push button, radio button.
void Describe(backend::Handle*, HWND Window, const std::string& Name, const std::string& Description) {
    if (!gCom) return;
    if (!gPropsAsked &&
        FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                                reinterpret_cast<void**>(&gProps))))
        gProps = nullptr;
    gPropsAsked = true;
    if (gProps == nullptr) return;
    const std::wstring name = Wide(Name), description = Wide(Description);
    gProps->SetHwndPropStr(Window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_NAME, name.c_str());
    gProps->SetHwndPropStr(Window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_DESCRIPTION,
                           description.c_str());
}

// A sentence through a UI Automation notification event on the window:
// screen readers speak it without the focus or the picture changing.
void Announce(HWND Form, const std::string& Sentence) {
    if (gNotify == nullptr || gHostProvider == nullptr) return;
    IUnknown* provider = nullptr;
    if (FAILED(gHostProvider(Form, &provider)) || provider == nullptr) return;
    const std::wstring text = Wide(Sentence);
    BSTR b = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    BSTR activity = SysAllocString(L"grafische_darstellung");
    gNotify(provider, kNotificationKindActionCompleted, kNotificationProcessingAll, b, activity);
    SysFreeString(activity);
    SysFreeString(b);
    provider->Release();
}

}  // namespace win32
}  // namespace vcl
