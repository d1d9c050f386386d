/*
 * Carries reports from the code that acts to the registered listeners, and paces the program. A
 * static maker sets the kind and the fields that go with it, and Melde then calls the listeners
 * one after another on the caller's stack, so the reporting code goes on only when they have
 * returned. A wait takes the same path: it reports itself first, then handles messages until its
 * time has passed.
 */
#include "Unit_Hilfe.h"

#include <algorithm>

#include "vcl/Clock.h"
#include "vcl/Forms.h"

namespace {

// Borrowed pointers: a listener must be taken out before it is destroyed, or the next report calls
// a dead object.
std::vector<TBeobachter*> gZuhoerer;

TBericht Neu(TArt Art) {
    TBericht b;
    b.Art = Art;
    return b;
}

}  // namespace

TBericht TBericht::Wartet(std::int32_t ms) {
    TBericht b = Neu(TArt::Wartet);
    b.Ms = ms;
    return b;
}
TBericht TBericht::Getauscht(int a, int b) {
    TBericht r = Neu(TArt::Getauscht);
    r.A = a;
    r.B = b;
    return r;
}
TBericht TBericht::Durchgang(int nummer) {
    TBericht b = Neu(TArt::Durchgang);
    b.Nummer = nummer;
    return b;
}
TBericht TBericht::Verglichen(int a, int b, TVergleich ausgang) {
    TBericht r = Neu(TArt::Verglichen);
    r.A = a;
    r.B = b;
    r.Ausgang = ausgang;
    return r;
}
TBericht TBericht::Bereich(int lo, int hi, int pivot) {
    TBericht b = Neu(TArt::Bereich);
    b.Lo = lo;
    b.Hi = hi;
    b.Pivot = pivot;
    return b;
}
TBericht TBericht::Tauscht(int a, int b) {
    TBericht r = Neu(TArt::Tauscht);
    r.A = a;
    r.B = b;
    return r;
}
TBericht TBericht::Zieht(int von, int nach) {
    TBericht b = Neu(TArt::Zieht);
    b.Von = von;
    b.Nach = nach;
    return b;
}
TBericht TBericht::LaufBeginnt(int item, int tiefe) {
    TBericht b = Neu(TArt::LaufBeginnt);
    b.Item = item;
    b.Tiefe = tiefe;
    return b;
}
TBericht TBericht::LaufEndet(int tiefe) {
    TBericht b = Neu(TArt::LaufEndet);
    b.Tiefe = tiefe;
    return b;
}
TBericht TBericht::LaufAbgewiesen(int tiefe) {
    TBericht b = Neu(TArt::LaufAbgewiesen);
    b.Tiefe = tiefe;
    return b;
}

TBericht TBericht::Gesagt(std::string text, std::uint32_t tick, std::uint32_t bild) {
    TBericht b = Neu(TArt::Gesagt);
    b.Text = std::move(text);
    b.Tick = tick;
    b.Bild = bild;
    return b;
}
TBericht TBericht::Gemeint(std::string text, std::uint32_t tick, TNachricht nachricht) {
    TBericht b = Neu(TArt::Gemeint);
    b.Text = std::move(text);
    b.Tick = tick;
    b.Nachricht = nachricht;
    return b;
}

// Null and a listener already in the list are ignored, so one Weghoeren undoes any number of
// calls.
void Hinzuhoeren(TBeobachter* b) {
    if (b != nullptr && std::find(gZuhoerer.begin(), gZuhoerer.end(), b) == gZuhoerer.end()) gZuhoerer.push_back(b);
}

void Weghoeren(TBeobachter* b) { gZuhoerer.erase(std::remove(gZuhoerer.begin(), gZuhoerer.end(), b), gZuhoerer.end()); }

// The size is read anew each round, so a listener added during a report is appended and still
// hears that report.
void Melde(const TBericht& Bericht) {
    // By index: a listener may add or remove listeners while it hears.
    for (std::size_t i = 0; i < gZuhoerer.size(); ++i) gZuhoerer[i]->Hoere(Bericht);
}

void Warte(std::int32_t ms) {
    // Reported before Start is read, so the time listeners take is not counted as part of the
    // wait.
    Melde(TBericht::Wartet(ms));
    const std::uint32_t Start = vcl::GetTickCount();
    const vcl::TWaitDeadline Frist(Start, ms);  // the clock may sleep until then
    for (;;) {
        // Runs at least once, even for ms = 0. A handler that waits itself holds this loop up
        // until it returns.
        vcl::Application.ProcessMessages();
        const std::uint32_t Vergangen = vcl::GetTickCount() - Start;  // modulo 2^32: a wrap does not disturb it
        // From Start = 4294967290 to a count of 5, Vergangen is 11, so a wait of 10 ends there and
        // one of 11 goes on.
        if (static_cast<std::int64_t>(Vergangen) > ms) return;
    }
}
