#!/usr/bin/env bash
# anzeige.sh HARNESS XFENSTER PROGRAM
#
# The program and its display: started without one, the display lost (the X
# server ends, or xkill cuts the program's connection) while idle and during
# a run, the window destroyed from outside, the window's place on screens of
# several sizes and scales, and its outer size inside a window manager's
# frame. Each case has an X server of its own (Xvfb picks a free display
# number). The harness is the program with a faster tick counter and a log of
# its runs (see fenster_harness.cpp). Waits are bounded by $GRENZE seconds;
# that bound only stops a hung test.
set -uo pipefail
harness="$1"
xfenster="$2"
program="$3"
export QT_QPA_PLATFORM=xcb
GRENZE=${GRENZE:-30}
source "$(dirname "${BASH_SOURCE[0]}")/warten.sh"
work="$(mktemp -d)"
pid="" xpid="" wmpid=""
trap 'kill $pid $wmpid $xpid 2>/dev/null; rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../lib/zaehlen.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../lib/xvfb.sh"
LOST="grafische_darstellung: die Verbindung zum Bildschirm ist abgerissen (der X-Server wurde beendet oder hat sie getrennt)"

# Starts an X server with a screen of the given size (tests/lib/xvfb.sh) and
# waits until it answers a client; sets DISPLAY and xpid. The probe is the
# server's last client, which -noreset keeps from being refused.
server() {
    local i
    xvfb_starten "$1" || return 1
    for ((i = 0; i < GRENZE * 20; i++)); do
        "$xfenster" wm 0 2>/dev/null
        (($? != 2)) && return 0  # it answered
        sleep 0.05
    done
    echo "the X server on $DISPLAY does not answer"
    return 1
}

# Starts a window manager on the display; sets wmpid.
fenstermanager() {
    local i
    openbox --sm-disable >"$work/wm.log" 2>&1 &
    wmpid=$!
    for ((i = 0; i < GRENZE * 20; i++)); do
        "$xfenster" wm 0 && return 0
        kill -0 "$wmpid" 2>/dev/null || break
        sleep 0.05
    done
    echo "openbox: $(head -c 600 "$work/wm.log")"
    return 1
}

stoppe() {
    kill $pid $wmpid $xpid 2>/dev/null
    wait $pid $wmpid $xpid 2>/dev/null
    pid="" wmpid="" xpid=""
}

# Starts the harness (or, with a second argument, that program); sets pid, log, err and win.
starte() {
    log="$work/log.$RANDOM"
    err="$log.err"
    if [[ -n "${2:-}" ]]; then "$2" >"$log" 2>"$err" & else "$harness" --tempo "$1" >"$log" 2>"$err" & fi
    pid=$!
    win=$(timeout "$GRENZE" xdotool search --sync --onlyvisible --name "Grafische Darstellung von Sortierverfahren" | head -1)
    [[ -n "${2:-}" ]] || warte_auf '^ready$' || return 1
    [[ -n "$win" ]]
}


klicke_start() { xdotool mousemove --window "$win" 402 298 click 1; }

# --- No display: one line that says so and how to set one, status 1.
# Both with QT_QPA_PLATFORM=xcb and, as on a desktop, unset (Qt's default).
for fall in unset unreachable "unset default" "unreachable default"; do
    server 640x480x24
    stoppe  # its number is free now: nothing answers there
    ohne=()
    [[ $fall == *default ]] && ohne=(-u QT_QPA_PLATFORM -u WAYLAND_DISPLAY)
    if [[ $fall == unset* ]]; then
        env "${ohne[@]}" -u DISPLAY "$program" >"$work/out" 2>"$work/err"
    else
        env "${ohne[@]}" "$program" >"$work/out" 2>"$work/err"
    fi
    status=$?
    erwartet="grafische_darstellung: kein Bildschirm gefunden: DISPLAY ist nicht gesetzt; das Programm auf dem Desktop starten oder DISPLAY setzen (etwa DISPLAY=:0)"
    [[ $fall == unreachable* ]] &&
        erwartet="grafische_darstellung: kein Bildschirm gefunden: keine Verbindung zu DISPLAY=$DISPLAY; das Programm auf dem Desktop starten oder DISPLAY auf einen laufenden Bildschirm setzen"
    if [[ $status == 1 && "$(cat "$work/err")" == "$erwartet" ]]; then
        ok "no display ($fall): one line and status 1"
    else
        fail "no display ($fall): status $status, stderr: $(head -c 600 "$work/err")"
    fi
