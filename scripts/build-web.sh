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
# Asyncify warns of a pattern of its list of functions that never sleep
# that matches nothing (src/zeitleiste/CMakeLists.txt): the list must stay true.
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
cmake --build "$root/build-web" -j2 2>&1 | tee "$log"
if grep -q "non-matching pattern" "$log"; then
  echo "build-web: a pattern of GD_ASYNCIFY_NEVER_SLEEP (src/zeitleiste/CMakeLists.txt) matches no function; remove it"
  exit 1
fi
