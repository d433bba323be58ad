#!/usr/bin/env bash
# run.sh VESPARO_EXE [SCENARIO...]
# The end-to-end scenarios: each starts the real Vesparo.exe under Wine, in a working directory of
# its own, next to an X tray host, drives it only with real input (xdotool) and reads results only
# from outside (the probe program, files, exit codes). Scenarios are the shell functions named
# scenario_* in tests/e2e/scenarios/*.sh; naming some runs only those. E2E_ORDER=random shuffles
# them (they must not depend on each other's order). A scenario whose part of the program is not
# built yet reports "skip" and counts neither as passed nor as failed.
# Runs inside scripts/with-wine.sh (which it calls itself when not already inside one). The probe
# is build/.../scripts/lib/e2e_probe.exe of the program's build (with ids.sh beside it), or
# $VESPARO_PROBE; the helpers the scenarios use are scripts/lib/e2e.sh.
# Screenshots: out/screenshots/e2e/ (emptied at each run). Ends with "e2e: N passed, M failed"
# and exits non-zero when a scenario failed.
# The scenarios of the conversion and report dialogs (scenarios/conversion.sh and report.sh) then
# run once more with the program under the ANSI code page 1251 (LC_ALL=ru_RU.UTF-8; each such run
# first checks that GetACP() gives 1251), named "<scenario>@cp1251": besides their own checks, the
# "./info.ini" and "mesures.txt" they leave must hold the same bytes as after the first run.
# E2E_CODE_PAGE_RERUN=0 leaves this second pass out.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)

