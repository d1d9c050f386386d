// Linked into the console programs: stdout and stderr in binary mode, so
// every line ends in LF as on Linux, not in CR LF, and the output is the
// same bytes on both systems.
#include <fcntl.h>
#include <io.h>

#include <cstdio>

namespace {
const bool gBinary = [] {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    return true;
}();
}  // namespace
