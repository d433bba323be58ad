# Scenarios of the tray presence: start-up, the icon and its tooltip, the menu, the commands
# while they have no dialog or once they have one, a second copy, and "Quitter".

# The tooltip after a mouse event: "JJ=<Julian day> JD=<decimal day>", five decimals each.
JULIAN_TIP_PATTERN='^JJ=([0-9]+\.[0-9]{5}) JD=([0-9]+\.[0-9]{5})$'

# expect_julian_tooltip ICON: waits for the Julian-day tooltip and checks that it tells, in
# Universal Time, an instant between the last mouse event on the icon and now (to the second;
# five decimals of a day are 0.864 s), and that JD is that instant's decimal day of the month.
expect_julian_tooltip() {
  local tip jj jd instant day now
  tip=$(wait_tooltip "$1" "$JULIAN_TIP_PATTERN" 5) || fail "tooltip after a mouse event: \"$tip\""
  [[ $tip =~ $JULIAN_TIP_PATTERN ]]
  jj=${BASH_REMATCH[1]} jd=${BASH_REMATCH[2]}
  now=$(date -u +%s)
  instant=$(awk -v jj="$jj" 'BEGIN { printf "%d", (jj - 2440587.5) * 86400 + 0.5 }')
  (( instant >= LAST_MOUSE_EVENT - 2 && instant <= now + 2 )) \
    || fail "tooltip \"$tip\" tells $(date -u -d "@$instant" '+%F %T') UT, the mouse event was at $(date -u -d "@$LAST_MOUSE_EVENT" '+%F %T') UT"
  day=$(date -u -d "@$instant" +%-d)
  awk -v jj="$jj" -v jd="$jd" -v day="$day" 'BEGIN {
        t = (jj - 2440587.5) * 86400; want = day + (t % 86400) / 86400
        exit !(jd - want < 0.00002 && want - jd < 0.00002) }' \
    || fail "tooltip \"$tip\": JD is not the decimal day of the instant JJ tells (day $day)"
  log "ok: tooltip \"$tip\" tells the instant of the mouse event"
}

# expect_no_visible_window WINPID WHAT: within a second and a half, the process shows no window.
expect_no_visible_window() {
  local shown
  if shown=$(probe wait --pid "$1" --visible --timeout 1500); then
    fail "$2: a window appeared: $shown (title \"$(unhex "$(field title "$shown")")\")"
  fi
  log "ok: $2: no window appeared"
}

# expect_dialog_once TITLE_OPTION TITLE SHOT WHAT: the command just given opened exactly one visible
# window of the program, titled as asked; it is photographed and closed with Escape.
expect_dialog_once() {
  expect_window "$4: no window titled \"$2\" within 10 s" "$1" "$2"
  local record=$WINDOW_RECORD count
  count=$(probe windows --pid "$PROGRAM_WINPID" --visible "$1" "$2" | grep -c '^hwnd=')
  expect_eq "$4: windows opened" 1 "$count"
  screenshot_window "$3" "$record" >/dev/null
  IFS=, read -r l t r b <<<"$(field rect "$record")"
  xdotool mousemove $((l + 40)) $((t + 10)) click 1 key Escape
  expect_gone "$4: Escape did not close \"$2\"" "$1" "$2"
  log "ok: $4 opened \"$2\" once ($3.png); Escape closed it"
}

scenario_start_hidden_in_tray() {
  start_program
  local frame
  frame=$(probe windows --pid "$PROGRAM_WINPID" --title "$FRAME_TITLE") || fail "no frame \"$FRAME_TITLE\""
  expect_eq "the frame \"$FRAME_TITLE\" is hidden" 0 "$(field visible "$frame")"
  expect_no_visible_window "$PROGRAM_WINPID" "start-up"
  expect_text "tooltip before any mouse event" "$FIRST_TOOLTIP" "$(icon_tooltip "$PROGRAM_ICON")"
  log "icon docked: $(screenshot_icon tray-icon "$PROGRAM_ICON")"
  hover_icon "$PROGRAM_ICON"
  expect_julian_tooltip "$PROGRAM_ICON"
  probe wait --class tooltips_class32 --visible --timeout 5000 >/dev/null \
    || fail "hovering the icon shows no tooltip"
  log "tooltip shown: $(screenshot_icon tray-tooltip "$PROGRAM_ICON")"
  expect_running
}

scenario_tray_menu() {
  start_program
  # The menu resource built into the program: six items, in order, with their commands.
  local items
  items=$(probe menu-resource "$EXE" "$IDR_TRAY_MENU" | awk '/^item / { print $3, $4, $7 }')
  expect_eq "menu $IDR_TRAY_MENU of the program" "$(printf '%s\n' \
      "id=$ID_TRAY_ABOUT kind=string text=$(hex '&A propos de Vesparo!')" \
      "id=0 kind=separator text=-" \
      "id=$ID_TRAY_SHOW kind=string text=$(hex 'Vesparo!')" \
      "id=$ID_TRAY_OBSERVATION kind=string text=$(hex "Temps de l'&observation...")" \
      "id=0 kind=separator text=-" \
      "id=$ID_APP_EXIT kind=string text=$(hex 'Quitter')")" "$items"

  open_tray_menu "$PROGRAM_ICON" "$PROGRAM_WINPID"
  log "menu shown: $(screenshot_icon tray-menu "$PROGRAM_ICON")"
  # Under Wine another process cannot read the items of an open menu; where it can, they must
  # be the six items with "Vesparo!" as the default. The picture is compared in any case.
  local open_items
  open_items=$(probe menu)
  if grep -q '^items=6' <<<"$open_items"; then
    expect_eq "default item of the open menu" "pos=2" \
      "$(awk '/^item / && /default=1/ { print $2 }' <<<"$open_items")"
  else
    log "note: the open menu's items cannot be read from another process here; compared by picture"
  fi
  check_menu_picture tray-menu-popup "$MENU_RECORD"
  expect_julian_tooltip "$PROGRAM_ICON"
  close_menu "$MENU_RECORD"
  menu_gone "$PROGRAM_WINPID" || fail "Escape did not close the menu"
  expect_no_visible_window "$PROGRAM_WINPID" "after the menu closed"
  expect_running
}

