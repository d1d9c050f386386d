#!/usr/bin/env bash
# release-pruefen.sh [COMMIT]: builds the release of COMMIT (default HEAD)
# twice, in two fresh clones in folders of different names and depths, one
# after the other, and compares dist/ byte for byte. Prints both SHA256SUMS
# side by side and, for a file that differs, what differs (with diffoscope
# where it is installed, else cmp). Status 0 when both are identical.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
commit="$(git -C "$root" rev-parse "${1:-HEAD}")"
work="$(mktemp -d /tmp/release-pruefen.XXXXXX)"
keep=0
cleanup() { ((keep)) || rm -rf "$work"; }
trap cleanup EXIT
eins="$work/a"
zwei="$work/zweiter/Ordner mit anderem Namen/b"
for dir in "$eins" "$zwei"; do
  mkdir -p "$(dirname "$dir")"
  git clone -q --no-checkout "$root" "$dir"
  git -C "$dir" checkout -q "$commit"
  echo "== release of ${commit:0:12} in $dir ($(date -u '+%T') UTC)"
  start=$(date +%s)
  (cd "$dir" && env -u SOURCE_DATE_EPOCH scripts/release.sh) > "$work/log.$(basename "$dir")" 2>&1 ||
    { keep=1; echo "release.sh failed; its output: $work/log.$(basename "$dir")" >&2; exit 1; }
  echo "   $(($(date +%s) - start)) s"
done
echo "== SHA256SUMS side by side (left: $eins, right: $zwei)"
paste -d'|' "$eins/dist/SHA256SUMS" "$zwei/dist/SHA256SUMS" |
  awk -F'|' '{ split($1, l, "  "); split($2, r, "  ");
               printf "%-40s %s  %s %s\n", l[2], l[1], ($1 == $2 ? "=" : "≠"), r[1] }'
status=0
for f in $( (cd "$eins/dist" && ls; cd "$zwei/dist" && ls) | sort -u); do
  [[ -f "$eins/dist/$f" && -f "$zwei/dist/$f" ]] || { echo "$f: only in one of them"; status=1; continue; }
  cmp -s "$eins/dist/$f" "$zwei/dist/$f" && continue
  status=1
  echo "$f differs:"
  if command -v diffoscope >/dev/null; then
    diffoscope --text - "$eins/dist/$f" "$zwei/dist/$f" | head -n 80 || true
  else
    cmp "$eins/dist/$f" "$zwei/dist/$f" | head -n 5 || true
  fi
done
if ((status == 0)); then
  echo "release-pruefen: both releases are identical, byte for byte"
else
  keep=1
  echo "release-pruefen: the releases differ; both are kept in $work" >&2
fi
exit $status
