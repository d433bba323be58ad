# Helpers of the scripts that drive the real program from outside: the end-to-end scenarios
# (tests/e2e/run.sh sources this file into each scenario's own shell), bench/soak.sh and the
# package test (tests/package/run.sh). They drive the program only as a user would (xdotool on
# the docked icon, its menu and the dialogs) and read results only from outside (the probe,
# files, the exit code).
#
# Set by the one sourcing this file (PROBE before it sources it):
#   EXE          the Vesparo.exe under test        PROBE      the probe .exe (e2e_probe, built
#   SCENARIO     the scenario's name                          from scripts/lib), ids.sh beside it
#   SCEN_DIR     its scratch folder (log, pids)    WORKDIR    the program's working directory
#   SHOT_DIR     where screenshots go
#   RUN_DIR      scratch folder shared by the run (caches such as the reference menu layout)
# Every helper waits with a timeout; none sleeps for long. Processes started here are written to
# $SCEN_DIR/pids, and the one running the scenario ends whichever of them still runs at its end.

# shellcheck source=tray-host.sh
source "$(dirname "${BASH_SOURCE[0]}")/tray-host.sh"

# The program's resource numbers as the C++ sources name them (IDD_CONVERSION, IDC_DAY_EDIT,
# ID_TRAY_ABOUT, ...), written from res/resource.h by the build beside the probe; and the two of
# Windows' own that its dialogs use.
# shellcheck source=/dev/null
source "$(dirname "$PROBE")/ids.sh" \
  || { echo "no ids.sh beside the probe $PROBE: build the target e2e_probe" >&2; exit 1; }
IDOK=1
IDCANCEL=2

# --- texts -------------------------------------------------------------------------------------

# The menu of the tray icon as the user must see it: "-" is a separator, "*" marks the default
# (bold) item. Code page 1252 texts are written with $'\xNN' escapes.
TRAY_MENU_ITEMS=("&A propos de Vesparo!" "-" "*Vesparo!" "Temps de l'&observation..." "-" "Quitter")
FRAME_TITLE="Vezuroru"
FIRST_TOOLTIP="Vesparo!"
CONVERSION_TITLE_PREFIX="Vesparo! : "
ABOUT_TITLE="A propos de Vesparo! V2.00"
OBSERVATION_TITLE="Temps de l'observation"
REPORT_TITLE="Compte rendu"
DIALOG_RESOURCE_TYPE=5   # RT_DIALOG

# hex TEXT: the bytes of TEXT as the probe prints them (lower-case hex, "-" when empty).
hex() {
  local h
  h=$(printf '%s' "$1" | od -An -v -tx1 | tr -d ' \n')
  printf '%s\n' "${h:--}"
}

