// A build that draws nothing writes no picture: --gif is refused before
// anything runs.
#include "trace/GifAusgabe.h"

namespace trace {

struct GifAusgabe::Impl {};

GifAusgabe::GifAusgabe() = default;
GifAusgabe::~GifAusgabe() = default;

bool GifAusgabe::Open(const Options&, std::string& error) {
    error = "--gif: this build writes no pictures; use the desktop's driver";
    return false;
}

bool GifAusgabe::Run(const Options& options, const Sink& sink, std::string&) {
    Simulate(options, sink);
    return true;
}

}  // namespace trace
