#include "trace/GifExport.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "vcl/Forms.h"
#include "vcl/Graphics.h"

namespace trace {

namespace {

// A gap longer than this would take millions of frames of one pixel.
constexpr std::uint64_t kLongestSchedule = 24ull * 60 * 60 * 1000;

bool Visible(const Event& e) {
    return e.type == Event::Set || (e.type == Event::Input && (e.input == Action::Select || e.input == Action::Start));
}

}  // namespace

bool GifExport::Open(const Options& options, std::string& error) {
    for (const Input& in : options.inputs) {
        if (in.t > kLongestSchedule) {
            error = "--gif " + options.gif + ": the schedule runs longer than a day";
            return false;
        }
    }
    noFonts_ = false;
    if (!writer_.Open(options.gif, error)) return false;
    // Without any font the cards' digits would be empty boxes: nothing is
    // written, and the application goes again as if it had never been.
    UseOffscreenPlatform();
    vcl::Application.Initialize();
    if (!vcl::CanPaintText()) {
        writer_.Abandon();
        vcl::Application.Finalize();
        noFonts_ = true;
        error = "--gif " + options.gif +
                ": no font found, the digits would be empty boxes; install one (such as "
                "fonts-dejavu-core)";
        return false;
    }
    return true;
}

bool GifExport::Run(const Options& options, const Sink& sink, std::string& error) {
    GifTakt takt(0, options.speed);
    bool dirty = true;  // the window opens at time 0
    std::uint64_t moment = 0;
    // The newest picture waits until the next one (or the end) gives its delay.
    bool pending = false;
    vcl::TBitmap waiting, painted;
    std::string failure;

    auto paint = [&](std::uint64_t t) {
        dirty = false;
        vcl::TForm* form = vcl::Application.MainForm();
        if (!failure.empty() || form == nullptr) return;
        vcl::PaintClientArea(*form, options.scale, painted);
        // A write that leaves the picture as it is (a card set to the place
        // it already has) starts no frame: the one shown goes on.
        if (pending && painted.Pixels == waiting.Pixels) return;
        // A picture that would be shown for less than the shortest delay
        // gives way to the next one, which is shown from its moment on: the
        // frames' delays still add up to the timeline's (GifTakt).
        if (pending) {
            const std::int64_t delay = takt.Naechstes(static_cast<double>(t));
            if (delay == 0) {
                std::swap(waiting, painted);
                return;
            }
            if (!writer_.AddFrame(waiting, delay, failure)) return;
        } else {
            takt.Ab(static_cast<double>(t));
        }
        std::swap(waiting, painted);
        pending = true;
    };

    Options run = options;
    run.tick = [&](std::uint64_t now) {
        if (dirty && now > moment) paint(moment);
    };
    Simulate(run, [&](const Event& e) {
        if (e.type == Event::Final) {
            if (dirty) paint(moment);
            if (pending && failure.empty()) {
                writer_.AddFrame(waiting, takt.Letztes(static_cast<double>(e.t)), failure);
            }
        } else if (Visible(e)) {
            moment = e.t;
            dirty = true;
        }
        sink(e);
    });
    if (!failure.empty()) {
        writer_.Abandon();
        error = failure;
        return false;
    }
    return writer_.Finish(error);
}

}  // namespace trace
