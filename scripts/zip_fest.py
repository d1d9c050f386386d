#!/usr/bin/env python3
"""zip_fest.py FOLDER ZIP: packs every file under FOLDER into ZIP, named by
its path inside FOLDER, so that the same files give the same bytes: members
in name order, each dated SOURCE_DATE_EPOCH (UTC; unset: 1980-01-01, the
first moment a zip can hold), programs (.exe, .dll) 0755 and every other
file 0644, no extra fields, deflated at level 9. The one packer of every zip
the project makes (scripts/build-win32.sh, scripts/build-scorm.sh)."""
import os
import sys
import time
import zipfile

EARLIEST = 315532800  # 1980-01-01 00:00:00 UTC


def members_of_folder(path):
    for folder, dirs, files in os.walk(path):
        for name in files:
            full = os.path.join(folder, name)
            with open(full, "rb") as f:
                yield os.path.relpath(full, path).replace(os.sep, "/"), f.read()


def main(argv):
    if len(argv) != 2 or not os.path.isdir(argv[0]):
        sys.exit(__doc__)
    source, target = argv
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH") or EARLIEST)
    # A zip's time has no zone and no year before 1980.
    stamp = time.gmtime(max(epoch, EARLIEST))[:6]
    members = sorted(members_of_folder(source))
    tmp = target + ".tmp"
    with zipfile.ZipFile(tmp, "w") as z:
        for name, data in members:
            info = zipfile.ZipInfo(name, date_time=stamp)
            info.create_system = 3  # permissions as on Unix
            program = name.lower().endswith((".exe", ".dll"))
            info.external_attr = (0o100755 if program else 0o100644) << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, data, compresslevel=9)
    os.replace(tmp, target)


if __name__ == "__main__":
    main(sys.argv[1:])
