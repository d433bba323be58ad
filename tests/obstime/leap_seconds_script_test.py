#!/usr/bin/python3
"""The leap-second table's generator refuses a list whose data do not match its own hash, and
accepts the same list with its hash words written without leading zeros (as some lists do).
Run by ctest with the path of the generator; exits non-zero on a failure."""
import os
import re
import subprocess
import sys
import tempfile

GENERATOR = sys.argv[1]
SOURCE = "/usr/share/zoneinfo/leap-seconds.list"


def run(list_text, out_dir):
    path = os.path.join(out_dir, "leap-seconds.list")
    with open(path, "w") as f:
        f.write(list_text)
    return subprocess.run([sys.executable, GENERATOR, path, out_dir], capture_output=True, text=True)


def main():
    if not os.path.exists(SOURCE):
        print("no %s: tzdata is not installed" % SOURCE)
        return 1
    original = open(SOURCE).read()
    failures = 0
    with tempfile.TemporaryDirectory() as out:
        result = run(original, out)
        if result.returncode != 0 or not os.path.exists(os.path.join(out, "LeapSecondTable.cpp")):
            print("FAIL: the installed list was refused: " + result.stderr)
            failures += 1
    # The last offset changed by one second: the hash no longer matches.
    data = [l for l in original.splitlines(True) if l.strip() and not l.startswith("#")]
    changed = re.sub(r"^(\d+\s+)(\d+)", lambda m: m.group(1) + str(int(m.group(2)) + 1), data[-1])
    tampered = original.replace(data[-1], changed, 1)
    if tampered == original:
        print("FAIL: could not tamper with the list")
        failures += 1
    with tempfile.TemporaryDirectory() as out:
        result = run(tampered, out)
        if result.returncode == 0 or "hash mismatch" not in result.stderr or os.listdir(out) != ["leap-seconds.list"]:
            print("FAIL: a tampered list was accepted or files were written")
            failures += 1
    # A changed expiry is covered by the hash too.
    lines = original.splitlines(True)
    expiry = [i for i, l in enumerate(lines) if l.startswith("#@")][0]
    moved = "".join(lines[:expiry] + ["#@\t4099999999\n"] + lines[expiry + 1:])
    with tempfile.TemporaryDirectory() as out:
        if run(moved, out).returncode == 0:
            print("FAIL: a list with a moved expiry was accepted")
            failures += 1
    # Hash words without their leading zeros are the same hash.
    hashed = [i for i, l in enumerate(lines) if l.startswith("#h")][0]
    words = lines[hashed][2:].split()
    short = "#h\t" + " ".join("%x" % int(w, 16) for w in words) + "\n"
    with tempfile.TemporaryDirectory() as out:
        if run("".join(lines[:hashed] + [short] + lines[hashed + 1:]), out).returncode != 0:
            print("FAIL: hash words without leading zeros were refused")
            failures += 1
    print("leap-second generator: %d failures" % failures)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
