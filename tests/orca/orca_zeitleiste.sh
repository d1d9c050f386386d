#!/usr/bin/env bash
# orca_zeitleiste.sh PAGE OUTDIR
#
# The Zeitleiste page under the screen reader (umgebung.sh), in the system's
# Chromium on a headless desktop, opened at 20 s of Tausch Sort on the start
# row. Checks what a user hears on the slider "Zeit": reached with Tab, it is
# said with its time in seconds; a step with the arrow key, End and Home say
# the new time, never the milliseconds behind it. Then Vorhersage, with the
# screen reader in its reading mode: the question is spoken, and the digit of
# a slot reaches the page and answers it. Last, the trace table: a step into
# the next pass has its row said once. Writes what was spoken to
# OUTDIR/gesprochen_zeitleiste.txt.
set -uo pipefail
seite="$(realpath "$1")"
out="$2"
hier="$(dirname "${BASH_SOURCE[0]}")"
orca_einstellungen="orca.settings.sayAllOnLoad = False"
source "$hier/umgebung.sh"

chromium_starten "file://$seite#verfahren=0&reihe=25,10,18,30,24,12,35,33,18,20&t=20000"
# Puts the focus on the button named $2 (after going to the address $3
# within the page, if given); log $1.
fokus() {
    local plog="$work/$1.log"
    node "$hier/../web/zeitleiste_fokus.mjs" "$devtools" "$plog" \
        "$2" ${3:+"$3"} > "$work/$1.node.log" 2>&1 &
    pids+=($!)
    for ((i = 0; i < GRENZE * 10; i++)); do
        grep -q '^ready ' "$plog" 2>/dev/null && return 0
        sleep 0.1
    done
    fail "the page did not open: $(tail -c 600 "$work/$1.node.log") (KEEP=1 keeps the browser's log)"
    exit 1
}
fokus seite "Schritt zurück"
# While the page loads, the screen reader reads its lists one after the
# other (some 45 s here) before it says where the focus is.
GRENZE=$((GRENZE * 3)) warte_auf_gesagt 'Schritt zurück' || fail "the focus on \"Schritt zurück\" is not spoken"
: > "$out/gesprochen_zeitleiste.txt"

# Presses a key once the screen reader is quiet, then checks that what it
# says begins with the pattern $2$3 (extended regular expressions; $3 the
# time), has no number of four or more digits (milliseconds) and that the
# slider's valuetext on the accessibility bus begins with the time.
hoere() {
    local key="$1" davor="$2" zeit="$3" was="$4" text baum
    warte_auf_stille
    ab=$(zeilen)
    taste "$key"
    warte_auf_gesagt "$davor$zeit" "$ab"
    warte_auf_stille
    text=$(gesagt "$ab")
    baum=$(/usr/bin/python3 "$hier/regler_atspi.py" Zeit 2> "$work/atspi_regler.err")
    printf '%s: %s\n  (accessibility bus: %s)\n' "$key" "$text" "$baum" >> "$out/gesprochen_zeitleiste.txt"
    if grep -q -E "$davor$zeit" <<< "$text" && ! grep -q -E '[0-9]{4}' <<< "$text" &&
       grep -q -E "^valuetext=$zeit" <<< "$baum"; then
        ok "$was"
    else
        fail "$was: heard \"$text\", on the bus \"$baum\""
    fi
}
# Tausch Sort on the start row lasts 102.7 s; its next moment after 20 s
# comes within the next few seconds.
hoere Tab 'Zeit.*' '20,0 Sekunden von 102,7' 'Tab to the slider: its name and the time'
hoere Right '' '(20,[1-9]|2[1-4],[0-9]) Sekunden von 102,7' 'the arrow key steps on: the new time'
hoere End '' '102,7 Sekunden von 102,7' 'End: the end of the run'

# Vorhersage on Auswählen Sort, the same row: its first question asks for the
# smallest card from slot 1 (10, on slot 2), and the focus goes to the first
# card. The digit 2 answers it.
warte_auf_stille
ab=$(zeilen)
fokus vorhersage Abspielen "#verfahren=2&reihe=25,10,18,30,24,12,35,33,18,20&t=0&vorhersage=1"
warte_auf_gesagt 'Abspielen' "$ab"
warte_auf_stille
ab=$(zeilen)
taste Return
if warte_auf_gesagt 'Welche Karte ist die kleinste ab Platz 1\?' "$ab"; then
    ok "Vorhersage: the question is spoken"
    warte_auf_stille
    ab=$(zeilen)
    taste 2
    warte_auf_gesagt 'Richtig: 10 auf Platz 2 ist die kleinste' "$ab"
    warte_auf_stille
    text=$(gesagt "$ab")
    printf 'the question, then 2: %s\n' "$text" >> "$out/gesprochen_zeitleiste.txt"
    if grep -q 'Richtig: 10 auf Platz 2 ist die kleinste' <<< "$text"; then
        ok "Vorhersage: the digit of a slot reaches the page and answers"
    else
        fail "Vorhersage: the digit 2 did not answer; heard \"$text\""
    fi
else
    fail "Vorhersage: the question is not spoken; heard \"$(gesagt "$ab")\""
fi

# The trace table, unfolded by the address, on Tausch Sort at 0 s: a step
# with the arrow key on the slider leaves the start row for the first pass,
# and the table's polite announcement of that row is spoken, once.
warte_auf_stille
ab=$(zeilen)
fokus tabelle "Schritt zurück" "#verfahren=0&reihe=25,10,18,30,24,12,35,33,18,20&t=0&tabelle=1"
warte_auf_gesagt 'Schritt zurück' "$ab"
warte_auf_stille
taste Tab
warte_auf_gesagt 'Zeit' "$ab"
warte_auf_stille
ab=$(zeilen)
taste Right
warte_auf_gesagt 'Tabelle: Durchgang 1' "$ab"
warte_auf_stille
text=$(gesagt "$ab")
printf 'the table, then Right: %s\n' "$text" >> "$out/gesprochen_zeitleiste.txt"
if [[ $(grep -o 'Tabelle: Durchgang 1' <<< "$text" | wc -l) -eq 1 ]]; then
    ok "Tabelle: a step into the next pass says its row once"
else
    fail "Tabelle: \"Tabelle: Durchgang 1\" not said once; heard \"$text\""
fi
cat "$out/gesprochen_zeitleiste.txt"
cp "$gesprochen" "$out/gesprochen_zeitleiste.log"
ende orca_zeitleiste
