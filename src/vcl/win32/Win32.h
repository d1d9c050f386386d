// The Windows back end's helpers beside the controls (Backend.cpp): text
// conversion, the timer period, and what screen readers are told.
#pragma once

#include <windows.h>
// BSTR, for the notification events of screen readers
#include <oleauto.h>

#include <string>

struct IAccPropServices;

namespace vcl {
namespace backend {
struct Handle;
}
namespace win32 {

// UTF-8 to UTF-16, the system's own encoding of text.
std::wstring Wide(const std::string& Text);
// Ends the program with a one-line message.
[[noreturn]] void Fail(const char* What);

bool BeginTimerPeriod();
void EndTimerPeriod();

// Screen readers: the accessible name and description of a control's
// window, and a sentence announced on a form's window, through the
// services looked up in Start (held in the back end's state).
class Accessibility {
public:
    void Start();
    void Stop();
    void Describe(HWND Window, const std::string& Name, const std::string& Description);
    void Announce(HWND Form, const std::string& Sentence);

private:
    using HostProviderFn = HRESULT(WINAPI*)(HWND, IUnknown**);
    using NotifyFn = HRESULT(WINAPI*)(IUnknown*, int, int, BSTR, BSTR);
    IAccPropServices* props_ = nullptr;
    bool propsAsked_ = false;  // asked for once: a system without them is not asked again
    bool com_ = false;
    // Looked up at run time: Windows before 10 (1709) and Wine 8 lack the
    // notification event, and the program must still start there.
    HMODULE uia_ = nullptr;
    HostProviderFn hostProvider_ = nullptr;
    NotifyFn notify_ = nullptr;
};

}  // namespace win32
}  // namespace vcl
