#!/usr/bin/env bash
# bench/run.sh [--quick]: builds the benchmarks (Release, in build-bench/) and
# runs every one of them, printing the table of figures and targets. The last
# line says how many targets were met. Takes about two minutes (--quick: one).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dir="$root/build-bench"
quick=()
rounds=21
if [[ "${1:-}" == "--quick" ]]; then quick=(--quick); rounds=7; fi

"$root/scripts/setup.sh"
[[ -f "$dir/build.ninja" ]] || cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$dir" --target clock_bench startup_bench bench_programm bench_bare_window bench_bare_text -- -j2 >/dev/null

out="$(mktemp)"
trap 'rm -f "$out"' EXIT
{
  echo "machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'), $(nproc) cores, $(free -g | awk '/^Mem:/{print $2}') GiB"
  echo "system: $(uname -sr), Qt $(dpkg-query -W -f='${Version}' libqt6core6 2>/dev/null || echo '?'), load average $(cut -d' ' -f1-3 /proc/loadavg)"
} | tee "$out"
QT_QPA_PLATFORM=offscreen "$dir/bench/clock_bench" "${quick[@]}" | tee -a "$out"
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$dir/bench/startup_bench" "$rounds" "$dir/bench/bench_programm" "$dir/bench/bench_bare_window" "$dir/bench/bench_bare_text" \
  | tee -a "$out" || true
met=$(grep -c '| yes |$' "$out" || true)
missed=$(grep -c '| no |$' "$out" || true)
echo
echo "bench: $met of $((met + missed)) targets met"
