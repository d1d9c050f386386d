#!/usr/bin/env python3
"""pe_version.py FILE.exe | ARCHIVE.zip: prints the version resource of a
Windows program, the one its file properties show, as JSON:
  {"file": "grafische_darstellung.exe", "FILEVERSION": "1.0.0.0",
   "PRODUCTVERSION": "1.0.0.0", "strings": {"ProductVersion": "1.0.0", ...}}
Of an archive, every .exe in it, one line each. Exits with status 1 when a
program has no version resource or its file is no Windows program."""
import json
import struct
import sys
import zipfile

RT_VERSION = 16


class NotAProgram(Exception):
    pass


def u16(data, at):
    return struct.unpack_from("<H", data, at)[0]


def u32(data, at):
    return struct.unpack_from("<I", data, at)[0]


def sections(data):
    """The image's sections as (virtual address, virtual size, file offset,
    size in the file), and the resource directory's address and size."""
    if data[:2] != b"MZ" or len(data) < 0x40:
        raise NotAProgram("no MZ header")
    pe = u32(data, 0x3C)
    if data[pe:pe + 4] != b"PE\0\0":
        raise NotAProgram("no PE signature")
    count = u16(data, pe + 6)
    optional_size = u16(data, pe + 20)
    optional = pe + 24
    magic = u16(data, optional)
    if magic == 0x10B:
        directories = optional + 96
    elif magic == 0x20B:
        directories = optional + 112
    else:
        raise NotAProgram(f"unknown optional header {magic:#x}")
    resource_rva, resource_size = struct.unpack_from("<II", data, directories + 2 * 8)
    table = optional + optional_size
    result = []
    for i in range(count):
        at = table + 40 * i
        vsize, vaddr, raw_size, raw_at = struct.unpack_from("<IIII", data, at + 8)
        result.append((vaddr, max(vsize, raw_size), raw_at, raw_size))
    return result, resource_rva, resource_size


def offset_of(table, rva):
    for vaddr, vsize, raw_at, raw_size in table:
        if vaddr <= rva < vaddr + vsize and rva - vaddr < raw_size:
            return raw_at + rva - vaddr
    raise NotAProgram(f"address {rva:#x} lies in no section")


def version_blocks(data):
    """The bytes of each RT_VERSION resource (every name, every language)."""
    table, rva, size = sections(data)
    if rva == 0 or size == 0:
        return []
    root = offset_of(table, rva)

    def entries(directory):
        named, numbered = u16(data, directory + 12), u16(data, directory + 14)
        for i in range(named + numbered):
            name, target = struct.unpack_from("<II", data, directory + 16 + 8 * i)
            yield name, target

    blocks = []
    for type_id, type_target in entries(root):
        if type_id != RT_VERSION or not type_target & 0x80000000:
            continue
        for _, name_target in entries(root + (type_target & 0x7FFFFFFF)):
            if not name_target & 0x80000000:
                continue
            for _, lang_target in entries(root + (name_target & 0x7FFFFFFF)):
                if lang_target & 0x80000000:
                    continue
                data_rva, data_size = struct.unpack_from("<II", data, root + lang_target)
                at = offset_of(table, data_rva)
                blocks.append(data[at:at + data_size])
    return blocks


def align4(n):
    return (n + 3) & ~3


def parse_block(block, at):
    """One node of the version tree at `at`: (key, value bytes, value type,
    children's offsets, end)."""
    length, value_length, value_type = struct.unpack_from("<HHH", block, at)
    end = at + length
    key_at = at + 6
    key_end = key_at
    while block[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = block[key_at:key_end].decode("utf-16-le")
    value_at = align4(key_end + 2)
    # A text value's length counts UTF-16 characters, a binary one bytes.
    value_bytes = value_length * 2 if value_type == 1 else value_length
    value = block[value_at:value_at + value_bytes]
    child = align4(value_at + value_bytes)
    children = []
    while child < end:
        children.append(child)
        child_length = u16(block, child)
        if child_length == 0:
            break
        child = align4(child + child_length)
    return key, value, value_type, children, end


def read_version(block):
    key, value, _, children, _ = parse_block(block, 0)
    if key != "VS_VERSION_INFO" or len(value) < 52 or u32(value, 0) != 0xFEEF04BD:
        raise NotAProgram("the version resource has no VS_FIXEDFILEINFO")
    file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<IIII", value, 8)

    def dotted(ms, ls):
        return f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}"

    strings = {}
    for child in children:
        name, _, _, tables, _ = parse_block(block, child)
        if name != "StringFileInfo":
            continue
        for table in tables:
            _, _, _, entries, _ = parse_block(block, table)
            for entry in entries:
                entry_key, entry_value, _, _, _ = parse_block(block, entry)
                strings[entry_key] = entry_value.decode("utf-16-le").rstrip("\0")
    return {"FILEVERSION": dotted(file_ms, file_ls), "PRODUCTVERSION": dotted(product_ms, product_ls),
            "strings": strings}


def describe(name, data):
    blocks = version_blocks(data)
    if not blocks:
        raise NotAProgram("no version resource")
    return {"file": name, **read_version(blocks[0])}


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
    except (NotAProgram, struct.error) as e:
        print(f"pe_version.py: {path}: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
