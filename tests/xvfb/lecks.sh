#!/usr/bin/env bash
# lecks.sh PROGRAM HARNESS XFENSTER SUPPRESSIONS
#
# LeakSanitizer on the real window (run it under xvfb-run, in the sanitizer
# build): the program opened and closed, and the harness with a run of each
# procedure, a nested one and a close request during the last run. A leak
# report makes the program exit with a non-zero status.
set -uo pipefail
program="$1" harness="$2" xfenster="$3" supp="$4"
export QT_QPA_PLATFORM=xcb
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS="suppressions=$supp:print_suppressions=0"
titel="Grafische Darstellung von Sortierverfahren"
status=0

pruefe() {  # name pid
    local s
    wait "$2"
    s=$?
    if ((s == 0)); then echo "ok: $1 ends without a leak"; else echo "FAILED: $1 (status $s)"; status=1; fi
}

"$program" &
pid=$!
win=$(timeout 30 xdotool search --sync --onlyvisible --name "$titel" | head -1)
"$xfenster" close "$win"
pruefe "the program, opened and closed" "$pid"

log="$(mktemp)"
"$harness" --tempo 500 > "$log" &
pid=$!
win=$(timeout 30 xdotool search --sync --onlyvisible --name "$titel" | head -1)
xdotool windowfocus "$win"
for taste in space "Tab Right Tab space" "Tab Right Tab space" "Tab Right Tab space" "Tab Right Tab space"; do
    # shellcheck disable=SC2086
    xdotool key --delay 30 $taste
    sleep 0.1
done
xdotool mousemove --window "$win" 402 298 click 1
"$xfenster" close "$win"
pruefe "the harness after runs of all five procedures" "$pid"
grep -q '^begin item=4 ' "$log" || { echo "FAILED: Quick Sort never ran"; status=1; }
rm -f "$log"
exit $status
