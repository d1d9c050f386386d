// clock_bench [--quick] [overshoot] [run] [latency] [idle] [sim]
//
// Measures the clock drivers on the real window, offscreen:
//   overshoot  Warte(ms) against the monotonic clock, back to back as a run
//              calls it, and the processor time it costs; beside it the
//              same waits on a driver that polls without ever blocking.
//   run        one whole Tausch Sort run on the real clock (--quick:
//              Einfügen Sort), with a bare 1 ms ticker on a thread beside it.
//   latency    clicks on "Start" posted from a second thread at random
//              moments during waits, until the click handler begins.
//   idle       the open window with no run, until a quit request.
//   sim        the five runs back to back on the simulated clock, and the
//              cost of one pass of ProcessMessages with nothing pending.
// Without a section name it runs all of them. Prints table rows.
#include <poll.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Messung.h"
#include "Unit_Hilfe.h"
#include "grafische_Darstellung.h"
#include "trace/Simulation.h"
#include "vcl/Clock.h"
#include "vcl/Forms.h"
#include "vcl/Hooks.h"
#include "vcl/qt/Qt.h"

using bench::Fmt;
using bench::Row;

namespace {

bool gQuick = false;

// The classic paced wait: the same counter, message passes that never block.
class PollingClock : public vcl::TClockDriver {
public:
    std::uint32_t TickCount() override { return vcl::TRealClock().TickCount(); }
    void ProcessMessages() override {
        if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance()) d->processEvents(QEventLoop::AllEvents);
    }
    void RunLoop() override {}
};

// Counts the nominal waits of a run.
class WaitCounter : public TBeobachter {
public:
    void Hoere(const TBericht& b) override {
        if (b.Art != TArt::Wartet) return;
        ++waits;
        nominalMs += b.Ms;
    }
    int waits = 0;
    std::int64_t nominalMs = 0;
};

void OpenWindow() {
    trace::UseOffscreenPlatform();
    vcl::Application.Initialize();
    vcl::Application.CreateForm(Form1);
    Form1->Show();
    for (int i = 0; i < 20; ++i) vcl::Application.ProcessMessages();
}

void CloseWindow() {
    vcl::Application.Reset();
    Form1 = nullptr;
}

struct WaitSet {
    int ms, count;
};

// Overshoot of Warte(ms) beyond ms, in milliseconds, for each wait of Sets.
std::vector<std::vector<double>> MeasureWaits(const std::vector<WaitSet>& sets, double& cpuPercent) {
    std::vector<std::vector<double>> over(sets.size());
    bench::Stopwatch sw;
    for (std::size_t i = 0; i < sets.size(); ++i) {
        for (int k = 0; k < sets[i].count; ++k) {
            const std::int64_t t0 = bench::NowNs();
            Warte(sets[i].ms);
            over[i].push_back(double(bench::NowNs() - t0) / 1e6 - sets[i].ms);
        }
    }
    cpuPercent = sw.CpuPercent();
    return over;
}

// This thread's processor time and voluntary context switches (its sleeps
// that ended), so that two threads measured side by side in one process
// each get their own figures.
struct ThreadUse {
    std::int64_t cpuNs = 0;
    long wakeups = 0;
    static ThreadUse Now() {
        ThreadUse u;
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        u.cpuNs = std::int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
        rusage ru{};
        getrusage(RUSAGE_THREAD, &ru);
        u.wakeups = ru.ru_nvcsw;
        return u;
    }
};

// A bare loop that sleeps until each step of the millisecond counter and
// does nothing else, on a thread of its own until told to stop.
class Ticker {
public:
    Ticker() : thread_([this] { Loop(); }) {}
    ~Ticker() { Stop(); }
    // Stops it and returns its processor time in per cent of one core.
    double Stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        return percent_;
    }

private:
    void Loop() {
        const int fd = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC);
        const ThreadUse u0 = ThreadUse::Now();
        const std::int64_t t0 = bench::NowNs();
        while (fd >= 0 && !stop_) {
            const std::int64_t next = (bench::NowNs() / 1000000 + 1) * 1000000;
            itimerspec when{};
            when.it_value.tv_sec = time_t(next / 1000000000);
            when.it_value.tv_nsec = long(next % 1000000000);
            timerfd_settime(fd, TFD_TIMER_ABSTIME, &when, nullptr);
            pollfd p{fd, POLLIN, 0};
            poll(&p, 1, -1);
            std::uint64_t expirations;
            if (read(fd, &expirations, sizeof expirations) < 0) break;
        }
        percent_ = 100.0 * double(ThreadUse::Now().cpuNs - u0.cpuNs) / double(bench::NowNs() - t0);
        if (fd >= 0) close(fd);
    }
    std::atomic<bool> stop_{false};
    double percent_ = -1;
    std::thread thread_;
};

