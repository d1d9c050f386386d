#!/usr/bin/env bash
# wine_fenster.sh PROGRAM.exe FENSTER_SCHLIESSEN: on the X display given,
# starts the program under Wine, waits for its window (found by title),
# asks it to close and waits until the program ends.
set -euo pipefail
exe="$1" schliessen="$2"
title='Mirelo  ;  Grafische Darstellung von Sortierverfahren'
wineboot -i >/dev/null 2>&1 || true
wine "$exe" & pid=$!
wid=$(timeout 120 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1) || true
[[ -n "$wid" ]] || { echo "wine_fenster: no window titled '$title'"; kill "$pid" 2>/dev/null; wineserver -k || true; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$wid")"
echo "$(basename "$exe") under Wine: window $wid, $(xdotool getwindowname "$wid"), ${WIDTH}x${HEIGHT}"
"$schliessen" "$wid"
if ! timeout 60 tail --pid="$pid" -f /dev/null; then
  echo "wine_fenster: the program did not end after the close request"; kill "$pid"; wineserver -k || true; exit 1
fi
wait "$pid" || { status=$?; echo "wine_fenster: the program ended with status $status"; wineserver -w; exit 1; }
echo "the program ended after the close request"
wineserver -w
