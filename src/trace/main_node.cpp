// grafische_darstellung_trace.js [--tick-start N] [--row A,...,J] [--at T:ACTION]...
// The trace driver built for node: the same command line, the same checks of
// its arguments and the same timeline on stdout as the desktop's. It draws
// nothing, so it writes no animated picture: --gif is refused.
#include <cstdio>
#include <string>
#include <vector>

#include "trace/Argumente.h"
#include "trace/Simulation.h"
#include "trace/Tabelle.h"
#include "vcl/Forms.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (trace::AsksForVersion(args) && !trace::AsksForHelp(args)) {
        std::printf("grafische_darstellung_trace %s\n", trace::Version());
        std::fflush(stdout);
        return 0;
    }
    if (trace::AsksForHelp(args)) {
        const std::string usage = trace::Usage();
        std::fwrite(usage.data(), 1, usage.size(), stdout);
        std::fflush(stdout);
        return 0;
    }
    trace::Options options;
    std::string error;
    if (!trace::ParseArguments(args, options, error)) {
        std::fprintf(stderr, "grafische_darstellung_trace: %s\n", error.c_str());
        return 2;
    }
    if (!options.gif.empty()) {
        std::fprintf(stderr,
                     "grafische_darstellung_trace: --gif: this build writes no pictures; use the desktop's driver\n");
        return 2;
    }
    const trace::Sink print = [](const trace::Event& e) {
        const std::string line = trace::ToJson(e);
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    };
    trace::Tabelle tabelle;
    trace::Simulate(options, options.tabelle ? trace::Hoerer(tabelle) : print);
    if (options.tabelle) {
        const std::string csv = trace::Csv(tabelle);
        std::fwrite(csv.data(), 1, csv.size(), stdout);
    }
    std::fflush(stdout);
    vcl::Application.Finalize();
    return 0;
}
