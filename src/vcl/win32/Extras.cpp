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

void Accessibility::Start() {
    com_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    uia_ = LoadLibraryW(L"uiautomationcore.dll");
    if (uia_ != nullptr) {
        hostProvider_ =
            reinterpret_cast<HostProviderFn>(reinterpret_cast<void*>(GetProcAddress(uia_, "UiaHostProviderFromHwnd")));
        notify_ =
            reinterpret_cast<NotifyFn>(reinterpret_cast<void*>(GetProcAddress(uia_, "UiaRaiseNotificationEvent")));
    }
}

void Accessibility::Stop() {
    if (props_ != nullptr) props_->Release();
    props_ = nullptr;
    propsAsked_ = false;
    hostProvider_ = nullptr;
    notify_ = nullptr;
    if (uia_ != nullptr) FreeLibrary(uia_);
    uia_ = nullptr;
    if (com_) CoUninitialize();
    com_ = false;
}

// The name and description a screen reader reads for the control, put on
// the window's own accessible object (MSAA annotation, which UI Automation
// reads too). The role stays the control's own: push button, radio button.
void Accessibility::Describe(HWND Window, const std::string& Name, const std::string& Description) {
    if (!com_) return;
    if (!propsAsked_ && FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                                IID_IAccPropServices, reinterpret_cast<void**>(&props_))))
        props_ = nullptr;
    propsAsked_ = true;
    if (props_ == nullptr) return;
    const std::wstring name = Wide(Name), description = Wide(Description);
    props_->SetHwndPropStr(Window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_NAME, name.c_str());
    props_->SetHwndPropStr(Window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_DESCRIPTION,
                           description.c_str());
}

// A sentence through a UI Automation notification event on the window:
// screen readers speak it without the focus or the picture changing.
void Accessibility::Announce(HWND Form, const std::string& Sentence) {
    if (notify_ == nullptr || hostProvider_ == nullptr) return;
    IUnknown* provider = nullptr;
    if (FAILED(hostProvider_(Form, &provider)) || provider == nullptr) return;
    const std::wstring text = Wide(Sentence);
    BSTR b = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    BSTR activity = SysAllocString(L"grafische_darstellung");
    notify_(provider, kNotificationKindActionCompleted, kNotificationProcessingAll, b, activity);
    SysFreeString(activity);
    SysFreeString(b);
    provider->Release();
}

}  // namespace win32
}  // namespace vcl
