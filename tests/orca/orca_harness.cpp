// orca_harness
//
// The program as it starts for a user (the real window, the real clock, the
// first procedure selected), for the screen-reader test, which picks a
// procedure by keys as a user does. It writes to stdout, with the wall-clock
// time T (milliseconds since 1970, the clock a speech log's timestamps use):
//
//   ready T                        the window is open and handles input
//   satz T BILD TEXT               the narrator published TEXT at T about the
//                                  picture shown at BILD
//   begin T item=I depth=D / end T depth=D
#include <cstdio>
#include <ctime>
#include <string>

#include "Erzaehler.h"
#include "Unit_Hilfe.h"
#include "grafische_Darstellung.h"
#include "vcl/Clock.h"
#include "vcl/Forms.h"

namespace {

// Milliseconds since 1970 (whole numbers: the locale's decimal mark does not matter).
long long Wanduhr() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

class Protokoll : public TBeobachter {
public:
    void Hoere(const TBericht& b) override {
        if (b.Art == TArt::LaufBeginnt) {
            std::printf("begin %lld item=%d depth=%d\n", Wanduhr(), b.Item, b.Tiefe);
            std::fflush(stdout);
        } else if (b.Art == TArt::LaufEndet) {
            std::printf("end %lld depth=%d\n", Wanduhr(), b.Tiefe);
            std::fflush(stdout);
        } else if (b.Art == TArt::Gesagt) {
            const long long jetzt = Wanduhr();
            std::printf("satz %lld %lld %s\n", jetzt, jetzt - static_cast<long long>(std::uint32_t(b.Tick - b.Bild)),
                        b.Text.c_str());
            std::fflush(stdout);
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        std::fprintf(stderr, "orca_harness: %s: unknown argument\n", argv[1]);
            return 2;
        }
    Protokoll protokoll;
    Hinzuhoeren(&protokoll);
    vcl::Application.Initialize();
    vcl::Application.CreateForm(Form1);
    std::printf("ready %lld\n", Wanduhr());
    std::fflush(stdout);
    vcl::Application.Run();
    Weghoeren(&protokoll);
    vcl::Application.Finalize();
    return 0;
}
