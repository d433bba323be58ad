#!/usr/bin/env bash
# process-bench.sh PROBE RUNS NAME=EXE NAME=EXE [NAME=EXE...]
# Inside a scripts/with-wine.sh session: compares tray programs as whole processes under Wine. The
# first is the program measured, the second its yardstick (the targets are judged against it), any
# others are printed beside them with the first's ratio to each.
# Starts a tray host (trayer), runs each program once to warm Wine's caches (not counted), then
# RUNS rounds, the order of the programs turned by one at every round, each run timed by PROBE
# (tray-launch-probe): time from the process start to its icon docked in the tray, the CPU time the
# process had used by then (steadier than wall-clock time on a busy machine), and the process's
# peak resident size once at rest, after its clock check (see settle_ms below). Prints every run,
# then the median and best of each program, the executable sizes and the ratios. Stops the tray host it started, and nothing else. Exits non-zero when a
# counted run failed.
set -uo pipefail
probe=$(realpath "$1") runs=$2
shift 2
(( $# >= 2 )) || { echo "usage: $0 PROBE RUNS NAME=EXE NAME=EXE [NAME=EXE...]" >&2; exit 2; }
names=() exes=()
for program in "$@"; do
  names+=("${program%%=*}")
  exes+=("$(realpath "${program#*=}")")
done
count=${#names[@]}
: "${VESPARO_WINE:?run me inside scripts/with-wine.sh}"

work=$VESPARO_SESSION_DIR/process-bench
for name in "${names[@]}"; do mkdir -p "$work/$name"; done

# At rest means after the program's first clock check (10 s after start-up): each program's
# working directory names a time server of our own on 127.0.0.1, 4.2 s ahead, so the check loads
# Winsock, exchanges with it and shows its second line in the tooltip; the peak resident size is
# read once that is over. Every program waits as long, the bare ones too.
settle_ms=${PROCESS_BENCH_SETTLE_MS:-14000}
responder_out=$work/time-server.out
python3 "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib/sntp-responder.py" answer 4.2 >"$responder_out" 2>&1 &
responder_pid=$!
for _ in $(seq 50); do [[ $(head -n 1 "$responder_out" 2>/dev/null) =~ ^[0-9]+$ ]] && break; sleep 0.1; done
responder_port=$(head -n 1 "$responder_out")
[[ $responder_port =~ ^[0-9]+$ ]] || { echo "process-bench: the time server did not start" >&2; exit 1; }
for name in "${names[@]}"; do
  printf '[HORLOGE]\r\nServeur=127.0.0.1:%s\r\n' "$responder_port" >"$work/$name/info.ini"
done

# shellcheck source=../scripts/lib/tray-host.sh
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib/tray-host.sh"
start_tray_host
tray_host_started=$?
trap 'stop_tray_host "$TRAY_HOST_PID"; kill "$responder_pid" 2>/dev/null' EXIT
[[ $tray_host_started -eq 0 ]] || { echo "process-bench: the tray host did not start" >&2; exit 1; }

# run_one INDEX: one probed run of program INDEX in its own working directory; appends to NAME.runs.
run_one() {
  local name=${names[$1]} exe=${exes[$1]} line
  if line=$(cd "$work/$name" && "$probe" --settle-ms "$settle_ms" -- "$VESPARO_WINE" "$exe"); then
    echo "$line" >>"$work/$name.runs"
    printf '  %-18s %s\n' "$name" "$line"
  else
    echo "  $name: run failed" >&2
  fi
  # Let Wine's desktop process drop the ended program's icon before the next start.
  sleep 0.5
}

echo "warm-up (not counted)"
for i in $(seq 0 $((count - 1))); do run_one "$i"; done
for name in "${names[@]}"; do rm -f "$work/$name.runs"; done

echo "$runs rounds, the order turned by one at each"
for round in $(seq 0 $((runs - 1))); do
  for k in $(seq 0 $((count - 1))); do run_one $(((round + k) % count)); done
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

declare -A dock dmin cpu peak size n
for name in "${names[@]}"; do
  dock[$name]=$(field "$name" dock_ms median) dmin[$name]=$(field "$name" dock_ms min)
  cpu[$name]=$(field "$name" cpu_ms median) peak[$name]=$(field "$name" peak_kb median)
  n[$name]=$(wc -l <"$work/$name.runs" 2>/dev/null || echo 0)
done
for i in $(seq 0 $((count - 1))); do size[${names[$i]}]=$(stat -c %s "${exes[$i]}"); done

first=${names[0]} yardstick=${names[1]}
echo
echo "Under Wine, $runs runs each (medians; ratio = $first / the other)"
printf '%-18s %6s %13s %13s %16s %10s\n' "" "runs" "docked (ms)" "best (ms)" "CPU to dock (ms)" "peak (KB)"
for name in "${names[@]}"; do
  printf '%-18s %6s %13s %13s %16s %10s\n' "$name" "${n[$name]}" "${dock[$name]}" "${dmin[$name]}" "${cpu[$name]}" "${peak[$name]}"
done
echo
for other in "${names[@]:1}"; do
  r_dock=$(ratio "${dock[$first]}" "${dock[$other]}") r_peak=$(ratio "${peak[$first]}" "${peak[$other]}")
  r_cpu=$(ratio "${cpu[$first]}" "${cpu[$other]}") r_dmin=$(ratio "${dmin[$first]}" "${dmin[$other]}")
  if [[ $other == "$yardstick" ]]; then
    printf '%s / %-18s docked %s (best %s), CPU %s, peak %s   targets <= 1.05: docked %s, peak %s\n' \
      "$first" "$other" "$r_dock" "$r_dmin" "$r_cpu" "$r_peak" "$(verdict "$r_dock" 1.05)" "$(verdict "$r_peak" 1.05)"
  else
    printf '%s / %-18s docked %s (best %s), CPU %s, peak %s\n' "$first" "$other" "$r_dock" "$r_dmin" "$r_cpu" "$r_peak"
  fi
done
printf '.exe sizes (bytes):'
for name in "${names[@]}"; do printf ' %s %s;' "$name" "${size[$name]}"; done
echo
echo "time server: $(grep -c '^request' "$responder_out") requests, one per run of a program that checks the clock"
# Every counted run must have worked for the figures to mean anything.
for name in "${names[@]}"; do (( n[$name] == runs )) || exit 1; done
