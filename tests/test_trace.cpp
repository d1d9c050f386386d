// The trace driver: its timeline format and its command line.
#include "TestHilfe.h"

TEST(Trace, TauschRunSmoke) {
    auto ev = RunItem(0);
    EXPECT_EQ(SumOfWaits(ev), 102500);
}
