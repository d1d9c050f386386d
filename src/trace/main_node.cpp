// grafische_darstellung_trace.js [--tick-start N] [--row A,...,J] [--at T:ACTION]...
// The trace driver built for node: the same command line, the same checks of
// its arguments and the same timeline on stdout as the desktop's. It draws
// nothing, so it writes no animated picture: --gif is refused.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "trace/Argumente.h"
#include "trace/Simulation.h"
#include "trace/Tabelle.h"
#include "vcl/Forms.h"

namespace {

int Say(int status, const std::string& what) {
    std::fprintf(stderr, "grafische_darstellung_trace: %s\n", what.c_str());
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (trace::AsksForVersion(args) && !trace::AsksForHelp(args)) {
        // With stdout on a device, Windows' C library writes a short text
        // through a buffer of its own, and printf and fflush do not report
        // that the write failed: the stream's error flag does.
        if (std::printf("grafische_darstellung_trace %s\n", trace::Version()) < 0 || std::fflush(stdout) != 0 ||
            std::ferror(stdout))
            return Say(1, std::string("writing the version failed: ") + std::strerror(errno));
        return 0;
    }
    if (trace::AsksForHelp(args)) {
        const std::string usage = trace::Usage();
        if (std::fwrite(usage.data(), 1, usage.size(), stdout) != usage.size() || std::fflush(stdout) != 0 ||
            std::ferror(stdout))
            return Say(1, std::string("writing the usage failed: ") + std::strerror(errno));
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
    // The first failed write of the timeline: nothing more is written.
    int timelineError = 0;
    const trace::Sink print = [&timelineError](const trace::Event& e) {
        if (timelineError != 0) return;
        std::string line = trace::ToJson(e);
        line += '\n';
        if (std::fwrite(line.data(), 1, line.size(), stdout) != line.size()) timelineError = errno ? errno : EIO;
    };
    trace::Tabelle tabelle;
    trace::Simulate(options, options.tabelle ? trace::Hoerer(tabelle) : print);
    if (options.tabelle) {
        const std::string csv = trace::Csv(tabelle);
        if (std::fwrite(csv.data(), 1, csv.size(), stdout) != csv.size() && timelineError == 0)
            timelineError = errno ? errno : EIO;
    }
    if ((std::fflush(stdout) != 0 || std::ferror(stdout)) && timelineError == 0) timelineError = errno ? errno : EIO;
    vcl::Application.Finalize();
    if (timelineError != 0) return Say(1, std::string("writing the timeline failed: ") + std::strerror(timelineError));
    return 0;
}
