#!/usr/bin/env bash
# test_dpi_aufnahme.sh PROGRAM SCALE OUTDIR DETECTOR
# Runs inside an X server (xvfb-run): starts PROGRAM at QT_SCALE_FACTOR=SCALE,
# grabs its window as it opens (OUTDIR/offen.xwd), clicks "Start" (Tausch
# Sort) and grabs again as soon as the first card has dropped below the row
# (OUTDIR/gesenkt.xwd). DETECTOR MODE FILE says whether a grab shows a state.
set -euo pipefail
program="$1" scale="$2" out="$3" detector="$4"
title='Mirelo  ;  Grafische Darstellung von Sortierverfahren'
QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$scale" "$program" & pid=$!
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
