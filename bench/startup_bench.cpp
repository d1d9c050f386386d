// startup_bench ROUNDS PROGRAM BARE [BARE_TEXT]
//
// Starts PROGRAM and BARE in turn (alternating which goes first), each with
// the first-frame probe, and measures the time from fork to the first painted
// frame and the peak resident memory of the process at that moment; BARE_TEXT,
// a bare window with one line of text, is measured beside them for reference.
// Needs a display (run it under xvfb-run -a). Prints table rows.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Messung.h"

using bench::Fmt;
using bench::Row;

namespace {

struct Start {
    bool ok = false;
    double ms = 0;   // fork to first painted frame
    double rssKb = 0;  // peak resident set size
};

Start Launch(const char* path) {
    Start s;
    int p[2];
    if (pipe2(p, O_CLOEXEC) != 0) return s;
    const std::int64_t t0 = bench::NowNs();
    const pid_t pid = fork();
    if (pid == 0) {
        const int fd = dup(p[1]);  // without close-on-exec
        setenv("BENCH_FRAME_FD", std::to_string(fd).c_str(), 1);
        execl(path, path, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(p[1]);
    if (pid < 0) {
        close(p[0]);
        return s;
    }
    pollfd pfd{p[0], POLLIN, 0};
    char buf[32] = {};
    ssize_t n = 0;
    if (poll(&pfd, 1, 20000) == 1) n = read(p[0], buf, sizeof buf - 1);
    close(p[0]);
    if (n <= 0) kill(pid, SIGKILL);
    int status = 0;
    rusage ru{};
    wait4(pid, &status, 0, &ru);
    if (n <= 0) return s;
    s.ok = true;
    s.ms = double(std::strtoll(buf, nullptr, 10) - t0) / 1e6;
    s.rssKb = double(ru.ru_maxrss);
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: startup_bench ROUNDS PROGRAM BARE [BARE_TEXT]\n");
        return 2;
    }
    const int rounds = std::max(1, std::atoi(argv[1]));
    const char* program = argv[2];
    const char* bareWindow = argv[3];
    const char* bareText = argc > 4 ? argv[4] : nullptr;
    // Both get the same private runtime folder, so neither has to make or
    // complain about one.
    char runtime[] = "/tmp/startup_bench-XXXXXX";
    if (std::getenv("XDG_RUNTIME_DIR") == nullptr && mkdtemp(runtime) != nullptr) setenv("XDG_RUNTIME_DIR", runtime, 1);
    bench::Header("Start-up to the first painted frame, against a bare Qt window (Xvfb)");
    Launch(program);  // warms the caches for all
    Launch(bareWindow);
    if (bareText != nullptr) Launch(bareText);
    std::vector<double> progMs, bareMs, progKb, bareKb, timeRatio, memRatio, textRatio, textMemRatio;
    int failed = 0;
    for (int r = 0; r < rounds; ++r) {
        Start prog, bare;
        if (r % 2 == 0) {
            prog = Launch(program);
            bare = Launch(bareWindow);
        } else {
            bare = Launch(bareWindow);
            prog = Launch(program);
        }
        if (bareText != nullptr && prog.ok) {
            const Start text = Launch(bareText);
            if (text.ok) {
                textRatio.push_back(prog.ms / text.ms);
                textMemRatio.push_back(prog.rssKb / text.rssKb);
            }
        }
        if (!prog.ok || !bare.ok) {
            ++failed;
            continue;
        }
        progMs.push_back(prog.ms);
        bareMs.push_back(bare.ms);
        progKb.push_back(prog.rssKb);
        bareKb.push_back(bare.rssKb);
        timeRatio.push_back(prog.ms / bare.ms);
        memRatio.push_back(prog.rssKb / bare.rssKb);
    }
    if (progMs.empty()) {
        Row("start-up ratio program / bare window", "not measured: no frame was reported (no display?)", "<= 1.2", 0);
        Row("peak memory ratio program / bare window", "not measured", "<= 1.2", 0);
        return 1;
    }
    const auto pm = bench::Summarize(progMs), bm = bench::Summarize(bareMs);
    const double tr = bench::Summarize(timeRatio).median, mr = bench::Summarize(memRatio).median;
    Row("start-up of the program min / median / max", Fmt("%.1f", pm.min) + " / " + Fmt("%.1f", pm.median) + " / " +
                                                         Fmt("%.1f ms", pm.max) + " (n=" + std::to_string(pm.n) + ")");
    Row("start-up of the bare window min / median / max", Fmt("%.1f", bm.min) + " / " + Fmt("%.1f", bm.median) +
                                                             " / " + Fmt("%.1f ms", bm.max));
    Row("start-up ratio program / bare window (median of pairs)", Fmt("%.3f", tr), "<= 1.2", tr <= 1.2);
    Row("peak memory program / bare window (medians)", Fmt("%.0f KiB", bench::Summarize(progKb).median) + " / " +
                                                         Fmt("%.0f KiB", bench::Summarize(bareKb).median));
    Row("peak memory ratio program / bare window (median of pairs)", Fmt("%.3f", mr), "<= 1.2", mr <= 1.2);
    if (!textRatio.empty()) {
        Row("start-up ratio program / bare window with one line of text",
            Fmt("%.3f", bench::Summarize(textRatio).median));
        Row("peak memory ratio program / bare window with one line of text",
            Fmt("%.3f", bench::Summarize(textMemRatio).median));
    }
    if (failed > 0) Row("rounds without a frame", std::to_string(failed));
    const char* used = std::getenv("XDG_RUNTIME_DIR");
    if (used != nullptr && std::strcmp(used, runtime) == 0) rmdir(runtime);
    return 0;
}
