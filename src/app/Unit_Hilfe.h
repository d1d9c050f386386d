// Helpers of the program: the paced wait.
#pragma once

#include <cstdint>

// Lets strictly more than ms milliseconds pass on the tick counter while the
// application keeps handling window messages. Ends only on time.
void Warte(std::int32_t ms);

// Hears what the program does: its waits, its table exchanges and its runs.
// The program never sets one; the trace driver, the tests and the
// real-window harness do.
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
