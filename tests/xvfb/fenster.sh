#!/usr/bin/env bash
# fenster.sh HARNESS XFENSTER
#
# The real window on an X server (run it under xvfb-run), driven as a user
# would: mouse clicks and keys through the X server (xdotool), the close
# request and minimising as a window manager sends them (xfenster). The
# harness is the program with a faster tick counter and a log of runs (see
# fenster_harness.cpp). Each check waits for a log line for at most
# $GRENZE seconds; that bound is generous and only stops a hung test.
set -uo pipefail
harness="$1"
xfenster="$2"
export QT_QPA_PLATFORM=xcb
GRENZE=${GRENZE:-30}
source "$(dirname "${BASH_SOURCE[0]}")/warten.sh"
work="$(mktemp -d)"
trap 'kill "${pid:-}" 2>/dev/null; rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../lib/zaehlen.sh"

# Starts the harness (with a second argument: on Qt's default platform, as
# on a desktop, QT_QPA_PLATFORM unset); sets pid, log and win.
starte() {
    log="$work/log.$RANDOM"
    if [[ -n "${2:-}" ]]; then
        env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY "$harness" --tempo "$1" > "$log" 2> "$log.err" &
    else
        "$harness" --tempo "$1" > "$log" 2> "$log.err" &
    fi
    pid=$!
    win=$(timeout "$GRENZE" xdotool search --sync --onlyvisible --name "Grafische Darstellung von Sortierverfahren" | head -1)
    warte_auf '^ready$' || return 1
    [[ -n "$win" ]]
}


klicke_start() { xdotool mousemove --window "$win" 402 298 click 1; }  # the middle of "Start"
zaehle() { grep -c -E "$1" "$log"; }

# --- A click during a wait is handled when it comes, not when the wait is
# over: at a tenth of the normal pace the run's first wait lasts ten
# seconds, and a click on "Start" inside it begins a nested run within two
# (a loose bound; it takes milliseconds). On Qt's default platform.
if starte 0.1 default; then
    klicke_start
    warte_auf '^begin item=0 depth=1$' || fail "no run after a click on Start"
    sleep 0.5
    von=$(date +%s%N)
    klicke_start
    for ((i = 0; i < 400; i++)); do
        (($(zaehle '^begin item=0 depth=2$') > 0)) && break
        sleep 0.01
    done
    ms=$((($(date +%s%N) - von) / 1000000))
    if (($(zaehle '^begin item=0 depth=2$') > 0 && ms < 2000)); then
        ok "a click during a wait of ten seconds begins a nested run at once ($ms ms)"
    else
        fail "a click during a wait of ten seconds began no nested run within two seconds ($ms ms): $(tail -2 "$log" | tr '\n' ' ')"
    fi
    kill "$pid"
    wait "$pid" 2>/dev/null
else
    fail "the window did not open on Qt's default platform: $(head -c 600 "$log.err")"
fi

# --- Clicks on "Start" during a run start nested runs; a close request during
# a run leaves the window shown and working until the runs end, then the
# program ends by itself.
if starte 40; then
    klicke_start
    warte_auf '^begin item=0 depth=1$' && ok "a click on Start begins a run" || fail "no run after a click on Start"
    klicke_start
    warte_auf '^begin item=0 depth=2$' && ok "a click during the run begins a nested run" || fail "no nested run"
    "$xfenster" close "$win"
    sleep 0.3
    if kill -0 "$pid" 2>/dev/null && "$xfenster" shown "$win" && (($(zaehle '^end depth=1') == 0)); then
        ok "after a close request during a run the window is still shown"
    else
        fail "the close request ended the run or hid the window"
    fi
    klicke_start
    warte_auf '^begin item=0 depth=[23]$' 2 && ok "after the close request a click still begins a nested run" ||
        fail "the window stopped taking clicks after the close request"
    if warte_auf_ende; then
        [[ "$ende_status" == 0 ]] && ok "the program ends by itself with status 0" ||
            fail "the program ended with status $ende_status"
        if (($(zaehle '^end ') == 3)) && [[ "$(tail -2 "$log" | tr '\n' ' ')" =~ ^end\ depth=1\ .*\ exit\ $ ]]; then
            ok "it ends right after the outermost run, not before"
        else
            fail "the end came out of order: $(tail -4 "$log" | tr '\n' ' ')"
        fi
    else
        fail "the program did not end after the runs"
    fi
else
    fail "the window did not open"
fi

# --- Resizing and minimising during a run do not stop it: the run plays all
# its waits (Tausch Sort: 102500 ms, here about five seconds).
if starte 20; then
    klicke_start
    warte_auf '^begin item=0 depth=1$' || fail "no run after a click on Start"
    xdotool windowsize --sync "$win" 400 250
    xdotool windowsize --sync "$win" 700 500
    "$xfenster" minimise "$win"
    for ((i = 0; i < GRENZE * 20; i++)); do "$xfenster" shown "$win" || break; sleep 0.05; done
    if "$xfenster" shown "$win"; then fail "the window is still shown after minimising"; fi
    "$xfenster" restore "$win"
    (($(zaehle '^end ') == 0)) || fail "the run ended before the window was restored: the machine was too slow to test this"
    warte_auf '^end depth=1 waited=102500$' && ok "resized and minimised, the run plays to its end" ||
        fail "the run did not play to its end: $(tail -2 "$log" | tr '\n' ' ')"
    "$xfenster" shown "$win" && ok "the window is shown again after restoring" || fail "the window stays hidden"
    klicke_start
    warte_auf '^begin item=0 depth=1$' 2 && ok "after resizing, Start is where it was" ||
        fail "after resizing, a click on the place of Start begins no run"
    "$xfenster" close "$win"
    warte_auf_ende && [[ "$ende_status" == 0 ]] && (($(zaehle '^end depth=1 waited=205000$') == 1)) &&
        ok "closed during the second run, the program ends after it" || fail "the second run did not end the program"
else
    fail "the window did not open"
fi

# --- Keyboard only: Tab between "Start" and the selected item, the arrow keys
# choose, Space and Enter start. Every procedure is chosen and started.
if starte 400; then
    xdotool windowfocus --sync "$win" 2>/dev/null || xdotool windowfocus "$win"
    taste() { xdotool key --delay 40 "$@"; }
    taste space
    warte_auf '^begin item=0 ' && ok "Space on Start starts Tausch Sort" || fail "Space did not start item 0"
    taste Tab Right Tab Return
    warte_auf '^begin item=1 ' && ok "Tab, Right, Tab, Return starts Bubble Sort" || fail "no run of item 1"
    taste Tab Down Tab KP_Enter
    warte_auf '^begin item=2 ' && ok "Tab, Down, Tab, keypad Enter starts Auswählen Sort" || fail "no run of item 2"
    taste Tab Right Tab space
    warte_auf '^begin item=3 ' && ok "Tab, Right, Tab, Space starts Einfügen Sort" || fail "no run of item 3"
    taste Tab Left Left Left Left Tab Return
    warte_auf '^begin item=4 ' && ok "Left wraps from the first item to Quick Sort" || fail "no run of item 4"
    warte_auf '^end depth=1 ' "$(zaehle ' depth=1$')" || fail "the runs did not end"
    "$xfenster" close "$win"
    warte_auf_ende && [[ "$ende_status" == 0 ]] && [[ "$(tail -1 "$log")" == exit ]] &&
        ok "a close request while idle ends the program" || fail "a close request while idle did not end the program"
else
    fail "the window did not open"
fi

ende xvfb
