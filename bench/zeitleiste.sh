#!/usr/bin/env bash
# Builds the browser version and prints the Zeitleiste page's figures in
# headless Chromium.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/build-web.sh" >/dev/null
"$root/scripts/setup-web.sh"
node "$root/bench/zeitleiste.mjs" "$root/build-web"
