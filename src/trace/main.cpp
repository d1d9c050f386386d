// grafische_darstellung_trace [--tick-start N] [--at T:ACTION]... [--gif FILE [--speed F] [--scale S]]
// Runs the program offscreen on the simulated clock and writes its timeline
// to stdout, one JSON object per line; with --gif also the run as an
// animated picture.
#include <cstdio>
#include <string>
#include <vector>

#include "trace/Argumente.h"
#include "trace/GifExport.h"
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
    trace::GifExport gif;
    if (!options.gif.empty() && !gif.Open(options, error)) {
        std::fprintf(stderr, "grafische_darstellung_trace: %s\n", error.c_str());
        return 2;
    }
    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    const trace::Sink print = [](const trace::Event& e) {
        const std::string line = trace::ToJson(e);
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    };
    bool written = true;
    if (options.gif.empty())
        trace::Simulate(options, print);
    else
        written = gif.Run(options, print, error);
    std::fflush(stdout);
    vcl::Application.Finalize();
    if (!written) {
        std::fprintf(stderr, "grafische_darstellung_trace: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
