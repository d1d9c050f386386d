#!/usr/bin/env python3
"""zip_fest.py [--from-zip] SOURCE ZIP: packs SOURCE (a zip file with
--from-zip, else a folder) into ZIP so that the same files give the same
bytes: members in name order, each dated SOURCE_DATE_EPOCH (UTC), programs
(.exe, .dll and files with an executable bit) 0755 and the rest 0644, no
extra fields, deflated at level 9."""
import os
import stat
import sys
import time
import zipfile


def members_of_zip(path):
    with zipfile.ZipFile(path) as z:
        for info in z.infolist():
            if info.is_dir():
                continue
            mode = (info.external_attr >> 16) & 0o777
            yield info.filename, z.read(info), bool(mode & 0o111)


def members_of_folder(path):
    for folder, dirs, files in os.walk(path):
        for name in files:
            full = os.path.join(folder, name)
            with open(full, "rb") as f:
                data = f.read()
            yield os.path.relpath(full, path).replace(os.sep, "/"), data, bool(os.stat(full).st_mode & stat.S_IXUSR)


def main(argv):
    from_zip = argv[:1] == ["--from-zip"]
    if from_zip:
        argv = argv[1:]
    if len(argv) != 2:
        sys.exit(__doc__)
    source, target = argv
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", "315532800"))
    # A zip's time has no zone and no year before 1980.
    stamp = time.gmtime(max(epoch, 315532800))[:6]
    members = sorted(members_of_zip(source) if from_zip else members_of_folder(source))
    names = [m[0] for m in members]
    if len(set(names)) != len(names):
        sys.exit(f"zip_fest.py: {source} holds a name twice")
    tmp = target + ".tmp"
    with zipfile.ZipFile(tmp, "w") as z:
        for name, data, executable in members:
            info = zipfile.ZipInfo(name, date_time=stamp)
            info.create_system = 3  # permissions as on Unix
            program = executable or name.lower().endswith((".exe", ".dll"))
            info.external_attr = ((0o100755 if program else 0o100644) << 16)
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, data, compresslevel=9)
    os.replace(tmp, target)


if __name__ == "__main__":
    main(sys.argv[1:])
