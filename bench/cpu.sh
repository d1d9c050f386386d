#!/usr/bin/env bash
# Builds the browser version and prints what the program page costs during a
# run in Chromium, Firefox and WebKit against each engine's floor page
# (about 3 minutes).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/build-web.sh" >/dev/null
"$root/scripts/setup-web.sh"
node "$root/bench/cpu.mjs" "$root/build-web" "$@"
