// warte_win32.exe [--quick]
//
// The paced wait of the Windows build, under Wine or Windows, with the
// program's window open: Warte(ms) back to back as a run calls it, its
// overshoot beyond ms against the high-resolution counter; then one whole
// Tausch Sort run started by a click on "Start" (--quick: Einfügen Sort),
// against its nominal length. Prints table rows.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "Unit_Hilfe.h"
#include "grafische_Darstellung.h"
#include "vcl/Forms.h"
#include "vcl/Hooks.h"

namespace {

double NowMs() {
    static const double frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return double(f.QuadPart);
    }();
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    return double(c.QuadPart) * 1000.0 / frequency;
}

double Rank(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    const auto k = static_cast<std::size_t>(std::ceil(q * double(v.size())));
    return v[std::min(v.size() - 1, k == 0 ? 0 : k - 1)];
}

// Adds up what a run waits.
class Summe : public TBeobachter {
public:
    void Hoere(const TBericht& b) override {
        if (b.Art == TArt::Wartet) gewartet += b.Ms;
    }
    std::int64_t gewartet = 0;
};

}  // namespace

int main(int argc, char** argv) {
    const bool quick = argc > 1 && std::string(argv[1]) == "--quick";
    vcl::Application.Initialize();
    vcl::Application.CreateForm(Form1);
    Form1->Show();
    vcl::Application.ProcessMessages();

    std::vector<double> over;
    const struct {
        int ms, n;
    } sets[] = {{50, quick ? 40 : 200}, {300, quick ? 10 : 30}, {500, quick ? 4 : 10}};
    for (const auto& s : sets) {
        for (int i = 0; i < s.n; ++i) {
            const double t0 = NowMs();
            Warte(s.ms);
            over.push_back(NowMs() - t0 - s.ms);
        }
    }
    std::printf("| Warte overshoot, %zu waits: min / median / p99 / max | %.3f / %.3f / %.3f / %.3f ms | | |\n",
                over.size(), Rank(over, 0), Rank(over, 0.5), Rank(over, 0.99), Rank(over, 1));
    std::printf("| Warte overshoot median | %.3f ms | <= 2.5 ms | %s |\n", Rank(over, 0.5),
                Rank(over, 0.5) <= 2.5 ? "yes" : "no");
    std::printf("| Warte overshoot p99 | %.3f ms | <= 8 ms | %s |\n", Rank(over, 0.99),
                Rank(over, 0.99) <= 8 ? "yes" : "no");
    std::fflush(stdout);

    Summe summe;
    Hinzuhoeren(&summe);
    Form1->RadioGroup1->SetItemIndex(quick ? 3 : 0);
    std::printf("run begins\n");
    std::fflush(stdout);
    const double t0 = NowMs();
    vcl::UserClick(*Form1->Button2);
    const double lauf = NowMs() - t0;
    Weghoeren(&summe);
    std::printf("run ends\n");
    const double ratio = lauf / double(summe.gewartet);
    std::printf("| %s run / nominal | %.1f ms / %lld ms = %.5f x | <= 1.005 x | %s |\n",
                quick ? "Einfuegen Sort" : "Tausch Sort", lauf, static_cast<long long>(summe.gewartet), ratio,
                ratio <= 1.005 ? "yes" : "no");
    std::fflush(stdout);
    vcl::Application.Finalize();
    return 0;
}
