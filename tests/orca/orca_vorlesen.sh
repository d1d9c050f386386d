#!/usr/bin/env bash
# orca_vorlesen.sh HARNESS OUTDIR
#
# The real program under a real screen reader, headless: an X server, a
# session bus, the accessibility bus, a speech server whose only voice writes
# each sentence with its start and end time to a file and then takes as long
# as German speech of it takes, and the screen reader in German. Every
# process is started here and ended here by its pid.
#
# Checks what a user hears: the window's title and "Start" at launch; the
# first procedure as a radio button with its place after Shift+Tab; for each
# procedure that the run begins with "<procedure> beginnt." and that every
# sentence the program published in the first $LAUF seconds was spoken in
# full (auswertung.py). Writes what was spoken, with each sentence's lag
# behind the picture, to OUTDIR/gesprochen.txt and the speech log to
# OUTDIR/gesprochen.log. Each wait for speech is bounded by $GRENZE seconds,
# which only stops a hung test.
set -uo pipefail
harness="$1"
out="$2"
GRENZE=${GRENZE:-40}
LAUF=${LAUF:-30}   # seconds of each procedure's run that are listened to
work="$(mktemp -d)"
pids=()
passed=0
failed=0

# A process and every process it started, by pid, deepest first (the
# accessibility bus launcher leaves its bus behind when it is killed).
mit_kindern() {
    local k
    for k in $(pgrep -P "$1"); do mit_kindern "$k"; done
    echo "$1"
}
aufraeumen() {
    local p q
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        for q in $(mit_kindern "${pids[i]}"); do
            kill -KILL "$q" 2>/dev/null  # the screen reader may ignore a polite request
        done
        wait "${pids[i]}" 2>/dev/null
    done
    [[ -n "${KEEP:-}" ]] && echo "kept $work" || rm -rf "$work"
}
trap aufraeumen EXIT

ok() { echo "ok: $1"; passed=$((passed + 1)); }
fail() { echo "FAILED: $1"; failed=$((failed + 1)); }

# --- German: a locale of our own, so nothing is installed system-wide.
mkdir -p "$work/locale" "$work/home" "$work/run" "$work/orca" "$work/speechd/modules"
chmod 700 "$work/run"
localedef -i de_DE -f UTF-8 "$work/locale/de_DE.UTF-8" 2>/dev/null
export LOCPATH="$work/locale"
unset LC_ALL
export LANG=de_DE.UTF-8 LANGUAGE=de
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/home/.config"
export XDG_DATA_HOME="$work/home/.local/share" XDG_CACHE_HOME="$work/home/.cache"
printf 'default_driver=null\n' > "$HOME/.libao"

# --- The X server.
exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1024x768x24 -nolisten tcp -noreset > "$work/xvfb.log" 2>&1 &
pids+=($!)
read -r -t 20 nummer <&"$fd" || { echo "FAILED: Xvfb did not start"; exit 1; }
export DISPLAY=":$nummer"

# --- The session bus and the accessibility bus.
eval "$(dbus-launch --sh-syntax)"
pids+=("$DBUS_SESSION_BUS_PID")
/usr/libexec/at-spi-bus-launcher --launch-immediately > "$work/atspi.log" 2>&1 &
pids+=($!)

# --- The speech server with a voice that writes down what it says.
gesprochen="$work/gesprochen.log"
: > "$gesprochen"
cat > "$work/sprich.sh" <<SPRICH
#!/bin/sh
text=\$(printf '%s' "\$1" | sed -e 's/<[^>]*>//g')
printf 'beginn %s %s\n' "\$(date +%s.%N)" "\$text" >> "$gesprochen"
espeak-ng -v de -w "$work/satz.wav" "\$text" 2>/dev/null
bytes=\$(stat -c %s "$work/satz.wav")
sleep \$(awk -v b="\$bytes" 'BEGIN { printf "%.3f", (b - 44) / 44100 }')
printf 'ende %s %s\n' "\$(date +%s.%N)" "\$text" >> "$gesprochen"
SPRICH
cat > "$work/speechd/speechd.conf" <<CONF
LogLevel 3
DefaultModule protokoll
DefaultLanguage "de"
AudioOutputMethod "libao"
AddModule "protokoll" "sd_generic" "protokoll.conf"
CONF
cat > "$work/speechd/modules/protokoll.conf" <<CONF
GenericExecuteSynth "sh $work/sprich.sh \'\$DATA\'"
GenericLanguage "de" "de" "utf-8"
AddVoice "de" "MALE1" "de"
DefaultVoice "de"
CONF
speech-dispatcher -s -t 0 -C "$work/speechd" -L "$work" > "$work/speechd.log" 2>&1 &
pids+=($!)