// The floor under any pass that wakes at every step of the counter: the
// bare ticker alone for a while, in per cent of one core.
double WakeFloorCpuPercent(double seconds) {
    Ticker ticker;
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    return ticker.Stop();
}

std::string StatsText(const bench::Stats& s) {
    return Fmt("%.3f", s.min) + " / " + Fmt("%.3f", s.median) + " / " + Fmt("%.3f", s.p99) + " / " +
           Fmt("%.3f", s.max) + " ms (n=" + std::to_string(s.n) + ")";
}

// Mean time between two steps of the tick counter over about 200 ms.
double CounterStepMs() {
    std::uint32_t last = vcl::GetTickCount();
    while (vcl::GetTickCount() == last) {
    }
    last = vcl::GetTickCount();
    const std::int64_t t0 = bench::NowNs();
    int steps = 0;
    while (steps < 200) {
        const std::uint32_t now = vcl::GetTickCount();
        if (now != last) {
            steps += int(now - last);
            last = now;
        }
    }
    return double(bench::NowNs() - t0) / 1e6 / steps;
}

void Overshoot() {
    bench::Header("Warte(ms) on the real clock (offscreen window, waits back to back)");
    const std::vector<WaitSet> sets =
        gQuick ? std::vector<WaitSet>{{0, 100}, {50, 20}, {300, 4}, {500, 3}, {1000, 2}, {2000, 1}}
               : std::vector<WaitSet>{{0, 500}, {50, 100}, {300, 20}, {500, 12}, {1000, 5}, {2000, 3}};
    double cpu = 0;
    const long preempted = bench::Preemptions();
    const auto over = MeasureWaits(sets, cpu);
    Row("preemptions by other processes during these waits", std::to_string(bench::Preemptions() - preempted));
    std::vector<double> all;
    double worstMedian = 0, worstP99 = 0, worstMax = 0;
    for (std::size_t i = 0; i < sets.size(); ++i) {
        const bench::Stats s = bench::Summarize(over[i]);
        Row("overshoot of Warte(" + std::to_string(sets[i].ms) + ") min / median / p99 / max", StatsText(s));
        worstMedian = std::max(worstMedian, s.median);
        worstP99 = std::max(worstP99, s.p99);
        worstMax = std::max(worstMax, s.max);
        all.insert(all.end(), over[i].begin(), over[i].end());
    }
    Row("overshoot, all waits min / median / p99 / max", StatsText(bench::Summarize(all)));
    Row("overshoot median, worst wait length", Fmt("%.3f ms", worstMedian), "<= 1.5 ms", worstMedian <= 1.5);
    Row("overshoot p99, worst wait length", Fmt("%.3f ms", worstP99), "<= 3 ms", worstP99 <= 3.0);
    Row("overshoot max, worst wait length", Fmt("%.3f ms", worstMax), "<= 5 ms", worstMax <= 5.0);
    Row("tick counter step (reference)", Fmt("%.4f ms", CounterStepMs()));

    // The same waits, shorter, on the polling reference and on ours, one
    // after the other in this run.
    const std::vector<WaitSet> ref = gQuick ? std::vector<WaitSet>{{50, 10}, {300, 2}}
                                            : std::vector<WaitSet>{{50, 30}, {300, 5}};
    double cpuOurs = 0, cpuPoll = 0;
    MeasureWaits(ref, cpuOurs);
    PollingClock poll;
    vcl::SetClockDriver(&poll);
    const auto pollOver = MeasureWaits(ref, cpuPoll);
    vcl::SetClockDriver(nullptr);
    std::vector<double> pollAll;
    for (const auto& v : pollOver) pollAll.insert(pollAll.end(), v.begin(), v.end());
    Row("CPU over all the waits above", Fmt("%.2f %% of one core", cpu));
    Row("CPU over 50/300 ms waits: blocking pass", Fmt("%.2f %% of one core", cpuOurs));
    Row("CPU over 50/300 ms waits: polling reference", Fmt("%.1f %% of one core", cpuPoll));
    Row("CPU ratio blocking / polling", Fmt("%.4f", cpuOurs / cpuPoll));
    Row("CPU of a bare loop waking at every counter step (floor)",
        Fmt("%.2f %% of one core", WakeFloorCpuPercent(gQuick ? 1.0 : 3.0)));
    Row("overshoot with polling reference min / median / p99 / max", StatsText(bench::Summarize(pollAll)));
}

