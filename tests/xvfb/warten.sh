# Waiting on a program a test script started, for the scripts that drive a
# real window (sourced). The script sets GRENZE (seconds), log (the file the
# program writes its lines to) and pid.

# Waits until the log has a line matching the pattern (count: at least N such lines).
warte_auf() {
    local muster="$1" n="${2:-1}" i
    for ((i = 0; i < GRENZE * 20; i++)); do
        (($(grep -c -E "$muster" "$log") >= n)) && return 0
        kill -0 "$pid" 2>/dev/null || { (($(grep -c -E "$muster" "$log") >= n)); return; }
        sleep 0.05
    done
    return 1
}

# Waits for the program to end by itself; its exit status is in ende_status.
warte_auf_ende() {
    local i
    for ((i = 0; i < GRENZE * 20; i++)); do
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid"
            ende_status=$?
            pid=""
            return 0
        fi
        sleep 0.05
    done
    return 1
}
