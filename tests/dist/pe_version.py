#!/usr/bin/python3
"""pe_version.py FILE.exe | ARCHIVE.zip: prints the version resource of a
Windows program, the one its file properties show, as JSON:
  {"file": "grafische_darstellung.exe", "FILEVERSION": "1.0.0.0",
   "PRODUCTVERSION": "1.0.0.0", "strings": {"ProductVersion": "1.0.0", ...},
   "manifest": "1.0.0.0"}
("manifest": the version of the program's own assembly in its manifest;
null when it has none).
Of an archive, every .exe in it, one line each. Exits with status 1 when a
program has no version resource or its file is no Windows program. The
resource is read by pefile (Debian's python3-pefile)."""
import json
import sys
import xml.etree.ElementTree as ET
import zipfile

import pefile


class NotAProgram(Exception):
    pass


def manifest_version(pe):
    """The version attribute of the manifest's assemblyIdentity, or None."""
    resources = getattr(pe, "DIRECTORY_ENTRY_RESOURCE", None)
    for kind in resources.entries if resources else []:
        if kind.id != pefile.RESOURCE_TYPE["RT_MANIFEST"]:
            continue
        for entry in kind.directory.entries:
            for language in entry.directory.entries:
                data = pe.get_data(language.data.struct.OffsetToData, language.data.struct.Size)
                ident = ET.fromstring(data).find("{urn:schemas-microsoft-com:asm.v1}assemblyIdentity")
                if ident is not None:
                    return ident.get("version")
    return None


def describe(name, data):
    try:
        pe = pefile.PE(data=data, fast_load=True)
    except pefile.PEFormatError as e:
        raise NotAProgram(f"no Windows program ({e.value})")
    pe.parse_data_directories([pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_RESOURCE"]])
    if not getattr(pe, "VS_FIXEDFILEINFO", None):
        raise NotAProgram("no version resource")
    fixed = pe.VS_FIXEDFILEINFO[0]

    def dotted(ms, ls):
        return f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}"

    strings = {}
    for info in getattr(pe, "FileInfo", [[]])[0]:
        if info.Key != b"StringFileInfo":
            continue
        for table in info.StringTable:
            strings.update({k.decode("utf-8"): v.decode("utf-8") for k, v in table.entries.items()})
    return {"file": name, "FILEVERSION": dotted(fixed.FileVersionMS, fixed.FileVersionLS),
            "PRODUCTVERSION": dotted(fixed.ProductVersionMS, fixed.ProductVersionLS), "strings": strings,
            "manifest": manifest_version(pe)}


def main(argv):
    if len(argv) != 1:
        sys.exit(__doc__)
    path = argv[0]
    try:
        if zipfile.is_zipfile(path):
            with zipfile.ZipFile(path) as z:
                programs = [n for n in sorted(z.namelist()) if n.lower().endswith(".exe")]
                if not programs:
                    raise NotAProgram("no .exe in the archive")
                for name in programs:
                    print(json.dumps(describe(name, z.read(name)), ensure_ascii=False))
        else:
            with open(path, "rb") as f:
                print(json.dumps(describe(path.rsplit("/", 1)[-1], f.read()), ensure_ascii=False))
    except NotAProgram as e:
        print(f"pe_version.py: {path}: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
