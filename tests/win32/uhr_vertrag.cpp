// uhr_vertrag.exe: the clock's contract (tests/UhrVertrag.h) on the real
// clock over the Windows back end, under Wine: the passes sleep until a
// message or the wait's end, and an input is a message posted from another
// thread to a window of the test's own, as the system posts a click. Prints
// one line a case and ends with status 1 if a case found a fault.
#include <windows.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "UhrVertrag.h"
#include "vcl/Forms.h"

namespace {

constexpr UINT kEingabe = WM_APP + 17;

// The window that takes the inputs: its procedure runs the input's function
// when the program's pass dispatches the message.
LRESULT CALLBACK EingabeProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == kEingabe) {
        std::unique_ptr<std::function<void()>> f(reinterpret_cast<std::function<void()>*>(lp));
        (*f)();
        return 0;
    }
    return DefWindowProcW(w, m, wp, lp);
}

struct Post {
    HWND fenster;
    DWORD ms;
    std::function<void()>* f;
};

DWORD WINAPI Poste(LPVOID arg) {
    std::unique_ptr<Post> p(static_cast<Post*>(arg));
    Sleep(p->ms);
    PostMessageW(p->fenster, kEingabe, 0, reinterpret_cast<LPARAM>(p->f));
    return 0;
}

class Form : public vcl::TForm {
public:
    Form() : vcl::TForm(nullptr) {
        LoadResource(vcl::TFormResource<Form>{"Uhr", 0, 0, 200, 100, vcl::clBtnFace, {"Tahoma", -11}, nullptr, {}});
    }
};

class Win32Treiber : public UhrTreiber {
public:
    Win32Treiber() {
        WNDCLASSW c = {};
        c.lpfnWndProc = EingabeProc;
        c.hInstance = GetModuleHandleW(nullptr);
        c.lpszClassName = L"UhrVertragEingabe";
        RegisterClassW(&c);
        fenster_ = CreateWindowExW(0, c.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, c.hInstance, nullptr);
    }
    ~Win32Treiber() override { DestroyWindow(fenster_); }
    const char* Name() const override { return "the real clock over the Windows back end"; }
    void Beginne(std::uint32_t Start) override {
        uhr_ = std::make_unique<vcl::TRealClock>(1, Start);
        vcl::SetClockDriver(uhr_.get());
    }
    void Beende() override {
        for (HANDLE t : threads_) {
            WaitForSingleObject(t, INFINITE);
            CloseHandle(t);
        }
        threads_.clear();
        // An input the wait never took is dropped (the case has said so).
        MSG m;
        while (PeekMessageW(&m, fenster_, kEingabe, kEingabe, PM_REMOVE))
            delete reinterpret_cast<std::function<void()>*>(m.lParam);
        vcl::SetClockDriver(nullptr);
    }
    void SchickeEin(std::int32_t Ms, std::function<void()> Eingabe) override {
        // A thread of the system's own (this compiler's library has no
        // std::thread on Windows): it sleeps, then posts.
        auto* p = new Post{fenster_, static_cast<DWORD>(Ms), new std::function<void()>(std::move(Eingabe))};
        threads_.push_back(CreateThread(nullptr, 0, Poste, p, 0, nullptr));
    }
    // Wine's timers and a loaded machine may be late by tens of
    // milliseconds; a pass that sleeps past an input is late by hundreds.
    std::int32_t Spiel() const override { return 50; }

private:
    HWND fenster_ = nullptr;
    std::unique_ptr<vcl::TRealClock> uhr_;
    std::vector<HANDLE> threads_;
};

}  // namespace

int main() {
    vcl::Application.Initialize();
    int fehler = 0;
    {
        // The program's form, never shown: the passes take the system's
        // messages while the program has a window.
        Form form;
        Win32Treiber treiber;
        for (const UhrFall& f : UhrFaelle()) {
            const std::vector<std::string> gefunden = Pruefe(treiber, f);
            for (const std::string& s : gefunden) std::printf("FAILED: %s\n", s.c_str());
            if (gefunden.empty()) std::printf("ok: %s, %s\n", treiber.Name(), f.was);
            fehler += static_cast<int>(gefunden.size());
        }
        std::printf("clock contract (Windows back end): %zu cases, %d faults\n", UhrFaelle().size(), fehler);
    }
    std::fflush(stdout);
    vcl::Application.Finalize();
    return fehler == 0 ? 0 : 1;
}