void WholeRun() {
    const int item = gQuick ? 3 : 0;
    bench::Header(gQuick ? "A whole run on the real clock (Einfügen Sort, offscreen window)"
                         : "A whole run on the real clock (Tausch Sort, offscreen window)");
    WaitCounter counter;
    Hinzuhoeren(&counter);
    Form1->RadioGroup1->SetItemIndex(item);
    Ticker ticker;  // beside the run, in this process
    const ThreadUse u0 = ThreadUse::Now();
    const std::int64_t t0 = bench::NowNs();
    vcl::UserClick(*Form1->Button2);
    const double wall = double(bench::NowNs() - t0) / 1e6;
    const ThreadUse u1 = ThreadUse::Now();
    const double tickerCpu = ticker.Stop();
    Weghoeren(&counter);
    const double cpu = 100.0 * double(u1.cpuNs - u0.cpuNs) / 1e6 / wall;
    const double wakeups = double(u1.wakeups - u0.wakeups) / (wall / 1000);
    const double ratio = wall / double(counter.nominalMs);
    Row("waits of the run / nominal sum", std::to_string(counter.waits) + " / " + std::to_string(counter.nominalMs) + " ms");
    Row("run duration / nominal", Fmt("%.1f ms", wall) + Fmt(" = %.5f x", ratio), "<= 1.003 x", ratio <= 1.003);
    Row("mean time beyond nominal per wait", Fmt("%.3f ms", (wall - double(counter.nominalMs)) / counter.waits));
    Row("CPU of the program's thread during the run", Fmt("%.3f %% of one core", cpu), "<= 0.3 %", cpu <= 0.3);
    Row("CPU of a bare 1 ms ticker beside it", Fmt("%.2f %% of one core", tickerCpu));
    Row("CPU ratio run / bare 1 ms ticker", Fmt("%.3f", cpu / tickerCpu), "<= 0.15", cpu / tickerCpu <= 0.15);
    Row("voluntary context switches of the program's thread", Fmt("%.1f a second", wakeups), "<= 30 a second",
        wakeups <= 30);
}

// The window open with no run: the program's thread should sleep through.
void Idle() {
    bench::Header("The idle window on the real clock (offscreen), no run");
    const double seconds = gQuick ? 2 : 5;
    std::thread quitter([seconds] {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        vcl::Application.Terminate();  // posts the quit request: the one wake-up asked for
    });
    const ThreadUse u0 = ThreadUse::Now();
    const std::int64_t t0 = bench::NowNs();
    vcl::Application.Run();
    const double wall = double(bench::NowNs() - t0) / 1e6;
    const ThreadUse u1 = ThreadUse::Now();
    quitter.join();
    const long wakeups = u1.wakeups - u0.wakeups;
    Row("idle stretch", Fmt("%.0f ms", wall));
    Row("CPU of the program's thread", Fmt("%.4f %% of one core", 100.0 * double(u1.cpuNs - u0.cpuNs) / 1e6 / wall));
    Row("wake-ups of the program's thread (one is the quit request)", std::to_string(wakeups), "<= 1",
        wakeups <= 1);
}

