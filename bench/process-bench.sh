#!/usr/bin/env bash
# process-bench.sh PROBE RUNS NAME=EXE NAME=EXE
# Inside a scripts/with-wine.sh session: compares two tray programs as whole processes under Wine.
# Starts a tray host (trayer), runs each program once to warm Wine's caches (not counted), then
# RUNS rounds, alternating which program goes first, each run timed by PROBE (tray-launch-probe):
# time from the process start to its icon docked in the tray, the CPU time the process had used by
# then (steadier than wall-clock time on a busy machine), and the process's peak resident size.
# Prints every run, then the median and minimum of each program, the executable sizes and the
# ratios first/second. Stops the tray host it started, and nothing else. Exits non-zero when a
# counted run failed.
set -uo pipefail
probe=$(realpath "$1") runs=$2
name_a=${3%%=*} exe_a=$(realpath "${3#*=}")
name_b=${4%%=*} exe_b=$(realpath "${4#*=}")
: "${VESPARO_WINE:?run me inside scripts/with-wine.sh}"

work=$VESPARO_SESSION_DIR/process-bench
mkdir -p "$work/$name_a" "$work/$name_b"

trayer --edge bottom --align right --widthtype request --height 24 \
  --SetDockType false --SetPartialStrut false >/dev/null 2>&1 &
trayer_pid=$!
trap 'kill "$trayer_pid" 2>/dev/null; wait "$trayer_pid" 2>/dev/null' EXIT
# Wait for the tray host's window, then a little more for it to claim the tray selection.
for _ in $(seq 100); do
  xdotool search --class trayer >/dev/null 2>&1 && break
  sleep 0.1
done
sleep 0.5

# run_one NAME EXE: one probed run in the program's own working directory; appends to NAME.runs.
run_one() {
  local name=$1 exe=$2 line
  if line=$(cd "$work/$name" && "$probe" -- "$VESPARO_WINE" "$exe"); then
    echo "$line" >>"$work/$name.runs"
    printf '  %-10s %s\n' "$name" "$line"
  else
    echo "  $name: run failed" >&2
  fi
  # Let Wine's desktop process drop the ended program's icon before the next start.
  sleep 0.5
}

echo "warm-up (not counted)"
run_one "$name_a" "$exe_a"; run_one "$name_b" "$exe_b"
rm -f "$work/$name_a.runs" "$work/$name_b.runs"

echo "$runs rounds, alternating"
for round in $(seq "$runs"); do
  if (( round % 2 )); then
    run_one "$name_a" "$exe_a"; run_one "$name_b" "$exe_b"
  else
    run_one "$name_b" "$exe_b"; run_one "$name_a" "$exe_a"
  fi
done

# field NAME KEY STAT: median or minimum of one measured field over NAME's runs.
field() {
  local values
  values=$(sed -n "s/.*$2=\([0-9.]*\).*/\1/p" "$work/$1.runs" 2>/dev/null | sort -g)
  [[ -n $values ]] || { echo nan; return; }
  if [[ $3 == min ]]; then
    head -n 1 <<<"$values"
  else
    awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }' <<<"$values"
  fi
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.3f", a / b; else print "nan" }'; }
verdict() { awk -v r="$1" -v t="$2" 'BEGIN { print (r != "nan" && r <= t) ? "met" : "MISSED" }'; }

dock_a=$(field "$name_a" dock_ms median) dock_b=$(field "$name_b" dock_ms median)
dmin_a=$(field "$name_a" dock_ms min) dmin_b=$(field "$name_b" dock_ms min)
cpu_a=$(field "$name_a" cpu_ms median) cpu_b=$(field "$name_b" cpu_ms median)
peak_a=$(field "$name_a" peak_kb median) peak_b=$(field "$name_b" peak_kb median)
size_a=$(stat -c %s "$exe_a") size_b=$(stat -c %s "$exe_b")
n_a=$(wc -l <"$work/$name_a.runs" 2>/dev/null || echo 0) n_b=$(wc -l <"$work/$name_b.runs" 2>/dev/null || echo 0)

r_dock=$(ratio "$dock_a" "$dock_b") r_dmin=$(ratio "$dmin_a" "$dmin_b")
r_cpu=$(ratio "$cpu_a" "$cpu_b") r_peak=$(ratio "$peak_a" "$peak_b") r_size=$(ratio "$size_a" "$size_b")
echo
echo "$name_a against $name_b under Wine ($n_a and $n_b runs; ratio = $name_a / $name_b)"
printf '%-38s %12s %12s %8s\n' "" "$name_a" "$name_b" "ratio"
printf '%-38s %12s %12s %8s   target <= 1.10: %s\n' "start to docked icon, median (ms)" "$dock_a" "$dock_b" "$r_dock" "$(verdict "$r_dock" 1.10)"
printf '%-38s %12s %12s %8s\n' "start to docked icon, best (ms)" "$dmin_a" "$dmin_b" "$r_dmin"
printf '%-38s %12s %12s %8s\n' "CPU time to docked icon, median (ms)" "$cpu_a" "$cpu_b" "$r_cpu"
printf '%-38s %12s %12s %8s   target <= 1.10: %s\n' "peak resident size, median (KB)" "$peak_a" "$peak_b" "$r_peak" "$(verdict "$r_peak" 1.10)"
printf '%-38s %12s %12s %8s   %s: %s\n' ".exe size (bytes)" "$size_a" "$size_b" "$r_size" \
  "$name_a <= 150 KB (153600 bytes)" "$( (( size_a <= 153600 )) && echo met || echo MISSED)"
# Every counted run must have worked for the figures to mean anything.
(( n_a == runs && n_b == runs ))