# unhex HEX: the bytes back, with bytes beyond ASCII shown as \xNN (for messages).
unhex() {
  [[ $1 == - ]] && return 0
  local h=$1 out="" byte
  while [[ -n $h ]]; do
    byte=${h:0:2}; h=${h:2}
    if (( 16#$byte >= 32 && 16#$byte < 127 )); then out+=$(printf "\\x$byte"); else out+="\\x$byte"; fi
  done
  printf '%s\n' "$out"
}

# field KEY LINE: the value of KEY=value in a probe record.
field() {
  local word
  for word in $2; do
    [[ $word == "$1="* ]] && { printf '%s\n' "${word#"$1="}"; return 0; }
  done
  return 1
}

# --- verdicts ----------------------------------------------------------------------------------

log() { printf '  %s\n' "$*"; }
# skip REASON: the scenario cannot run against this build (e.g. its dialog is not built yet);
# counted neither as passed nor as failed.
skip() { printf 'SKIP [%s]: %s\n' "$SCENARIO" "$*"; exit 77; }
fail() {
  printf 'FAIL [%s]: %s\n' "$SCENARIO" "$*"
  screenshot "FAILED-${SCENARIO%@cp*}" >/dev/null 2>&1
  exit 1
}
# expect_eq WHAT EXPECTED ACTUAL
expect_eq() { [[ $2 == "$3" ]] || fail "$1: expected '$2', got '$3'"; log "ok: $1"; }
# expect_text WHAT EXPECTED_TEXT ACTUAL_HEX: compares bytes, reports both readably.
expect_text() {
  local want; want=$(hex "$2")
  [[ $want == "$3" ]] || fail "$1: expected \"$(unhex "$want")\", got \"$(unhex "$3")\""
  log "ok: $1 = \"$(unhex "$3")\""
}

# --- processes ---------------------------------------------------------------------------------

remember_pid() { echo "$1" >>"$SCEN_DIR/pids"; }

# probe ARGS...: runs the probe under Wine; its records on stdout, its exit code. The probe itself
# ends with 0, 1 or 2; any other status is Wine's, from a process it could not start (one in some
# thousand starts on a loaded machine), so the probe is started again, twice at most, and the
# retry is said on standard error.
probe() {
  local status attempt
  for attempt in 1 2 3; do
    "$VESPARO_WINE" "$PROBE" "$@" </dev/null 2>/dev/null
    status=$?
    (( status <= 2 || attempt == 3 )) && return "$status"
    echo "  the probe ($1) ended with status $status, not its own; starting it again" >&2
    sleep 0.3
  done
}

# The Windows process ids of the running copies of the program (by its file name).
program_winpids() {
  probe processes | awk -F'exe=' -v exe="${EXE##*/}" '$2 == exe { sub(/^pid=/, "", $1); print $1 }' | tr -d ' '
}

# start_program: starts Vesparo.exe in $WORKDIR as a user would and waits until its hidden frame
# exists and its icon is docked. Sets PROGRAM_PID (the loader's Linux pid, for the exit code),
# PROGRAM_WINPID (the Windows pid, for the probe) and PROGRAM_ICON (the icon's X window).
start_program() {
  local before_pids before_icons pid
  # The pointer leaves the tray: a new icon docking under a resting pointer gets a mouse event,
  # and the first tooltip would be gone before anyone hovers.
  xdotool mousemove 0 0
  before_pids=$(program_winpids)
  before_icons=$(tray_icons)
  ( cd "$WORKDIR" && exec "$VESPARO_WINE" "$EXE" ) </dev/null >>"$SCEN_DIR/program.out" 2>&1 &
  PROGRAM_PID=$!
  remember_pid "$PROGRAM_PID"
  PROGRAM_WINPID=
  for _ in $(seq 100); do
    for pid in $(program_winpids); do
      grep -qx "$pid" <<<"$before_pids" || PROGRAM_WINPID=$pid
    done
    [[ -n $PROGRAM_WINPID ]] && break
    kill -0 "$PROGRAM_PID" 2>/dev/null || { wait "$PROGRAM_PID"; fail "the program ended at start-up (exit $?)"; }
    sleep 0.1
  done
  [[ -n $PROGRAM_WINPID ]] || fail "no new ${EXE##*/} process within 10 s"
  probe wait --pid "$PROGRAM_WINPID" --title "$FRAME_TITLE" --timeout 10000 >/dev/null \
    || fail "no window titled $FRAME_TITLE in the program's process within 10 s"
  # The icon, or else whatever window the program shows instead (a message box, say).
  local end=$((SECONDS + 15)) shown
  PROGRAM_ICON=
  until PROGRAM_ICON=$(wait_new_icon "$before_icons" 1); do
    if shown=$(probe windows --pid "$PROGRAM_WINPID" --visible); then
      fail "no tray icon; the program shows instead: $(describe_windows "$shown")"
    fi
    (( SECONDS < end )) || fail "no new tray icon docked within 15 s"
  done
  in_tray_host "$PROGRAM_ICON" \
    || fail "the icon is not docked in the tray host (its window sits on the root window)"
  log "started: pid $PROGRAM_PID (Windows $PROGRAM_WINPID), icon $PROGRAM_ICON"
}

# wait_program_exit PID SECONDS: waits for the program's end and sets PROGRAM_EXIT to its exit
# code; false when it still runs after SECONDS. Call it directly, not in $(...): only this shell
# can collect the exit code of the program it started.
wait_program_exit() {
  local end=$((SECONDS + $2))
  PROGRAM_EXIT=
  while kill -0 "$1" 2>/dev/null; do
    (( SECONDS < end )) || return 1
    sleep 0.1
  done
  wait "$1"
  PROGRAM_EXIT=$?
}

# expect_running: the program started last has neither ended nor lost its icon.
expect_running() {
  kill -0 "$PROGRAM_PID" 2>/dev/null || { wait "$PROGRAM_PID"; fail "the program ended (exit $?)"; }
  icon_docked "$PROGRAM_ICON" || fail "the tray icon is gone"
  log "ok: the program still runs and its icon is docked"
}

# describe_windows RECORDS: titles and control texts of the windows of those probe records, readably.
describe_windows() {
  local record texts
  while read -r record; do
    [[ $record == hwnd=* ]] || continue
    texts=$(probe children "$(field hwnd "$record")" | while read -r child; do
              t=$(field text "$child"); [[ $t == - ]] || printf ' "%s"' "$(unhex "$t")"; done)
    printf '[window "%s"%s] ' "$(unhex "$(field title "$record")")" "$texts"
  done <<<"$1"
}

# --- the tray ----------------------------------------------------------------------------------

# The docked icons: Wine docks each tray icon as a visible X window of class explorer.exe.
tray_icons() { xdotool search --onlyvisible --class explorer.exe 2>/dev/null | sort; }

wait_new_icon() {  # wait_new_icon "BEFORE LIST" [SECONDS]: prints the first icon not in the list
  local icon
  for _ in $(seq $((${2:-15} * 10))); do
    for icon in $(tray_icons); do
      grep -qx "$icon" <<<"$1" || { echo "$icon"; return 0; }
    done
    sleep 0.1
  done
  return 1
}

icon_docked() { tray_icons | grep -qx "$1"; }

# in_tray_host ICON: the icon is embedded in the tray host. Without a host, Wine shows the icon
# in a "Wine System Tray" window of its own, on the root window, instead.
in_tray_host() {
  ! xwininfo -id "$1" -children 2>/dev/null | grep -q '^ *Parent window id:.*(the root window)'
}

wait_icon_gone() {  # wait_icon_gone ICON SECONDS
  local end=$((SECONDS + $2))
  while icon_docked "$1"; do
    (( SECONDS < end )) || return 1
    sleep 0.1
  done
}

# restart_tray_host: the tray host ends, as when the user's shell crashes, and a new one starts in
# its place (run.sh stops whichever runs at the end: its pid is in $RUN_DIR/trayer.pid). Without
# a host Wine shows the icons in a window of its own, and docks them again in the new host.
restart_tray_host() {
  local old; old=$(cat "$RUN_DIR/trayer.pid") || fail "no tray host to restart"
  stop_tray_host "$old" || fail "the tray host $old did not end"
  start_tray_host "$RUN_DIR/trayer.log"
  local started=$?
  echo "$TRAY_HOST_PID" >"$RUN_DIR/trayer.pid"
  (( started == 0 )) || fail "the new tray host did not start"
  log "tray host restarted: $old -> $TRAY_HOST_PID"
}

# icon_center ICON: "X Y", the middle of the icon on the screen. The tool's KEY=value lines are
# read as data (never run), and only whole numbers are taken; false when it gave none.
icon_center() {
  local key value x= y= width= height=
  while IFS='=' read -r key value; do
    [[ $value =~ ^-?[0-9]+$ ]] || continue
    case $key in
      X) x=$value ;;
      Y) y=$value ;;
      WIDTH) width=$value ;;
      HEIGHT) height=$value ;;
    esac
  done < <(xdotool getwindowgeometry --shell "$1" 2>/dev/null)
  [[ -n $x && -n $y && -n $width && -n $height ]] || return 1
  echo "$((x + width / 2)) $((y + height / 2))"
}

