// The clock's contract: what every driver beneath Warte keeps, as one table
// of cases run against each of them (the real clock over Qt and the
// simulated clock in test_uhr, the real clock over the browser back end
// under node in tests/web/uhr_vertrag.cpp, the real clock over the Windows
// back end under Wine in tests/win32/uhr_vertrag.cpp).
//
// A driver joins by implementing UhrTreiber (a few lines: make its clock,
// post an input from outside the program, say how late it may be) and
// calling Pruefe for every entry of kUhrFaelle; Pruefe needs no test
// framework and returns what it found wrong, one line a fault.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Unit_Hilfe.h"
#include "vcl/Clock.h"

// What a driver provides to the cases.
class UhrTreiber {
public:
    virtual ~UhrTreiber() = default;
    virtual const char* Name() const = 0;
    // Makes its clock, with the counter at (about) Start, the application's clock.
    virtual void Beginne(std::uint32_t Start) = 0;
    // Restores the previous clock; every input posted has been handled.
    virtual void Beende() = 0;
    // An input from outside the program (another thread, a timer of the
    // page, a scheduled input) that arrives Ms counter steps from now and
    // runs Eingabe when the program takes it.
    virtual void SchickeEin(std::int32_t Ms, std::function<void()> Eingabe) = 0;
    // Counter steps by which a wait's end or an input's handling may come
    // later than due (0: exactly on time).
    virtual std::int32_t Spiel() const = 0;
};

struct UhrFall {
    const char* was;
    std::uint32_t start;  // the counter when the case begins
    std::int32_t warte;   // the outer Warte
    std::int32_t nach;    // an input arrives so many steps after the wait began (-1: none)
    std::int32_t innen;   // the input's own Warte (-1: none)
};

inline const std::vector<UhrFall>& UhrFaelle() {
    static const std::vector<UhrFall> faelle = {
        {"a wait lasts strictly longer than its time", 1000, 15, -1, -1},
        {"a wait of 1 ms lets the counter move on twice", 1000, 1, -1, -1},
        {"a wait of 0 ms lets the counter move on once", 1000, 0, -1, -1},
        {"a negative wait is one pass", 1000, -5, -1, -1},
        {"an input during a wait is handled when it arrives", 1000, 400, 50, -1},
        {"a nested wait ends on its own deadline, the outer one on its own", 1000, 400, 50, 30},
        {"a nested wait that outlasts the outer one: the outer ends right after it", 1000, 60, 20, 150},
        {"the counter wraps inside the wait", 4294967295u - 40, 120, -1, -1},
        {"the counter wraps inside a nested wait", 4294967295u - 40, 200, 20, 60},
    };
    return faelle;
}

namespace uhrvertrag {

// Counter steps from From to To, modulo 2^32 as the waits count them.
inline std::int64_t Schritte(std::uint32_t From, std::uint32_t To) { return std::uint32_t(To - From); }

// A wait of Ms must take strictly more than Ms steps, and end by Spaetestens.
inline void PruefeDauer(std::vector<std::string>& fehler, const char* welche, std::int32_t ms, std::int64_t dauer,
                        std::int64_t spaetestens) {
    const std::int64_t mindestens = std::max<std::int64_t>(ms + 1, 0);
    if (dauer < mindestens || dauer > spaetestens)
        fehler.push_back(std::string(welche) + " Warte(" + std::to_string(ms) + ") took " + std::to_string(dauer) +
                         " steps; due: from " + std::to_string(mindestens) + " to " + std::to_string(spaetestens));
}

}  // namespace uhrvertrag

// Runs one case on the driver; returns what it found wrong.
inline std::vector<std::string> Pruefe(UhrTreiber& treiber, const UhrFall& f) {
    using uhrvertrag::Schritte;
    std::vector<std::string> fehler;
    const std::int64_t spiel = treiber.Spiel();
    bool behandelt = false;
    std::uint32_t gesendet = 0, angenommen = 0, innenVon = 0, innenBis = 0;

    treiber.Beginne(f.start);
    const std::uint32_t von = vcl::GetTickCount();
    if (f.nach >= 0) {
        gesendet = vcl::GetTickCount();
        treiber.SchickeEin(f.nach, [&] {
            angenommen = vcl::GetTickCount();
            behandelt = true;
            if (f.innen < 0) return;
            innenVon = vcl::GetTickCount();
            Warte(f.innen);
            innenBis = vcl::GetTickCount();
        });
    }
    Warte(f.warte);
    const std::uint32_t bis = vcl::GetTickCount();
    treiber.Beende();

    // The outer wait ends at its own deadline or, if a nested wait outlasts
    // it, after the pass that ran the input (which may move the counter on
    // once more).
    std::int64_t ende = std::max<std::int64_t>(f.warte, 0) + 1;
    if (f.nach >= 0 && f.innen >= 0)
        ende = std::max<std::int64_t>(ende, f.nach + std::max<std::int64_t>(f.innen, 0) + 2);
    uhrvertrag::PruefeDauer(fehler, "the outer", f.warte, Schritte(von, bis), ende + spiel);
    if (f.nach >= 0) {
        if (!behandelt) {
            fehler.push_back("the input was not handled during the wait");
        } else {
            // A timer outside the program may fire a step early by the
            // counter's reckoning (both count whole milliseconds).
            const std::int64_t frueh = spiel > 0 ? -1 : 0;
            const std::int64_t spaet = Schritte(gesendet, angenommen) - f.nach;
            if (spaet < frueh || spaet > spiel)
                fehler.push_back("the input was handled " + std::to_string(spaet) + " steps after it arrived; due: from " +
                                 std::to_string(frueh) + " to " + std::to_string(spiel));
            if (f.innen >= 0)
                uhrvertrag::PruefeDauer(fehler, "the nested", f.innen, Schritte(innenVon, innenBis),
                                        std::max<std::int64_t>(f.innen, 0) + 1 + spiel);
        }
    }
    for (std::string& s : fehler) s = std::string(treiber.Name()) + ", " + f.was + ": " + s;
    return fehler;
}
