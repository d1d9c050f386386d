#include "Unit_Hilfe.h"

#include "vcl/Clock.h"
#include "vcl/Forms.h"

TBeobachter* Beobachter = nullptr;

void Warte(std::int32_t ms) {
    if (Beobachter != nullptr) Beobachter->Wartet(ms);
    const std::uint32_t Start = vcl::GetTickCount();
    const vcl::TWaitDeadline Frist(Start, ms);  // the clock may sleep until then
    for (;;) {
        vcl::Application.ProcessMessages();
        const std::uint32_t Vergangen = vcl::GetTickCount() - Start;  // modulo 2^32: a wrap does not disturb it
        if (static_cast<std::int64_t>(Vergangen) > ms) return;
    }
}