done

# --- A platform Qt cannot use (Wayland without Qt's plugin for it, or no
# compositor; a misspelt name): one line that names it and what helps,
# status 1, instead of Qt's abort.
for plattform in wayland xbc; do
    env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=$plattform "$program" >"$work/out" 2>"$work/err"
    status=$?
    zeile="grafische_darstellung: startet nicht: Qt kann die Anzeige QT_QPA_PLATFORM=$plattform nicht nutzen "
    if [[ $status == 1 && $(wc -l <"$work/err") == 1 && "$(cat "$work/err")" == "$zeile"*"das Paket qt6-wayland installieren" ]]; then
        ok "QT_QPA_PLATFORM=$plattform: one line and status 1"
    else
        fail "QT_QPA_PLATFORM=$plattform: status $status, stderr: $(head -c 600 "$work/err")"
    fi
done

# --- A session bus that takes connections and never answers (a bus of the
# test's own): Qt would wait for it forever before the window opens. The
# window opens within a few seconds (the bound is loose), one line says the
# bus is set aside, and a close request ends the program; with Qt's
# accessibility switched on as well.
bus="$work/bus"
python3 -c '
import socket, sys
s = socket.socket(socket.AF_UNIX)
s.bind(sys.argv[1])
s.listen(64)
open(sys.argv[2], "w").close()
taken = []
while True:
    taken.append(s.accept()[0])  # held open, never answered
' "$bus" "$bus.bereit" &
buspid=$!
trap 'kill $pid $wmpid $xpid $buspid 2>/dev/null; rm -rf "$work"' EXIT
for ((i = 0; i < GRENZE * 20; i++)); do [[ -e "$bus.bereit" ]] && break; sleep 0.05; done
for a11y in 0 1; do
    fall="a session bus that never answers (accessibility always on: $a11y)"
    server 1024x768x24
    log="$work/bus.log" err="$work/bus.err"
    DBUS_SESSION_BUS_ADDRESS="unix:path=$bus" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=$a11y "$program" >"$log" 2>"$err" &
    pid=$!
    win=$(timeout 10 xdotool search --sync --onlyvisible --name "Grafische Darstellung von Sortierverfahren" | head -1)
    zeile="grafische_darstellung: der Sitzungsbus (DBUS_SESSION_BUS_ADDRESS=unix:path=$bus) antwortet nicht; das Programm startet ohne ihn, ein Bildschirmleser kann das Fenster darum nicht vorlesen"
    if [[ -n "$win" && "$(cat "$err")" == "$zeile" ]]; then
        ok "$fall: the window opens, one line says so"
        "$xfenster" close "$win"
        warte_auf_ende && [[ $ende_status == 0 ]] || fail "$fall: a close request did not end the program"
    else
        fail "$fall: window '${win}' within 10 s, stderr: $(head -c 600 "$err")"
    fi
    stoppe
done
kill $buspid 2>/dev/null
wait $buspid 2>/dev/null

# --- The display lost, idle and during a run: one line, status 1, no crash.
for wie in xkill server; do
    for wann in idle run; do
        fall="the display lost by $wie ($wann)"
        server 1024x768x24
        if ! starte 20; then
            fail "$fall: the window did not open"
            stoppe
            continue
        fi
        if [[ $wann == run ]]; then
            klicke_start
            warte_auf '^begin item=0 depth=1$' || fail "$fall: no run after a click on Start"
        fi
        if [[ $wie == xkill ]]; then xkill -id "$win" >/dev/null 2>&1; else kill "$xpid"; fi
        if warte_auf_ende; then
            if [[ $ende_status == 1 && "$(cat "$err")" == "$LOST" ]]; then
                ok "$fall: one line and status 1"
            else
                fail "$fall: status $ende_status, stderr: $(head -c 600 "$err")"
            fi
        else
            fail "$fall: the program lives on"
        fi
        stoppe
    done
