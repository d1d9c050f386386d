# Sourced by the shell suites: an X server of the suite's own.
#   xvfb_starten SIZE [LOG]  starts Xvfb with one screen of SIZE (such as
#       1024x768x24) on a free display, and returns once it takes clients
#       (it writes its display number, a newline after it, then); sets
#       DISPLAY and xpid. Needs work (a folder) and GRENZE (seconds, which
#       only stop a hung start).
# -noreset: by default the server resets when its last client leaves, and a
# client that connects during the reset is refused.
xvfb_starten() {
    local nummer="$work/display.$RANDOM" i n=""
    : >"$nummer"
    Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 "$1" 3>"$nummer" 2>"${2:-/dev/null}" &
    xpid=$!
    for ((i = 0; i < ${GRENZE:-30} * 20; i++)); do
        [[ "$(tail -c 1 "$nummer" | od -An -c)" == *'\n'* ]] && break
        kill -0 "$xpid" 2>/dev/null || break
        sleep 0.05
    done
    read -r n <"$nummer" || true
    [[ -n "$n" ]] || { echo "Xvfb did not start"; return 1; }
    export DISPLAY=":$n"
}
