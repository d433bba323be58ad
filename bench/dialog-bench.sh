#!/usr/bin/env bash
# bench/dialog-bench.sh [--quick] [--openings N] [--rounds N] [--report-openings N]
# The dialogs' figures under Wine:
#  - the conversion dialog beside the bare Win32 dialog of bench/dialogs on the same template
#    (keystroke to result, keystroke to result painted, opening to painted), alternating;
#  - the report dialog ("Compte rendu" to painted, beside the bare report dialog on the same
#    template; keystroke to line);
#  - the observation times dialog (tray command to painted, beside the bare dialog on the same
#    template; keystroke to every result);
#  - the size of Vesparo.exe (code and data, icon images apart).
# Builds the win64 build (DialogBench is part of it), shows any compile flag that differs between
# the program's dialogs and the bare ones (MISSED), and runs DialogBench under scripts/with-wine.sh
# (its own Xvfb, so its own clipboard) in a fresh working directory. Defaults: 50 openings of each
# conversion dialog, 200 typing rounds of 14 keys on each, 50 report openings with 4 rounds of 7
# keys in each. --quick: 6, 20 and 6.
# Output is also kept in build/bench/results/dialogs.txt (the build's in dialogs-build.log).
# Benchmarks judge nothing: the exit code only says whether everything ran and every check held.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
openings=50 rounds=200 report_openings=50
while [[ $# -gt 0 ]]; do
  case $1 in
    --quick) openings=6 rounds=20 report_openings=6 ;;
    --openings) openings=$2; shift ;;
    --rounds) rounds=$2; shift ;;
    --report-openings) report_openings=$2; shift ;;
    *) echo "usage: $0 [--quick] [--openings N] [--rounds N] [--report-openings N]" >&2; exit 2 ;;
  esac
  shift
done

results=$root/build/bench/results
mkdir -p "$results"
build_log=$results/dialogs-build.log
echo "Building win64 (log: $build_log)"
# Others build win64 too: one build of it at a time, with two jobs at most on a shared machine.
if ! VESPARO_JOBS=${VESPARO_JOBS:-2} flock /tmp/vesparo-win64.lock "$root/scripts/build.sh" win64 >"$build_log" 2>&1; then
  tail -n 30 "$build_log" >&2
  echo "dialog-bench.sh: build failed" >&2
  exit 1
fi

win64=$root/build/win64
bench_exe=$win64/bench/dialogs/DialogBench.exe
vesparo_exe=$win64/Vesparo.exe

# The comparison only means something if the dialogs are compiled alike.
flags_of() { ninja -C "$1" -t commands "$2" | tail -n 1 | tr ' ' '\n' | grep -E '^-(O|f|m|W|D|std=|s$|static)' | sort -u; }
flag_difference=$(diff <(flags_of "$win64" conversion/CMakeFiles/vesparo_conversion.dir/ConversionDialog.cpp.obj) \
                       <(flags_of "$win64" bench/dialogs/CMakeFiles/DialogBench.dir/BareConversionDialog.cpp.obj) || true)
flag_difference+=$(diff <(flags_of "$win64" report/CMakeFiles/vesparo_report.dir/ReportDialog.cpp.obj) \
                        <(flags_of "$win64" bench/dialogs/CMakeFiles/DialogBench.dir/BareReportDialog.cpp.obj) || true)
flag_difference+=$(diff <(flags_of "$win64" observation/CMakeFiles/vesparo_observation.dir/ObservationDialog.cpp.obj) \
                        <(flags_of "$win64" bench/dialogs/CMakeFiles/DialogBench.dir/BareObservationDialog.cpp.obj) || true)

{
  echo "== Dialogs under Wine: the program's dialogs, the conversion dialog beside a bare Win32 one =="
  if [[ -z $flag_difference ]]; then
    echo "Compile flags: the same for the program's dialogs and the bare ones: met"
  else
    echo "Compile flags differ (< program's dialog, > bare dialog): MISSED"
    echo "$flag_difference"
  fi
  # Every figure is a wall-clock time, and each keystroke makes many requests to the Wine server:
  # on a shared machine the other work waiting for the processors shows in the figures.
  echo "Load average before: $(cut -d' ' -f1-3 /proc/loadavg) ($(nproc) processors)"
  status=0
  # A fresh working directory: no "./info.ini" from elsewhere (longitude 0, no observer).
  "$root/scripts/with-wine.sh" bash -c \
    'mkdir -p "$VESPARO_SESSION_DIR/dialogs" && cd "$VESPARO_SESSION_DIR/dialogs" && exec "$VESPARO_WINE" "$@"' \
    DialogBench "$bench_exe" --openings "$openings" --rounds "$rounds" --report-openings "$report_openings" || status=$?
  echo "Load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
  "$root/bench/exe-sizes.py" "$vesparo_exe"
  exit "$status"
} 2>&1 | tee "$results/dialogs.txt"
exit "${PIPESTATUS[0]}"
