# Sourced by the screen-reader tests: a headless desktop with a screen reader
# in German whose speech is written down. Sets work, pids, passed, failed,
# gesprochen; gives ok, fail, ende (tests/lib/zaehlen.sh), warte_auf,
# zeilen, warte_auf_stille, taste, gesagt, warte_auf_gesagt,
# pruefe_tabulator and chromium_starten.
# Every process is started here and ended, by its pid, when the test exits.
# GRENZE (seconds) bounds each wait for speech; it only stops a hung test.
GRENZE=${GRENZE:-40}
# The screen reader runs once per user: two of these tests on one machine
# (two checkouts tested at the same time) take turns instead of one of them
# hearing nothing. The lock is a folder holding its test's pid; a lock
# whose test has ended is taken over, and the wait is bounded.
sperre="${TMPDIR:-/tmp}/grafische-darstellung-orca-$(id -u)"
for ((i = 0; i < 900; i++)); do
    if mkdir "$sperre" 2>/dev/null; then
        echo $$ > "$sperre/pid"
        break
    fi
    halter=$(cat "$sperre/pid" 2>/dev/null || true)
    if [[ -n "$halter" ]] && ! kill -0 "$halter" 2>/dev/null; then
        rm -rf "$sperre"
        continue
    fi
    ((i == 0)) && echo "waiting for another screen-reader test on this machine to end"
    sleep 1
done
work="$(mktemp -d)"
pids=()
source "$(dirname "${BASH_SOURCE[0]}")/../lib/zaehlen.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../lib/xvfb.sh"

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
    [[ "$(cat "$sperre/pid" 2>/dev/null)" == "$$" ]] && rm -rf "$sperre"
}
trap aufraeumen EXIT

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
xvfb_starten 1024x768x24 "$work/xvfb.log" || { echo "FAILED: Xvfb did not start"; exit 1; }
pids+=("$xpid")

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
# setting that a user who wants "1 von 5" turns on), and the settings a test
# adds in orca_einstellungen (lines of Python).
cat > "$work/orca/orca-customizations.py" <<PY
import orca.settings
orca.settings.enablePositionSpeaking = True
${orca_einstellungen:-}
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
# What was spoken in full from the given line on, on one line.
gesagt() { tail -n +"$((${1:-0} + 1))" "$gesprochen" | grep '^ende ' | cut -d' ' -f3- | tr '\n' ' '; }
# Waits until that matches the pattern (extended regular expression), which
# may span sentences.
warte_auf_gesagt() {
    local muster="$1" ab="${2:-0}" i
    for ((i = 0; i < GRENZE * 10; i++)); do
        gesagt "$ab" | grep -q -E "$muster" && return 0
        sleep 0.1
    done
    return 1
}

# From Start, Shift+Tab: the first procedure, said as a radio button with its
# place; then Tab: back on Start (name and role may come in one piece or two).
pruefe_tabulator() {
    warte_auf_stille
    ab=$(zeilen)
    taste shift+Tab
    if warte_auf_gesagt 'Tausch Sort.*Radioknopf.*1 von 5' "$ab"; then
        ok "Shift+Tab: Tausch Sort is said as a radio button, 1 von 5"
    else
        fail "Shift+Tab: Tausch Sort is said as a radio button, 1 von 5"
    fi
    warte_auf_stille
    ab=$(zeilen)
    taste Tab
    if warte_auf_gesagt 'Start\.? +Druckknopf' "$ab"; then
        ok "Tab: back on Start"
    else
        fail "Tab: back on Start"
    fi
}

# A user's desktop with the system's Chromium on it, at ADDRESS: a window
# manager that gives the browser the focus, the accessibility that a running
# screen reader asks browsers for, and the browser as a German user has it
# (it offers no translation of German pages; as root it needs --no-sandbox),
# with its DevTools port for the page's side of a test. Sets browser (its
# pid) and devtools (the port) once the browser is up.
chromium_starten() {
    openbox --sm-disable > "$work/wm.log" 2>&1 &
    pids+=($!)
    export ACCESSIBILITY_ENABLED=1
    mkdir -p "$work/chromium/Default"
    echo '{"translate":{"enabled":false}}' > "$work/chromium/Default/Preferences"
    local ohne_sandbox=() i
    ((EUID == 0)) && ohne_sandbox=(--no-sandbox --test-type)
    chromium "${ohne_sandbox[@]}" --user-data-dir="$work/chromium" --no-first-run --no-default-browser-check \
        --disable-gpu --lang=de --window-size=900,700 --remote-debugging-port=0 "$1" > "$work/chromium.log" 2>&1 &
    browser=$!
    pids+=("$browser")
    for ((i = 0; i < GRENZE * 10; i++)); do
        [[ -s "$work/chromium/DevToolsActivePort" ]] && break
        sleep 0.1
    done
    devtools=$(head -n 1 "$work/chromium/DevToolsActivePort" 2>/dev/null)
}

if warte_auf 'Bildschirmleser an'; then ok "the screen reader speaks German"; else
    fail "the screen reader said nothing (see $work)"; tail -20 "$work/orca.log"; exit 1
fi