done

# --- The window destroyed from outside (no close request): the program ends
# as after a close, at once when idle, after the run during one.
for wann in idle run; do
    fall="the window destroyed from outside ($wann)"
    server 1024x768x24
    if starte 20; then
        if [[ $wann == run ]]; then
            klicke_start
            warte_auf '^begin item=0 depth=1$' || fail "$fall: no run after a click on Start"
        fi
        "$xfenster" destroy "$win"
        if warte_auf_ende; then
            ende="exit"
            [[ $wann == run ]] && ende="end depth=1 waited=102500 exit"
            if [[ $ende_status == 0 && "$(grep -E '^(end|exit)' "$log" | tr '\n' ' ')" == "$ende " ]]; then
                ok "$fall: ends as after a close"
            else
                fail "$fall: status $ende_status, log: $(tail -3 "$log" | tr '\n' ' ')"
            fi
        else
            fail "$fall: the program lives on without its window"
        fi
    else
        fail "$fall: the window did not open"
    fi
    stoppe
done

# --- The window's place and outer size: its designed place (306,293) where
# the whole window fits on the screen, else moved just enough to fit; with a
# window manager's frame the outer size stays 632x426 (at scale 1).
while read -r groesse skala wm erwartet; do
    fall="a screen of $groesse at scale $skala, window manager: $wm"
    server "$groesse"
    if [[ $wm == ja ]] && ! fenstermanager; then
        fail "$fall: the window manager did not start"
        stoppe
        continue
    fi
    if QT_SCALE_FACTOR=$skala starte 1 "$program"; then
        aussen=""
        for ((i = 0; i < GRENZE * 20; i++)); do
            aussen="$("$xfenster" outer "$win")"
            [[ "$aussen" == "$erwartet" ]] && break
            sleep 0.05
        done
        [[ "$aussen" == "$erwartet" ]] && ok "$fall: outer place and size $aussen" ||
            fail "$fall: outer place and size $aussen, expected $erwartet"
        if [[ $wm == ja ]]; then
            innen=$(xdotool getwindowgeometry "$win" | sed -n 's/.*Geometry: //p')
            [[ "$innen" != 632x426 ]] && ok "$fall: the frame is drawn, the client area $innen is what is left" ||
                fail "$fall: no frame around the client area $innen"
        fi
        "$xfenster" close "$win"
        warte_auf_ende || fail "$fall: a close request did not end the program"
    else
        fail "$fall: the window did not open"
    fi
    stoppe
done <<'TABELLE'
1024x768x24 1 nein 306 293 632 426
800x600x24 1 nein 168 174 632 426
1920x1080x24 2 nein 612 228 1264 852
1024x768x24 1 ja 306 293 632 426
800x600x24 1 ja 168 174 632 426
TABELLE

