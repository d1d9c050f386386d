#!/usr/bin/env bash
# Cross-builds the Windows version into build-win32/ with mingw-w64:
# grafische_darstellung.exe (the program, one file, no installer),
# grafische_darstellung_trace.exe (the trace driver) and
# grafische-darstellung-windows.zip (the program and LIESMICH.txt for teachers).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/build-win32"
[[ -f "$out/build.ninja" ]] ||
  cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/src/vcl/win32/toolchain-mingw-w64.cmake" >/dev/null
cmake --build "$out" -j2
