#!/usr/bin/env python3
"""exe-size-breakdown.py BUILD_DIR TARGET [TOP]

Where the bytes of a mingw-w64 executable come from. Relinks TARGET of the Ninja build in
BUILD_DIR exactly as the build does, but unstripped and with a linker map, into a scratch
folder (the build's own output is not touched), then prints the TOP (default 15) object files
by code and data bytes (.text, .rdata, .data, .pdata, .xdata), each with the object and the
symbol that made the linker pull it in from its archive. A library part that nobody calls
directly but that dominates the list (a demangler, a thread library) is usually there for one
reference, and that reference is what to remove.
"""
import collections
import os
import re
import shlex
import subprocess
import sys
import tempfile

SECTIONS = re.compile(r"\.(text|rdata|data|pdata|xdata)\b")


def link_command(build_dir, target):
    commands = subprocess.run(["ninja", "-C", build_dir, "-t", "commands", target],
                              check=True, capture_output=True, text=True).stdout.strip().splitlines()
    return commands[-1]


def relink_with_map(build_dir, command, scratch):
    words = shlex.split(command.replace(": && ", "").replace(" && :", ""))
    out = os.path.join(scratch, "unstripped.exe")
    linker_map = os.path.join(scratch, "link.map")
    relinked, skip = [], False
    for word in words:
        if skip:
            relinked.append(out)
            skip = False
        elif word == "-o":
            relinked.append(word)
            skip = True
        elif word == "-s" or word.startswith("-Wl,--out-implib"):
            continue
        else:
            relinked.append(word)
    relinked.append("-Wl,-Map=" + linker_map)
    subprocess.run(relinked, check=True, cwd=build_dir)
    return linker_map


def member_name(path):
    return path.split("/")[-1]


def parse_map(linker_map):
    lines = open(linker_map, encoding="utf-8", errors="replace").read().split("\n")
    pulled_by = {}
    sizes = collections.Counter()
    in_members = in_memory_map = False
    for i, line in enumerate(lines):
        if line.startswith("Archive member included"):
            in_members = True
            continue
        if line.startswith("Linker script and memory map"):
            in_members, in_memory_map = False, True
            continue
        if in_members and line and not line.startswith(" ") and i + 1 < len(lines):
            reason = lines[i + 1].strip()
            if reason:
                pulled_by[member_name(line.strip())] = reason
            continue
        if not in_memory_map:
            continue
        # " .text  0xADDR  0xSIZE  object", or the section name alone with the rest on the next line.
        fields = line.split()
        if len(fields) == 1 and line.startswith(" .") and i + 1 < len(lines):
            fields = fields + lines[i + 1].split()
        if len(fields) < 4 or not line.startswith(" .") or not fields[1].startswith("0x"):
            continue
        if not SECTIONS.match(fields[0]) or int(fields[1], 16) == 0:
            continue
        sizes[member_name(" ".join(fields[3:]))] += int(fields[2], 16)
    return sizes, pulled_by


def main():
    if len(sys.argv) < 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    build_dir, target = sys.argv[1], sys.argv[2]
    top = int(sys.argv[3]) if len(sys.argv) > 3 else 15
    with tempfile.TemporaryDirectory(prefix="vesparo-size.") as scratch:
        sizes, pulled_by = parse_map(relink_with_map(build_dir, link_command(build_dir, target), scratch))
    total = sum(sizes.values())
    print(f"{target}: {total} bytes of code and data in {len(sizes)} object files; the largest:")
    for name, size in sizes.most_common(top):
        reason = pulled_by.get(name, "")
        reason = f"  <- {member_name(reason)}" if reason else ""
        print(f"{size:8d}  {name}{reason}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
