#!/usr/bin/env bash
# pruefe_paket.sh BUILD-DIR: checks what a user gets from the package.
#  1. the launcher and the AppStream file pass their validators;
#  2. cpack builds the .deb, its dependencies read off the binary;
#  3. apt-get installs it; the installed program, started from PATH under
#     Xvfb, opens its window (found by title) and ends when asked to close;
#  4. apt-get removes it again and nothing of it stays in /usr.
set -euo pipefail
build="$(cd "$1" && pwd)"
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
cmake --install "$build" --prefix "$work/root/usr" >/dev/null
desktop-file-validate "$work"/root/usr/share/applications/*.desktop
appstreamcli validate --no-net --pedantic "$work"/root/usr/share/metainfo/*.metainfo.xml

echo "-- building the .deb"
rm -rf "$build/pakete"
(cd "$build" && cpack -G DEB >/dev/null)
deb=("$build"/pakete/"$paket"_*.deb)
[[ -f "${deb[0]}" ]] || fail "cpack made no .deb"
echo "$(basename "${deb[0]}"): $(stat -c %s "${deb[0]}") bytes, installed $(dpkg-deb -f "${deb[0]}" Installed-Size) KiB"
echo "Depends: $(dpkg-deb -f "${deb[0]}" Depends)"
dpkg-deb -f "${deb[0]}" Depends | grep -q libqt6widgets6 || fail "Depends lacks the Qt libraries the binary links"

echo "-- installing it"
dpkg-query -W -f='${Status}' "$paket" 2>/dev/null | grep -q "install ok installed" && fail "$paket is installed already; remove it first"
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${deb[0]}" >/dev/null
installed_here=1
program="$(command -v grafische_darstellung)"
[[ "$program" == /usr/bin/grafische_darstellung ]] || fail "grafische_darstellung is not /usr/bin's but '$program'"
ls /usr/share/applications/de.sortierverfahren.grafische_darstellung.desktop \
   /usr/share/metainfo/de.sortierverfahren.grafische_darstellung.metainfo.xml \
   /usr/share/icons/hicolor/scalable/apps/de.sortierverfahren.grafische_darstellung.svg >/dev/null

echo "-- starting the installed program under Xvfb"
cc -o "$work/fenster_schliessen" "$here/fenster_schliessen.c" -lX11
cat > "$work/sitzung.sh" <<SITZUNG
set -euo pipefail
grafische_darstellung & pid=\$!
wid=\$(timeout 60 xdotool search --sync --onlyvisible --name '^$title\$' | head -n 1)
[[ -n "\$wid" ]] || { echo "no window titled '$title'"; exit 1; }
echo "window \$wid: \$(xdotool getwindowname "\$wid")"
"$work/fenster_schliessen" "\$wid"
if ! timeout 30 tail --pid="\$pid" -f /dev/null; then
  echo "the program did not end after the close request"; kill "\$pid"; exit 1
fi
wait "\$pid"
echo "the program ended after the close request (exit \$?)"
SITZUNG
env -u QT_QPA_PLATFORM xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/sitzung.sh"

echo "-- removing it"
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get remove -y -qq "$paket" >/dev/null
installed_here=0
[[ ! -e /usr/bin/grafische_darstellung ]] || fail "/usr/bin/grafische_darstellung is still there"
dpkg-query -W -f='${Status}' "$paket" 2>/dev/null | grep -q "install ok installed" && fail "$paket is still installed"
echo "pruefe_paket: passed"