if [[ $# -lt 1 ]]; then
  echo "usage: tests/e2e/run.sh path/to/Vesparo.exe [scenario...]" >&2
  exit 2
fi
exe=$(realpath -m "$1"); shift
if [[ -z ${VESPARO_SESSION_DIR:-} ]]; then
  exec "$root/scripts/with-wine.sh" "$here/run.sh" "$exe" "$@"
fi

probe_exe=${VESPARO_PROBE:-$(dirname "$exe")/scripts/lib/e2e_probe.exe}
# The scenarios' own build products (the planted DLL, the unrestricted program): E2E_BUILD.
e2e_build=$(dirname "$exe")/tests/e2e
lib=$root/scripts/lib
scenario_seconds=${E2E_SCENARIO_SECONDS:-90}
run_dir=$VESPARO_SESSION_DIR/e2e
shot_dir=$root/out/screenshots/e2e
mkdir -p "$run_dir" "$shot_dir"
rm -f "$shot_dir"/*.png

for f in "$exe" "$probe_exe"; do
  if [[ ! -f $f ]]; then
    echo "FAIL: $f does not exist"
    echo "e2e: 0 passed, 1 failed"
    exit 1
  fi
done

# The scenarios, in the order they are written, or those named on the command line.
mapfile -t all < <(grep -ho '^scenario_[A-Za-z0-9_]*' "$here"/scenarios/*.sh)
if [[ $# -gt 0 ]]; then
  chosen=()
  for name in "$@"; do chosen+=("scenario_${name#scenario_}"); done
else
  chosen=("${all[@]}")
fi
[[ ${E2E_ORDER:-} == random ]] && mapfile -t chosen < <(printf '%s\n' "${chosen[@]}" | shuf)

# One tray host for the run, as high as the taskbar at the session's resolution. Each scenario
# finds its own icons (those that appear when it starts the program), so icons of other scenarios
# do not disturb it. A scenario may restart the tray host (restart_tray_host in e2e.sh); the pid of
# the one running is kept in $run_dir/trayer.pid.
# shellcheck source=../../scripts/lib/tray-host.sh
source "$lib/tray-host.sh"
start_tray_host "$run_dir/trayer.log"
tray_host_started=$?
echo "$TRAY_HOST_PID" >"$run_dir/trayer.pid"
stop_trayer() { stop_tray_host "$(cat "$run_dir/trayer.pid" 2>/dev/null)"; }
trap stop_trayer EXIT
if [[ $tray_host_started -ne 0 ]]; then
  echo "FAIL: the tray host did not start"
  echo "e2e: 0 passed, 1 failed"
  exit 1
fi

# Ends what a scenario started and left running: politely first, then for good.
end_leftovers() {
  local pids pid
  pids=$(cat "$1/pids" 2>/dev/null) || return 0
  for pid in $pids; do kill "$pid" 2>/dev/null; done
  for _ in $(seq 30); do
    local alive=
    for pid in $pids; do kill -0 "$pid" 2>/dev/null && alive=1; done
    [[ -z $alive ]] && return 0
    sleep 0.1
  done
  for pid in $pids; do kill -KILL "$pid" 2>/dev/null; done
}

# The second pass: the chosen scenarios of the dialogs whose files the code page must not change.
rerun_code_page=1251
rerun_locale=ru_RU.UTF-8
rerun=()
if [[ ${E2E_CODE_PAGE_RERUN:-1} != 0 ]]; then
  mapfile -t dialog_scenarios < <(grep -ho '^scenario_[A-Za-z0-9_]*' "$here"/scenarios/conversion.sh "$here"/scenarios/report.sh)
  for scenario in "${chosen[@]}"; do
    printf '%s\n' "${dialog_scenarios[@]}" | grep -qx "$scenario" && rerun+=("$scenario@cp$rerun_code_page")
  done
fi

# same_files FIRST_WD SECOND_WD: the files the program keeps hold the same bytes in both folders.
same_files() {
  local f
  for f in info.ini mesures.txt; do
    if [[ -e $1/$f || -e $2/$f ]]; then
      cmp -s "$1/$f" "$2/$f" || { echo "FAIL [code page]: $f differs from the first run's"; return 1; }
      echo "  ok: $f holds the same bytes as under code page 1252 ($(stat -c %s "$2/$f") bytes)"
    fi
  done
}

# Wine takes the ANSI code page from the locale variables at each process start: the second pass
# starts every Windows program (the program and the probe) through this, leaving the scenario's
# own shell in the C locale (bash would warn about a locale that is not installed).
rerun_wine=$run_dir/wine-cp$rerun_code_page
printf '#!/bin/sh\nLC_ALL=%s exec %q "$@"\n' "$rerun_locale" "$VESPARO_WINE" >"$rerun_wine"
chmod +x "$rerun_wine"

passed=0 failed=0 skipped=0
for scenario in "${chosen[@]}" "${rerun[@]}"; do
  name=${scenario#scenario_}
  function=${scenario%@cp*}
  wine=$VESPARO_WINE acp=
  if [[ $scenario == *@cp* ]]; then wine=$rerun_wine acp=$rerun_code_page; fi
  scen_dir=$run_dir/$name
  mkdir -p "$scen_dir/wd"
  start=$SECONDS
  VESPARO_WINE=$wine E2E_EXPECT_ACP=$acp \
  EXE=$exe PROBE=$probe_exe SCENARIO=$name SCEN_DIR=$scen_dir WORKDIR=$scen_dir/wd \
  SHOT_DIR=$shot_dir RUN_DIR=$run_dir E2E_HERE=$here E2E_LIB=$lib E2E_BUILD=$e2e_build \
    timeout -k 5 "$scenario_seconds" bash -c '
      set -uo pipefail
      source "$E2E_LIB/e2e.sh"
      for f in "$E2E_HERE"/scenarios/*.sh; do source "$f"; done
      declare -F "$1" >/dev/null || fail "no such scenario"
      if [[ -n $E2E_EXPECT_ACP ]]; then
        expect_eq "ANSI code page of this run" "acp=$E2E_EXPECT_ACP" "$(probe acp)"
      fi
      "$1"' _ "$function" >"$scen_dir/log" 2>&1
  rc=$?
  end_leftovers "$scen_dir"
  if [[ $rc -eq 0 && -n $acp ]]; then
    same_files "$run_dir/${function#scenario_}/wd" "$scen_dir/wd" >>"$scen_dir/log" 2>&1 || rc=1
  fi
  if [[ $rc -eq 77 ]]; then
    skipped=$((skipped + 1))
    echo "skip $name: $(sed -n 's/^SKIP \[[^]]*\]: //p' "$scen_dir/log" | tail -n 1)"
  elif [[ $rc -eq 0 ]]; then
    passed=$((passed + 1))
    echo "ok   $name ($((SECONDS - start)) s)"
    cat "$scen_dir/log"
  else
    failed=$((failed + 1))
    [[ $rc -eq 124 || $rc -eq 137 ]] && echo "FAIL [$name]: did not finish within ${scenario_seconds} s" >>"$scen_dir/log"
    echo "FAIL $name ($((SECONDS - start)) s)"
    sed 's/^/  | /' "$scen_dir/log"
  fi
done

echo "screenshots: $shot_dir"
[[ $skipped -eq 0 ]] || echo "skipped: $skipped (not built yet)"
echo "e2e: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
