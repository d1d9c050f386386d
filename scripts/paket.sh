#!/usr/bin/env bash
# paket.sh: builds what the package installs (the program, the GIF command
# and the pages of the browser build) and makes the Debian package in
# build/pakete/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
[[ -f "$root/build/build.ninja" ]] ||
  cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" --target grafische_darstellung sortierverfahren-gif
# The package holds the two pages of the browser build as well.
"$root/scripts/build-web.sh" >/dev/null
rm -f "$root"/build/pakete/grafische-darstellung_*.deb
(cd "$root/build" && cpack -G DEB >/dev/null)
debs=("$root"/build/pakete/grafische-darstellung_*.deb)
[[ -f "${debs[0]}" ]] || { echo "paket.sh: cpack made no package" >&2; exit 1; }
echo "Das Paket: ${debs[0]}"
echo "Installieren: sudo apt-get install ${debs[0]}"
echo "Entfernen:    sudo apt-get remove grafische-darstellung"
