# Sourced by the Wine suites and benchmarks: a Wine session of their own.
#   wine_umgebung W32  uses the prefix W32/wine-prefix (64-bit, quiet, no
#                      .NET or browser engine asked for); closes what the
#                      caller left open, so that no Wine service outliving
#                      the script holds a lock of the caller's
#   wine_start         makes the prefix if need be, then keeps a wineserver
#                      running between the programs (sets spid) with the
#                      session's services started (on the current DISPLAY)
#   wine_ende          ends the session and every process of this prefix
wine_umgebung() {
    local fd n
    for fd in /proc/$$/fd/*; do
        n=${fd##*/}
        ((n > 2 && n < 255)) && eval "exec $n>&-" 2>/dev/null  # 255: the shell reads the script
    done
    export WINEPREFIX="$1/wine-prefix" WINEDEBUG=-all WINEARCH=win64 WINEDLLOVERRIDES="mscoree,mshtml="
    unset WAYLAND_DISPLAY
}
wine_start() {
    # A fresh prefix is made and its first boot finished before the server
    # is kept running: a persistent server started first leaves the boot
    # half done, and the first program then fails to start.
    if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
        echo "wine: making the prefix $WINEPREFIX"
        wineboot -i >"$work/boot.log" 2>&1
        wineserver -w
    fi
    wineserver -f -p >/dev/null 2>&1 &
    spid=$!
    # The session's services start with the first program and stay with the
    # server; started here, they hold no test's output open (a pipe they
    # inherited would never end).
    wine wineboot </dev/null >/dev/null 2>&1
}
# The server asks its programs to end (the session's services and desktop
# outlive a server that is merely killed, holding open whatever they
# inherited, such as a lock of the caller's), then every process still
# running in this prefix ends by its pid.
wine_ende() {
    local p
    [[ -n "${spid:-}" ]] || return 0
    wineserver -k 2>/dev/null
    wait "$spid" 2>/dev/null
    for p in /proc/[0-9]*; do
        [[ "${p#/proc/}" == "$$" ]] && continue
        grep -qaF "WINEPREFIX=$WINEPREFIX" "$p/environ" 2>/dev/null && kill "${p#/proc/}" 2>/dev/null
    done
    spid=""
}
