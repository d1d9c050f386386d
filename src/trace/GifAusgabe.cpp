// The desktop's picture of a run: the GIF export.
#include "trace/GifAusgabe.h"

#include "trace/GifExport.h"

namespace trace {

struct GifAusgabe::Impl {
    GifExport gif;
};

GifAusgabe::GifAusgabe() : impl_(std::make_unique<Impl>()) {}
GifAusgabe::~GifAusgabe() = default;

bool GifAusgabe::Open(const Options& options, std::string& error) { return impl_->gif.Open(options, error); }

bool GifAusgabe::Run(const Options& options, const Sink& sink, std::string& error) {
    return impl_->gif.Run(options, sink, error);
}

}  // namespace trace
