#!/usr/bin/env bash
# pruefe_paket.sh BUILD-DIR | FILE.deb: checks what a user gets from the
# package, one that cpack builds in BUILD-DIR or a finished one (dist/).
#  1. the launcher and the AppStream file pass their validators;
#  2. cpack builds the .deb (unless it is given), its dependencies read off
#     the binary, and lintian finds no error and no warning in it (nor
#     missing hardening);
#  3. apt-get installs it: the program, the GIF command with its manual
#     page, the launcher with its projector action, the licence, the two
#     pages of the browser build and the menu entry "Zeitleiste"; the menu
#     entry's Exec line and the projector action's, run under Xvfb, open the
#     window (found by title) at its size and at double size, and the program
#     ends when asked to close; the Zeitleiste entry's Exec line hands the
#     installed page to the browser (one of the test's own); the GIF command
#     writes a GIF;
#  4. apt-get removes it again and none of its files stays behind.
set -euo pipefail
given=""
if [[ "$1" == *.deb ]]; then
  given="$(realpath "$1")"
  [[ -f "$given" ]] || { echo "pruefe_paket: no file $1" >&2; exit 1; }
else
  build="$(cd "$1" && pwd)"
fi
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
title='Mirelo  ;  Grafische Darstellung von Sortierverfahren'
paket=grafische-darstellung
sudo_cmd=()
[[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
work="$(mktemp -d)"
installed_here=0
cleanup() {
  if ((installed_here)); then
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get remove -y -qq "$paket" >/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "pruefe_paket: $*" >&2; exit 1; }

echo "-- validating the launcher and the AppStream file"
if [[ -n "$given" ]]; then
  dpkg-deb -x "$given" "$work/root"
else
  cmake --install "$build" --prefix "$work/root/usr" >/dev/null
fi
desktop-file-validate "$work"/root/usr/share/applications/*.desktop
appstreamcli validate --no-net --pedantic "$work"/root/usr/share/metainfo/*.metainfo.xml

if [[ -n "$given" ]]; then
  deb=("$given")
else
  echo "-- building the .deb"
  rm -rf "$build/pakete"
  (cd "$build" && cpack -G DEB >/dev/null)
  deb=("$build"/pakete/"$paket"_*.deb)
  [[ -f "${deb[0]}" ]] || fail "cpack made no .deb"
fi
echo "$(basename "${deb[0]}"): $(stat -c %s "${deb[0]}") bytes, installed $(dpkg-deb -f "${deb[0]}" Installed-Size) KiB"
echo "Depends: $(dpkg-deb -f "${deb[0]}" Depends)"
grep -q libqt6widgets6 <<<"$(dpkg-deb -f "${deb[0]}" Depends)" || fail "Depends lacks the Qt libraries the binary links"
grep -qw qt6-wayland <<<"$(dpkg-deb -f "${deb[0]}" Recommends)" || fail "Recommends lacks Qt's Wayland plugin"

echo "-- lintian"
# Every tag, the informational ones too; errors and warnings fail, and so do
# the hardening tags (informational in this lintian).
status=0
lintian --fail-on none --info --display-info --tag-display-limit 0 "${deb[0]}" >"$work/lintian" 2>"$work/lintian.err" || status=$?
((status == 0)) || fail "lintian did not run (status $status): $(head -c 600 "$work/lintian.err")"
grep -v '^N:' "$work/lintian" || true
grep -q '^[EW]: ' "$work/lintian" && fail "lintian reports errors or warnings"
grep -q ' hardening-' "$work/lintian" && fail "lintian finds the binaries built without the usual hardening"
echo "lintian: no errors, no warnings, $(grep -c '^I: ' "$work/lintian") notes"

echo "-- installing it"
dpkg-query -W -f='${Status}' "$paket" 2>/dev/null | grep -q "install ok installed" && fail "$paket is installed already; remove it first"
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${deb[0]}" >/dev/null
installed_here=1
program="$(command -v grafische_darstellung)"
[[ "$program" == /usr/bin/grafische_darstellung ]] || fail "grafische_darstellung is not /usr/bin's but '$program'"
launcher=/usr/share/applications/de.sortierverfahren.grafische_darstellung.desktop
manpage=/usr/share/man/man1/sortierverfahren-gif.1.gz
ls "$launcher" \
   /usr/share/metainfo/de.sortierverfahren.grafische_darstellung.metainfo.xml \
   /usr/share/icons/hicolor/scalable/apps/de.sortierverfahren.grafische_darstellung.svg \
   /usr/share/doc/"$paket"/copyright >/dev/null
grep -q '^License: GPL-3.0+$' /usr/share/doc/"$paket"/copyright || fail "the copyright file declares no licence"
[[ "$(command -v sortierverfahren-gif)" == /usr/bin/sortierverfahren-gif ]] || fail "the GIF command is not installed"
dpkg-deb -c "${deb[0]}" > "$work/inhalt"
for seite in sortierverfahren-gif grafische_darstellung; do
  grep -q " \./usr/share/man/man1/$seite\.1\.gz$" "$work/inhalt" || fail "the .deb lacks the manual page of $seite"
done
if grep -qs '^path-exclude=/usr/share/man/' /etc/dpkg/dpkg.cfg.d/*; then
  echo "this system's dpkg leaves out manual pages (path-exclude); the .deb has it"
else
  [[ -f "$manpage" ]] || fail "$manpage is not installed"
  [[ "$(man -w sortierverfahren-gif)" == "$manpage" ]] || fail "man does not find sortierverfahren-gif"
  man sortierverfahren-gif 2>/dev/null | grep -Eq "sortierverfahren-gif +. +einen +Lauf +eines +Sortierverfahrens" ||
    fail "man sortierverfahren-gif does not show the page"
  echo "man sortierverfahren-gif: $(man sortierverfahren-gif 2>/dev/null | wc -l) lines"
  man grafische_darstellung 2>/dev/null | grep -Eq "grafische_darstellung +. +Sortierverfahren +Schritt +für +Schritt" ||
    fail "man grafische_darstellung does not show the page"
fi

echo "-- the pages and the menu entry \"Zeitleiste\""
seiten=/usr/share/grafische-darstellung
for seite in zeitleiste.html grafische_darstellung.html; do
  grep -q " \./usr/share/grafische-darstellung/$seite$" "$work/inhalt" || fail "the .deb lacks $seite"
  [[ -f "$seiten/$seite" ]] || fail "$seiten/$seite is not installed"
  head -c 200 "$seiten/$seite" | grep -qi '<!doctype html>' || fail "$seiten/$seite is no HTML page"
  echo "$seiten/$seite: $(stat -c %s "$seiten/$seite") bytes"
done
zeitleiste=/usr/share/applications/de.sortierverfahren.zeitleiste.desktop
[[ -f "$zeitleiste" ]] || fail "the menu entry $zeitleiste is not installed"
grep -qx 'Name=Zeitleiste' "$zeitleiste" || fail "the Zeitleiste's menu entry has another name"
grep -qw xdg-utils <<<"$(dpkg-deb -f "${deb[0]}" Depends)" || fail "Depends lacks xdg-utils, which opens the Zeitleiste"
if grep -qs '^path-exclude=/usr/share/man/' /etc/dpkg/dpkg.cfg.d/*; then :; else
  for seite in zeitleiste.html grafische_darstellung.html; do
    man grafische_darstellung 2>/dev/null | grep -q "$seiten/$seite" || fail "man grafische_darstellung does not name $seite"
  done
fi
# The entry's Exec line as a desktop without a browser setting of its own
# runs it: xdg-open hands the page to $BROWSER, here a stand-in that notes
# what it was given.
cat >"$work/browser" <<'BROWSER'
#!/bin/sh
printf '%s\n' "$@" >"$(dirname "$0")/geoeffnet"
BROWSER
chmod +x "$work/browser"
zl_exec="$(awk '/^\[/ { g = ($0 == "[Desktop Entry]") } g && /^Exec=/ { sub(/^Exec=/, ""); print; exit }' "$zeitleiste")"
[[ "$zl_exec" == 'sh -c "exec xdg-open '"$seiten"'/zeitleiste.html"' ]] || fail "the Zeitleiste's Exec line is '$zl_exec'"
env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u KDE_FULL_SESSION -u GNOME_DESKTOP_SESSION_ID \
  XDG_CONFIG_HOME="$work/xdg" XDG_DATA_HOME="$work/xdg" BROWSER="$work/browser" \
  bash -c "$zl_exec" || fail "the Zeitleiste's Exec line failed"
geoeffnet="$(cat "$work/geoeffnet" 2>/dev/null)"
[[ "$geoeffnet" == "$seiten/zeitleiste.html" || "$geoeffnet" == "file://$seiten/zeitleiste.html" ]] ||
  fail "the browser was given '$geoeffnet', not the Zeitleiste"
echo "the menu entry \"Zeitleiste\" opens $geoeffnet in the browser"

echo "-- the GIF command from PATH"
(cd "$work" && sortierverfahren-gif einfuegen "$work/einfuegen.gif")
[[ "$(head -c 6 "$work/einfuegen.gif")" == GIF89a ]] || fail "sortierverfahren-gif wrote no GIF"
gesagt="$(sortierverfahren-gif --version)"
[[ "$gesagt" == "sortierverfahren-gif $(dpkg-deb -f "${deb[0]}" Version)" ]] ||
  fail "sortierverfahren-gif --version says '$gesagt', the package is $(dpkg-deb -f "${deb[0]}" Version)"
echo "sortierverfahren-gif --version: $gesagt"

# The Exec line of the launcher group GROUP.
exec_of() {
  awk -v g="[$1]" '/^\[/ { in_group = ($0 == g) } in_group && /^Exec=/ { sub(/^Exec=/, ""); print; exit }' "$launcher"
}
grep -qx 'Actions=beamer;' "$launcher" || fail "the launcher offers no projector action"
grep -qx 'Name=Für Beamer (vergrößert)' "$launcher" || fail "the projector action has another name"

echo "-- starting the installed program from its launcher under Xvfb"
cc -o "$work/fenster_schliessen" "$here/fenster_schliessen.c" -lX11
# sitzung.sh EXEC... WIDTHxHEIGHT: runs the Exec line, checks the window's size, closes it.
cat > "$work/sitzung.sh" <<SITZUNG
set -euo pipefail
size="\${@: -1}"
set -- "\${@:1:\$#-1}"
"\$@" & pid=\$!
wid=\$(timeout 60 xdotool search --sync --onlyvisible --name '^$title\$' | head -n 1)
[[ -n "\$wid" ]] || { echo "no window titled '$title'"; exit 1; }
geometry=\$(xdotool getwindowgeometry --shell "\$wid")
eval "\$geometry"
echo "\$*: window \$wid, \$(xdotool getwindowname "\$wid"), \${WIDTH}x\${HEIGHT}"
[[ "\${WIDTH}x\${HEIGHT}" == "\$size" ]] || { echo "expected \$size"; kill "\$pid"; exit 1; }
"$work/fenster_schliessen" "\$wid"
if ! timeout 30 tail --pid="\$pid" -f /dev/null; then
  echo "the program did not end after the close request"; kill "\$pid"; exit 1
fi
wait "\$pid"
echo "the program ended after the close request (exit \$?)"
SITZUNG
read -ra menu <<< "$(exec_of 'Desktop Entry')"
read -ra beamer <<< "$(exec_of 'Desktop Action beamer')"
env -u QT_QPA_PLATFORM -u QT_SCALE_FACTOR xvfb-run -a -s "-screen 0 1600x1200x24 -noreset" bash "$work/sitzung.sh" "${menu[@]}" 632x426
env -u QT_QPA_PLATFORM -u QT_SCALE_FACTOR xvfb-run -a -s "-screen 0 1600x1200x24 -noreset" bash "$work/sitzung.sh" "${beamer[@]}" 1264x852

echo "-- removing it"
dpkg-query -L "$paket" > "$work/dateien"
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get remove -y -qq "$paket" >/dev/null
installed_here=0
while read -r f; do
  [[ -d "$f" || ! -e "$f" ]] || fail "$f is still there"
done < "$work/dateien"
[[ ! -e /usr/bin/grafische_darstellung ]] || fail "/usr/bin/grafische_darstellung is still there"
[[ ! -e /usr/bin/sortierverfahren-gif ]] || fail "/usr/bin/sortierverfahren-gif is still there"
dpkg-query -W -f='${Status}' "$paket" 2>/dev/null | grep -q "install ok installed" && fail "$paket is still installed"
echo "pruefe_paket: passed"
