#!/usr/bin/env bash
# bench/run.sh [--quick] [--runs N] [--variants]
# Reproduces every benchmark figure of the project in one run:
#  1. the native build "bench" (Release): Vesparo's time arithmetic and text rules beside ERFA and
#     libnova on the same inputs, Google Benchmark's table followed by the ratios; then the same
#     operations' instructions per call under callgrind (bench/instructions.sh), by which the
#     operations of a few nanoseconds are judged, the times printed beside;
#  2. the accuracy of the conversions over a million instants (vesparo-accuracy), and that of the
#     observation-time readers (vesparo-obstime-accuracy, with the exact middles of
#     bench/obstime_exact_middles.py); the HJD, BJD and TDB of the observation times against
#     astropy, getdate and ERFA, with their speed beside astropy's (bench/observation-bench.sh:
#     10^5 pairs a set, 10^4 with --quick);
#  3. Vesparo.exe (the win64 build) against the bare Win32 tray program of bench/bare-tray and
#     the same program with exactly Vesparo's generated manifest, all built in the win64 build with
#     the program's flags: start to docked tray icon, CPU time, peak memory at rest (after the
#     clock check) under Wine with a tray host, N rounds (default 20); --variants adds the bare
#     program's variants (COMCTL32 imported, ADVAPI32 imported, version information) that tell
#     what each costs;
#  4. the conversion and report dialogs under Wine, each beside a bare Win32 dialog on the same
#     template (bench/dialog-bench.sh);
#  5. the sizes of Vesparo.exe (code and data, icon images apart) and its largest parts and why the
#     linker took them (bench/exe-size-breakdown.py).
# Every twin must be compiled and linked with the program's own flags: any difference is shown
# and reported MISSED.
# Everything printed is also kept in build/bench/results/ (summary.txt, micro.json, process.txt,
# dialogs.txt; the builds' output in build.log and dialogs-build.log). The summary starts with the
# date and the commit measured, and ends with how long the run took.
# --quick: shorter micro-benchmarks (one repetition), 3 process runs, a short dialog run and
# 10^5 instants of accuracy, for a fast look (process figures swing by several per cent then).
# Benchmarks judge nothing: the exit code only says whether everything could be run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=20 repetitions=5 dialog_args=() variants=0 instants=1000000 pairs=100000
while [[ $# -gt 0 ]]; do
  case $1 in
    --quick) runs=3 repetitions=1 dialog_args=(--quick) instants=100000 pairs=10000 ;;
    --runs) runs=$2; shift ;;
    --variants) variants=1 ;;
    *) echo "usage: $0 [--quick] [--runs N] [--variants]" >&2; exit 2 ;;
  esac
  shift
done
started=$(date +%s)

"$root/scripts/install-packages.sh"
results=$root/build/bench/results
mkdir -p "$results"
build_log=$results/build.log
: >"$build_log"
# quietly COMMAND...: runs a build step into the build log, which is shown when the step fails.
quietly() { "$@" >>"$build_log" 2>&1 || { cat "$build_log" >&2; echo "bench/run.sh: build failed: $*" >&2; exit 1; }; }

echo "Building (log: $build_log)"
# Two cores shared by several people: build with two jobs at most.
export VESPARO_JOBS=${VESPARO_JOBS:-2}
quietly "$root/scripts/build.sh" bench
# Others build win64 too: one build of it at a time. It holds the bare twins too.
quietly flock /tmp/vesparo-win64.lock "$root/scripts/build.sh" win64

# Like with like: every twin's compile and link flags against the program's. The dialogs' twins
# live in DialogBench.exe beside the program's dialogs, so only their compile flags can differ.
win64=$root/build/win64
# (The variants' own -DBARE_TRAY_... choose which code they hold, not how it is compiled.)
flags_of() { ninja -C "$win64" -t commands "$1" | tail -n 1 | tr ' ' '\n' | grep -E '^-(O|f|m|W|D|std=|s$|static)' | grep -v -e '--out-implib' -e '^-DBARE_TRAY_' | sort -u; }
program_compile=shell/CMakeFiles/vesparo_shell.dir/MainFrame.cpp.obj
flag_report=
compare_flags() {  # compare_flags LABEL PROGRAM_TARGET TWIN_TARGET
  local difference
  difference=$(diff <(flags_of "$2") <(flags_of "$3") || true)
  [[ -z $difference ]] || flag_report+="$1 differs (< program, > twin):"$'\n'"$difference"$'\n'
}
bare_trays=(BareTray BareTrayManifest)
(( variants )) && bare_trays+=(BareTrayComctl32 BareTrayAdvapi32 BareTrayVersion)
for bare in "${bare_trays[@]}"; do
  compare_flags "$bare compile" $program_compile bench/bare-tray/CMakeFiles/$bare.dir/BareTray.cpp.obj
  compare_flags "$bare link" Vesparo.exe bench/bare-tray/$bare.exe