# The mouse helpers note when they acted (LAST_MOUSE_EVENT, seconds since 1970, UT).
hover_icon() {
  local x y; read -r x y <<<"$(icon_center "$1")"
  LAST_MOUSE_EVENT=$(date -u +%s)
  xdotool mousemove "$x" "$y" sleep 0.1 mousemove $((x + 1)) "$y"
}
double_click_icon() {
  local x y; read -r x y <<<"$(icon_center "$1")"
  LAST_MOUSE_EVENT=$(date -u +%s)
  xdotool mousemove "$x" "$y" click --repeat 2 --delay 100 1
}
right_click_icon() {
  local x y; read -r x y <<<"$(icon_center "$1")"
  LAST_MOUSE_EVENT=$(date -u +%s)
  xdotool mousemove "$x" "$y" click 3
}

# open_conversion_by_double_click ICON WINPID: double-clicks the icon and waits for the conversion
# dialog of process WINPID; sets CONVERSION_RECORD to its probe record. On a loaded machine the
# tray host has been seen to pass a double-click on as two single clicks, which open nothing: a
# user would double-click again, and so does the helper, once, saying so in the log. A program
# that opens no dialog for either double-click fails the scenario.
open_conversion_by_double_click() {
  double_click_icon "$1"
  if ! CONVERSION_RECORD=$(wait_for_window --pid "$2" --visible --title-prefix "$CONVERSION_TITLE_PREFIX"); then
    log "no conversion dialog within 10 s of the double-click; double-clicking again"
    double_click_icon "$1"
    CONVERSION_RECORD=$(wait_for_window --pid "$2" --visible --title-prefix "$CONVERSION_TITLE_PREFIX") \
      || fail "the double-click opened no conversion dialog (two double-clicks, 10 s each)"
  fi
}

