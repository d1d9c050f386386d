#!/usr/bin/env bash
# pruefe_dist.sh [DIST]: checks a release folder (scripts/release.sh) as its
# users use it:
#  1. sha256sum -c SHA256SUMS passes, and it lists every file, no more;
#  2. the files are those of a release: the .deb, both pages, LIESMICH.txt,
#     the Windows zip when scripts/build-win32.sh exists, the learning
#     platform's zip when scripts/build-scorm.sh exists;
#  3. the version of CMakeLists.txt is the one everywhere: the .deb's name
#     and Version, its AppStream release, changelog and manual pages,
#     sortierverfahren-gif --version, both pages' <meta name="version">, the
#     Zeitleiste's foot, LIESMICH.txt, the Windows program's version resource;
#  4. the .deb installs, opens its window, closes and is removed
#     (tests/pkg/pruefe_paket.sh);
#  5. both pages, opened from the folder in Chromium, run and report no
#     error (tests/dist/seiten.mjs);
#  6. the Windows program from the zip opens its window under Wine and ends
#     when asked to close.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
here="$root/tests/dist"
dist="$(cd "${1:-$root/dist}" && pwd)"
version="$(sed -n 's/^project(grafische_darstellung VERSION \([0-9.]*\) .*/\1/p' "$root/CMakeLists.txt")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "pruefe_dist: $*" >&2; exit 1; }
deb="grafische-darstellung_${version}_amd64.deb"
win="grafische-darstellung-windows-$version.zip"
scorm="zeitleiste-scorm.zip"

echo "== the files of release $version in $dist"
expected=("$deb" LIESMICH.txt SHA256SUMS grafische_darstellung.html zeitleiste.html)
[[ -f "$root/scripts/build-win32.sh" ]] && expected+=("$win")
[[ -f "$root/scripts/build-scorm.sh" ]] && expected+=("$scorm")
diff <(printf '%s\n' "${expected[@]}" | LC_ALL=C sort) <(cd "$dist" && LC_ALL=C ls) ||
  fail "dist/ should hold exactly the files on the left"
(cd "$dist" && ls -l --time-style=+ | tail -n +2 | awk '{ printf "  %-46s %9s\n", $NF, $5 }')

echo "== sha256sum -c SHA256SUMS"
(cd "$dist" && sha256sum --strict -c SHA256SUMS)
diff <(printf '%s\n' "${expected[@]}" | grep -vx SHA256SUMS | LC_ALL=C sort) \
     <(sed 's/^[0-9a-f]\{64\}  //' "$dist/SHA256SUMS" | LC_ALL=C sort) ||
  fail "SHA256SUMS should list exactly the files on the left"
# The lesson guide names every file it describes, and nothing of a build left in it.
for f in "${expected[@]}"; do
  [[ "$f" == LIESMICH.txt ]] || grep -qF "$f" "$dist/LIESMICH.txt" || fail "LIESMICH.txt does not name $f"
done
! grep -nE '@[A-Z_]+@|^[WS]\|' "$dist/LIESMICH.txt" || fail "LIESMICH.txt holds the lines above, unfilled"

