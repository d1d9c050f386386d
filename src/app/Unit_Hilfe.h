// Helpers of the program: the paced wait.
#pragma once

#include <cstdint>

// Lets strictly more than ms milliseconds pass on the tick counter while the
// application keeps handling window messages. Ends only on time.
void Warte(std::int32_t ms);

// Sees the program's waits and table exchanges. The program never sets one;
// the trace driver and the tests do.
class TBeobachter {
public:
    virtual ~TBeobachter() = default;
    virtual void Wartet(std::int32_t ms) = 0;
    virtual void Getauscht(int a, int b) = 0;
};
extern TBeobachter* Beobachter;
