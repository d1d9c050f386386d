#!/usr/bin/env bash
# release.sh: makes every file a teacher needs, with the version of the CMake
# project, into dist/:
#   grafische-darstellung_VERSION_amd64.deb         Debian 12 and Ubuntu
#   grafische_darstellung.html, zeitleiste.html      any current browser
#   grafische-darstellung-windows-VERSION.zip        Windows (when scripts/build-win32.sh exists)
#   zeitleiste-scorm.zip                             learning platforms (when scripts/build-scorm.sh exists)
#   SHA256SUMS, LIESMICH.txt
# The same commit gives the same bytes in any folder at any time: the time
# stamps come from the commit (SOURCE_DATE_EPOCH), the build folders are
# mapped away, and the zip files are packed in a fixed order with fixed times.
# It builds in build-release/ and build-release-web/ beside the sources.
# tests/dist/pruefe_dist.sh checks dist/ as a user would use it;
# scripts/release-pruefen.sh builds twice and compares.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
"$root/scripts/setup.sh"

if [[ -z "${SOURCE_DATE_EPOCH:-}" ]]; then
  SOURCE_DATE_EPOCH="$(git -C "$root" log -1 --format=%ct 2>/dev/null)" ||
    { echo "release.sh: no git commit here; set SOURCE_DATE_EPOCH" >&2; exit 1; }
fi
export SOURCE_DATE_EPOCH
# Whatever the machine's settings, tools sort and write alike.
export TZ=UTC LC_ALL=C.UTF-8
umask 022
if [[ -n "$(git -C "$root" status --porcelain --untracked-files=no 2>/dev/null)" ]]; then
  echo "release.sh: the checkout has changes that are not committed; the files will not match the commit's" >&2
fi

version="$(sed -n 's/^project(grafische_darstellung VERSION \([0-9.]*\) .*/\1/p' "$root/CMakeLists.txt")"
[[ -n "$version" ]] || { echo "release.sh: no version in CMakeLists.txt" >&2; exit 1; }
echo "release.sh: version $version, time stamps of $(date -u -d "@$SOURCE_DATE_EPOCH" '+%F %T') UTC"
dist="$root/dist"
rm -rf "$dist"
mkdir -p "$dist"

echo "== the pages"
# Debian's emcc finds its JavaScript parser among the system's node modules.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
emcmake cmake -S "$root" -B "$root/build-release-web" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DGD_REPRODUCIBLE=ON >/dev/null
nice cmake --build "$root/build-release-web" -j2 --target grafische_darstellung zeitleiste
cp "$root/build-release-web/grafische_darstellung.html" "$root/build-release-web/zeitleiste.html" "$dist/"

echo "== the .deb"
# It holds the same two pages.
cmake -S "$root" -B "$root/build-release" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DGD_TESTS=OFF -DGD_REPRODUCIBLE=ON -DGD_WEB_PAGES="$root/build-release-web" >/dev/null
nice cmake --build "$root/build-release" -j2 --target grafische_darstellung sortierverfahren-gif
rm -rf "$root/build-release/pakete"
(cd "$root/build-release" && cpack -G DEB >/dev/null)
cp "$root/build-release/pakete/grafische-darstellung_${version}_amd64.deb" "$dist/"

# The build scripts pack their zips with scripts/zip_fest.py: members in
# name order, each dated SOURCE_DATE_EPOCH, fixed permissions, nothing of
# the machine.
if [[ -f "$root/scripts/build-win32.sh" ]]; then
  echo "== the Windows program"
  GD_WEB_PAGES="$root/build-release-web" bash "$root/scripts/build-win32.sh"
  made="$root/build-win32/grafische-darstellung-windows.zip"
  [[ -f "$made" ]] || { echo "release.sh: scripts/build-win32.sh made no $made" >&2; exit 1; }
  cp "$made" "$dist/grafische-darstellung-windows-$version.zip"
fi

if [[ -f "$root/scripts/build-scorm.sh" ]]; then
  echo "== the Zeitleiste for learning platforms"
  # Packed from the page of this release, not from any other build.
  bash "$root/scripts/build-scorm.sh" "$root/build-release-web" >/dev/null
  made="$root/build-release-web/zeitleiste-scorm.zip"
  [[ -f "$made" ]] || { echo "release.sh: scripts/build-scorm.sh made no zeitleiste-scorm.zip" >&2; exit 1; }
  cp "$made" "$dist/zeitleiste-scorm.zip"
fi

echo "== LIESMICH.txt and SHA256SUMS"
# The guide for the lesson, one page to print: packaging/LIESMICH.txt.in, its
# lines marked W| (the Windows zip) and S| (the learning-platform package)
# kept only where that file is made.
liesmich() {
  local w='/^W|/d' s='/^S|/d'
  [[ -f "$dist/grafische-darstellung-windows-$version.zip" ]] && w='s/^W|//'
  [[ -f "$dist/zeitleiste-scorm.zip" ]] && s='s/^S|//'
  sed -e "$w" -e "$s" -e "s/@VERSION@/$version/g" "$root/packaging/LIESMICH.txt.in"
}
liesmich > "$dist/LIESMICH.txt"
(cd "$dist" && LC_ALL=C ls | grep -vx SHA256SUMS | xargs sha256sum > SHA256SUMS)
touch -d "@$SOURCE_DATE_EPOCH" "$dist"/*
echo "dist/ ($version):"
(cd "$dist" && ls -l --time-style=+ | tail -n +2 | awk '{ printf "  %-46s %9s\n", $NF, $5 }')
