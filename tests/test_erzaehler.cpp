// What the narrator says during runs on the simulated clock: the sentences,
// when they are published and how far behind the picture they fall, with
// speech taking as long as the narrator plans for.
#include <cstdio>
#include <string>
#include <vector>

#include "Erzaehler.h"
#include "TestHilfe.h"

namespace {

struct Gesagt {
    std::uint32_t t, bild;
    std::string text;
};

// Collects the narrator's sentences of one simulation.
std::vector<Gesagt> Hoere(std::vector<trace::Input> inputs) {
    std::vector<Gesagt> out;
    Erzaehlt = [&](const TSatz& s) { out.push_back({s.Gesagt, s.Bild, s.Text}); };
    Simulate(std::move(inputs));
    Erzaehlt = nullptr;
    return out;
}

TEST(Erzaehler, Druck) {
    for (int item = 0; item < 5; ++item) {
        for (const Gesagt& g : Hoere({At(0, Action::Select, item), At(0, Action::Start)}))
            std::printf("%d %7.1f %5.1f  %s\n", item, g.t / 1000.0, (g.t - g.bild) / 1000.0, g.text.c_str());
    }
}

}  // namespace
