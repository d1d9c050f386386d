// Linked into the start-up subjects: when BENCH_FRAME_FD names a file
// descriptor, the first time the event loop goes idle after a top-level
// window was painted, writes the monotonic time in nanoseconds to it and
// ends the process at once.
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

int gFd = -1;
bool gPainted = false;

void Report() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    char buf[32];
    const int n = std::snprintf(buf, sizeof buf, "%lld\n", (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec);
    if (write(gFd, buf, std::size_t(n)) != n) _exit(3);
    _exit(0);
}

class PaintWatcher : public QObject {
protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (!gPainted && e->type() == QEvent::Paint && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow()) {
            gPainted = true;
            // The frame is finished once the loop has nothing left to do.
            QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, Report);
        }
        return false;
    }
};

void InstallProbe() {
    const char* fd = std::getenv("BENCH_FRAME_FD");
    if (fd == nullptr) return;
    gFd = std::atoi(fd);
    QCoreApplication::instance()->installEventFilter(new PaintWatcher);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallProbe)
