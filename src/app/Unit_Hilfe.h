// Helpers of the program: the paced wait.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Lets strictly more than ms milliseconds pass on the tick counter while the
// application keeps handling window messages. Ends only on time.
void Warte(std::int32_t ms);

// Hears what the program does: its waits, its table exchanges and its runs.
// Beobachter is the one of the trace driver, the tests and the real-window
// harness; the program never sets it. Listeners of the program's own (the
// narrator) are added beside it and hear everything after it.
class TBeobachter {
public:
    virtual ~TBeobachter() = default;
    virtual void Wartet(std::int32_t ms) = 0;
    virtual void Getauscht(int a, int b) = 0;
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
