// monkey_campaign [--schedules N] [--first SEED] [--jobs J] [--show SEED] [--record N]
//
// Runs the schedules of the seeds FIRST to FIRST+N-1 through the real form
// on the simulated clock, J worker processes at a time, and prints what was
// run. A seed that breaks a rule, crashes or hangs is reported with the
// trace driver's command line that replays it. Exit status 0 when every
// schedule passed, 1 otherwise, 2 on a bad argument.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Monkey.h"
#include "vcl/Forms.h"

#ifndef MONKEY_EINZELLAEUFE
#define MONKEY_EINZELLAEUFE "einzellaeufe.tsv"
#endif
#ifndef MONKEY_TRACE_PATH
#define MONKEY_TRACE_PATH "grafische_darstellung_trace"
#endif

namespace {

// Worker hands this limit to alarm() before each schedule; SIGALRM's default action kills the
// worker, and main recognises that signal as the hang.
constexpr unsigned kSecondsPerSchedule = 300;  // a schedule that takes longer counts as a hang

std::string Reproduce(std::uint64_t seed) { return monkey::CommandLine(monkey::MakePlan(seed), MONKEY_TRACE_PATH); }

// Prints the table of single runs for the procedures and rows that the
// runs nesting nothing in the schedules of seeds 1 to N begin on: each
// recorded from a run of its own on that row.
int Record(std::uint64_t n) {
    // The set drops pairs that several schedules share and orders the table by item, then by the
    // row's text. main calls Record before LoadSingleRuns, so these runs are not held to an
    // earlier table.
    std::set<std::pair<int, std::string>> seen;
    for (std::uint64_t seed = 1; seed <= n; ++seed)
        for (const monkey::Einzellauf& r : monkey::Check(monkey::MakePlan(seed)).singles) seen.insert({r.item, r.row});
    std::printf("# Single runs (runs inside which no other run began) of each procedure on the rows\n"
                "# the monkey's runs sort: item, row, lines, FNV-1a 64 of the run's timeline and of\n"
                "# its exchanges, colours and captions alone (monkey_campaign --record N).\n");
    for (const auto& [item, row] : seen) {
        std::string problem;
        const monkey::Einzellauf r = monkey::SingleRun(item, row, problem);
        if (!problem.empty()) {
            std::fprintf(stderr, "monkey_campaign: item %d on %s: %s\n", item, row.c_str(), problem.c_str());
            return 1;
        }
        std::printf("%d\t%s\t%ld\t%s\t%s\n", item, row.c_str(), r.lines, r.exact.c_str(), r.loose.c_str());
    }
    return 0;
}

// write() may take only part of the bytes, so the loop goes on from done. When nothing can be
// written the worker leaves with status 3, which main reports as a failure.
void WriteAll(int fd, const std::string& s) {
    std::size_t done = 0;
    while (done < s.size()) {
        const ssize_t n = write(fd, s.data() + done, s.size() - done);
        if (n <= 0) _exit(3);
        done += static_cast<std::size_t>(n);
    }
}

// A worker: runs seeds first, first+stride, ... below end and reports each
// one on fd: "B seed" before it, then "D seed inputs runs nested refused
// deepest virtualMs ok" and, for a failure, "F seed problem".
[[noreturn]] void Worker(int fd, std::uint64_t first, std::uint64_t stride, std::uint64_t end) {
    // The stride is the number of jobs, so the workers share out the seeds without talking to each
    // other: with --first 1 --jobs 3 the first takes 1, 4, 7 and the second 2, 5, 8.
    for (std::uint64_t seed = first; seed < end; seed += stride) {
        // The seed is announced before the work starts; if the schedule then kills this process,
        // main still knows from this line which seed it was.
        WriteAll(fd, "B " + std::to_string(seed) + "\n");
        alarm(kSecondsPerSchedule);
        const monkey::Verdict v = monkey::Check(monkey::MakePlan(seed));
        alarm(0);
        const monkey::Figures& f = v.figures;
        std::ostringstream out;
        out << "D " << seed << ' ' << f.inputs << ' ' << f.runs << ' ' << f.nested << ' ' << f.refused << ' '
            << f.deepest << ' ' << f.virtualMs << ' ' << (v.ok ? 1 : 0) << '\n';
        // The problem takes the rest of its line, blanks included; main splits at newlines, so the
        // text must not hold one.
        if (!v.ok) out << "F " << seed << ' ' << v.problem << '\n';
        WriteAll(fd, out.str());
    }
    // _exit runs no static destructors or atexit handlers, so Finalize is called explicitly.
    // Status 0 with no schedule open is what main takes for a finished worker.
    vcl::Application.Finalize();
    close(fd);
    _exit(0);
}

// One worker's place in the parent. fd is -1 while no worker runs in it; after a death the same
// slot takes the replacement.
struct Slot {
    pid_t pid = -1;
    int fd = -1;
    std::string buffer;
    std::uint64_t next = 0;      // the seed this worker starts with
    std::uint64_t current = 0;   // the seed it is on
    bool busy = false;           // between "B" and "D"
};

bool Spawn(Slot& s, std::uint64_t stride, std::uint64_t end) {
    int p[2];
    if (pipe(p) != 0) return false;
    // fork copies unwritten stdio buffers, and text left in them could then come out twice, once
    // from each process.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        close(p[0]);
        Worker(p[1], s.next, stride, end);
    }
    // The parent must give up its copy of the write end: read() reports the end of the pipe only
    // when no process holds that end open, and this is how main learns that the worker is gone.
    // Closing it before the next fork also keeps it out of later workers.
    close(p[1]);
    s.pid = pid;
    s.fd = p[0];
    s.buffer.clear();
    s.busy = false;
    return true;
}

