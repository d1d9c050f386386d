// The Windows back end's helpers beside the controls (Backend.cpp): text
// conversion, the timer period, and what screen readers are told.
#pragma once

#include <windows.h>

#include <string>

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
// window, and a sentence announced on a form's window.
void InitializeExtras();
void FinalizeExtras();
void Describe(backend::Handle* H, HWND Window, const std::string& Name, const std::string& Description);
void Announce(HWND Form, const std::string& Sentence);

}  // namespace win32
}  // namespace vcl
