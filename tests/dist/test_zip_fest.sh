#!/usr/bin/env bash
# test_zip_fest.sh: scripts/zip_fest.py, the packer of every zip the project
# makes, gives the same bytes for the same files whatever their folder's
# dates, permissions and creation order, and what zipinfo (Info-ZIP) and
# unzip read back is what it promises: members in name order, each dated
# SOURCE_DATE_EPOCH (unset or before 1980: 1980-01-01), programs 0755 and
# every other file 0644, the contents unchanged.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../lib/zaehlen.sh"
packer="$here/../../scripts/zip_fest.py"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The same three files twice: made in another order, with other dates and
# other permissions.
mkdir -p "$work/eins/unter" "$work/zwei/unter"
printf 'Text\r\n' > "$work/eins/LIESMICH.txt"
printf 'MZ\0\1' > "$work/eins/unter/programm.EXE"
printf '<p>Seite</p>\n' > "$work/eins/seite.html"
chmod 600 "$work/eins/unter/programm.EXE"
printf '<p>Seite</p>\n' > "$work/zwei/seite.html"
printf 'MZ\0\1' > "$work/zwei/unter/programm.EXE"
printf 'Text\r\n' > "$work/zwei/LIESMICH.txt"
chmod 755 "$work/zwei/seite.html"
touch -d '2031-05-06 07:08:09' "$work/zwei"/* "$work/zwei/unter"/*

# SOURCE_DATE_EPOCH  the date zipinfo shows
while read -r epoch shown; do
  [[ "$epoch" == - ]] && epoch=""
  SOURCE_DATE_EPOCH="$epoch" python3 "$packer" "$work/eins" "$work/eins.zip"
  SOURCE_DATE_EPOCH="$epoch" python3 "$packer" "$work/zwei" "$work/zwei.zip"
  if cmp -s "$work/eins.zip" "$work/zwei.zip"; then
    ok "epoch '${epoch}': the same files give the same bytes"
  else
    fail "epoch '${epoch}': two folders of the same files give different zips"
  fi
  got="$(zipinfo -T "$work/eins.zip" | awk '$1 ~ /^-/ && NF == 8 { print $1, $7, $8 }')"
  expected="-rw-r--r-- $shown LIESMICH.txt
-rw-r--r-- $shown seite.html
-rwxr-xr-x $shown unter/programm.EXE"
  if [[ "$got" == "$expected" ]]; then
    ok "epoch '${epoch}': name order, dates and permissions"
  else
    fail "epoch '${epoch}': zipinfo shows
$got
expected
$expected"
  fi
done <<'TABLE'
1797711934 20261219.202534
315532800 19800101.000000
0 19800101.000000
- 19800101.000000
TABLE

unzip -tq "$work/eins.zip" >/dev/null && ok "unzip finds no fault in the archive" || fail "unzip -t: $(unzip -t "$work/eins.zip")"
same=1
for f in LIESMICH.txt seite.html unter/programm.EXE; do
  unzip -p "$work/eins.zip" "$f" | cmp -s - "$work/eins/$f" || same=0
done
((same)) && ok "every member holds its file's bytes" || fail "a member's bytes differ from its file's"

status=0
python3 "$packer" "$work/eins/LIESMICH.txt" "$work/x.zip" 2>/dev/null || status=$?
[[ $status -ne 0 && ! -e "$work/x.zip" ]] && ok "a file instead of a folder is refused" ||
  fail "a file instead of a folder: status $status"
ende
