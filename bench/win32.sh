#!/usr/bin/env bash
# bench/win32.sh [--quick]: the Windows build under Wine on an X server of
# its own (Xvfb), with the Wine prefix of the tests (build-win32/wine-prefix)
# and one wineserver kept running. Prints the table of figures and targets:
# the .exe's size, start-up beside a bare Win32 window, CPU and wake-ups of
# the program and the wineserver (idle; during a run with the pointer away
# from and resting on "Start"), side by side Wine at rest, a bare window
# moving one panel every 500 ms and the program during a run, the paced
# wait's overshoot and a whole run against its nominal length. About six
# minutes (--quick: three).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
w32="$root/build-win32"
quick=()
rounds=11
strecke=20
if [[ "${1:-}" == "--quick" ]]; then quick=(--quick); rounds=5; strecke=10; fi
"$root/scripts/build-win32.sh" >/dev/null
cmake --build "$w32" --target warte_win32 bare_window_win32 panel_window_win32 -- -j2 >/dev/null

source "$root/tests/lib/xvfb.sh"
source "$root/tests/lib/wine.sh"
# No process started here inherits what the caller left open.
wine_umgebung "$w32"
work="$(mktemp -d)"
aufraeumen() {
    [[ -n "${pid:-}" ]] && kill "$pid" 2>/dev/null
    wine_ende
    [[ -n "${xpid:-}" ]] && kill "$xpid" 2>/dev/null && wait "$xpid" 2>/dev/null
    rm -rf "$work"
}
trap aufraeumen EXIT
xvfb_starten 1024x768x24
wine_start
sleep 1
hz=$(getconf CLK_TCK)

echo "machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'), $(nproc) cores"
echo "system: $(uname -sr), $(wine --version), $(x86_64-w64-mingw32-g++-win32 --version | head -1), load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "| figure | measured | target | met |"
echo "|---|---|---|---|"
groesse=$(stat -c %s "$w32/grafische_darstellung.exe")
dlls=$(x86_64-w64-mingw32-objdump -p "$w32/grafische_darstellung.exe" | sed -n 's/^\s*DLL Name: //p' | tr '\n' ' ')
echo "| grafische_darstellung.exe, stripped | $((groesse / 1024)) KiB ($groesse bytes) | <= 500 KB | $([[ $groesse -le 500000 ]] && echo yes || echo no) |"
echo "| DLLs it needs | $dlls | Windows' own | |"

# --- Start-up: from the start of wine to the window mapped on the X server,
# the program and the bare window taking turns.
zeit_bis_fenster() {  # COMMAND... ; prints ms
    local t0 t1 name="$1"
    shift
    t0=$(date +%s%N)
    wine "$@" >/dev/null 2>&1 &
    pid=$!
    until xdotool search --onlyvisible --name "$name" >/dev/null 2>&1; do :; done
    t1=$(date +%s%N)
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    pid=""
    sleep 0.3
    echo $(((t1 - t0) / 1000))
}
: >"$work/start"
for ((r = 0; r < rounds; r++)); do
    p=$(zeit_bis_fenster "Grafische Darstellung von Sortierverfahren" "$w32/grafische_darstellung.exe")
    b=$(zeit_bis_fenster "Bare window" "$w32/bare_window_win32.exe")
    echo "$p $b" >>"$work/start"
done
python3 - "$work/start" <<'PY'
import statistics, sys
pairs = [tuple(map(int, l.split())) for l in open(sys.argv[1])]
p = statistics.median(a for a, _ in pairs) / 1000
b = statistics.median(b for _, b in pairs) / 1000
r = statistics.median(a / b for a, b in pairs)
print(f"| start to window mapped, program / bare Win32 window (median of {len(pairs)} pairs) | {r:.3f} (medians {p:.1f} ms / {b:.1f} ms) | <= 1.5 | {'yes' if r <= 1.5 else 'no'} |")
PY

