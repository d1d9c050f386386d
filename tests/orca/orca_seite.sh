#!/usr/bin/env bash
# orca_seite.sh PAGE OUTDIR
#
# The browser page under the same screen reader as the desktop program
# (umgebung.sh), opened in the system's Chromium as a user opens a file, on
# that headless desktop with a window manager, driven with the real keyboard.
#
# Checks what a user hears: the page's title and "Start" once it has loaded;
# the first procedure as a radio button with its place after Shift+Tab; and
# that the run of Tausch Sort begins with "Tausch Sort beginnt." and that
# every sentence the page put into its live region in the first $LAUF seconds
# was spoken in full (auswertung.py; a lag here is behind the sentence's
# arrival on the page). Writes what was spoken to OUTDIR/gesprochen_seite.txt.
set -uo pipefail
seite="$(realpath "$1")"
out="$2"
LAUF=${LAUF:-20}
hier="$(dirname "${BASH_SOURCE[0]}")"
# The screen reader reads a newly loaded page from its top unless told not
# to; a user stops that with any key. Turned off here, so that what the
# keys below bring is heard on its own.
orca_einstellungen="orca.settings.sayAllOnLoad = False"
source "$hier/umgebung.sh"

chromium_starten "file://$seite"
plog="$work/seite.log"
node "$hier/../web/seite_vorlesen.mjs" "$devtools" "$plog" > "$work/node.log" 2>&1 &
pids+=($!)
for ((i = 0; i < GRENZE * 10; i++)); do
    grep -q '^ready ' "$plog" 2>/dev/null && break
    sleep 0.1
done
if ! grep -q '^ready ' "$plog" 2>/dev/null; then
    fail "the page did not open: $(tail -c 600 "$work/node.log") (KEEP=1 keeps the browser's log)"
    exit 1
fi

# The window's title comes with the page: the frame may first be said as
# "Chromium", the page's title then in "Laden von … abgeschlossen".
if warte_auf_gesagt 'Grafische Darstellung von Sortierverfahren.*Start\.? +Druckknopf'; then
    ok "the page's title and Start are spoken once it has loaded"
else
    fail "the page's title and Start are spoken once it has loaded"
fi
pruefe_tabulator
warte_auf_stille
ab=$(zeilen)
taste space
sleep "$LAUF"
# The run goes on; the browser is closed so that speech ends.
kill -KILL "$browser" 2>/dev/null
wait "$browser" 2>/dev/null
sleep 2
warte_auf_stille
if python3 "$hier/auswertung.py" "Tausch Sort" "$gesprochen" "$plog" "$ab" "$LAUF" > "$out/gesprochen_seite.txt"; then
    ok "Tausch Sort: the page's sentences are spoken in full"
else
    fail "Tausch Sort: the page's sentences are spoken in full"
fi
cat "$out/gesprochen_seite.txt"
cp "$gesprochen" "$out/gesprochen_seite.log"
ende orca_seite
