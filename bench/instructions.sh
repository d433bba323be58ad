#!/usr/bin/env bash
# bench/instructions.sh [CALLS] [MICRO_JSON]
# Instructions per call of every operation of the native benchmark and of its peers, counted with
# valgrind's callgrind: deterministic, so unlike times they do not move with the machine's load,
# which matters for operations of a few nanoseconds. Runs build/bench/bench/vesparo-bench
# --instructions CALLS (default 12800, 200 turns through the 64 inputs) under callgrind and prints,
# per operation and side, the instructions per call (the empty loop's subtracted), the ratio
# Vesparo / peer, and beside them the CPU times per call (best and median repetition) read from
# Google Benchmark's JSON output of the same run, when MICRO_JSON is given.
# Builds nothing: bench/run.sh builds the native benchmark first. Prints met or MISSED beside the
# targets; the exit code only says whether everything could be run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
calls=${1:-12800} micro_json=${2:-}
command -v valgrind >/dev/null || { echo "instructions.sh: valgrind is not installed" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/vesparo-callgrind.XXXXXX")
trap 'rm -rf "$work"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$work/cg.%p" \
  "$root/build/bench/bench/vesparo-bench" --instructions "$calls" >"$work/valgrind.log" 2>&1 ||
  { cat "$work/valgrind.log" >&2; exit 1; }
python3 -B - "$root/bench" "$work" "$calls" "$micro_json" <<'PY'
import json, os, sys
sys.path.insert(0, sys.argv[1])
from callgrind_counts import instructions_per_call
work, calls, micro_json = sys.argv[2], int(sys.argv[3]), sys.argv[4]
instructions, loop = instructions_per_call(work, calls)
# The targets, judged on instructions per call: Vesparo / peer at most this.
targets = {("CalendarToJulianDay", "eraCal2jd"): 1.0, ("TrayTooltip", "eraCal2jd+snprintf"): 0.5,
           ("TrayTooltip", "eraJd2cal+snprintf"): 0.5, ("JulianDayToCalendarText", "eraJd2cal+snprintf"): 0.5}
times = {}
if micro_json and os.path.exists(micro_json):
    for b in json.load(open(micro_json))["benchmarks"]:
        agg = b.get("aggregate_name")
        if agg in ("min", "median"):
            unit = {"ns": 1, "us": 1e3, "ms": 1e6}[b.get("time_unit", "ns")]
            times.setdefault(b["run_name"], {})[agg] = b["cpu_time"] * unit
groups = {}
for name in sorted(instructions):  # keep each operation's sides together, Vesparo first
    op, side = name.split("/", 1)
    groups.setdefault(op, []).append(side)
print(f"Instructions per call under callgrind ({calls} calls each over the 64 inputs; the empty loop's "
      f"{loop:.1f} per turn subtracted), CPU time per call beside (best / median repetition)")
print(f"{'operation':<26} {'side':<36} {'instr/call':>11} {'ratio':>7} {'best ns':>9} {'median ns':>10}")
for op, sides in groups.items():
    sides.sort(key=lambda s: (s != "Vesparo", s))
    ours = instructions[f"{op}/Vesparo"]
    for side in sides:
        per_call = instructions[f"{op}/{side}"]
        ratio = "" if side == "Vesparo" else f"{ours / per_call:.2f}"
        t = times.get(f"{op}/{side}", {})
        best = f"{t['min']:.1f}" if "min" in t else "-"
        median = f"{t['median']:.1f}" if "median" in t else "-"
        target = targets.get((op, side))
        verdict = f"   target <= {target}: {'met' if ours / per_call <= target else 'MISSED'}" if target else ""
        print(f"{op:<26} {side:<36} {per_call:>11.1f} {ratio:>7} {best:>9} {median:>10}{verdict}")
print("ratio = Vesparo's instructions per call / the peer's")
PY