# icon_tooltip ICON: the hex of the tooltip text that the tray host holds for ICON, found
# by the tool whose window covers the icon's middle.
icon_tooltip() {
  local x y line rect l t r b
  read -r x y <<<"$(icon_center "$1")"
  while read -r line; do
    rect=$(field rect "$line") || continue
    IFS=, read -r l t r b <<<"$rect"
    if (( x >= l && x < r && y >= t && y < b )); then field text "$line"; return 0; fi
  done < <(probe tooltips)
  return 1
}

# wait_tooltip ICON REGEX SECONDS: waits until the tooltip's text matches REGEX; prints the text.
wait_tooltip() {
  local end=$((SECONDS + $3)) text=
  while :; do
    text=$(unhex "$(icon_tooltip "$1")")
    [[ $text =~ $2 ]] && { printf '%s\n' "$text"; return 0; }
    (( SECONDS < end )) || { printf '%s\n' "$text"; return 1; }
    sleep 0.2
  done
}

# --- the tray menu -----------------------------------------------------------------------------

# open_tray_menu ICON WINPID: right-clicks the icon and waits for the popup menu of process
# WINPID; sets MENU_RECORD to the menu's probe record (with its rect=).
open_tray_menu() {
  menu_layout >/dev/null   # measured first: the reference menu must not meet the program's
  right_click_icon "$1"
  if ! MENU_RECORD=$(probe wait --class '#32768' --pid "$2" --visible --timeout 5000); then
    # Now and then, on a loaded machine, a click right after the icon docked is lost on its way
    # through the tray host; a user would click again, and so does the scenario, once.
    log "no popup menu after the first right-click; clicking again"
    right_click_icon "$1"
    MENU_RECORD=$(probe wait --class '#32768' --pid "$2" --visible --timeout 5000) \
      || fail "no popup menu of process $2 within 5 s of either of two right-clicks"
  fi
  log "menu open: $MENU_RECORD"
}