# --- CPU and wake-ups of the program (all its threads) and the wineserver.
ticks() {  # PID: utime + stime of all threads, in clock ticks (none: 0)
    [[ -n "$1" ]] || { echo 0; return; }
    cat /proc/"$1"/task/*/stat 2>/dev/null | awk '{ sub(/^.*\) /, ""); t += $12 + $13 } END { print t + 0 }'
}
wakes() {  # PID: voluntary context switches of all threads (none: 0)
    [[ -n "$1" ]] || { echo 0; return; }
    cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ { n += $2 } END { print n + 0 }'
}
messe() {  # WHAT SECONDS TARGETCPU TARGETWAKES
    local a1 a2 s1 s2 w1 w2 v1 v2
    a1=$(ticks "$pid"); s1=$(ticks "$spid"); w1=$(wakes "$pid"); v1=$(wakes "$spid")
    sleep "$2"
    a2=$(ticks "$pid"); s2=$(ticks "$spid"); w2=$(wakes "$pid"); v2=$(wakes "$spid")
    python3 - "$1" "$2" "$hz" "$a1" "$a2" "$s1" "$s2" "$w1" "$w2" "$v1" "$v2" "$3" "$4" <<'PY'
import sys
what, secs, hz = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
a1, a2, s1, s2, w1, w2, v1, v2 = map(int, sys.argv[4:12])
cpu_target, wake_target = float(sys.argv[12]), float(sys.argv[13])
prog, server = 100 * (a2 - a1) / hz / secs, 100 * (s2 - s1) / hz / secs
wp, ws = (w2 - w1) / secs, (v2 - v1) / secs
cpu, wake = prog + server, wp + ws
print(f"| {what}: CPU, program + wineserver | {prog:.2f} % + {server:.2f} % = {cpu:.2f} % of a core | <= {cpu_target:g} % | {'yes' if cpu <= cpu_target else 'no'} |")
print(f"| {what}: wake-ups a second, program + wineserver | {wp:.1f} + {ws:.1f} = {wake:.1f} | <= {wake_target:g} | {'yes' if wake <= wake_target else 'no'} |")
PY
}
pid=""
messe "Wine alone (no program running), ${strecke} s" "$strecke" 0.1 1
wine "$w32/grafische_darstellung.exe" >/dev/null 2>&1 &
pid=$!
win=$(timeout 60 xdotool search --sync --onlyvisible --name "Grafische Darstellung von Sortierverfahren" | head -1)
xdotool mousemove 1000 700
sleep 2
messe "idle, ${strecke} s" "$strecke" 0.1 1
xdotool mousemove --window "$win" 402 298 click 1
sleep 1
xdotool mousemove 1000 700
messe "during a run, pointer away, ${strecke} s" "$strecke" 0.5 30
xdotool mousemove --window "$win" 402 298
messe "during a run, pointer resting on Start, ${strecke} s" "$strecke" 0.5 30
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=""

# --- The fair figure: side by side in one run, taking turns, Wine at rest,
# a bare window that moves one panel every 500 ms, and the program during a
# run (Tausch Sort), each alone with the same wineserver; wake-ups and CPU of
# the program and the server, summed over the turns.
zaehle() {  # PID: "ticks wakes" of the process and of the wineserver
    echo "$(ticks "$1") $(wakes "$1") $(ticks "$spid") $(wakes "$spid")"
}
turn() {  # WHAT PID: one stretch, appended to $work/turns
    local a b
    a=$(zaehle "$2")
    sleep "$strecke"
    b=$(zaehle "$2")
    echo "$1 $a $b" >>"$work/turns"
}
: >"$work/turns"
turns=$([[ ${#quick[@]} -gt 0 ]] && echo 2 || echo 3)
for ((r = 0; r < turns; r++)); do
    turn rest ""
    wine "$w32/panel_window_win32.exe" >/dev/null 2>&1 &
    pid=$!
    timeout 60 xdotool search --sync --onlyvisible --name "Bare panel window" >/dev/null
    xdotool mousemove 1000 700
    sleep 1
    turn panel "$pid"
    kill "$pid"; wait "$pid" 2>/dev/null || true
    wine "$w32/grafische_darstellung.exe" >/dev/null 2>&1 &
    pid=$!
    win=$(timeout 60 xdotool search --sync --onlyvisible --name "Grafische Darstellung von Sortierverfahren" | head -1)
    xdotool mousemove --window "$win" 402 298 click 1
    xdotool mousemove 1000 700
    sleep 1
    turn program "$pid"
    kill "$pid"; wait "$pid" 2>/dev/null || true
    pid=""
    sleep 0.5
done
python3 - "$work/turns" "$hz" "$strecke" <<'PY'
import sys
hz, secs = float(sys.argv[2]), float(sys.argv[3])
tot = {}
for line in open(sys.argv[1]):
    what, *v = line.split()
    v = list(map(int, v))
    d = [b - a for a, b in zip(v[:4], v[4:])]
    t = tot.setdefault(what, [0, 0, 0, 0, 0])
    for i in range(4):
        t[i] += d[i]
    t[4] += secs
def rates(what):
    pt, pw, st, sw, s = tot[what]
    return 100 * pt / hz / s, pw / s, 100 * st / hz / s, sw / s, int(s / secs)
for what, label in (("rest", "Wine at rest (no program)"), ("panel", "bare window, one panel moved every 500 ms"),
                    ("program", "the program during a run (Tausch Sort)")):
    pc, pw, sc, sw, n = rates(what)
    print(f"| {label}, {n} × {secs:g} s: program + wineserver | {pc:.2f} % + {sc:.2f} % = {pc + sc:.2f} % of a core; "
          f"{pw:.1f} + {sw:.1f} = {pw + sw:.1f} wake-ups a second | | |")
bc, bw, bsc, bsw, _ = rates("panel")
pc, pw, sc, sw, _ = rates("program")
rw, rc = (pw + sw) / (bw + bsw), (pc + sc) / max(bc + bsc, 1e-9)
print(f"| the run against the bare window, wake-ups (program + server) | {rw:.2f} × | ≤ 1.1 × | {'yes' if rw <= 1.1 else 'no'} |")
print(f"| the run against the bare window, CPU (program + server) | {rc:.2f} × | ≤ 1.1 × | {'yes' if rc <= 1.1 else 'no'} |")
print(f"| the program's own wake-ups during a run | {pw:.1f} a second | ≤ 20 | {'yes' if pw <= 20 else 'no'} |")
PY

# --- The paced wait and a whole run.
wine "$w32/warte_win32.exe" "${quick[@]}" 2>/dev/null | grep '^|'
