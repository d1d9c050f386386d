#include "Unit_Hilfe.h"

#include <algorithm>

#include "vcl/Clock.h"
#include "vcl/Forms.h"

TBeobachter* Beobachter = nullptr;
std::vector<TBeobachter*> Zuhoerer;

void Hinzuhoeren(TBeobachter* b) {
    if (b != nullptr && std::find(Zuhoerer.begin(), Zuhoerer.end(), b) == Zuhoerer.end()) Zuhoerer.push_back(b);
}

void Weghoeren(TBeobachter* b) { Zuhoerer.erase(std::remove(Zuhoerer.begin(), Zuhoerer.end(), b), Zuhoerer.end()); }

void Warte(std::int32_t ms) {
    Melde([ms](TBeobachter& b) { b.Wartet(ms); });
    const std::uint32_t Start = vcl::GetTickCount();
    const vcl::TWaitDeadline Frist(Start, ms);  // the clock may sleep until then
    for (;;) {
        vcl::Application.ProcessMessages();
        const std::uint32_t Vergangen = vcl::GetTickCount() - Start;  // modulo 2^32: a wrap does not disturb it
        if (static_cast<std::int64_t>(Vergangen) > ms) return;
    }
}
