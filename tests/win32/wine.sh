#!/usr/bin/env bash
# wine.sh BUILD_WIN32 BUILD
#
# The Windows build under Wine, on an X server of its own (Xvfb), with a Wine
# prefix of its own (BUILD_WIN32/wine-prefix). BUILD is the Linux build: its
# trace driver, window harness and xfenster are the measure.
#
#  - the Windows trace driver gives the recorded timelines byte for byte and
#    refuses bad command lines as the Linux one does
#  - the .exe needs no DLL outside Windows itself
#  - the window: its title, outer size and controls' places; the same places
#    and colours as the Linux window's
#  - keys: Tab, Shift+Tab, the arrows, Space, Return, keypad Enter
#  - a close request during a run; 70 starts in one run (at most 64 runs in
#    progress, the others refused)
#  - the window whole on every screen of a table of school screens and
#    display scales, with and without a window manager; a move to a monitor
#    of another scale
#
# Every process is started and ended here by its pid. Each wait is bounded by
# $GRENZE seconds, which only stops a hung test. TEILE (such as
# TEILE="fenster siebzig") runs only the named parts: zeitleisten, uhr, dlls,
# fenster, tasten, schliessen, siebzig, dpi, kleid, msaa, bildschirme.
set -uo pipefail
w32="$(cd "$1" && pwd)"
lin="$(cd "$2" && pwd)"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
GRENZE=${GRENZE:-60}
source "$here/../xvfb/warten.sh"
# A nested run takes about 800 bytes of stack under Wine 8 when it nests in
# the program's passes, about 3 000 when it runs inside the window
# procedures too (Wine 8 lets that nest past 64 runs, so only the stack tells).
STAPEL_GRENZE=${STAPEL_GRENZE:-1500}
source "$here/../lib/zaehlen.sh"
source "$here/../lib/xvfb.sh"
source "$here/../lib/wine.sh"
# No process started here inherits what the caller left open.
wine_umgebung "$w32"
xfenster="$lin/tests/xvfb/xfenster"
work="$(mktemp -d)"
pids=()
aufraeumen() {
    local p
    for p in "${pid:-}" "${qpid:-}" "${mpid:-}"; do [[ -n "$p" ]] && kill "$p" 2>/dev/null; done
    wine_ende
    [[ -n "${wmpid:-}" ]] && kill "$wmpid" 2>/dev/null && wait "$wmpid" 2>/dev/null
    [[ -n "${xpid:-}" ]] && kill "$xpid" 2>/dev/null && wait "$xpid" 2>/dev/null
    rm -rf "$work"
}
trap aufraeumen EXIT
TEILE=" ${TEILE:-zeitleisten uhr dlls fenster tasten schliessen siebzig dpi kleid msaa bildschirme} "
teil() { [[ "$TEILE" == *" $1 "* ]]; }

# --- An X server, the prefix and a wineserver that stays between the programs.
xvfb_starten 1600x1200x24
wine_start

# --- The trace driver.
echo "== the trace driver"
if ! teil zeitleisten; then :
elif node "$root/tests/web/zeitleisten.mjs" "$w32/grafische_darstellung_trace.exe" "$lin/grafische_darstellung_trace" \
    >"$work/zeitleisten" 2>&1; then
    ok "the Windows trace driver gives every recorded timeline and refuses as on Linux"
else
    grep -v '^ok ' "$work/zeitleisten"
    fail "the Windows trace driver"
fi

# --- The clock's contract, as on Linux and in the browser.
if ! teil uhr; then :
elif wine "$w32/uhr_vertrag.exe" </dev/null >"$work/uhr" 2>"$work/uhr.err"; then
    ok "the clock's contract on the Windows back end: $(tail -n 1 "$work/uhr")"
else
    grep -v '^ok: ' "$work/uhr"
    head -c 600 "$work/uhr.err"
    fail "the clock's contract on the Windows back end"
fi

