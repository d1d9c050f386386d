#!/usr/bin/env bash
# Installs the page tests' npm packages as the lock file pins them:
# playwright-core, puppeteer-core and selenium-webdriver, which drive the
# system's Chromium, Firefox and WebKit and download no browser, and
# scorm-again, a learning platform's SCORM 1.2 run-time that the
# package's test runs against.
# npm comes from Debian unless the machine's Node.js brings its own.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if ! command -v npm >/dev/null; then
  echo "setup-web: installing npm"
  sudo_cmd=()
  [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends npm
fi
cd "$root/tests/web"
if ! cmp -s package-lock.json node_modules/.gd-installed-lock 2>/dev/null; then
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 PUPPETEER_SKIP_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund --loglevel=error
  cp package-lock.json node_modules/.gd-installed-lock
fi
