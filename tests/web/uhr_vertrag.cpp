// web_uhr_vertrag.js: the clock's contract (tests/UhrVertrag.h) on the real
// clock over the browser back end, under node: the passes sleep on the
// page's timers and an input posted by a timer of the page's side ends the
// sleep, as a click on the page does. Prints one line a fault and ends
// with status 1 if there was one.
#include <cstdio>
#include <memory>
#include <vector>

#include "UhrVertrag.h"
#include "vcl/Controls.h"
#include "vcl/Forms.h"

extern "C" {
// Posts a click on the newest control after Ms milliseconds (uhr_vertrag.js).
void gd_test_click_later(double Ms);
}

namespace {

// Each input is a button of its own, clicked by a timer; a click that comes
// after its case has ended finds its button gone and does nothing.
class WebTreiber : public UhrTreiber {
public:
    const char* Name() const override { return "the real clock over the browser back end"; }
    void Beginne(std::uint32_t Start) override {
        uhr_ = std::make_unique<vcl::TRealClock>(1, Start);
        vcl::SetClockDriver(uhr_.get());
    }
    void Beende() override {
        knoepfe_.clear();
        vcl::SetClockDriver(nullptr);
    }
    void SchickeEin(std::int32_t Ms, std::function<void()> Eingabe) override {
        knoepfe_.push_back(std::make_unique<vcl::TButton>(nullptr, "Eingabe", nullptr));
        knoepfe_.back()->OnClick = [f = std::move(Eingabe)](vcl::TObject*) { f(); };
        gd_test_click_later(Ms);
    }
    // The page's timers count whole milliseconds and node may be busy with
    // other tests beside; a pass that sleeps past an input is late by hundreds.
    std::int32_t Spiel() const override { return 50; }

private:
    std::unique_ptr<vcl::TRealClock> uhr_;
    std::vector<std::unique_ptr<vcl::TButton>> knoepfe_;
};

}  // namespace

int main() {
    vcl::Application.Initialize();
    WebTreiber treiber;
    int fehler = 0;
    for (const UhrFall& f : UhrFaelle()) {
        const std::vector<std::string> gefunden = Pruefe(treiber, f);
        for (const std::string& s : gefunden) std::printf("FAILED: %s\n", s.c_str());
        if (gefunden.empty()) std::printf("ok: %s, %s\n", treiber.Name(), f.was);
        fehler += static_cast<int>(gefunden.size());
    }
    std::printf("clock contract (browser back end): %zu cases, %d faults\n", UhrFaelle().size(), fehler);
    std::fflush(stdout);
    vcl::Application.Finalize();
    return fehler == 0 ? 0 : 1;
}