# menu_gone WINPID: waits until the process shows no popup menu.
menu_gone() { probe wait-gone --class '#32768' --pid "$1" --visible --timeout 5000 >/dev/null; }

# The layout of the menu the program must show, measured once per run on a reference menu that
# the probe builds from TRAY_MENU_ITEMS and shows itself (another process's menu items cannot be
# read under Wine): the menu's size, each item's rectangle relative to the menu's top-left corner
# (lines "size W H" and "item POS L T R B"), and its picture, $SHOT_DIR/reference-menu.png.
menu_layout() {
  local cache=$RUN_DIR/menu-layout out=$RUN_DIR/reference-menu.out pid record l t r b pos
  if [[ ! -s $cache ]]; then
    xdotool mousemove 0 0   # away from where the reference menu appears
    "$VESPARO_WINE" "$PROBE" show-menu 1500 100 100 "${TRAY_MENU_ITEMS[@]}" </dev/null >"$out" 2>/dev/null &
    pid=$!
    remember_pid "$pid"
    wait_for_line "$out" '^shown$' 10 || fail "the reference menu did not show"
    record=$(grep -m1 '^hwnd=' "$out")
    IFS=, read -r l t r b <<<"$(field rect "$record")"
    screenshot reference-menu "$l,$t,$r,$b" >/dev/null
    wait "$pid"
    {
      echo "size $((r - l)) $((b - t))"
      grep '^item ' "$out" | while read -r _ pos rect; do
        local il it ir ib
        IFS=, read -r il it ir ib <<<"${rect#rect=}"
        echo "item ${pos#pos=} $((il - l)) $((it - t)) $((ir - l)) $((ib - t))"
      done
    } >"$cache.tmp" && mv "$cache.tmp" "$cache"
  fi
  cat "$cache"
}

# check_menu_picture NAME MENU_RECORD: saves the open menu's picture as NAME.png and compares it,
# pixel by pixel, with the reference menu: same items, texts, separators and bold default item.
check_menu_picture() {
  local rect w h diff l t r b
  menu_layout >/dev/null
  rect=$(field rect "$2")
  IFS=, read -r l t r b <<<"$rect"
  read -r _ w h < <(grep '^size ' "$RUN_DIR/menu-layout")
  [[ $((r - l)) == "$w" && $((b - t)) == "$h" ]] \
    || fail "the menu is $((r - l))x$((b - t)) pixels, the expected menu $w x $h (see $1.png and reference-menu.png)"
  # The pointer goes to the menu's frame, off every item, so that no item is lit when shot.
  xdotool mousemove $((l + 1)) $((t + 1))
  sleep 0.2
  screenshot "$1" "$rect" >/dev/null
  diff=$(compare -metric AE "$SHOT_DIR/$1.png" "$SHOT_DIR/reference-menu.png" null: 2>&1)
  [[ $diff == 0 ]] || fail "the menu differs from the expected menu in $diff pixels (see $1.png and reference-menu.png)"
  log "ok: the menu looks exactly like the expected menu ($1.png)"
}

