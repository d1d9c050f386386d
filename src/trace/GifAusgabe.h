// The run's animated picture (--gif) as the trace driver writes it. The
// desktop's build paints it (GifExport.cpp); a build that draws nothing (the
// browser's driver for node, the Windows driver) refuses it
// (GifAusgabe_ohne.cpp).
#pragma once

#include <memory>
#include <string>

#include "trace/Simulation.h"

namespace trace {

class GifAusgabe {
public:
    GifAusgabe();
    ~GifAusgabe();
    // Prepares the file named by options.gif (nothing runs yet). On failure
    // returns false with a one-line message, and no file is left behind.
    bool Open(const Options& options, std::string& error);
    // Runs the program as Simulate does, every event going on to sink, and
    // writes the picture; false with a one-line message when it failed.
    bool Run(const Options& options, const Sink& sink, std::string& error);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace trace
