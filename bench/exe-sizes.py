#!/usr/bin/env python3
"""exe-sizes.py EXE [TARGET_BYTES]: the size of a Windows executable, its icon images and its
planetary series apart.

Prints the whole file, the bytes of its icon images (the data of every RT_ICON resource, read from
the PE resource directory: each picture at each size the program carries), the bytes of the
planetary series (the section ".ephem", where obstime/PlanetSeries.h puts the VSOP87
coefficients, counted as the file holds it: its raw size, rounded to the file alignment), and the
rest, its code and data, with met or MISSED against TARGET_BYTES (default 153600, 150 KB) for that
rest. Icons are counted apart because adding sizes of the same picture for sharper rendering at
other scales grows the file without adding anything that runs; the series because their size is
the accuracy chosen for the Earth's position (scripts/make_planet_series.py), data rather than
code. Judges nothing: the exit code only says whether the file could be read."""
import struct
import sys

RT_ICON = 3


def icon_image_bytes(data):
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise ValueError("not a PE file")
    sections = struct.unpack_from("<H", data, pe + 6)[0]
    optional_size = struct.unpack_from("<H", data, pe + 20)[0]
    magic = struct.unpack_from("<H", data, pe + 24)[0]
    directories = pe + 24 + (96 if magic == 0x10B else 112)
    rsrc_rva = struct.unpack_from("<I", data, directories + 2 * 8)[0]
    if rsrc_rva == 0:
        return 0
    table = pe + 24 + optional_size
    for i in range(sections):
        _, vsize, va, rawsize, rawptr = struct.unpack_from("<8sIIII", data, table + 40 * i)
        if va <= rsrc_rva < va + max(vsize, rawsize):
            base = rawptr + (rsrc_rva - va)
            break
    else:
        raise ValueError("no section holds the resources")

    def entries(offset):
        named, ids = struct.unpack_from("<HH", data, base + offset + 12)
        for k in range(named + ids):
            name, target = struct.unpack_from("<II", data, base + offset + 16 + 8 * k)
            yield name, target

    def leaf_sizes(target):
        if target & 0x80000000:
            for _, sub in entries(target & 0x7FFFFFFF):
                yield from leaf_sizes(sub)
        else:
            yield struct.unpack_from("<I", data, base + target + 4)[0]

    return sum(sum(leaf_sizes(target)) for name, target in entries(0) if name == RT_ICON)


EPHEMERIS_SECTION = b".ephem"


def section_raw_bytes(data, name):
    """Raw size in the file of the section called name (0 when there is none)."""
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    sections = struct.unpack_from("<H", data, pe + 6)[0]
    optional_size = struct.unpack_from("<H", data, pe + 20)[0]
    table = pe + 24 + optional_size
    total = 0
    for i in range(sections):
        section_name, _, _, rawsize, _ = struct.unpack_from("<8sIIII", data, table + 40 * i)
        if section_name.rstrip(b"\0") == name:
            total += rawsize
    return total


def main():
    path = sys.argv[1]
    target = int(sys.argv[2]) if len(sys.argv) > 2 else 153600
    data = open(path, "rb").read()
    icons = icon_image_bytes(data)
    series = section_raw_bytes(data, EPHEMERIS_SECTION)
    rest = len(data) - icons - series
    print(f"{path.rsplit('/', 1)[-1]}: whole program {len(data):,} bytes; icon images {icons:,} bytes; "
          f"planetary series {series:,} bytes; "
          f"code and data {rest:,} bytes   target code and data <= {target // 1024} KB ({target} bytes): "
          f"{'met' if rest <= target else 'MISSED'}")


if __name__ == "__main__":
    main()
