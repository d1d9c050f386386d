// Runs the tests, then ends Qt before the program's statics go.
#include <gtest/gtest.h>

#include "vcl/Forms.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    vcl::Application.Finalize();
    return result;
}
