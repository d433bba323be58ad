#!/usr/bin/env bash
# soak.sh [--minutes N] [--program soak|leak] [--warm-up-cycles N] [--steps LIST]
# The soak benchmark (never part of scripts/test.sh): drives the real program under Wine with a
# tray host, as fast as the user-interface automation goes, with the events of real use over and
# over, and watches whether anything grows:
#   - pointer moves over the icon (each one a tooltip refresh), the icon's animation (running
#     by itself), the shell's "TaskbarCreated" broadcast (every few cycles), the tray menu opened
#     and dismissed;
#   - the About box opened from the menu, a link hovered, closed with OK;
#   - the conversion dialog opened with a double-click, a date and a Julian day typed, the report
#     dialog opened with "Compte rendu", an object and a magnitude typed, both closed (Escape).
# At the start, after the warm-up cycles and then once a minute, between two cycles (no dialog
# open), it records the process's memory (VmRSS of the Wine process seen from Linux; working set
# and committed bytes from GetProcessMemoryInfo, whose private bytes Wine leaves at 0) and its
# objects: what Windows would report
# (GetGuiResources, GetProcessHandleCount; Wine answers 0 to both) and the program's own counts
# of the GDI objects, device contexts, icons and timers it holds, read through the soak build's
# private message (shell/SoakCounts.h; the shipped Vesparo.exe carries none of this).
# Verdict: after the warm-up, the counts must stay equal and the memory within 1% of the
# reference sample; the program must keep running, its icon docked.
#
#   --minutes N          length of the driven part (default 3); e.g. --minutes 240 for four hours
#   --program leak       drive VesparoLeak.exe, which leaks one GDI object per tooltip refresh:
#                        the soak must fail it
#   --warm-up-cycles N   cycles before the reference sample (default 3)
#   --steps LIST         only these steps in each cycle, comma-separated, from hover, menu,
#                        about, dialogs, observation, taskbar (default: all), to find what makes a
#                        count grow
# Builds what it needs (scripts/build.sh soak) and runs in its own Wine session. The table of
# samples and the log: build/soak/results/. Exit code 0 when the verdict holds.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)

minutes=3 program=soak warm_up_cycles=3 steps=hover,menu,about,dialogs,observation,taskbar
args=("$@")
while [[ $# -gt 0 ]]; do
  case $1 in
    --minutes) minutes=$2; shift 2 ;;
    --program) program=$2; shift 2 ;;
    --warm-up-cycles) warm_up_cycles=$2; shift 2 ;;
    --steps) steps=$2; shift 2 ;;
    *) echo "usage: $0 [--minutes N] [--program soak|leak] [--warm-up-cycles N] [--steps LIST]" >&2; exit 2 ;;
  esac
done
[[ $minutes =~ ^[0-9]+$ && $warm_up_cycles =~ ^[0-9]+$ && $program =~ ^(soak|leak)$ &&
   $steps =~ ^(hover|menu|about|dialogs|observation|taskbar)(,(hover|menu|about|dialogs|observation|taskbar))*$ ]] \
  || { echo "soak: bad arguments" >&2; exit 2; }

if [[ -z ${VESPARO_SESSION_DIR:-} ]]; then
  "$root/scripts/install-packages.sh" || exit 1
  "$root/scripts/build.sh" soak >/dev/null || { echo "soak: the soak build failed" >&2; exit 1; }
  exec "$root/scripts/with-wine.sh" "$here/${BASH_SOURCE[0]##*/}" "${args[@]}"
fi

build=$root/build/soak
results=$build/results
mkdir -p "$results"
stamp=$(date -u +%Y%m%d-%H%M%S)
table=$results/soak-$program-$stamp.tsv
log=$results/soak-$program-$stamp.log
exec > >(tee "$log") 2>&1

# What scripts/lib/e2e.sh expects of the one running it.
EXE=$build/Vesparo${program^}.exe
PROBE=$build/scripts/lib/e2e_probe.exe
SCENARIO=soak
SCEN_DIR=$VESPARO_SESSION_DIR/soak
WORKDIR=$SCEN_DIR/wd
SHOT_DIR=$results
RUN_DIR=$SCEN_DIR
mkdir -p "$WORKDIR"
for f in "$EXE" "$PROBE"; do [[ -f $f ]] || { echo "soak: $f is missing" >&2; exit 1; }; done
# shellcheck source=../scripts/lib/e2e.sh
source "$root/scripts/lib/e2e.sh"
# shellcheck source=../scripts/lib/use-steps.sh
source "$root/scripts/lib/use-steps.sh"

start_use_session || { echo "soak: the tray host did not start"; exit 1; }

