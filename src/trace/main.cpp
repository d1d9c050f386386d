// grafische_darstellung_trace [--tick-start N] [--row A,...,J] [--at T:ACTION]... [--gif FILE [--speed F] [--scale S]]
// Runs the program offscreen on the simulated clock and writes its timeline
// to stdout, one JSON object per line (with --tabelle its trace table as
// CSV instead); with --gif also the run as an animated picture, where the
// build draws (the desktop's). The same driver serves the browser build
// (under node) and the Windows build: the same command line, the same checks
// of its arguments, the same timeline, the same failures reported.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "trace/Argumente.h"
#include "trace/GifAusgabe.h"
#include "trace/Simulation.h"
#include "trace/Tabelle.h"
#include "vcl/Forms.h"

namespace {

int Say(int status, const std::string& what) {
    std::fprintf(stderr, "grafische_darstellung_trace: %s\n", what.c_str());
    return status;
}

// Whether everything written to stdout so far reached it. With stdout on a
// device, Windows' C library writes a short text through a buffer of its
// own, and fflush does not report that the write failed: the stream's
// error flag does.
bool Flushed() { return std::fflush(stdout) == 0 && !std::ferror(stdout); }

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // A closed stdout would hand its number to the next file opened, and the
    // timeline would go there.
    struct stat out {};
    if (fstat(1, &out) != 0) return Say(1, "cannot write to stdout: it is closed");
    if (trace::AsksForVersion(args) && !trace::AsksForHelp(args)) {
        if (std::printf("grafische_darstellung_trace %s\n", trace::Version()) < 0 || !Flushed())
            return Say(1, std::string("writing the version failed: ") + std::strerror(errno));
        return 0;
    }
    if (trace::AsksForHelp(args)) {
        const std::string usage = trace::Usage();
        if (std::fwrite(usage.data(), 1, usage.size(), stdout) != usage.size() || !Flushed())
            return Say(1, std::string("writing the usage failed: ") + std::strerror(errno));
        return 0;
    }
    trace::Options options;
    std::string error;
    if (!trace::ParseArguments(args, options, error)) return Say(2, error);
    trace::GifAusgabe gif;
    if (!options.gif.empty() && !gif.Open(options, error)) return Say(2, error);
    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    // The first failed write of the timeline: nothing more is written.
    int timelineError = 0;
    const trace::Sink print = [&timelineError](const trace::Event& e) {
        if (timelineError != 0) return;
        std::string line = trace::ToJson(e);
        line += '\n';
        if (std::fwrite(line.data(), 1, line.size(), stdout) != line.size()) timelineError = errno ? errno : EIO;
    };
    trace::Tabelle tabelle;
    const trace::Sink sink = options.tabelle ? trace::Hoerer(tabelle) : print;
    bool written = true;
    if (options.gif.empty())
        trace::Simulate(options, sink);
    else
        written = gif.Run(options, sink, error);
    if (options.tabelle) {
        const std::string csv = trace::Csv(tabelle);
        if (std::fwrite(csv.data(), 1, csv.size(), stdout) != csv.size() && timelineError == 0)
            timelineError = errno ? errno : EIO;
    }
    if (!Flushed() && timelineError == 0) timelineError = errno ? errno : EIO;
    vcl::Application.Finalize();
    if (!written) return Say(1, error);
    if (timelineError != 0) return Say(1, std::string("writing the timeline failed: ") + std::strerror(timelineError));
    return 0;
}
