// A run as an animated GIF: the real window, offscreen on the simulated
// clock, painted at every virtual moment in which something visible
// happened (the writes of one moment make one frame), each frame shown for
// the virtual time until the next one.
#pragma once

#include <cstdint>
#include <string>

#include "trace/GifWriter.h"
#include "trace/Simulation.h"

namespace trace {

class GifExport {
public:
    // Prepares the file named by options.gif (nothing runs yet). On failure
    // returns false with a one-line message, and no file is left behind.
    bool Open(const Options& options, std::string& error);
    // Runs the program as Simulate does, every event going on to sink, and
    // writes the frames as they come; then the file takes its place.
    bool Run(const Options& options, const Sink& sink, std::string& error);
    // Frames written so far.
    int Frames() const { return writer_.Frames(); }
    // After a failure of the file: what failed (see GifWriter).
    GifProblem Problem() const { return noFonts_ ? GifProblem::NoFonts : writer_.Problem(); }
    int Cause() const { return noFonts_ ? 0 : writer_.Cause(); }

private:
    bool noFonts_ = false;
    GifWriter writer_;
};

}  // namespace trace
