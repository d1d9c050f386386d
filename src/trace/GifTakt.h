// When the pictures of an animated GIF become frames and how long each one
// stays: the one rule of the desktop's export (GifExport.cpp) and of the
// Zeitleiste's (Zeitleiste.cpp gives it to the page). A picture that would
// be shown for less than kShortestGifDelay gives way to the next one, which
// is shown from its own moment on; the last one stays kGifHoldMs longer.
// Delays are hundredths of a second at the speed, counted from the part's
// start, so that they add up to the part's time.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace trace {

// The shortest delay a frame gets, in hundredths of a second: browsers
// show a frame of a shorter delay for a tenth.
constexpr std::int64_t kShortestGifDelay = 2;

// The last picture stays this long (virtual milliseconds) before the
// animation starts over, so the sorted row can be seen.
constexpr std::uint64_t kGifHoldMs = 3000;

class GifTakt {
public:
    // A part that starts at virtual time from (ms), played at speed.
    GifTakt(double from, double speed) : from_(from), speed_(speed), shownFrom_(from) {}
    // The picture waiting to be written shows from moment t on.
    void Ab(double t) { shownFrom_ = t; }
    // A new picture shows from moment t on: returns the delay with which
    // the waiting picture is written now (the new one waits from t on), or
    // 0 when the waiting one would be shown too briefly and the new one
    // takes its place.
    std::int64_t Naechstes(double t) {
        const std::int64_t delay = Hundertstel(t) - Hundertstel(shownFrom_);
        if (delay < kShortestGifDelay) return 0;
        shownFrom_ = t;
        return delay;
    }
    // The delay of the waiting picture when the part ends at time end.
    std::int64_t Letztes(double end) const {
        return std::max(kShortestGifDelay, Hundertstel(end + kGifHoldMs) - Hundertstel(shownFrom_));
    }

private:
    std::int64_t Hundertstel(double t) const { return std::llround((t - from_) / (10 * speed_)); }

    double from_;
    double speed_;
    double shownFrom_;
};

// A frame of a part: the picture of moment t, shown for delay hundredths.
struct GifBild {
    double t;
    std::int64_t delay;
};

// The frames of the part from a to b (the marks in either order) of a run
// whose picture changes at moments (ascending), at speed.
inline std::vector<GifBild> GifPlan(const std::vector<std::uint64_t>& moments, double a, double b, double speed) {
    if (a > b) std::swap(a, b);
    GifTakt takt(a, speed);
    std::vector<GifBild> frames;
    double bild = a;
    for (std::uint64_t m : moments) {
        const double t = static_cast<double>(m);
        if (t <= a) continue;
        if (t > b) break;
        const std::int64_t delay = takt.Naechstes(t);
        if (delay > 0) frames.push_back({bild, delay});
        bild = t;
    }
    frames.push_back({bild, takt.Letztes(b)});
    return frames;
}

}  // namespace trace