# --- The DLLs the program needs: only those of Windows itself.
system_dlls='^(kernel32|user32|gdi32|msvcrt|ole32|oleaut32|oleacc|winmm|comctl32|uxtheme|advapi32|shell32|uiautomationcore)\.dll$'
if ! teil dlls; then :
elif dlls=$(x86_64-w64-mingw32-objdump -p "$w32/grafische_darstellung.exe" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z')
    fremde=$(grep -v -E "$system_dlls" <<<"$dlls")
    [[ -n "$dlls" && -z "$fremde" ]]; then
    ok "grafische_darstellung.exe needs only Windows' own DLLs"
else
    fail "grafische_darstellung.exe needs DLLs outside Windows: $fremde"
fi

# --- The window.
echo "== the window"
# Starts the harness; sets pid, log and win (its X window: the client area).
starte() {
    log="$work/log.$RANDOM"
    : >"$log"  # before the program's own redirection, which a background start makes later
    wine "$w32/fenster_harness.exe" --tempo "$1" >"$log" 2>"$log.err" &
    pid=$!
    warte_auf '^ready$' || return 1
    win=$(timeout "$GRENZE" xdotool search --sync --onlyvisible --name "Grafische Darstellung von Sortierverfahren" | head -1)
    [[ -n "$win" ]]
}
beende() {
    [[ -n "${pid:-}" ]] || return 0
    "$xfenster" close "$win" 2>/dev/null
    warte_auf_ende || { kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; pid=""; }
}
klicke_start() { xdotool mousemove --window "$win" 402 298 click 1; }  # the middle of "Start"
zaehle() { grep -c -E "$1" "$log"; }
info() { wine "$w32/wfenster.exe" info >"$work/info" 2>/dev/null; }
# A pixel of an X window's picture: "R G B".
pixel() { python3 "$here/pixel.py" "$@"; }

if ! teil fenster; then :
elif starte 1; then
    info
    titel="Mirelo  ;  Grafische Darstellung von Sortierverfahren"
    [[ "$(sed -n 's/^title=//p' "$work/info")" == "$titel" && "$(xdotool getwindowname "$win")" == "$titel" ]] &&
        ok "the title, two spaces included, for Windows and the X server" ||
        fail "the title: $(sed -n 's/^title=//p' "$work/info")"
    grep -qx 'outer=632 426' "$work/info" && ok "the outer size, frame included, is 632 x 426" ||
        fail "the outer size: $(grep outer= "$work/info")"
    grep -qx 'focus=Start' "$work/info" && ok "Start has the focus when the window opens" ||
        fail "the first focus: $(grep focus= "$work/info")"
    # The resource's places (relative to the client area) and the radio items
    # laid out in five columns inside the group box.
    fehlt=0
    while read -r klasse x y b h text; do
        grep -qxF "control $klasse $x $y $b $h $text" "$work/info" || { echo "  missing: $klasse $x $y $b $h $text"; fehlt=1; }
    done <<'EOF'
GrafischeDarstellungFeld 28 153 47 49 25
GrafischeDarstellungFeld 86 153 47 49 10
GrafischeDarstellungFeld 145 153 47 49 18
GrafischeDarstellungFeld 203 153 47 49 30
GrafischeDarstellungFeld 262 153 47 49 24
GrafischeDarstellungFeld 320 153 47 49 12
GrafischeDarstellungFeld 379 153 47 49 35
GrafischeDarstellungFeld 437 153 47 49 33
GrafischeDarstellungFeld 496 153 47 49 18
GrafischeDarstellungFeld 554 153 47 49 20
Button 365 286 75 24 Start
Button 26 29 579 49 Sortierverfahren
Button 34 43 112 31 Tausch Sort
Button 146 43 112 31 Bubble Sort
Button 259 43 112 31 Auswählen Sort
Button 371 43 112 31 Einfügen Sort
Button 484 43 112 31 Quick Sort
GrafischeDarstellungFeld 44 100 15 33 O
GrafischeDarstellungFeld 44 112 15 33 X
EOF
    ((fehlt == 0)) && ok "every control at its place" || { fail "controls out of place:"; grep ^control "$work/info"; }
    # Stacking: X above O (later above earlier), both above nothing else.
    [[ "$(grep -n -E 'Feld 44 (100|112) ' "$work/info" | head -1)" == *" X" ]] &&
        ok "the later pointer X stacks above O" || fail "the stacking: $(grep -E 'Feld 44 ' "$work/info" | tr '\n' ' ')"
    xwd -silent -id "$win" -out "$work/wine.xwd"
    beende
    # The Linux window on the same server, for comparison.
    env QT_QPA_PLATFORM=xcb "$lin/tests/xvfb/fenster_harness" >"$work/linux.log" 2>&1 &
    qpid=$!
    lwin=$(timeout "$GRENZE" xdotool search --sync --onlyvisible --name "Grafische Darstellung von Sortierverfahren" | head -1)
    sleep 0.5
    xwd -silent -id "$lwin" -out "$work/linux.xwd"
    kill "$qpid"
    wait "$qpid" 2>/dev/null
    qpid=""
    # Face, cards, bevels, pointers: the same colours at the same places.
    anders=""
    for p in "5 5" "300 250" "610 390" "33 158" "28 153" "74 201" "74 153" "28 201" "590 160" "51 103" "51 140" \
             "100 130" "300 230"; do
        a=$(pixel "$work/wine.xwd" $p)
        b=$(pixel "$work/linux.xwd" $p)
        [[ "$a" == "$b" ]] || anders+=" ($p: Wine $a, Linux $b)"
    done
    [[ -n "${BILDER:-}" ]] && cp "$work/wine.xwd" "$work/linux.xwd" "$BILDER/"
    [[ "$(pixel "$work/wine.xwd" 51 103)" == "255 0 0" ]] || anders+=" (no red pointer O at 51 103)"
    [[ -z "$anders" ]] && ok "the client area has the Linux window's colours at the same places" ||
        fail "colours differ:$anders"
else
    fail "the window did not open: $(cat "$log.err" 2>/dev/null | head -3)"
fi
beende

# --- Keys. Every procedure is chosen and started by keyboard.
if ! teil tasten; then :
elif starte 400; then
    xdotool windowfocus --sync "$win" 2>/dev/null || xdotool windowfocus "$win"
    taste() { xdotool key --delay 60 "$@"; }
    taste Right Down space
    warte_auf '^begin item=0 ' && ok "arrows on Start do nothing; Space on Start starts Tausch Sort" ||
        fail "Space did not start item 0"
    taste Tab Right Tab Return
    warte_auf '^begin item=1 ' && ok "Tab, Right, Tab, Return starts Bubble Sort" || fail "no run of item 1"
    taste shift+Tab Down shift+Tab KP_Enter
    warte_auf '^begin item=2 ' && ok "Shift+Tab, Down, Shift+Tab, keypad Enter starts Auswählen Sort" ||
        fail "no run of item 2"
    taste Tab Right Tab space
    warte_auf '^begin item=3 ' && ok "Tab, Right, Tab, Space starts Einfügen Sort" || fail "no run of item 3"
    taste Tab Left Left Left Left Tab Return
    warte_auf '^begin item=4 ' && ok "Left wraps from the first item to Quick Sort" || fail "no run of item 4"
    taste Tab Right
    info
    grep -qx 'focus=Tausch Sort' "$work/info" && ok "Right on the last item wraps to the first, which has the focus" ||
        fail "after Right on Quick Sort the focus is on $(grep focus= "$work/info")"
    (($(zaehle '^begin ') == 5)) && ok "each key started one run, no more" || fail "runs: $(zaehle '^begin ')"
    warte_auf '^end depth=1 ' "$(zaehle ' depth=1$')" || fail "the runs did not end"
    "$xfenster" close "$win"
    warte_auf_ende && [[ "$ende_status" == 0 ]] && [[ "$(tail -1 "$log")" == exit ]] &&
        ok "a close request while idle ends the program" || fail "a close request while idle did not end the program"
else
    fail "the window did not open"
fi
beende

# --- A close request during a run: the window stays, the runs play to their
# end, then the program ends by itself.
if ! teil schliessen; then :
elif starte 40; then
    klicke_start
    warte_auf '^begin item=0 depth=1$' && ok "a click on Start begins a run" || fail "no run after a click on Start"
    klicke_start
    warte_auf '^begin item=0 depth=2$' && ok "a click during the run begins a nested run" || fail "no nested run"
    "$xfenster" close "$win"
    sleep 0.5
    info
    if kill -0 "$pid" 2>/dev/null && grep -qx 'shown=1' "$work/info" && (($(zaehle '^end depth=1') == 0)); then
        ok "after a close request during a run the window is still shown"
    else
        fail "the close request ended the run or hid the window"
    fi
    if warte_auf_ende; then
        [[ "$ende_status" == 0 ]] && ok "the program ends by itself with status 0" ||
            fail "the program ended with status $ende_status"
        [[ "$(tail -2 "$log" | tr '\n' ' ')" =~ ^end\ depth=1\ .*\ exit\ $ ]] &&
            ok "it ends right after the outermost run" || fail "the end came out of order: $(tail -3 "$log" | tr '\n' ' ')"
    else
        fail "the program did not end after the runs"
    fi
else
    fail "the window did not open"
fi
beende

# --- 70 starts in one run: the runs nest in the program's passes, not in
# the system's window procedures (which Wine nests at most 64 deep), so
# exactly 64 runs are in progress at the deepest and the other 6 refused.
if ! teil siebzig; then :
elif FENSTER_STAPEL=1 starte 400; then
    xdotool mousemove --window "$win" 402 298
    xdotool click --repeat 70 --delay 15 1
    warte_auf '^(begin|refused)' 70
    tiefste=$(sed -n 's/^begin item=0 depth=\([0-9]*\)$/\1/p' "$log" | sort -n | tail -1)
    if [[ "$tiefste" == 64 ]] && (($(zaehle '^begin ') == 64 && $(zaehle '^refused$') == 6)); then
        ok "70 starts: 64 runs in progress at the deepest, 6 refused"
    else
        fail "70 starts: deepest ${tiefste:-none}, $(zaehle '^begin ') begun, $(zaehle '^refused$') refused"
    fi
    # The stack each nested run takes: its own frames and the program's
    # pass, not a dispatch through the system's window procedures as well.
    a1=$(sed -n 's/^stack depth=1 at=//p' "$log" | head -1)
    a64=$(sed -n 's/^stack depth=64 at=//p' "$log" | head -1)
    if [[ -n "$a1" && -n "$a64" ]]; then
        je=$(((a1 - a64) / 63))
        ((je <= STAPEL_GRENZE)) && ok "each nested run takes $je bytes of stack (at most $STAPEL_GRENZE)" ||
            fail "each nested run takes $je bytes of stack (more than $STAPEL_GRENZE: does it run inside a window procedure?)"
    else
        fail "no stack addresses of depth 1 and 64"
    fi
    warte_auf '^end depth=1 ' && (($(zaehle '^end ') == 64)) && ok "all 64 runs end" ||
        fail "$(zaehle '^end ') runs ended"
    beende
    [[ "${ende_status:-}" == 0 ]] || fail "the program did not end after a close request"
else
    fail "the window did not open"
fi

# --- A scaled screen (Wine's LogPixels: 144 is 150 %, 192 is 200 %): the
# whole layout scaled, the window's outer size, the places of "Start" and
# the first card, and the first card's bevel as wide as the scale.
dpi_setzen() {
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
    wine reg add 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts' /v LogPixels \
        /t REG_DWORD /d "$1" /f >/dev/null 2>&1
}
if teil dpi; then
    while read -r dpi ow oh sx sy sw sh kx ky kw kh breite; do
        dpi_setzen "$dpi"
        if starte 1; then
            info
            gefunden="$(grep -E '^(outer=|control Button .* Start$|control GrafischeDarstellungFeld .* 25$)' "$work/info" | tr '\n' ';')"
            if [[ "$gefunden" == "outer=$ow $oh;control Button $sx $sy $sw $sh Start;control GrafischeDarstellungFeld $kx $ky $kw $kh 25;" ]]; then
                ok "at $dpi dpi the window and its controls are scaled: $gefunden"
            else
                fail "at $dpi dpi: $gefunden"
            fi
            xwd -silent -id "$win" -out "$work/dpi$dpi.xwd"
            [[ -n "${BILDER:-}" ]] && cp "$work/dpi$dpi.xwd" "$BILDER/"
            # The first card's top edge: light as wide as the scale, then its face.
            kante="$(pixel "$work/dpi$dpi.xwd" "$((kx + 10))" "$((ky + breite - 1))" "$((kx + 10))" "$((ky + breite))" | tr '\n' ';')"
            [[ "$kante" == "255 255 255;240 240 240;" ]] && ok "at $dpi dpi the bevel is $breite px wide, then the face" ||
                fail "at $dpi dpi the bevel: $kante"
        else
            fail "the window did not open at $dpi dpi"
        fi
        beende
    done <<'EOF'
144 948 639 548 429 113 36 42 230 71 74 2
192 1264 852 730 572 150 48 56 306 94 98 2
EOF
    dpi_setzen 96
    # Moved to a monitor of another scale (the message Windows sends then,
    # from wfenster.exe, since Wine has one scale for all monitors): the
    # layout takes the new scale, nothing moving relative to the window,
    # where the window fits at it on this 1600 x 1200 screen, else the
    # largest that fits, and the window stays whole on the screen.
    if starte 1; then
        while read -r neu ow oh wl wt sx sy kx ky; do
            wine "$w32/wfenster.exe" dpi "$neu" >/dev/null 2>&1
            info
            gefunden="$(grep -E '^(outer=|window=|control Button .* Start$|control GrafischeDarstellungFeld .* 25$)' "$work/info" | cut -d" " -f1-4 | tr '\n' ';')"
            erwartet="outer=$ow $oh;control Button $sx $sy;control GrafischeDarstellungFeld $kx $ky;window=$wl $wt $((wl + ow)) $((wt + oh));"
            [[ "$gefunden" == "$erwartet" ]] && ok "moved to a monitor of $neu dpi: $gefunden" ||
                fail "moved to a monitor of $neu dpi: $gefunden, not $erwartet"
        done <<'EOF'
144 948 639 306 293 548 429 42 230
96 632 426 306 293 365 286 28 153
288 1580 1065 20 135 913 715 70 383
EOF
        # Maximised, the window keeps the size the system gives it; the
        # layout inside takes the new scale.
        wine "$w32/wfenster.exe" max >/dev/null 2>&1
        info
        vorher=$(grep '^outer=' "$work/info")
        wine "$w32/wfenster.exe" dpi 144 >/dev/null 2>&1
        info
        if [[ "$vorher" != "outer=1580 1065" && "$(grep '^outer=' "$work/info")" == "$vorher" ]] &&
            grep -q '^control Button 548 429 .* Start$' "$work/info"; then
            ok "maximised, a new scale keeps the window's size ($vorher) and scales the layout"
        else
            fail "maximised and moved to 144 dpi: $vorher, then $(grep -E '^(outer=|control Button .* Start$)' "$work/info" | tr '\n' ' ')"
        fi
    else
        fail "the window did not open at 96 dpi"
    fi
    beende
fi

# --- The .exe as a Windows program: icon 1 in every size Explorer picks
# from, the window's own icon the Linux icon's picture, and the company and
# licence in its file properties.
if ! teil kleid; then :
else
    win=""
    wine "$w32/grafische_darstellung.exe" >/dev/null 2>&1 &
    pid=$!
    if wine "$w32/wfenster.exe" wait >/dev/null 2>&1; then
        wine "$w32/wfenster.exe" icon "$(winepath -w "$w32/grafische_darstellung.exe" 2>/dev/null)" >"$work/icon" 2>/dev/null
        grep -qx 'sizes=16 20 24 32 40 48 64 128 256' "$work/icon" && ok "the .exe's icon has 16 to 256 pixels" ||
            fail "the .exe's icon: $(grep sizes= "$work/icon")"
        # The window's icon, as Wine hands it to the X server for the title
        # bar and the task list: at 32 pixels the Linux icon's picture.
        win=$(xdotool search --onlyvisible --name "Grafische Darstellung von Sortierverfahren" | head -1)
        xprop -notype -id "$win" 32c _NET_WM_ICON >"$work/icon.x" 2>/dev/null
        if /usr/bin/python3 - "$work/icon.x" "$root/packaging/icons/grafische-darstellung-32.png" <<'PY'
import sys
from PIL import Image
words = [int(v) for v in open(sys.argv[1]).read().split("=", 1)[1].replace(",", " ").split()]
pictures = {}
while len(words) >= 2:
    w, h = words[0], words[1]
    pictures[w] = words[2:2 + w * h]
    words = words[2 + w * h:]
want = Image.open(sys.argv[2]).convert("RGBA").getdata()
got = pictures.get(32, [])
def rgba(v):
    return ((v >> 16) & 255, (v >> 8) & 255, v & 255, (v >> 24) & 255)
# Where the picture is transparent its colour does not count.
bad = [i for i, (g, w) in enumerate(zip(map(rgba, got), want))
       if w[3] > 0 and max(abs(a - b) for a, b in zip(g, w)) > 2]
print(sorted(pictures), len(bad), file=sys.stderr)
sys.exit(len(got) != len(want) or bool(bad))
PY
        then
            ok "the window's icon is the Linux icon's picture"
        else
            fail "the window's icon is not the Linux icon's 32-pixel picture: $(head -c 200 "$work/icon.x")"
        fi
        # A second window of the program does not open exactly on the first:
        # it steps down and right as windows cascade.
        wine "$w32/grafische_darstellung.exe" >/dev/null 2>&1 &
        zweit=$!
        for ((i = 0; i < GRENZE * 10; i++)); do
            (($(wine "$w32/wfenster.exe" alle 2>/dev/null | tee "$work/alle" | wc -l) >= 2)) && break
            sleep 0.1
        done
        read -r _ l2 t2 _ < <(sed -n '1s/=/ /p' "$work/alle")
        read -r _ l1 t1 _ < <(sed -n '2s/=/ /p' "$work/alle")
        if [[ "$l1 $t1" == "306 293" ]] && ((l2 - l1 == t2 - t1 && l2 - l1 >= 10 && l2 - l1 <= 60)); then
            ok "a second window opens $((l2 - l1)) px down and right of the first"
        else
            fail "two windows: $(tr '\n' ' ' <"$work/alle")"
        fi
        for w2 in $(xdotool search --onlyvisible --name "Grafische Darstellung von Sortierverfahren"); do
            [[ "$w2" != "$win" ]] && "$xfenster" close "$w2" 2>/dev/null
        done
        for ((i = 0; i < GRENZE * 20; i++)); do kill -0 "$zweit" 2>/dev/null || break; sleep 0.05; done
        kill "$zweit" 2>/dev/null
        wait "$zweit" 2>/dev/null
    else
        fail "grafische_darstellung.exe did not open its window"
    fi
    [[ -n "${win:-}" ]] && "$xfenster" close "$win" 2>/dev/null
    warte_auf_ende || { kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; pid=""; }
    /usr/bin/python3 "$root/tests/dist/pe_version.py" "$w32/grafische_darstellung.exe" >"$work/pe.json"
    if /usr/bin/python3 - "$work/pe.json" <<'PY'
import json, sys
s = json.load(open(sys.argv[1]))["strings"]
sys.exit(not (s.get("CompanyName") and "GNU General Public License, Version 3" in s.get("LegalCopyright", "")))
PY
    then
        ok "the file properties name the company and the licence"
    else
        fail "the file properties: $(cat "$work/pe.json")"
    fi
fi

# --- What a screen reader reads, through a client of our own (msaa.exe,
# Microsoft Active Accessibility from another process, as screen readers
# read): the names of the window, "Start", the group, its five items (inside
# the group), the ten cards by caption and both pointers; the focus events
# and their names along Tab, Shift+Tab and the arrows. What Wine 8 cannot
# show is said, not tested: every control's role is "client" (oleacc knows
# no "Button" class), no radio item reports its checked state, the names and
# descriptions the program puts on its controls (AccPropServices:
# "Zeiger O", "Karte auf Platz 5, Pivot") never reach a client, and there is
# no UI Automation, so neither its tree nor the sentences the program
# announces during a run (UiaRaiseNotificationEvent). tests/win32/screen-readers.md is
# the check on real Windows.
if ! teil msaa; then :
else
    win=""
    wine "$w32/grafische_darstellung.exe" >/dev/null 2>&1 &
    pid=$!
    if wine "$w32/wfenster.exe" wait >/dev/null 2>&1 && wine "$w32/msaa.exe" baum >"$work/baum" 2>/dev/null; then
        titel="Mirelo  ;  Grafische Darstellung von Sortierverfahren"
        # One line per name: DEPTH NAME ROLE STATE.
        einmal() { (($(awk -F'\t' -v n="$1" '$2 == n' "$work/baum" | wc -l) == 1)); }
        fehlt=""
        for name in "$titel" Start Sortierverfahren "Tausch Sort" "Bubble Sort" "Auswählen Sort" "Einfügen Sort" \
            "Quick Sort" O X; do
            einmal "$name" || fehlt+=" \"$name\""
        done
        [[ -z "$fehlt" ]] && ok "a screen reader reads the window, Start, the group, its five items and both pointers by name" ||
            fail "not read once each:$fehlt"
        karten=$(awk -F'\t' '$2 ~ /^[0-9][0-9]$/ { print $2 }' "$work/baum" | sort | tr '\n' ' ')
        [[ "$karten" == "10 12 18 18 20 24 25 30 33 35 " ]] && ok "it reads the ten cards by caption" ||
            fail "the cards read: $karten"
        gruppe=$(awk -F'\t' '$2 == "Sortierverfahren" { print $1 }' "$work/baum")
        innen_gruppe=$(awk -F'\t' -v g="$gruppe" '$1 == g + 1 && $2 ~ / Sort$/' "$work/baum" | wc -l)
        ((innen_gruppe == 5)) && ok "the five items are read inside the group" || fail "$innen_gruppe items inside the group"
        [[ "$(awk -F'\t' '$2 == "Start" { print $4 }' "$work/baum")" == focused ]] &&
            ok "Start has the focus when the window opens, for a screen reader too" ||
            fail "Start: $(awk -F'\t' '$2 == "Start"' "$work/baum")"
        # Where Wine reports a checked item, it is the chosen one.
        if grep -q $'\tchecked' "$work/baum"; then
            [[ "$(awk -F'\t' '$4 ~ /checked/ { print $2 }' "$work/baum")" == "Tausch Sort" ]] &&
                ok "the checked item is Tausch Sort" || fail "checked: $(grep $'\tchecked' "$work/baum")"
        else
            echo "not shown under Wine: the checked item (no radio item reports its state)"
        fi
        rollen=$(cut -f3 "$work/baum" | sort -u | tr '\n' ' ')
        [[ "$rollen" == "? client " || "$rollen" == "client " ]] &&
            echo "not shown under Wine: the roles (every control reads as \"client\")"
    else
        fail "msaa.exe could not read the window"
    fi
    # Focus events: each key moves the focus, and the event names where it went.
    wine "$w32/msaa.exe" fokus 30 7 >"$work/fokus" 2>/dev/null &
    mpid=$!
    log="$work/fokus" warte_auf '^bereit$' || true
    win=$(xdotool search --onlyvisible --name "Grafische Darstellung von Sortierverfahren" | head -1)
    xdotool windowfocus --sync "$win" 2>/dev/null || xdotool windowfocus "$win"
    xdotool key --delay 300 Tab Right Right Left shift+Tab Tab Down
    for ((i = 0; i < GRENZE * 20; i++)); do kill -0 "$mpid" 2>/dev/null || break; sleep 0.05; done
    kill "$mpid" 2>/dev/null
    wait "$mpid" 2>/dev/null
    weg=$(sed -n 's/^focus \([^\t]*\)\t.*/\1/p' "$work/fokus" | uniq | tr '\n' ';')
    [[ "$weg" == "Tausch Sort;Bubble Sort;Auswählen Sort;Bubble Sort;Start;Bubble Sort;Auswählen Sort;" ]] &&
        ok "focus events name each stop along Tab, Right, Right, Left, Shift+Tab, Tab, Down" ||
        fail "focus events along the keys: $weg"
    [[ -n "${win:-}" ]] && "$xfenster" close "$win" 2>/dev/null
    warte_auf_ende || { kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; pid=""; }
fi

# --- The window whole on the screens of school laptops and projectors, at
# every display scale (Wine's LogPixels), with and without a window manager,
# read from Windows' side: the window, "Start" and the close button inside
# the screen. The window takes the scale of the screen where it fits at it,
# else the largest step of 25 % that fits (the expected outer size below,
# 632 x 426 scaled), and stands at the layout's place (306, 293, scaled) where
# it fits there, else moved just enough. Each screen is an X server of its
# own, and so a Wine session of its own. BILDER=DIR keeps a picture of each
# screen (xwd -root); BILDSCHIRME="800x600 1366x768" takes only those rows.
# Without a window manager Wine draws no title bar (it leaves the frame to
# one), so there the close button's place is the one Windows reports.
# Whether a rectangle "L T R B" lies inside the screen "W H".
innen() {
    local l t r b
    read -r l t r b <<<"$1"
    [[ -n "$b" ]] && ((l >= 0 && t >= 0 && r <= $2 && b <= $3 && l < r && t < b))
}
# Starts a window manager on the display; sets wmpid.
fenstermanager() {
    local i
    openbox --sm-disable >"$work/wm.log" 2>&1 &
    wmpid=$!
    for ((i = 0; i < GRENZE * 20; i++)); do
        "$xfenster" wm 0 2>/dev/null && return 0
        kill -0 "$wmpid" 2>/dev/null || break
        sleep 0.05
    done
    echo "openbox: $(head -c 300 "$work/wm.log")"
    return 1
}
if teil bildschirme; then
    echo "== the window on school screens"
    wine_ende
    kill "$xpid" 2>/dev/null && wait "$xpid" 2>/dev/null
    while read -r bildschirm faelle; do
        [[ -z "${BILDSCHIRME:-}" || " $BILDSCHIRME " == *" $bildschirm "* ]] || continue
        sw=${bildschirm%x*} sh=${bildschirm#*x}
        xvfb_starten "${bildschirm}x24"
        wine_start
        for wm in ohne mit; do
            if [[ $wm == mit ]] && ! fenstermanager; then
                fail "no window manager on $bildschirm"
                continue
            fi
            for fall in $faelle; do
                dpi=${fall%%:*} erwartet=${fall#*:}
                ow=${erwartet%x*} oh=${erwartet#*x}
                fallname="$bildschirm at $dpi dpi, $wm window manager"
                dpi_setzen "$dpi"
                if ! starte 1; then
                    fail "$fallname: the window did not open"
                    beende
                    continue
                fi
                sleep 0.3  # a window manager's move, if any, arrives
                info
                wert() { sed -n "s/^$1=//p" "$work/info"; }
                fenster=$(wert window) start=$(wert start) schliessen=$(wert close)
                fehler=""
                [[ "$(wert outer)" == "$ow $oh" ]] || fehler+=" outer $(wert outer), not $ow $oh;"
                innen "$fenster" "$sw" "$sh" || fehler+=" window $fenster;"
                innen "$start" "$sw" "$sh" || fehler+=" Start $start;"
                innen "$schliessen" "$sw" "$sh" || fehler+=" close button $schliessen;"
                # Without a window manager nothing else moves the window: at the
                # layout's place, or moved just enough to lie inside the screen.
                if [[ $wm == ohne ]]; then
                    read -r l t _ <<<"$fenster"
                    sx=$(((306 * dpi + 48) / 96)) sy=$(((293 * dpi + 48) / 96))
                    wx=$((sx + ow > sw ? sw - ow : sx)) wy=$((sy + oh > sh ? sh - oh : sy))
                    [[ "$l $t" == "$wx $wy" ]] || fehler+=" at $l $t, not $wx $wy;"
                fi
                # The layout inside at the window's scale: "Start" in the client area.
                skala=$(awk -v w="$ow" 'BEGIN { printf "%d", w * 96 / 632 + 0.5 }')
                erw_start="control Button $(((365 * skala + 48) / 96)) $(((286 * skala + 48) / 96)) $(((75 * skala + 48) / 96)) $(((24 * skala + 48) / 96)) Start"
                grep -qxF "$erw_start" "$work/info" || fehler+=" $(grep -E '^control Button .* Start$' "$work/info"), not $erw_start;"
                [[ -z "$fehler" ]] && ok "$fallname: whole on the screen at ${ow}x$oh, window $fenster" ||
                    fail "$fallname:$fehler"
                [[ -n "${BILDER:-}" ]] && xwd -silent -root -out "$BILDER/schirm-$bildschirm-$dpi-$wm.xwd"
                beende
            done
        done
        dpi_setzen 96
        wine_ende
        [[ -n "${wmpid:-}" ]] && kill "$wmpid" 2>/dev/null && wait "$wmpid" 2>/dev/null
        wmpid=""
        kill "$xpid" 2>/dev/null && wait "$xpid" 2>/dev/null
        xpid=""
    done <<'EOF'
800x600 96:632x426 120:790x533 144:790x533 192:790x533
1024x768 96:632x426 120:790x533 144:948x639 192:948x639
1280x720 96:632x426 120:790x533 144:948x639 192:948x639
1366x768 96:632x426 120:790x533 144:948x639 192:1106x746
1920x1080 96:632x426 120:790x533 144:948x639 192:1264x852
EOF
fi

ende wine
