#!/usr/bin/env bash
# Builds the browser version and prints how the program page keeps its pace
# in Chromium, Firefox and WebKit, side by side (about 2 1/2 minutes).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/build-web.sh" >/dev/null
"$root/scripts/setup-web.sh"
node "$root/bench/takt.mjs" "$root/build-web" "$@"
