// fenster_harness [--tempo F]
//
// The program as it starts for a user (the real window on the platform Qt
// picks, input from the window system), with two differences for the
// real-window tests: the tick counter runs F times as fast as real time, so
// a run lasts seconds instead of minutes (or, below 1, slower: each wait
// lasts long enough to see whether input inside it waits for its end), and a log on stdout says when runs
// begin and end and when the program ends:
//
//   ready
//   begin item=I depth=D
//   end depth=D waited=MS      (MS: all waits of the program so far, in ms)
//   refused
//   exit
//
// With FENSTER_STAPEL set in the environment, each begin is followed by
//   stack depth=D at=A      (A: an address on the stack as the run begins)
// so a test can see how much stack each nested run takes, and so what a run
// nests in (the program's passes, or the system's window procedures too).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Unit_Hilfe.h"
#include "grafische_Darstellung.h"
#include "vcl/Clock.h"
#include "vcl/Forms.h"

namespace {

// The real clock at a pace of its own (its wake-ups, sleeps and input
// handling unchanged); it says when the program is ready for input.
class SchnelleUhr : public vcl::TRealClock {
public:
    explicit SchnelleUhr(double tempo) : vcl::TRealClock(tempo, 0) {}
    void RunLoop() override {
        std::printf("ready\n");
        std::fflush(stdout);
        vcl::TRealClock::RunLoop();
    }
};

// Says what the program reports of its runs.
class Protokoll : public TBeobachter {
public:
    void Hoere(const TBericht& b) override {
        switch (b.Art) {
            case TArt::Wartet:
                waited += b.Ms;
                break;
            case TArt::LaufBeginnt:
                std::printf("begin item=%d depth=%d\n", b.Item, b.Tiefe);
                if (stapel) {
                    volatile char hier = 0;
                    std::printf("stack depth=%d at=%llu\n", b.Tiefe,
                                static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(&hier)));
                }
                std::fflush(stdout);
                break;
            case TArt::LaufEndet:
                std::printf("end depth=%d waited=%lld\n", b.Tiefe, static_cast<long long>(waited));
                std::fflush(stdout);
                break;
            case TArt::LaufAbgewiesen:
                std::printf("refused\n");
                std::fflush(stdout);
                break;
            default:
                break;
        }
    }
    std::int64_t waited = 0;
    const bool stapel = std::getenv("FENSTER_STAPEL") != nullptr;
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
    if (!(tempo >= 0.01 && tempo <= 1000)) {
        std::fprintf(stderr, "fenster_harness: --tempo: from 0.01 to 1000\n");
        return 2;
    }

    SchnelleUhr uhr(tempo);
    vcl::SetClockDriver(&uhr);
    Protokoll protokoll;
    Hinzuhoeren(&protokoll);

    vcl::Application.Initialize();
    vcl::Application.CreateForm(Form1);
    vcl::Application.Run();
    std::printf("exit\n");
    std::fflush(stdout);
    Weghoeren(&protokoll);
    vcl::Application.Finalize();
    vcl::SetClockDriver(nullptr);
    return 0;
}