scenario_double_click() {
  start_program
  double_click_icon "$PROGRAM_ICON"
  if has_dialog "$IDD_CONVERSION"; then
    expect_dialog_once --title-prefix "$CONVERSION_TITLE_PREFIX" conversion-dialog "double-click"
  else
    expect_no_visible_window "$PROGRAM_WINPID" "double-click (no conversion dialog built yet)"
  fi
  expect_julian_tooltip "$PROGRAM_ICON"
  expect_running
}

scenario_menu_about() {
  start_program
  open_tray_menu "$PROGRAM_ICON" "$PROGRAM_WINPID"
  click_menu_item "$MENU_RECORD" "&A propos de Vesparo!"
  menu_gone "$PROGRAM_WINPID" || fail "the menu stayed open after the click"
  if has_dialog "$IDD_ABOUT"; then
    expect_dialog_once --title "$ABOUT_TITLE" about-dialog "\"&A propos de Vesparo!\""
  else
    expect_no_visible_window "$PROGRAM_WINPID" "\"&A propos de Vesparo!\" (no About box built yet)"
  fi
  expect_running
}

scenario_menu_conversion() {
  start_program
  open_tray_menu "$PROGRAM_ICON" "$PROGRAM_WINPID"
  click_menu_item "$MENU_RECORD" "Vesparo!"
  menu_gone "$PROGRAM_WINPID" || fail "the menu stayed open after the click"
  if has_dialog "$IDD_CONVERSION"; then
    expect_dialog_once --title-prefix "$CONVERSION_TITLE_PREFIX" conversion-dialog-from-menu "\"Vesparo!\""
  else
    expect_no_visible_window "$PROGRAM_WINPID" "\"Vesparo!\" (no conversion dialog built yet)"
  fi
  expect_running
}

# quit_through_menu ICON WINPID PID: "Quitter" from that copy's own menu; it must end with exit
# code 0, take its icon with it and leave no process behind.
quit_through_menu() {
  open_tray_menu "$1" "$2"
  click_menu_item "$MENU_RECORD" "Quitter"
  wait_program_exit "$3" 10 || fail "the program still runs 10 s after \"Quitter\""
  expect_eq "exit code after \"Quitter\"" 0 "$PROGRAM_EXIT"
  wait_icon_gone "$1" 5 || fail "the icon stayed in the tray after \"Quitter\""
  log "ok: the icon left the tray"
  program_winpids | grep -qx "$2" && fail "Windows process $2 is still listed after \"Quitter\""
  log "ok: no process left"
}

scenario_quit() {
  start_program
  quit_through_menu "$PROGRAM_ICON" "$PROGRAM_WINPID" "$PROGRAM_PID"
  log "tray after quitting: $(screenshot tray-after-quit)"
}

scenario_second_instance() {
  start_program
  local first_icon=$PROGRAM_ICON first_winpid=$PROGRAM_WINPID first_pid=$PROGRAM_PID
  start_program
  [[ $PROGRAM_ICON != "$first_icon" ]] || fail "the second copy shows no icon of its own"
  log "two icons: $(screenshot_icon two-instances "$PROGRAM_ICON")"
  # Each icon's menu belongs to its own copy; quitting the second leaves the first untouched.
  quit_through_menu "$PROGRAM_ICON" "$PROGRAM_WINPID" "$PROGRAM_PID"
  PROGRAM_ICON=$first_icon PROGRAM_WINPID=$first_winpid PROGRAM_PID=$first_pid
  expect_running
  hover_icon "$first_icon"
  expect_julian_tooltip "$first_icon"
  quit_through_menu "$first_icon" "$first_winpid" "$first_pid"
}

# The shell restarts while the program runs: the tray host goes and a new one comes, then the new
# shell broadcasts "TaskbarCreated". The program puts its icon back once, the tooltip still
# follows the clock, and "Quitter" still ends it cleanly.
scenario_taskbar_restart() {
  start_program
  restart_tray_host
  local before; before=$(tray_icons)
  probe taskbar-created || fail "could not broadcast TaskbarCreated"
  PROGRAM_ICON=$(wait_new_icon "$before" 10) || fail "no icon docked again after TaskbarCreated"
  sleep 1   # a second icon, had the program added two, would be there by now
  expect_eq "icons in the tray after the restart" 1 "$(tray_icons | wc -l)"
  in_tray_host "$PROGRAM_ICON" || fail "the icon is not docked in the new tray host"
  log "icon docked again: $(screenshot_icon taskbar-restart "$PROGRAM_ICON")"
  hover_icon "$PROGRAM_ICON"
  expect_julian_tooltip "$PROGRAM_ICON"
  quit_through_menu "$PROGRAM_ICON" "$PROGRAM_WINPID" "$PROGRAM_PID"
}
