#!/usr/bin/env bash
# Builds the browser version into build-web/: grafische_darstellung.html (one
# self-contained page) and grafische_darstellung_trace.js (the trace driver
# for node).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# Debian's emcc finds its JavaScript parser among the system's node modules.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
[[ -f "$root/build-web/build.ninja" ]] ||
  emcmake cmake -S "$root" -B "$root/build-web" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build-web" -j2