# --- one cycle of use ----------------------------------------------------------------------------
# Each step runs in a subshell of its own: a step that trips (fail in e2e.sh ends it) is counted
# and the program is brought back to rest (every window of it closed but the hidden frame), and
# the soak goes on.

step_hover() {  # ten pointer moves over the icon, each a tooltip refresh
  local x y i
  read -r x y <<<"$(icon_center "$PROGRAM_ICON")" || return 1
  for i in 0 1 2 3 4 5 6 7 8 9; do
    xdotool mousemove $((x - 4 + i % 8)) "$y" sleep 0.02
  done
  xdotool mousemove 0 0
}

step_menu() {  # the tray menu opened and dismissed
  open_tray_menu "$PROGRAM_ICON" "$PROGRAM_WINPID"
  close_menu "$MENU_RECORD"
  menu_gone "$PROGRAM_WINPID" || fail "Escape did not close the menu"
}

step_about() {  # the About box from the menu, a link hovered, OK
  open_from_tray_menu "&A propos de Vesparo!" "no About box" --title "$ABOUT_TITLE"
  local about=$WINDOW_HWND link l t r b
  link=$(control "$about" "$IDC_PRODUCT_LINK") || fail "no product link in the About box"
  IFS=, read -r l t r b <<<"$(field rect "$link")"
  xdotool mousemove $(((l + r) / 2)) $(((t + b) / 2)) sleep 0.3 mousemove $((l - 20)) $((t - 20)) sleep 0.2
  click_control "$about" "$IDOK"
  expect_gone "OK did not close the About box" --title "$ABOUT_TITLE"
}

# The shell restarted: the broadcast it sends. The icon is deleted and added again, and docks as
# a new X window; PROGRAM_ICON follows it.
step_taskbar_created() {
  probe taskbar-created || return 1
  local end=$((SECONDS + 10)) icons
  sleep 0.3
  while :; do
    icons=$(tray_icons)
    if [[ $(wc -w <<<"$icons") -eq 1 ]]; then
      PROGRAM_ICON=$icons
      return 0
    fi
    (( SECONDS < end )) || return 1
    sleep 0.1
  done
}

# Brings the program back to rest after a step that tripped: closes every visible window it
# shows (menus with Escape, dialogs and boxes with their close message).
back_to_rest() {
  local record
  xdotool key Escape 2>/dev/null
  for _ in 1 2 3 4 5; do
    record=$(probe windows --pid "$PROGRAM_WINPID" --visible) || return 0
    while read -r record; do
      [[ $record == hwnd=* ]] && probe close "$(field hwnd "$record")" >/dev/null
    done <<<"$record"
    sleep 0.5
  done
}

declare -A done_steps=() failed_steps=()
run_step() {  # run_step NAME: one step in a subshell; counts it
  if ( "step_$1" ) >>"$SCEN_DIR/steps.log" 2>&1; then
    done_steps[$1]=$(( ${done_steps[$1]:-0} + 1 ))
  else
    failed_steps[$1]=$(( ${failed_steps[$1]:-0} + 1 ))
    echo "  step $1 tripped (cycle $cycle): $(grep -E '^FAIL' "$SCEN_DIR/steps.log" | tail -n 1)"
    back_to_rest
  fi
}

# --- samples -------------------------------------------------------------------------------------

SAMPLE_KEYS=(vmrss_kb working_set_kb pagefile_kb private_kb gdi dc icons timers windows system_gdi
             system_user system_handles tips ticks restarts)
printf 'minute\tcycle\t%s\n' "$(IFS=$'\t'; echo "${SAMPLE_KEYS[*]}")" >"$table"

# sample LABEL: one line of the table, also kept in SAMPLE (an associative array).
declare -A SAMPLE=()
sample() {
  local line key value
  line=$(probe counts "$PROGRAM_WINPID") || { echo "soak: the probe could not read the program"; return 1; }
  SAMPLE=()
  for key in "${SAMPLE_KEYS[@]}"; do SAMPLE[$key]=$(field "$key" "$line" || echo "?"); done
  SAMPLE[vmrss_kb]=$(awk '/^VmRSS:/ { print $2 }' "/proc/$PROGRAM_PID/status" 2>/dev/null || echo "?")
  [[ $(field soak "$line") == 1 ]] || echo "soak: $EXE gives no counts of its own (not a soak build?)"
  local row=("$1" "$cycle")
  for key in "${SAMPLE_KEYS[@]}"; do row+=("${SAMPLE[$key]}"); done
  (IFS=$'\t'; echo "${row[*]}") >>"$table"
  printf '  %-9s cycle %-4s rss %s KB, pagefile %s KB, gdi %s, dc %s, icons %s, timers %s, windows %s (system: gdi %s, user %s, handles %s)\n' \
    "$1" "$cycle" "${SAMPLE[vmrss_kb]}" "${SAMPLE[pagefile_kb]}" "${SAMPLE[gdi]}" "${SAMPLE[dc]}" \
    "${SAMPLE[icons]}" "${SAMPLE[timers]}" "${SAMPLE[windows]}" "${SAMPLE[system_gdi]}" \
    "${SAMPLE[system_user]}" "${SAMPLE[system_handles]}"
}