bool ParseCount(const char* s, std::uint64_t& v) {
    if (*s == '\0') return false;
    char* endp = nullptr;
    // strtoull sets errno on overflow but does not clear it on success. v is written only once the
    // text is accepted; "12x" is refused because endp stops at the x.
    errno = 0;
    const unsigned long long n = std::strtoull(s, &endp, 10);
    if (errno != 0 || *endp != '\0' || *s == '-') return false;
    v = n;
    return true;
}

int Usage(const char* why) {
    std::fprintf(stderr, "monkey_campaign: %s\n", why);
    std::fprintf(stderr, "usage: monkey_campaign [--schedules N] [--first SEED] [--jobs J] [--show SEED] [--record N]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::uint64_t schedules = 10000, first = 1, jobs = 2;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        std::uint64_t v = 0;
        // The number is checked before the option's name, so an unknown option standing last is
        // reported as lacking its number.
        if (i + 1 >= argc || !ParseCount(argv[i + 1], v)) return Usage((a + ": expected a whole number").c_str());
        ++i;
        if (a == "--schedules")
            schedules = v;
        else if (a == "--first")
            first = v;
        else if (a == "--jobs")
            jobs = v;
        else if (a == "--show") {
            std::printf("%s\n", Reproduce(v).c_str());
            return 0;
        } else if (a == "--record") {
            const int status = Record(v);
            vcl::Application.Finalize();
            return status;
        } else
            return Usage((a + ": unknown argument").c_str());
    }
    if (jobs < 1 || jobs > 64) return Usage("--jobs: from 1 to 64");
    if (!monkey::LoadSingleRuns(MONKEY_EINZELLAEUFE)) return Usage("cannot read " MONKEY_EINZELLAEUFE);
    const std::uint64_t end = first + schedules;
    // No more workers than schedules: --schedules 3 --jobs 8 gives 3. With no schedules jobs
    // becomes 1, and the loop below starts nobody.
    jobs = std::min<std::uint64_t>(jobs, std::max<std::uint64_t>(schedules, 1));

    const auto began = std::chrono::steady_clock::now();
    monkey::Figures total;
    std::map<std::uint64_t, std::string> failures;
    std::vector<Slot> slots(jobs);
    int alive = 0;
    for (std::uint64_t w = 0; w < jobs && first + w < end; ++w) {
        slots[w].next = first + w;
        if (!Spawn(slots[w], jobs, end)) return Usage("cannot start a worker");
        ++alive;
    }

    while (alive > 0) {
        std::vector<pollfd> fds;
        std::vector<Slot*> who;
        for (Slot& s : slots)
            if (s.fd >= 0) {
                fds.push_back({s.fd, POLLIN, 0});
                who.push_back(&s);
            }
        // No timeout is needed: a hanging worker is ended by its own alarm, which closes its pipe
        // and wakes this call.
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            return Usage("poll failed");
        }
        for (std::size_t k = 0; k < fds.size(); ++k) {
            if (fds[k].revents == 0) continue;
            Slot& s = *who[k];
            char buf[4096];
            const ssize_t n = read(s.fd, buf, sizeof buf);
            if (n > 0) {
                s.buffer.append(buf, static_cast<std::size_t>(n));
                std::size_t nl;
                // A read can bring several lines or half of one; the unfinished rest stays in
                // buffer until a later read completes it.
                while ((nl = s.buffer.find('\n')) != std::string::npos) {
                    std::istringstream line(s.buffer.substr(0, nl));
                    s.buffer.erase(0, nl + 1);
                    char tag = 0;
                    std::uint64_t seed = 0;
                    line >> tag >> seed;
                    if (tag == 'B') {
                        s.current = seed;
                        s.busy = true;
                    } else if (tag == 'D') {
                        monkey::Figures f;
                        int ok = 0;
                        line >> f.inputs >> f.runs >> f.nested >> f.refused >> f.deepest >> f.virtualMs >> ok;
                        f.schedules = 1;
                        total.Add(f);
                        s.busy = false;
                        s.next = seed + jobs;
                    } else if (tag == 'F') {
                        std::string problem;
                        std::getline(line, problem);
                        failures[seed] = problem.empty() ? problem : problem.substr(1);
                    }
                }
                continue;
            }
            // The worker is gone: either done, or it died on s.current.
            close(s.fd);
            s.fd = -1;
            int status = 0;
            waitpid(s.pid, &status, 0);
            --alive;
            const bool clean = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            // Status 0 alone is not enough: a worker that exits between "B" and "D" has left a
            // schedule unfinished and is still a failure.
            if (clean && !s.busy) continue;
            std::string why;
            if (WIFSIGNALED(status))
                why = WTERMSIG(status) == SIGALRM ? "took longer than " + std::to_string(kSecondsPerSchedule) + " s"
                                                  : std::string("died of signal ") + strsignal(WTERMSIG(status));
            else
                why = "exited with status " + std::to_string(WEXITSTATUS(status));
            failures[s.current] = why;
            monkey::Figures f;
            f.schedules = 1;
            total.Add(f);
            // The seed that killed the worker is not tried again; the replacement goes on one
            // stride later. With --jobs 4 a death on seed 9 restarts at 13, still within that
            // worker's share.
            s.next = s.current + jobs;
            if (s.next < end) {
                if (!Spawn(s, jobs, end)) return Usage("cannot restart a worker");
                ++alive;
            }
        }
    }
    // The "D" lines carry no failure count, so it comes from the map, which has one entry per seed
    // for broken rules and dead workers alike.
    total.failures = failures.size();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

    for (const auto& [seed, problem] : failures) {
        std::printf("FAILED seed %llu: %s\n", static_cast<unsigned long long>(seed), problem.c_str());
        std::printf("  reproduce: %s\n", Reproduce(seed).c_str());
    }
    std::printf("seeds:                    %llu to %llu\n", static_cast<unsigned long long>(first),
                static_cast<unsigned long long>(end - 1));
    std::printf("schedules run:            %llu\n", static_cast<unsigned long long>(total.schedules));
    std::printf("inputs delivered:         %llu\n", static_cast<unsigned long long>(total.inputs));
    std::printf("runs begun:               %llu\n", static_cast<unsigned long long>(total.runs));
    std::printf("nested runs:              %llu\n", static_cast<unsigned long long>(total.nested));
    std::printf("clicks refused at the cap: %llu\n", static_cast<unsigned long long>(total.refused));
    std::printf("deepest nesting:          %d\n", total.deepest);
    std::printf("virtual hours simulated:  %.1f\n", static_cast<double>(total.virtualMs) / 3.6e6);
    std::printf("real seconds:             %.1f (%llu jobs)\n", seconds, static_cast<unsigned long long>(jobs));
    std::printf("failures:                 %llu\n", static_cast<unsigned long long>(total.failures));
    return failures.empty() ? 0 : 1;
}
