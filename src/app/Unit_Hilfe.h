// Helpers of the program: the paced wait.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Lets strictly more than ms milliseconds pass on the tick counter while the
// application keeps handling window messages. Ends only on time.
void Warte(std::int32_t ms);

// How the caption of one slot stands to another's (caption order: byte by
// byte, unsigned).
enum class TVergleich { Kleiner, Gleich, Groesser };

// Hears what the program does: its waits, its runs, and what the procedures
// do in the slot table, each reported where it happens. Beobachter is the
// one of the trace driver, the tests and the real-window harness; the
// program never sets it. Listeners of the program's own (the narrator) are
// added beside it and hear everything after it.
class TBeobachter {
public:
    virtual ~TBeobachter() = default;
    virtual void Wartet(std::int32_t ms) = 0;
    // The slot table's entries a and b (a < b) have been exchanged.
    virtual void Getauscht(int a, int b) = 0;
    // A pass begins; nummer counts the procedure's passes from 0. In Quick
    // Sort a pass is one round of the partition of a range, nummer counting
    // within the range.
    virtual void Durchgang(int nummer) { (void)nummer; }
    // The procedure compared the caption of slot a with that of slot b; v
    // says how a's stands to b's. Auswählen Sort compares with the smallest
    // caption so far as it copied it from slot b.
    virtual void Verglichen(int a, int b, TVergleich v) { (void)a, (void)b, (void)v; }
    // Quick Sort begins to partition the slots lo to hi around pivot slot m.
    virtual void Bereich(int lo, int hi, int m) { (void)lo, (void)hi, (void)m; }
    // The cards of slots a and b set off to exchange places; Getauscht
    // follows once they have.
    virtual void Tauscht(int a, int b) { (void)a, (void)b; }
    // A card is carried below the row from slot von to slot nach. Auswählen
    // Sort reports it as the card sets off (it still stands in von);
    // Einfügen Sort, which finds the place on the way, as the card rises into
    // it (it stands in nach).
    virtual void Zieht(int von, int nach) { (void)von, (void)nach; }
    // A run of the procedure of item begins at depth tiefe (1: no other run
    // is in progress), before the reset.
    virtual void LaufBeginnt(int item, int tiefe) { (void)item, (void)tiefe; }
    // The run at depth tiefe has returned.
    virtual void LaufEndet(int tiefe) { (void)tiefe; }
    // A click on "Start" came while tiefe runs were in progress, the most
    // the program allows, and did nothing.
    virtual void LaufAbgewiesen(int tiefe) { (void)tiefe; }
};
extern TBeobachter* Beobachter;
extern std::vector<TBeobachter*> Zuhoerer;
void Hinzuhoeren(TBeobachter* Zuhoerer);
void Weghoeren(TBeobachter* Zuhoerer);

// Tells Beobachter and then every listener, in the order they were added.
template <class F>
void Melde(F f) {
    if (Beobachter != nullptr) f(*Beobachter);
    for (std::size_t i = 0; i < Zuhoerer.size(); ++i) f(*Zuhoerer[i]);
}
