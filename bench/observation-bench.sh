#!/usr/bin/env bash
# bench/observation-bench.sh [PAIRS]
# HJD (UTC), BJD (TDB) and TDB - TT: how exact and how fast, in one run.
#  1. bench/observation-references.py (Debian's astropy, offline) draws PAIRS (default 100000)
#     fixed-seed (instant, star) pairs per set, HJD over 1900-2100 and BJD over 1972 to the
#     leap-second table's expiry, and writes astropy's dates, getdate's HJD and astropy's
#     vectorised time per element;
#  2. vesparo-observation (native bench build) compares the program's dates with them, TDB - TT
#     with ERFA's eraDtdb, the Earth's positions with eraEpv00, and times the program per call;
#  3. the same program under callgrind counts the instructions per call (HJD alone; JD, HJD and
#     BJD together; eraEpv00 beside them), which do not move with the machine's load.
# Builds nothing: bench/run.sh builds the native benchmark first (scripts/build.sh bench).
# Judges nothing: met or MISSED are printed beside the targets; the exit code only says whether
# everything could be run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
pairs=${1:-100000}
program=$root/build/bench/bench/vesparo-observation
[[ -x $program ]] || { echo "observation-bench.sh: build the bench build first (scripts/build.sh bench)" >&2; exit 1; }
command -v getdate >/dev/null || { echo "observation-bench.sh: getdate (wcstools) is not installed" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "observation-bench.sh: valgrind is not installed" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/vesparo-observation.XXXXXX")
trap 'rm -rf "$work"' EXIT

/usr/bin/python3 "$root/bench/observation-references.py" "$work/references.txt" "$pairs"
head -n 1 "$work/references.txt"
"$program" "$work/references.txt"

calls=2000
valgrind --tool=callgrind --callgrind-out-file="$work/cg.%p" \
  "$program" "$work/references.txt" --instructions "$calls" >"$work/valgrind.log" 2>&1 ||
  { cat "$work/valgrind.log" >&2; exit 1; }
echo
echo "Instructions per call under callgrind ($calls calls each over 256 pairs, the empty loop's subtracted):"
python3 -B - "$root/bench" "$work" "$calls" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
from callgrind_counts import instructions_per_call
instructions, _ = instructions_per_call(sys.argv[2], int(sys.argv[3]))
for name in ("HJD/Vesparo", "ComputeObservationTimes/Vesparo", "eraEpv00/ERFA"):
    if name in instructions: print(f"  {name:<34} {instructions[name]:>10,.0f}")
PY
