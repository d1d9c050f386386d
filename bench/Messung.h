// Small measuring helpers shared by the benchmarks: the monotonic clock,
// processor time, order statistics and the rows of the result table.
#pragma once

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace bench {

// Nanoseconds on the monotonic clock (the clock behind GetTickCount).
inline std::int64_t NowNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Processor time of this process so far (user and system), in nanoseconds.
inline std::int64_t CpuNs() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    auto ns = [](const timeval& tv) { return std::int64_t(tv.tv_sec) * 1000000000 + std::int64_t(tv.tv_usec) * 1000; };
    return ns(ru.ru_utime) + ns(ru.ru_stime);
}

// Wall and processor time over a stretch of work.
class Stopwatch {
public:
    Stopwatch() : wall0_(NowNs()), cpu0_(CpuNs()) {}
    double WallMs() const { return double(NowNs() - wall0_) / 1e6; }
    double CpuMs() const { return double(CpuNs() - cpu0_) / 1e6; }
    // Processor time as a share of one core over the wall time, in per cent.
    double CpuPercent() const { return 100.0 * CpuMs() / WallMs(); }

private:
    std::int64_t wall0_, cpu0_;
};

struct Stats {
    double min = 0, median = 0, p99 = 0, max = 0;
    std::size_t n = 0;
};

// Nearest-rank order statistics.
inline Stats Summarize(std::vector<double> v) {
    Stats s;
    s.n = v.size();
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    auto rank = [&](double q) {
        const auto k = static_cast<std::size_t>(std::ceil(q * double(v.size())));
        return v[std::min(v.size() - 1, k == 0 ? 0 : k - 1)];
    };
    s.min = v.front();
    s.median = rank(0.5);
    s.p99 = rank(0.99);
    s.max = v.back();
    return s;
}

// Times this process was preempted so far (involuntary context switches).
inline long Preemptions() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_nivcsw;
}

// How busy the machine is with other work: the load average and the share
// of the last ten seconds in which some task waited for a processor.
inline std::string MachineLoad() {
    double load = -1, pressure = -1;
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1) load = -1;
        std::fclose(f);
    }
    if (FILE* f = std::fopen("/proc/pressure/cpu", "r")) {
        if (std::fscanf(f, "some avg10=%lf", &pressure) != 1) pressure = -1;
        std::fclose(f);
    }
    char buf[96];
    std::snprintf(buf, sizeof buf, "load average %.2f, some task waiting for a CPU %.0f %% of the last 10 s", load,
                  pressure);
    return buf;
}

inline std::string Fmt(const char* format, double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, value);
    return buf;
}

// One row of the result table. A row with a target says whether it was met
// ("yes" or "no"); the runner counts those.
inline void Row(const std::string& figure, const std::string& measured, const std::string& target = "",
                int met = -1) {
    std::printf("| %s | %s | %s | %s |\n", figure.c_str(), measured.c_str(), target.empty() ? "" : target.c_str(),
                met < 0 ? "" : (met ? "yes" : "no"));
    std::fflush(stdout);
}

inline void Header(const char* title) {
    std::printf("\n%s\n\n| figure | measured | target | met |\n|---|---|---|---|\n", title);
    std::fflush(stdout);
    Row("machine at the start", MachineLoad());
}

}  // namespace bench
