#!/usr/bin/env bash
# run.sh VESPARO_EXE [--cycles N] [--bound-kb K]
# The leak check of the test suite: the real program under Wine, with a tray host, driven through a
# fixed number of dialog cycles (scripts/lib/use-steps.sh: step_dialog_openings, the conversion
# dialog opened with a double-click, its report dialog opened with "Compte rendu", both closed
# with Escape), counted, never timed. Its committed memory (GetProcessMemoryInfo's PagefileUsage,
# read from outside by the probe) is sampled after the warm-up cycles and after the counted ones;
# the check fails when it grew by more than the bound. The bound is wide for a program that gives
# back what an opening takes (the heap settles within the warm-up) and narrow for one that keeps
# even a few hundred bytes an opening.
# Runs inside scripts/with-wine.sh (which it calls itself when not already inside one). The probe
# is scripts/lib/e2e_probe.exe of the program's build. Ends with "leak: N passed, M failed".
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)

# Measured under Wine 8 (committed memory, 5 warm-up cycles, then 120): the program that kept
# some 50 bytes per text label of every opened dialog went 6,016 -> 6,084 KB, flat for the first 80
# cycles (the leaked blocks fill the room the warm-up left in the heap) and then 1.2 KB a cycle;
# the program before that leak went 5,936 -> 5,952 KB, all of it in the first 20 cycles and flat
# for the 100 after. Hence 20 warm-up cycles and 100 counted ones, and a bound of 16 KB: four
# pages for a sound program that stays within one, three times less than that leak grows. With
# these figures: 6,032 -> 6,092 KB (+60 KB, fails) for the leaking program, 5,948 -> 5,952 KB
# (+4 KB, passes) for the one before it.
cycles=100 bound_kb=16 warm_up_cycles=20
[[ $# -ge 1 ]] || { echo "usage: tests/leak/run.sh path/to/Vesparo.exe [--cycles N] [--bound-kb K]" >&2; exit 2; }
exe=$(realpath -m "$1"); shift
args=("$@")
while [[ $# -gt 0 ]]; do
  case $1 in
    --cycles) cycles=$2; shift 2 ;;
    --bound-kb) bound_kb=$2; shift 2 ;;
    *) echo "leak: unknown argument $1" >&2; exit 2 ;;
  esac
done
[[ $cycles =~ ^[0-9]+$ && $bound_kb =~ ^[0-9]+$ ]] || { echo "leak: bad arguments" >&2; exit 2; }
if [[ -z ${VESPARO_SESSION_DIR:-} ]]; then
  exec "$root/scripts/with-wine.sh" "$here/run.sh" "$exe" "${args[@]}"
fi

# What scripts/lib/e2e.sh expects of the one running it.
EXE=$exe
PROBE=${VESPARO_PROBE:-$(dirname "$exe")/scripts/lib/e2e_probe.exe}
SCENARIO=leak
SCEN_DIR=$VESPARO_SESSION_DIR/leak
WORKDIR=$SCEN_DIR/wd
SHOT_DIR=$root/out/screenshots/leak
RUN_DIR=$SCEN_DIR
mkdir -p "$WORKDIR" "$SHOT_DIR"
verdict() { echo "leak: $1 passed, $2 failed"; exit "$2"; }
for f in "$EXE" "$PROBE"; do
  [[ -f $f ]] || { echo "FAIL: $f does not exist"; verdict 0 1; }
done
# shellcheck source=../../scripts/lib/e2e.sh
source "$root/scripts/lib/e2e.sh"
# shellcheck source=../../scripts/lib/use-steps.sh
source "$root/scripts/lib/use-steps.sh"

start_use_session || { echo "FAIL: the tray host did not start"; verdict 0 1; }

# committed_kb: the program's committed memory now, in KB.
committed_kb() { field pagefile_kb "$(probe counts "$PROGRAM_WINPID")"; }

# The whole run in a subshell: a step that fails (fail in e2e.sh) ends it, and the verdict follows.
(
  start_program
  for _ in $(seq "$warm_up_cycles"); do step_dialog_openings; done
  sleep 1  # the last closing's messages settle
  before=$(committed_kb) || fail "the probe could not read the program's memory"
  for i in $(seq "$cycles"); do
    step_dialog_openings
    (( i % 10 == 0 )) && log "cycle $i: $(committed_kb) KB committed"
  done
  sleep 1
  after=$(committed_kb) || fail "the probe could not read the program's memory"
  grown=$((after - before))
  log "committed memory: $before KB after $warm_up_cycles warm-up cycles, $after KB after $cycles more" \
      "($grown KB, $(( grown * 1024 / cycles )) bytes a cycle; bound $bound_kb KB)"
  (( grown <= bound_kb )) || fail "the program grew by $grown KB in $cycles dialog cycles (bound $bound_kb KB)"
  log "ok: within the bound"
)
if [[ $? -eq 0 ]]; then verdict 1 0; fi
# What the program wrote, a crash's backtrace among it, for the log.
[[ -s $SCEN_DIR/program.out ]] && { echo "--- the program's output"; tail -n 60 "$SCEN_DIR/program.out"; }
verdict 0 1
