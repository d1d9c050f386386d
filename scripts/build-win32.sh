#!/usr/bin/env bash
# Cross-builds the Windows version into build-win32/ with mingw-w64:
# grafische_darstellung.exe (the program, one file, no installer),
# grafische_darstellung_trace.exe (the trace driver) and
# grafische-darstellung-windows.zip (the program, the Zeitleiste page and
# LIESMICH.txt for teachers, the same bytes every build). The page comes
# from the browser build in $GD_WEB_PAGES (default build-web/, made by
# scripts/build-web.sh).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/build-win32"
[[ -f "$out/build.ninja" ]] ||
  cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/src/vcl/win32/toolchain-mingw-w64.cmake" >/dev/null
cmake --build "$out" -j2

# The zip: LIESMICH.txt with Windows' line ends and a byte-order mark, so
# every Notepad shows the umlauts; packed by scripts/zip_fest.py, dated
# SOURCE_DATE_EPOCH.
paket="$out/zip/grafische-darstellung"
rm -rf "$out/zip"
mkdir -p "$paket"
cp "$out/grafische_darstellung.exe" "$paket/"
seiten="${GD_WEB_PAGES:-$root/build-web}"
[[ -f "$seiten/zeitleiste.html" ]] ||
  { echo "build-win32.sh: $seiten/zeitleiste.html is missing: build the pages first (scripts/build-web.sh)" >&2; exit 1; }
cp "$seiten/zeitleiste.html" "$paket/"
{ printf '\xef\xbb\xbf'; sed 's/$/\r/' "$root/packaging/windows/LIESMICH.txt"; } >"$paket/LIESMICH.txt"
python3 "$root/scripts/zip_fest.py" "$out/zip" "$out/grafische-darstellung-windows.zip"
