// POSIX functions the Windows C library lacks, on the system's own.
#include <windows.h>

#include <cstdlib>
#include <ctime>

extern "C" int setenv(const char* name, const char* value, int overwrite) {
    if (name == nullptr || *name == '\0' || value == nullptr) return -1;
    if (!overwrite && std::getenv(name) != nullptr) return 0;
    return _putenv_s(name, value) == 0 ? 0 : -1;
}

// The clock behind the program's tick counter. The monotonic clock is the
// high-resolution performance counter, as the kernel's monotonic clock is on
// Linux: the system's own GetTickCount advances in steps of 10 to 16 ms and
// would make every wait up to that much late.
extern "C" int clock_gettime(clockid_t clock, struct timespec* ts) {
    if (ts == nullptr) return -1;
    if (clock == CLOCK_REALTIME) {
        FILETIME ft;
        GetSystemTimePreciseAsFileTime(&ft);
        const unsigned long long t =
            ((static_cast<unsigned long long>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime) - 116444736000000000ULL;
        ts->tv_sec = static_cast<time_t>(t / 10000000);
        ts->tv_nsec = static_cast<long>(t % 10000000) * 100;
        return 0;
    }
    static const long long frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f.QuadPart;
    }();
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    ts->tv_sec = static_cast<time_t>(c.QuadPart / frequency);
    ts->tv_nsec = static_cast<long>((c.QuadPart % frequency) * 1000000000LL / frequency);
    return 0;
}