echo "== the version everywhere"
# Each place and the version it names: all must be $version.
places=()
place() { places+=("$1|$2"); }
dpkg-deb -x "$dist/$deb" "$work/deb"
place ".deb Version" "$(dpkg-deb -f "$dist/$deb" Version)"
place "AppStream release" \
  "$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$work"/deb/usr/share/metainfo/*.metainfo.xml | head -n 1)"
place "changelog" "$(zcat "$work/deb/usr/share/doc/grafische-darstellung/changelog.gz" | sed -n '1s/.*(\(.*\)).*/\1/p')"
for page in grafische_darstellung sortierverfahren-gif; do
  place "man $page" "$(zcat "$work/deb/usr/share/man/man1/$page.1.gz" | sed -n 's/^\.TH .*"Grafische Darstellung \([^"]*\)".*/\1/p')"
done
place "sortierverfahren-gif --version" "$("$work/deb/usr/bin/sortierverfahren-gif" --version | sed 's/^sortierverfahren-gif //')"
# The .deb holds the release's two pages, byte for byte.
for page in grafische_darstellung zeitleiste; do
  cmp -s "$work/deb/usr/share/grafische-darstellung/$page.html" "$dist/$page.html" ||
    fail "the .deb's $page.html is not the release's"
done
for page in grafische_darstellung zeitleiste; do
  place "$page.html <meta>" "$(grep -o '<meta name="version" content="[^"]*">' "$dist/$page.html" | sed 's/.*content="\([^"]*\)".*/\1/')"
done
place "zeitleiste.html <footer>" "$(sed -n 's/.*<footer[^>]*>.*Version \([^<]*\)<\/footer>.*/\1/p' "$dist/zeitleiste.html")"
place "LIESMICH.txt" "$(head -n 1 "$dist/LIESMICH.txt" | sed -n 's/.*, Version \(.*\)$/\1/p')"
# A file's properties on Windows show four numbers; the release's are padded with zeros.
four="$version"
while [[ "$(tr -cd . <<< "$four" | wc -c)" -lt 3 ]]; do four+=".0"; done
if [[ -f "$dist/$win" ]]; then
  # The zip holds the program, the Zeitleiste (the release's page, byte for
  # byte) and LIESMICH.txt, which names the page; nothing else.
  liste="$(unzip -Z1 "$dist/$win")"
  diff <(printf '%s\n' grafische-darstellung/LIESMICH.txt grafische-darstellung/grafische_darstellung.exe \
           grafische-darstellung/zeitleiste.html) <(LC_ALL=C sort <<<"$liste") ||
    fail "$win should hold exactly the files on the left"
  unzip -p "$dist/$win" grafische-darstellung/zeitleiste.html | cmp -s - "$dist/zeitleiste.html" ||
    fail "the zeitleiste.html in $win is not the release's"
  unzip -p "$dist/$win" grafische-darstellung/LIESMICH.txt > "$work/win-liesmich.txt"
  grep -q 'zeitleiste\.html' "$work/win-liesmich.txt" || fail "the LIESMICH.txt in $win does not name zeitleiste.html"
  /usr/bin/python3 "$here/pe_version.py" "$dist/$win" > "$work/pe.json"
  [[ $(wc -l < "$work/pe.json") -eq 1 ]] || fail "$win should hold one program: $(cat "$work/pe.json")"
  field() { python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); print(eval(sys.argv[2]))' "$work/pe.json" "$1"; }
  # The padded numbers count as the version.
  unpad() { local v="$1"; [[ "$v" == "$four" ]] && v="$version"; echo "$v"; }
  place "$win name" "$version"
  place ".exe FILEVERSION" "$(unpad "$(field 'd["FILEVERSION"]')")"
  place ".exe PRODUCTVERSION" "$(unpad "$(field 'd["PRODUCTVERSION"]')")"
  place ".exe FileVersion" "$(unpad "$(field 'd["strings"].get("FileVersion", "")')")"
  place ".exe ProductVersion" "$(unpad "$(field 'd["strings"].get("ProductVersion", "")')")"
  place ".exe manifest" "$(unpad "$(field 'd["manifest"]')")"
fi
if [[ -f "$dist/$scorm" ]]; then
  # The listing is read whole first: grep -q in a pipe ends at the first
  # match, unzip may then die of SIGPIPE, and pipefail calls that a failure.
  liste="$(unzip -l "$dist/$scorm")"
  grep -q ' imsmanifest.xml$' <<<"$liste" || fail "$scorm has no imsmanifest.xml at its top"
  unzip -p "$dist/$scorm" '*.html' > "$work/scorm.html"
  place "$scorm <meta>" "$(grep -o '<meta name="version" content="[^"]*">' "$work/scorm.html" | head -n 1 | sed 's/.*content="\([^"]*\)".*/\1/')"
fi
bad=0
for p in "${places[@]}"; do
  printf '  %-34s %s\n' "${p%%|*}" "${p#*|}"
  [[ "${p#*|}" == "$version" ]] || bad=1
done
((bad == 0)) || fail "not every place names version $version"

echo "== the .deb as a user installs it"
flock /tmp/gd-gui.lock "$root/tests/pkg/pruefe_paket.sh" "$dist/$deb"

echo "== the pages from the folder in Chromium"
"$root/scripts/setup-web.sh"
flock /tmp/gd-gui.lock node "$here/seiten.mjs" "$dist" "$version"

if [[ -f "$dist/$win" ]]; then
  echo "== the Windows program under Wine"
  mkdir -p "$work/win"
  (cd "$work/win" && unzip -q "$dist/$win")
  exe="$(find "$work/win" -iname '*.exe' -print -quit)"
  cc -o "$work/fenster_schliessen" "$root/tests/pkg/fenster_schliessen.c" -lX11
  flock /tmp/gd-gui.lock env WINEPREFIX="$work/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
    xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bash "$here/wine_fenster.sh" "$exe" "$work/fenster_schliessen"
fi
echo "pruefe_dist: passed"
