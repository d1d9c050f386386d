// grafische_darstellung_trace [--tick-start N] [--at T:ACTION]...
// Runs the program offscreen on the simulated clock and writes its timeline
// to stdout, one JSON object per line.
#include <cstdio>
#include <string>
#include <vector>

#include "trace/Simulation.h"
#include "vcl/Forms.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    trace::Options options;
    std::string error;
    if (!trace::ParseArguments(args, options, error)) {
        std::fprintf(stderr, "grafische_darstellung_trace: %s\n", error.c_str());
        return 2;
    }
    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    trace::Simulate(options, [](const trace::Event& e) {
        const std::string line = trace::ToJson(e);
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    });
    std::fflush(stdout);
    vcl::Application.Finalize();
    return 0;
}