done
compare_flags "bare conversion dialog compile" conversion/CMakeFiles/vesparo_conversion.dir/ConversionDialog.cpp.obj \
  bench/dialogs/CMakeFiles/DialogBench.dir/BareConversionDialog.cpp.obj
compare_flags "bare report dialog compile" report/CMakeFiles/vesparo_report.dir/ReportDialog.cpp.obj \
  bench/dialogs/CMakeFiles/DialogBench.dir/BareReportDialog.cpp.obj

vesparo_exe=$win64/Vesparo.exe
probe=$root/build/bench/bench/tray-launch-probe
programs=("Vesparo=$vesparo_exe")
for bare in "${bare_trays[@]}"; do programs+=("$bare=$win64/bench/bare-tray/$bare.exe"); done

{
  echo "bench/run.sh${*:+ $*} on $(date -u '+%Y-%m-%d %H:%M UTC'), commit $(git -C "$root" rev-parse --short HEAD)$(git -C "$root" diff --quiet HEAD -- . 2>/dev/null || echo ' with uncommitted changes'), $(nproc) processors, load average $(cut -d' ' -f1-3 /proc/loadavg)"
  echo
  echo "== Like with like: the twins' compile and link flags against the program's =="
  if [[ -z $flag_report ]]; then
    echo "Every twin (${bare_trays[*]}, the bare conversion and report dialogs) has the program's flags: met"
  else
    printf '%s' "$flag_report"
    echo "Twins built with other flags than the program's: MISSED"
  fi
  echo
  echo "== Arithmetic and text: Vesparo against ERFA and libnova (native, Release) =="
  # Repetitions run in random order, so that a change of load on a shared machine spreads over
  # Vesparo and its peers alike; the ratios use the medians.
  repeat=(--benchmark_repetitions="$repetitions")
  (( repetitions > 1 )) && repeat+=(--benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true)
  "$root/build/bench/bench/vesparo-bench" "${repeat[@]}" \
    --benchmark_out="$results/micro.json" --benchmark_out_format=json
  echo
  echo "== Instructions per call (callgrind): the same operations, judged by instructions =="
  "$root/bench/instructions.sh" 12800 "$results/micro.json"
  echo
  echo "== Accuracy: the conversions against ERFA and an independent day count =="
  "$root/build/bench/bench/vesparo-accuracy" "$instants"
  echo
  echo "== Accuracy: the observation-time readers against exact rationals and ERFA =="
  /usr/bin/python3 "$root/bench/obstime_exact_middles.py" 100000 >"$results/middles.txt"
  "$root/build/bench/bench/vesparo-obstime-accuracy" "$results/middles.txt" 100000
  echo
  echo "== Observation times: HJD, BJD and TDB against astropy, getdate and ERFA; speed against astropy =="
  "$root/bench/observation-bench.sh" "$pairs"
  echo
  echo "== Whole process under Wine: Vesparo.exe against the bare tray programs =="
  "$root/scripts/with-wine.sh" "$root/bench/process-bench.sh" "$probe" "$runs" "${programs[@]}" \
    | tee "$results/process.txt"
  echo
  # Its own heading; it builds nothing new (the win64 build above includes it).
  "$root/bench/dialog-bench.sh" "${dialog_args[@]}"
  echo
  echo "== Size of Vesparo.exe, and where its bytes come from (relinked unstripped, with a linker map) =="
  "$root/bench/exe-sizes.py" "$vesparo_exe"
  "$root/bench/exe-size-breakdown.py" "$win64" Vesparo 12
  echo
  echo "bench/run.sh took $(( ($(date +%s) - started) / 60 )) min $(( ($(date +%s) - started) % 60 )) s"
} 2>&1 | tee "$results/summary.txt"