# click_menu_item MENU_RECORD TEXT: clicks the item TEXT (as written in TRAY_MENU_ITEMS, without
# the "*") of the open menu.
click_menu_item() {
  local rect l t r b pos=-1 i item il it ir ib
  for i in "${!TRAY_MENU_ITEMS[@]}"; do
    item=${TRAY_MENU_ITEMS[$i]}
    [[ ${item#\*} == "$2" ]] && pos=$i
  done
  (( pos >= 0 )) || fail "no menu item \"$2\" is expected"
  menu_layout >/dev/null
  read -r _ _ il it ir ib < <(grep "^item $pos " "$RUN_DIR/menu-layout")
  IFS=, read -r l t r b <<<"$(field rect "$1")"
  xdotool mousemove $((l + (il + ir) / 2)) $((t + (it + ib) / 2)) sleep 0.2 click 1
}

# close_menu MENU_RECORD: Escape, with the pointer on the menu's border so that the key goes to
# the menu and no item lights up.
close_menu() {
  local l t r b
  IFS=, read -r l t r b <<<"$(field rect "$1")"
  xdotool mousemove $((l + 1)) $((t + 1)) sleep 0.1 key Escape
}

# --- windows, dialogs, files -------------------------------------------------------------------

# wait_for_window FILTER...: the probe record of the first top-level window matching (10 s).
wait_for_window() { probe wait --timeout 10000 "$@"; }
# expect_window MESSAGE FILTER...: waits (10 s) for a visible window of the program that matches
# the probe FILTER (--title T, --title-prefix P) and sets WINDOW_RECORD (its probe record) and
# WINDOW_HWND; fails with MESSAGE when none shows. Call it directly, not in $(...).
expect_window() {
  local message=$1; shift
  WINDOW_RECORD=$(wait_for_window --pid "$PROGRAM_WINPID" --visible "$@") || fail "$message"
  WINDOW_HWND=$(field hwnd "$WINDOW_RECORD")
}
# expect_gone MESSAGE FILTER...: waits (5 s) until no visible window of the program matches
# FILTER; fails with MESSAGE when one stays.
expect_gone() {
  local message=$1; shift
  probe wait-gone --pid "$PROGRAM_WINPID" --visible "$@" --timeout 5000 >/dev/null || fail "$message"
}
# open_from_tray_menu ITEM MESSAGE FILTER...: the tray menu's ITEM clicked; the window it opens in
# WINDOW_RECORD and WINDOW_HWND, as expect_window MESSAGE FILTER... sets them.
open_from_tray_menu() {
  local item=$1; shift
  open_tray_menu "$PROGRAM_ICON" "$PROGRAM_WINPID"
  click_menu_item "$MENU_RECORD" "$item"
  expect_window "$@"
}
# open_report_dialog DIALOG_HWND [BUTTON_ID]: "Compte rendu" clicked in that dialog (the conversion
# dialog's IDC_REPORT_BUTTON, or BUTTON_ID); the report dialog in WINDOW_RECORD and WINDOW_HWND.
open_report_dialog() {
  click_control "$1" "${2:-$IDC_REPORT_BUTTON}"
  expect_window "\"Compte rendu\" opened no report dialog" --title "$REPORT_TITLE"
}
# probe_text HWND [ID]: hex of the window's (or its control's) text.
probe_text() { field text "$(probe text "$@")"; }
# has_dialog ID: whether the program under test carries dialog template ID.
has_dialog() { probe has-resource "$EXE" "$DIALOG_RESOURCE_TYPE" "$1" >/dev/null; }

# control WINDOW_HWND ID: the probe record of the window's control ID (with rect= and text=).
# A listing of a dialog's controls has come back empty once in the thousand-odd probe starts of a
# leak check, with a status the probe's restart above does not catch; the cause is not pinned
# down. So an empty listing is read again, up to three times, before the control counts as
# missing, and the retry is said on standard error with the status. A window that lacks the
# control still fails.
control() {
  local listing attempt status
  for attempt in 1 2 3; do
    listing=$(probe children "$1")
    status=$?
    [[ -n $listing ]] && break
    (( attempt < 3 )) && { echo "  the probe listed no child of window $1 (status $status); reading again" >&2; sleep 0.3; }
  done
  grep -m1 " id=$2 " <<<"$listing"
}

# window_state HWND: for a failure message, whether the window still exists and what the program
# shows now.
window_state() {
  local shown
  probe text "$1" >/dev/null || printf 'the window is gone; '
  shown=$(probe windows --pid "$PROGRAM_WINPID" --visible) || { printf 'the program shows no window'; return; }
  printf 'the program shows: %s' "$(describe_windows "$shown")"
}

# click_control WINDOW_HWND ID: a left click in the middle of the control, as a user puts the
# caret into a field or presses a button.
click_control() {
  local record l t r b
  record=$(control "$1" "$2") || fail "no control $2 in window $1 ($(window_state "$1"))"
  IFS=, read -r l t r b <<<"$(field rect "$record")"
  xdotool mousemove $(((l + r) / 2)) $(((t + b) / 2)) sleep 0.1 click 1
}

# type_text TEXT: types into whatever has the keyboard focus, one key at a time. Keep TEXT to
# ASCII: xdotool types other characters by remapping a spare key for a moment, and Wine may read
# the key after the map is restored (a lost letter now and then). Feed 1252 text through
# "./info.ini" instead.
type_text() { xdotool type --delay 20 -- "$1"; }
press_keys() { xdotool key --delay 50 "$@"; }

# focused_control WINDOW_HWND: the id of the control that has the focus in the window's thread.
focused_control() { field id "$(probe focus "$1")"; }

# clipboard_hex: hex of the clipboard's CF_TEXT bytes, "none" without text, "busy" when held.
clipboard_hex() { field clipboard "$(probe clipboard)"; }

# hold_clipboard MS: another program holds the clipboard open for MS ms (runs in the background;
# returns once the clipboard is held; CLIPBOARD_HOLDER_PID is the holder, to wait for).
hold_clipboard() {
  local out=$SCEN_DIR/hold-clipboard.out
  : >"$out"
  "$VESPARO_WINE" "$PROBE" hold-clipboard "$1" </dev/null >"$out" 2>/dev/null &
  CLIPBOARD_HOLDER_PID=$!
  remember_pid "$CLIPBOARD_HOLDER_PID"
  wait_for_line "$out" '^held$' 10 || fail "could not take the clipboard"
}

# put_clipboard TEXT: another program copies TEXT (bytes) to the clipboard, as a user's copy does.
put_clipboard() { probe put-clipboard "$(hex "$1")" || fail "could not put \"$1\" on the clipboard"; }

# wait_for_line FILE REGEX SECONDS
wait_for_line() {
  local end=$((SECONDS + $3))
  until grep -qE "$2" "$1" 2>/dev/null; do
    (( SECONDS < end )) || return 1
    sleep 0.05
  done
}

# file_hex FILE: the file's bytes as hex ("-" when empty, "absent" when missing).
file_hex() {
  [[ -f $1 ]] || { echo absent; return 0; }
  local h; h=$(od -An -v -tx1 "$1" | tr -d ' \n')
  printf '%s\n' "${h:--}"
}

# --- screenshots -------------------------------------------------------------------------------

# screenshot NAME [L,T,R,B]: saves the screen (or that rectangle of it) as $SHOT_DIR/NAME.png and
# prints the path. A run under another code page than 1252 adds its mark to NAME
# (NAME@cp1251.png), so that its pictures never replace the ones the documentation is made from.
screenshot() {
  local file=$SHOT_DIR/$1${E2E_EXPECT_ACP:+@cp$E2E_EXPECT_ACP}.png l t r b
  if [[ -n ${2:-} ]]; then
    IFS=, read -r l t r b <<<"$2"
    import -window root -crop "$((r - l))x$((b - t))+$l+$t" +repage "$file" 2>/dev/null
  else
    import -window root "$file" 2>/dev/null
  fi
  echo "$file"
}

# screenshot_window NAME RECORD: the window of that probe record.
screenshot_window() { screenshot "$1" "$(field rect "$2")"; }

# screenshot_icon NAME ICON: the bottom-right corner of the screen around the icon (and its
# tooltip, which grows with the resolution).
screenshot_icon() {
  local x y; read -r x y <<<"$(icon_center "$2")"
  local width height l t r dpi=${VESPARO_EXPECT_DPI:-96}
  read -r width height <<<"$(xdotool getdisplaygeometry)"
  l=$((x - 260 * dpi / 96)); t=$((y - 100 * dpi / 96)); r=$((x + 100 * dpi / 96))
  (( l < 0 )) && l=0; (( t < 0 )) && t=0; (( r > width )) && r=$width
  screenshot "$1" "$l,$t,$r,$height"
}