void Latency() {
    bench::Header("A click on \"Start\" during a wait, until Button2Click begins (offscreen, real clock)");
    const int clicks = gQuick ? 40 : 300;
    QWidget* button = vcl::qt::Widget(*Form1->Button2);
    const QPointF local(button->width() / 2.0, button->height() / 2.0);
    const QPointF global = button->mapToGlobal(local);

    // The events are made here, on the window's thread; the clicker only posts them.
    std::vector<QEvent*> events;
    for (int i = 0; i < clicks; ++i) {
        events.push_back(new QMouseEvent(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                                         Qt::NoModifier));
        events.push_back(new QMouseEvent(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                                         Qt::NoModifier));
    }

    std::atomic<std::int64_t> postedAt{0};
    std::mutex m;
    std::condition_variable cv;
    int handled = 0;
    std::vector<double> latency;
    vcl::TNotifyEvent start = Form1->Button2->OnClick;
    Form1->Button2->OnClick = [&](vcl::TObject*) {
        latency.push_back(double(bench::NowNs() - postedAt.load()) / 1e6);
        std::lock_guard<std::mutex> lock(m);
        ++handled;
        cv.notify_one();
    };

    std::atomic<bool> done{false};
    std::thread clicker([&] {
        std::mt19937 rng(12345);
        std::uniform_int_distribution<int> gapUs(2000, 25000);
        for (int i = 0; i < clicks; ++i) {
            std::this_thread::sleep_for(std::chrono::microseconds(gapUs(rng)));
            postedAt.store(bench::NowNs());
            QCoreApplication::postEvent(button, events[std::size_t(2 * i)]);
            QCoreApplication::postEvent(button, events[std::size_t(2 * i + 1)]);
            std::unique_lock<std::mutex> lock(m);
            cv.wait(lock, [&] { return handled > i; });
        }
        done = true;
    });
    bench::Stopwatch sw;
    while (!done) Warte(300);
    clicker.join();
    Form1->Button2->OnClick = start;

    const bench::Stats s = bench::Summarize(latency);
    Row("click latency min / median / p99 / max", StatsText(s));
    Row("click latency median", Fmt("%.3f ms", s.median), "<= 1 ms", s.median <= 1.0);
    Row("click latency p99", Fmt("%.3f ms", s.p99), "<= 3 ms", s.p99 <= 3.0);
    Row("CPU while clicking", Fmt("%.2f %% of one core", sw.CpuPercent()));
}

void SimulationSpeed() {
    bench::Header("The simulated clock (trace driver, offscreen)");
    // The five runs back to back, each in a fresh program as the trace driver makes it.
    double virtualMs = 0;
    std::size_t lines = 0, bytes = 0;
    std::string line;
    const int rounds = 3;
    std::vector<double> walls;
    for (int r = 0; r < rounds; ++r) {
        const std::int64_t t0 = bench::NowNs();
        double v = 0;
        for (int item = 0; item <= 4; ++item) {
            trace::Options options;
            options.inputs.push_back(trace::Input{0, trace::Action::Select, item, {}});
            options.inputs.push_back(trace::Input{0, trace::Action::Start, 0, {}});
            std::uint64_t last = 0;
            trace::Simulate(options, [&](const trace::Event& e) {
                line = trace::ToJson(e);
                bytes += line.size() + 1;
                ++lines;
                last = e.t;
            });
            v += double(last);
        }
        walls.push_back(double(bench::NowNs() - t0) / 1e6);
        virtualMs = v;
    }
    const double wall = bench::Summarize(walls).median;
    const double speed = virtualMs / wall;
    Row("virtual time of the five runs", Fmt("%.1f s", virtualMs / 1000));
    Row("wall time of the five runs (median of 3)", Fmt("%.1f ms", wall));
    Row("simulation speed", Fmt("%.0f x real time", speed), ">= 30000 x", speed >= 30000);
    Row("wall time per virtual millisecond", Fmt("%.3f us", 1000 * wall / virtualMs));

    // One pass with nothing pending, on the shown window.
    vcl::TSimulatedClock clock;
    vcl::SetClockDriver(&clock);
    vcl::Application.CreateForm(Form1);
    Form1->Show();
    for (int i = 0; i < 100; ++i) vcl::Application.ProcessMessages();
    const int passes = gQuick ? 200000 : 2000000;
    const std::int64_t t0 = bench::NowNs();
    for (int i = 0; i < passes; ++i) vcl::Application.ProcessMessages();
    const double ns = double(bench::NowNs() - t0) / passes;
    CloseWindow();
    vcl::SetClockDriver(nullptr);
    Row("one idle pass of ProcessMessages (simulated)", Fmt("%.0f ns", ns));
}

}  // namespace

int main(int argc, char** argv) {
    std::set<std::string> sections;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0)
            gQuick = true;
        else
            sections.insert(argv[i]);
    }
    auto want = [&](const char* s) { return sections.empty() || sections.count(s) != 0; };
    OpenWindow();
    if (want("overshoot")) Overshoot();
    if (want("run")) WholeRun();
    if (want("latency")) Latency();
    if (want("idle")) Idle();
    CloseWindow();
    if (want("sim")) SimulationSpeed();
    vcl::Application.Finalize();
    return 0;
}
