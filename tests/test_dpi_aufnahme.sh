#!/usr/bin/env bash
# test_dpi_aufnahme.sh SCALE OUTDIR DETECTOR COMMAND...
# Runs inside an X server (xvfb-run): starts COMMAND (the program, with the
# scale it is to open at set by the command itself), grabs its window as it
# opens (OUTDIR/offen.xwd), clicks "Start" (Tausch Sort) where it stands at
# SCALE and grabs again as soon as the first card has dropped below the row
# (OUTDIR/gesenkt.xwd). DETECTOR STATE FILE SCALE says whether a grab shows a
# state.
set -euo pipefail
scale="$1" out="$2" detector="$3"
shift 3
title='Mirelo  ;  Grafische Darstellung von Sortierverfahren'
env -u QT_SCALE_FACTOR QT_QPA_PLATFORM=xcb "$@" & pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
wid=$(timeout 60 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1)
[[ -n "$wid" ]] || { echo "no window titled '$title'" >&2; exit 1; }

# Grabs until the picture shows STATE; 1200 tries at most.
grab_until() {
  local state="$1" file="$out/$1.xwd"
  for ((i = 0; i < 1200; i++)); do
    xwd -silent -id "$wid" -out "$file"
    if "$detector" "$state" "$file" "$scale"; then return 0; fi
  done
  echo "the window never showed the state '$state'" >&2
  return 1
}

grab_until offen
# "Start" at its middle: Left 365 + 75/2, Top 286 + 24/2, in device pixels.
xdotool mousemove --window "$wid" $((402 * scale)) $((298 * scale)) click 1
grab_until gesenkt
