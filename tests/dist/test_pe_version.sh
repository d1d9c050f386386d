#!/usr/bin/env bash
# test_pe_version.sh: pe_version.py (pefile, Debian's python3-pefile) reads
# a Windows program's version resource as its file properties show it.
# Cross-builds small programs with mingw-w64 (a table of resources, one
# program without), reads them alone and inside a zip, and compares with
# what was compiled in.
# Status 77 (skipped) without mingw-w64.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
command -v x86_64-w64-mingw32-gcc >/dev/null && command -v x86_64-w64-mingw32-windres >/dev/null ||
  { echo "no mingw-w64: skipped"; exit 77; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$here/../lib/zaehlen.sh"
check() {  # check WHAT GOT EXPECTED
  if [[ "$2" == "$3" ]]; then ok "$1"; else fail "$1: got '$2', expected '$3'"; fi
}
echo 'int main(void) { return 0; }' > "$work/leer.c"

# name  arch-prefix  FILEVERSION  PRODUCTVERSION  FileVersion string  ProductVersion string  language block
while read -r name arch fixed product file_text product_text block; do
  cat > "$work/$name.rc" <<RC
1 VERSIONINFO
FILEVERSION ${fixed//./,}
PRODUCTVERSION ${product//./,}
FILEOS 0x40004
FILETYPE 0x1
BEGIN
  BLOCK "StringFileInfo"
  BEGIN
    BLOCK "$block"
    BEGIN
      VALUE "FileDescription", "Grafische Darstellung von Sortierverfahren"
      VALUE "FileVersion", "$file_text"
      VALUE "ProductVersion", "$product_text"
    END
  END
  BLOCK "VarFileInfo"
  BEGIN
    VALUE "Translation", 0x407, 1200
  END
END
RC
  "$arch-windres" "$work/$name.rc" -O coff -o "$work/$name.res"
  "$arch-gcc" -o "$work/$name.exe" "$work/leer.c" "$work/$name.res"
  got="$(/usr/bin/python3 "$here/pe_version.py" "$work/$name.exe")"
  field() { python3 -c 'import json,sys; d=json.loads(sys.argv[1]); print(eval(sys.argv[2]))' "$1" "$2"; }
  check "$name: FILEVERSION" "$(field "$got" 'd["FILEVERSION"]')" "$fixed"
  check "$name: PRODUCTVERSION" "$(field "$got" 'd["PRODUCTVERSION"]')" "$product"
  check "$name: FileVersion" "$(field "$got" 'd["strings"]["FileVersion"]')" "$file_text"
  check "$name: ProductVersion" "$(field "$got" 'd["strings"]["ProductVersion"]')" "$product_text"
  check "$name: FileDescription" "$(field "$got" 'd["strings"]["FileDescription"]')" \
    "Grafische Darstellung von Sortierverfahren"
done <<'TABLE'
x64 x86_64-w64-mingw32 1.0.0.0 1.0.0.0 1.0.0 1.0.0 040704b0
gross x86_64-w64-mingw32 65535.2.300.40000 7.65534.0.1 65535.2.300.40000 7.65534-rc1 000004b0
TABLE

# Inside a zip, beside other files: every .exe, one line each.
mkdir -p "$work/zip/unter"
cp "$work/x64.exe" "$work/zip/unter/grafische_darstellung.exe"
echo "Text" > "$work/zip/LIESMICH.txt"
(cd "$work/zip" && python3 "$here/../../scripts/zip_fest.py" . "$work/paket.zip")
check "a zip: the program and its FILEVERSION" \
  "$(/usr/bin/python3 "$here/pe_version.py" "$work/paket.zip" | python3 -c 'import json,sys; [print(d["file"], d["FILEVERSION"]) for d in map(json.loads, sys.stdin)]')" \
  "unter/grafische_darstellung.exe 1.0.0.0"

# No version resource, no program: status 1 and a line that says so.
x86_64-w64-mingw32-gcc -o "$work/ohne.exe" "$work/leer.c"
for row in "ohne.exe:no version resource" "LIESMICH.txt:no Windows program" "paket-ohne.zip:no .exe in the archive"; do
  file="${row%%:*}" why="${row#*:}"
  [[ "$file" == paket-ohne.zip ]] && (cd "$work/zip" && rm -rf unter && python3 "$here/../../scripts/zip_fest.py" . "$work/$file")
  [[ "$file" == LIESMICH.txt ]] && cp "$work/zip/LIESMICH.txt" "$work/"
  status=0
  err="$(/usr/bin/python3 "$here/pe_version.py" "$work/$file" 2>&1 >/dev/null)" || status=$?
  check "$file: status" "$status" 1
  # pefile's own words on what it missed follow in parentheses.
  check "$file: message" "${err%% (*}" "pe_version.py: $work/$file: $why"
done
ende