# --- The menu entry's projector action, run as the menu runs it, inside a
# window manager: the largest scale of 2 and 1.5 at which the whole window
# (632 x 426 at scale 1, its frame included) fits the screen, else 1; the
# whole window lies on the screen. A frame drawn at a scale that is no whole
# number may leave the outer size up to 2 pixels short.
launcher="$(dirname "${BASH_SOURCE[0]}")/../../packaging/de.sortierverfahren.grafische_darstellung.desktop"
read -ra beamer <<<"$(awk '/^\[/ { g = ($0 == "[Desktop Action beamer]") } g && /^Exec=/ { sub(/^Exec=/, ""); print; exit }' "$launcher")"
for i in "${!beamer[@]}"; do [[ "${beamer[$i]}" == grafische_darstellung ]] && beamer[$i]="$program"; done
while read -r breite hoehe skala; do
    fall="the projector action on a screen of ${breite}x$hoehe with a window manager"
    server "${breite}x${hoehe}x24"
    if ! fenstermanager; then
        fail "$fall: the window manager did not start"
        stoppe
        continue
    fi
    log="$work/beamer.log" err="$work/beamer.err"
    env -u QT_SCALE_FACTOR "${beamer[@]}" >"$log" 2>"$err" &
    pid=$!
    win=$(timeout "$GRENZE" xdotool search --sync --onlyvisible --name "Grafische Darstellung von Sortierverfahren" | head -1)
    if [[ -z "$win" ]]; then
        fail "$fall: the window did not open: $(head -c 600 "$err")"
        stoppe
        continue
    fi
    w=$(awk -v s="$skala" 'BEGIN { print 632 * s }') h=$(awk -v s="$skala" 'BEGIN { print 426 * s }')
    passt=0
    for ((i = 0; i < GRENZE * 20; i++)); do
        read -r x y aw ah <<<"$("$xfenster" outer "$win")"
        if ((aw <= w && aw >= w - 2 && ah <= h && ah >= h - 2 && x >= 0 && y >= 0 && x + aw <= breite && y + ah <= hoehe)); then
            passt=1
            break
        fi
        sleep 0.05
    done
    ((passt)) && ok "$fall: scale $skala, the whole window $x $y $aw $ah on the screen" ||
        fail "$fall: outer place and size $x $y $aw $ah, expected ${w}x$h at scale $skala within the screen"
    "$xfenster" close "$win"
    warte_auf_ende || fail "$fall: a close request did not end the program"
    stoppe
done <<'TABELLE'
1024 768 1.5
1280 720 1.5
1366 768 1.5
1920 1080 2
2560 1440 2
800 600 1
TABELLE

# --- The same action where panels take part of the screen (a work area
# announced on the root window, no window manager): the scale is the one
# that fits the work area, not the whole screen.
while read -r breite hoehe arbeit skala; do
    fall="the projector action on a screen of ${breite}x$hoehe with a work area ${arbeit} high"
    server "${breite}x${hoehe}x24"
    "$xfenster" workarea "$arbeit"
    log="$work/beamer.log" err="$work/beamer.err"
    env -u QT_SCALE_FACTOR "${beamer[@]}" >"$log" 2>"$err" &
    pid=$!
    win=$(timeout "$GRENZE" xdotool search --sync --onlyvisible --name "Grafische Darstellung von Sortierverfahren" | head -1)
    w=$(awk -v s="$skala" 'BEGIN { print 632 * s }') h=$(awk -v s="$skala" 'BEGIN { print 426 * s }')
    aussen="$([[ -n "$win" ]] && "$xfenster" outer "$win")"
    [[ "$aussen" == *" $w $h" ]] && ok "$fall: scale $skala ($aussen)" ||
        fail "$fall: outer place and size '$aussen', expected ${w}x$h at scale $skala"
    [[ -n "$win" ]] && "$xfenster" close "$win"
    warte_auf_ende || fail "$fall: a close request did not end the program"
    stoppe
done <<'TABELLE'
1920 1080 1000 2
1920 1080 800 1.5
1366 768 600 1
TABELLE

# --- No font at all: the window opens all the same, and one line on stderr
# says that the cards' digits show as empty boxes.
server 1024x768x24
mkdir -p "$work/keine-schrift"
printf '<?xml version="1.0"?>\n<fontconfig><cachedir>%s</cachedir></fontconfig>\n' "$work/keine-schrift/cache" >"$work/keine-schrift/fonts.conf"
if FONTCONFIG_FILE="$work/keine-schrift/fonts.conf" starte 1 "$program"; then
    if [[ $(wc -l <"$err") == 1 && "$(cat "$err")" == "grafische_darstellung: keine Schrift gefunden, "* ]]; then
        ok "no font: the window opens, one line says so"
    else
        fail "no font: stderr: $(head -c 600 "$err")"
    fi
    "$xfenster" close "$win"
    warte_auf_ende || fail "no font: a close request did not end the program"
else
    fail "no font: the window did not open"
fi
stoppe

ende anzeige