# --- the run -------------------------------------------------------------------------------------

echo "soak: $EXE, ${minutes} min after $warm_up_cycles warm-up cycles of $steps; table: $table"
cycle=0
start_program
echo "  the Wine process: Linux pid $PROGRAM_PID ($(tr '\0' ' ' </proc/$PROGRAM_PID/cmdline 2>/dev/null))"
sample start

wanted() { [[ ,$steps, == *,$1,* ]]; }
run_cycle() {
  cycle=$((cycle + 1))
  wanted hover && run_step hover
  wanted menu && run_step menu
  wanted about && run_step about
  wanted dialogs && run_step dialogs
  wanted observation && run_step observation
  wanted hover && run_step hover
  # Every third cycle, or every cycle when nothing else is driven.
  if wanted taskbar && (( cycle % 3 == 0 || ${#steps} == 7 )); then
    if step_taskbar_created; then done_steps[taskbar_created]=$(( ${done_steps[taskbar_created]:-0} + 1 ))
    else failed_steps[taskbar_created]=$(( ${failed_steps[taskbar_created]:-0} + 1 )); echo "  the icon did not come back after TaskbarCreated (cycle $cycle)"; fi
  fi
  kill -0 "$PROGRAM_PID" 2>/dev/null
}

alive=1
for _ in $(seq "$warm_up_cycles"); do run_cycle || { alive=0; break; }; done
sleep 1   # the last refresh's and dialog's messages settle
sample warm-up
declare -A REFERENCE=()
for key in "${!SAMPLE[@]}"; do REFERENCE[$key]=${SAMPLE[$key]}; done

soak_start=$SECONDS
next_sample=$((soak_start + 60))
minute=0
while (( alive )) && (( SECONDS - soak_start < minutes * 60 )); do
  run_cycle || { alive=0; break; }
  if (( SECONDS >= next_sample )); then
    minute=$(( (SECONDS - soak_start + 30) / 60 ))
    sample "minute-$minute"
    next_sample=$((next_sample + 60))
  fi
done
if (( alive )); then
  sleep 1
  sample end
fi
driven=$((SECONDS - soak_start))

# --- verdict -------------------------------------------------------------------------------------

problems=()
(( alive )) || problems+=("the program ended during the soak")
if (( alive )); then
  icon_docked "$PROGRAM_ICON" || problems+=("the icon is no longer docked")
  for key in gdi dc icons timers windows; do
    [[ ${SAMPLE[$key]} == "${REFERENCE[$key]}" ]] \
      || problems+=("$key: ${REFERENCE[$key]} after the warm-up, ${SAMPLE[$key]} at the end")
  done
  for key in vmrss_kb pagefile_kb; do
    awk -v a="${REFERENCE[$key]}" -v b="${SAMPLE[$key]}" 'BEGIN { exit !(b <= a * 1.01 && b >= a * 0.99) }' \
      || problems+=("$key: ${REFERENCE[$key]} after the warm-up, ${SAMPLE[$key]} at the end (more than 1% apart)")
  done
fi
total_failed=0
for s in "${!failed_steps[@]}"; do total_failed=$((total_failed + failed_steps[$s])); done

echo "== soak summary ($program build)"
echo "driven: ${driven}s after the warm-up, $cycle cycles in all"
for s in hover menu about dialogs observation taskbar_created; do
  printf '  %-16s %5s done, %s tripped\n' "$s" "${done_steps[$s]:-0}" "${failed_steps[$s]:-0}"
done
if (( alive )); then
  echo "program's own events: ${SAMPLE[tips]} tooltip refreshes, ${SAMPLE[ticks]} animation ticks, ${SAMPLE[restarts]} taskbar re-creations"
fi
echo "table: $table"
if [[ ${#problems[@]} -eq 0 ]]; then
  echo "soak: PASS: counts equal and memory within 1% of the warm-up sample ($total_failed tripped steps)"
  exit 0
fi
for p in "${problems[@]}"; do echo "soak: FAIL: $p"; done
exit 1
