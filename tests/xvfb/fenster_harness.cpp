// fenster_harness [--tempo F]
//
// The program as it starts for a user (the real window on the platform Qt
// picks, input from the window system), with two differences for the
// real-window tests: the tick counter runs F times as fast as real time, so
// a run lasts seconds instead of minutes, and a log on stdout says when runs
// begin and end and when the program ends:
//
//   ready
//   begin item=I depth=D
//   end depth=D waited=MS      (MS: all waits of the program so far, in ms)
//   refused
//   exit
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Unit_Hilfe.h"
#include "grafische_Darstellung.h"
#include "vcl/Clock.h"
#include "vcl/Forms.h"

namespace {

class SchnelleUhr : public vcl::TRealClock {
public:
    explicit SchnelleUhr(double tempo) : tempo_(tempo), start_(std::chrono::steady_clock::now()) {}
    std::uint32_t TickCount() override {
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
        return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms * tempo_));
    }
    void RunLoop() override {
        std::printf("ready\n");
        std::fflush(stdout);
        vcl::TRealClock::RunLoop();
    }

private:
    double tempo_;
    std::chrono::steady_clock::time_point start_;
};

class Protokoll : public TBeobachter {
public:
    void Wartet(std::int32_t ms) override { waited += ms; }
    void Getauscht(int, int) override {}
    std::int64_t waited = 0;
};

}  // namespace

int main(int argc, char** argv) {
    double tempo = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--tempo" && i + 1 < argc) {
            tempo = std::atof(argv[++i]);
        } else {
            std::fprintf(stderr, "fenster_harness: %s: unknown argument\n", a.c_str());
            return 2;
        }
    }
    if (!(tempo >= 1 && tempo <= 1000)) {
        std::fprintf(stderr, "fenster_harness: --tempo: from 1 to 1000\n");
        return 2;
    }

    SchnelleUhr uhr(tempo);
    vcl::SetClockDriver(&uhr);
    Protokoll protokoll;
    Beobachter = &protokoll;

    vcl::Application.Initialize();
    vcl::Application.CreateForm(Form1);
    vcl::TNotifyEvent start = Form1->Button2->OnClick;
    Form1->Button2->OnClick = [start, &protokoll](vcl::TObject* sender) {
        const int depth = Laeufe + 1;
        if (depth > MaxLaeufe) {
            std::printf("refused\n");
            std::fflush(stdout);
            start(sender);
            return;
        }
        std::printf("begin item=%d depth=%d\n", Form1->RadioGroup1->ItemIndex(), depth);
        std::fflush(stdout);
        start(sender);
        std::printf("end depth=%d waited=%lld\n", depth, static_cast<long long>(protokoll.waited));
        std::fflush(stdout);
    };
    vcl::Application.Run();
    std::printf("exit\n");
    std::fflush(stdout);
    Beobachter = nullptr;
    vcl::Application.Finalize();
    vcl::SetClockDriver(nullptr);
    return 0;
}