# --- The screen reader, with the place of an item in its group spoken (a
# setting that a user who wants "1 von 5" turns on).
cat > "$work/orca/orca-customizations.py" <<'PY'
import orca.settings
orca.settings.enablePositionSpeaking = True
PY
orca -u "$work/orca" > "$work/orca.log" 2>&1 &
pids+=($!)

# Waits until the speech log has a finished sentence matching the pattern
# (extended regular expression) that began after the given line.
warte_auf() {
    local muster="$1" ab="${2:-0}" i
    for ((i = 0; i < GRENZE * 10; i++)); do
        tail -n +"$((ab + 1))" "$gesprochen" | grep -q -E "^ende [0-9.]+ .*$muster" && return 0
        sleep 0.1
    done
    return 1
}
zeilen() { wc -l < "$gesprochen"; }

if warte_auf 'Bildschirmleser an'; then ok "the screen reader speaks German"; else
    fail "the screen reader said nothing (see $work)"; cat "$work/orca.log" | tail -20; exit 1
fi

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb
namen=("Tausch Sort" "Bubble Sort" "Auswählen Sort" "Einfügen Sort" "Quick Sort")

# Starts the program with item $1 selected; sets prog and plog.
starte() {
    plog="$work/programm.$1.log"
    "$harness" --waehle "$1" > "$plog" 2> "$plog.err" &
    prog=$!
    pids+=("$prog")
}
beende() {
    kill -KILL "$prog" 2>/dev/null
    wait "$prog" 2>/dev/null
    sleep 2  # the screen reader lets go of the program that went away
}
# Waits until nothing has been spoken for 2 s (the screen reader leaves up to
# a second between the pieces of one sentence).
warte_auf_stille() {
    local i n still=0
    for ((i = 0; i < GRENZE * 10; i++)); do
        n=$(zeilen)
        if [[ "${vorher:-}" == "$n" ]] && { [[ "$n" == 0 ]] || tail -n 1 "$gesprochen" | grep -q '^ende '; }; then
            ((++still >= 20)) && return 0
        else
            still=0
        fi
        vorher=$n
        sleep 0.1
    done
    return 1
}
taste() { xdotool key --clearmodifiers "$1"; }

: > "$out/gesprochen.txt"
for item in ${ITEMS:-0 1 2 3 4}; do
    name="${namen[item]}"
    warte_auf_stille
    ab=$(zeilen)
    starte "$item"
    if warte_auf 'Grafische Darstellung von Sortierverfahren' "$ab" && warte_auf 'Start' "$ab"; then
        ok "$name: the title and Start are spoken at launch"
    else
        # Now and then the screen reader misses a new window's first focus
        # (about one launch in twenty here, whatever the program); a second
        # launch tells that apart from a window that is never announced.
        echo "note: $name: nothing said at launch; launching once more"
        beende
        warte_auf_stille
        ab=$(zeilen)
        starte "$item"
        if warte_auf 'Grafische Darstellung von Sortierverfahren' "$ab" && warte_auf 'Start' "$ab"; then
            ok "$name: the title and Start are spoken at launch (second launch)"
        else
            fail "$name: the title and Start are spoken at launch"
        fi
    fi
    if ((item == 0)); then
        warte_auf_stille
        ab=$(zeilen)
        taste shift+Tab
        if warte_auf "1 von 5" "$ab" && tail -n +"$((ab + 1))" "$gesprochen" | tr '\n' ' ' | grep -q 'Tausch Sort.*Radioknopf'; then
            ok "Shift+Tab: Tausch Sort is said as a radio button, 1 von 5"
        else
            fail "Shift+Tab: Tausch Sort is said as a radio button, 1 von 5"
        fi
        warte_auf_stille
        ab=$(zeilen)
        taste Tab
        warte_auf 'Start' "$ab"
    fi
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
cp "$gesprochen" "$out/gesprochen.log"
cat "$out/gesprochen.txt"
echo "$passed passed, $failed failed"
((failed == 0))
