# Sourced by the shell suites: counts what passed and what failed.
#   ok TEXT     one check passed
#   fail TEXT   one check failed (the suite goes on)
#   ende [NAME] prints "NAME: P passed, F failed" (NAME: the script's) and
#               gives status 0 only when nothing failed and something passed
passed=0
failed=0
ok() { echo "ok: $1"; passed=$((passed + 1)); }
fail() { echo "FAILED: $1"; failed=$((failed + 1)); }
ende() {
    echo "${1:-$(basename "$0" .sh)}: $passed passed, $failed failed"
    ((failed == 0 && passed > 0))
}
