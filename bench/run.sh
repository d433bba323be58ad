#!/usr/bin/env bash
# bench/run.sh [--quick] [--runs N]
# Reproduces every benchmark figure of the project in one run:
#  1. the native build "bench" (Release): Vesparo's time arithmetic and text rules beside ERFA and
#     libnova on the same inputs, Google Benchmark's table followed by the ratios;
#  2. Vesparo.exe (the win64 build) against the bare Win32 tray program of bench/bare-tray, built
#     with the same toolchain and flags: start to docked tray icon, peak memory and .exe size
#     under Wine with a tray host, N alternating runs each (default 20), with the ratios;
#  3. the conversion and report dialogs under Wine, the conversion dialog beside a bare Win32
#     dialog on the same template built with the same flags (bench/dialog-bench.sh);
#  4. the largest parts of Vesparo.exe and why the linker took them (bench/exe-size-breakdown.py).
# Everything printed is also kept in build/bench/results/ (summary.txt, micro.json, process.txt,
# dialogs.txt; the builds' output in build.log and dialogs-build.log).
# --quick: shorter micro-benchmarks (one repetition), 3 process runs and a short dialog run, for a
# fast look.
# Benchmarks judge nothing: the exit code only says whether everything could be run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=20 repetitions=5 dialog_args=()
while [[ $# -gt 0 ]]; do
  case $1 in
    --quick) runs=3 repetitions=1 dialog_args=(--quick) ;;
    --runs) runs=$2; shift ;;
    *) echo "usage: $0 [--quick] [--runs N]" >&2; exit 2 ;;
  esac
  shift
done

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
# Others build win64 too: one build of it at a time.
quietly flock /tmp/vesparo-win64.lock "$root/scripts/build.sh" win64
bare_dir=$root/build/bench-bare-tray
if [[ ! -f $bare_dir/build.ninja ]]; then
  quietly cmake -S "$root/bench/bare-tray" -B "$bare_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake"
fi
quietly cmake --build "$bare_dir" -j "$VESPARO_JOBS"

# The comparison only means something if both programs are built alike: show any flag that differs
# between a program source's compile and link and the bare program's.
flags_of() { ninja -C "$1" -t commands "$2" | tail -n 1 | tr ' ' '\n' | grep -E '^-(O|f|m|W|D|std=|s$|static)' | grep -v -e '--out-implib' | sort -u; }
flag_difference=$(diff <(flags_of "$root/build/win64" shell/CMakeFiles/vesparo_shell.dir/MainFrame.cpp.obj; \
                        flags_of "$root/build/win64" Vesparo.exe) \
                       <(flags_of "$bare_dir" CMakeFiles/BareTray.dir/BareTray.cpp.obj; \
                        flags_of "$bare_dir" BareTray.exe) || true)

vesparo_exe=$root/build/win64/Vesparo.exe
bare_exe=$bare_dir/BareTray.exe
probe=$root/build/bench/bench/tray-launch-probe

{
  echo "== Arithmetic and text: Vesparo against ERFA and libnova (native, Release) =="
  # Repetitions run in random order, so that a change of load on a shared machine spreads over
  # Vesparo and its peers alike; the ratios use the medians.
  repeat=(--benchmark_repetitions="$repetitions")
  (( repetitions > 1 )) && repeat+=(--benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true)
  "$root/build/bench/bench/vesparo-bench" "${repeat[@]}" \
    --benchmark_out="$results/micro.json" --benchmark_out_format=json
  echo
  echo "== Whole process under Wine: Vesparo.exe against the bare tray program =="
  if [[ -z $flag_difference ]]; then
    echo "Compile and link flags: the same for both programs."
  else
    echo "Compile and link flags differ (< Vesparo.exe, > bare tray program):"
    echo "$flag_difference"
  fi
  "$root/scripts/with-wine.sh" "$root/bench/process-bench.sh" "$probe" "$runs" \
    "Vesparo=$vesparo_exe" "BareTray=$bare_exe" | tee "$results/process.txt"
  echo
  # Its own heading; it builds nothing new (the win64 build above includes it).
  "$root/bench/dialog-bench.sh" "${dialog_args[@]}"
  echo
  echo "== Where the bytes of Vesparo.exe come from (relinked unstripped, with a linker map) =="
  "$root/bench/exe-size-breakdown.py" "$root/build/win64" Vesparo 12
} 2>&1 | tee "$results/summary.txt"
