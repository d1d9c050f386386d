#!/usr/bin/env bash
# orca_vorlesen.sh HARNESS OUTDIR
#
# The real program under a real screen reader, headless (umgebung.sh: an X
# server, the session and accessibility buses, a speech server whose only
# voice writes each sentence with its start and end time to a file and takes
# as long as German speech of it takes, and the screen reader in German).
#
# Checks what a user hears: the window's title and "Start" at launch; the
# first procedure as a radio button with its place after Shift+Tab; for each
# procedure, picked by keys (Shift+Tab, arrows, Tab) and started with the
# space bar, that the run begins with "<procedure> beginnt." and that every
# sentence the program published in the first $LAUF seconds was spoken in
# full (auswertung.py); and that a burst of starts during a run is said once.
# Writes what was spoken, with each sentence's lag
# behind the picture, to OUTDIR/gesprochen.txt and the speech log to
# OUTDIR/gesprochen.log.
set -uo pipefail
harness="$1"
out="$2"
LAUF=${LAUF:-30}   # seconds of each procedure's run that are listened to
source "$(dirname "${BASH_SOURCE[0]}")/umgebung.sh"

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb
namen=("Tausch Sort" "Bubble Sort" "Auswählen Sort" "Einfügen Sort" "Quick Sort")

# Starts the program (for the log of procedure $1's run); sets prog and plog.
starte() {
    plog="$work/programm.$1.log"
    "$harness" > "$plog" 2> "$plog.err" &
    prog=$!
    pids+=("$prog")
}
# Once the screen reader is quiet, starts the program and waits until the
# window's title and Start are spoken.
starte_und_hoere() {
    warte_auf_stille
    ab=$(zeilen)
    starte "$1"
    warte_auf 'Grafische Darstellung von Sortierverfahren' "$ab" && warte_auf 'Start' "$ab"
}
# Picks procedure $1 by keys as a user does, from Start: Shift+Tab to the
# first procedure, the down arrow $1 times, Tab back to Start. The run that
# follows begins with the procedure the program selected (auswertung.py).
waehle() {
    local i
    warte_auf_stille
    taste shift+Tab
    for ((i = 0; i < $1; i++)); do taste Down; done
    taste Tab
}
beende() {
    kill -KILL "$prog" 2>/dev/null
    wait "$prog" 2>/dev/null
    sleep 2  # the screen reader lets go of the program that went away
}

: > "$out/gesprochen.txt"
for item in ${ITEMS:-0 1 2 3 4}; do
    name="${namen[item]}"
    if starte_und_hoere "$item"; then
        ok "$name: the title and Start are spoken at launch"
    else
        # Now and then the screen reader misses a new window's first focus
        # (about one launch in twenty here, whatever the program); a second
        # launch tells that apart from a window that is never announced.
        echo "note: $name: nothing said at launch; launching once more"
        beende
        if starte_und_hoere "$item"; then
            ok "$name: the title and Start are spoken at launch (second launch)"
        else
            fail "$name: the title and Start are spoken at launch"
        fi
    fi
    ((item == 0)) && pruefe_tabulator
    waehle "$item"
    warte_auf_stille
    ab=$(zeilen)
    taste space
    sleep "$LAUF"
    beende
    warte_auf_stille
    if python3 "$(dirname "$0")/auswertung.py" "$name" "$gesprochen" "$plog" "$ab" "$LAUF" >> "$out/gesprochen.txt"; then
        ok "$name: the run's sentences are spoken in full"
    else
        fail "$name: the run's sentences are spoken in full"
    fi
done
# A burst: 70 quick presses of the space bar on Start five seconds into a
# Tausch Sort run nest runs up to the most the program allows. The burst is
# spoken once, with its depth, and every sentence published in the following
# $LAUF seconds is spoken in full, within a few seconds of the picture.
if ((${BUENDEL:-1})); then
    name="Tausch Sort"
    starte_und_hoere 0 || { beende; starte_und_hoere 0; }
    warte_auf_stille
    ab=$(zeilen)
    taste space
    sleep 5
    xdotool key --clearmodifiers --repeat 70 --delay 30 space
    sleep "$LAUF"
    beende
    warte_auf_stille
    if python3 "$(dirname "$0")/auswertung.py" "$name" "$gesprochen" "$plog" "$ab" "$((LAUF + 5))" 8 \
        | sed 's/^Tausch Sort    /Ansturm        /' >> "$out/gesprochen.txt"; then
        ok "a burst of 70 starts: the sentences are spoken in full"
    else
        fail "a burst of 70 starts: the sentences are spoken in full"
    fi
    neu=$(gesagt "$ab" | grep -o 'Neuer Lauf mitten im Lauf[^.]*\.' || true)
    echo "said of the burst: ${neu:-nothing}"
    if [[ "$neu" == "Neuer Lauf mitten im Lauf, Tiefe 64: Tausch Sort." ]]; then
        ok "a burst of 70 starts is spoken once, with its depth"
    else
        fail "a burst of 70 starts is spoken once, with its depth"
    fi
fi
cp "$gesprochen" "$out/gesprochen.log"
cat "$out/gesprochen.txt"
ende orca_vorlesen
