# Scenarios of the About box and of the guards that keep each dialog to one opening at a time,
# the tray menu staying usable while a dialog is open. Skip while the dialogs are not built.

# open_about_box: the About box opened from the tray menu; sets ABOUT_RECORD.
open_about_box() {
  open_tray_menu "$PROGRAM_ICON" "$PROGRAM_WINPID"
  click_menu_item "$MENU_RECORD" "&A propos de Vesparo!"
  ABOUT_RECORD=$(wait_for_window --pid "$PROGRAM_WINPID" --visible --title "$ABOUT_TITLE") \
    || fail "\"&A propos de Vesparo!\" opened no About box"
}

count_windows() {  # count_windows TITLE_OPTION TITLE
  probe windows --pid "$PROGRAM_WINPID" --visible "$1" "$2" | grep -c '^hwnd='
}

scenario_about_box() {
  has_dialog "$ABOUT_DIALOG_ID" || skip "the About box (template $ABOUT_DIALOG_ID) is not built"
  start_program
  open_about_box
  local about; about=$(field hwnd "$ABOUT_RECORD")
  expect_text "link 1010" "Home Page Vesparo!" "$(probe_text "$about" 1010)"
  expect_text "link 1011" $'D\xE9couvrez l\'association AUDE.' "$(probe_text "$about" 1011)"
  expect_text "link 1025" "Home Page Tanchelle" "$(probe_text "$about" 1025)"
  expect_eq "focus at opening (OK)" 1 "$(focused_control "$about")"
  log "About box: $(screenshot_window about-box "$ABOUT_RECORD")"
  # The menu works while the box is open, and its About command does not open a second box.
  open_about_box
  sleep 0.5
  expect_eq "About boxes after a second \"&A propos de Vesparo!\"" 1 "$(count_windows --title "$ABOUT_TITLE")"
  click_control "$about" 1   # OK
  probe wait-gone --pid "$PROGRAM_WINPID" --visible --title "$ABOUT_TITLE" --timeout 5000 >/dev/null \
    || fail "OK did not close the About box"
  open_about_box
  log "ok: the About box opens again after it closed"
  expect_running
}

scenario_conversion_opens_once() {
  has_dialog "$CONVERSION_DIALOG_ID" || skip "the conversion dialog (template $CONVERSION_DIALOG_ID) is not built"
  open_conversion_dialog
  double_click_icon "$PROGRAM_ICON"
  open_tray_menu "$PROGRAM_ICON" "$PROGRAM_WINPID"
  click_menu_item "$MENU_RECORD" "Vesparo!"
  menu_gone "$PROGRAM_WINPID" || fail "the menu stayed open after the click"
  sleep 0.5
  expect_eq "conversion dialogs after a double-click and \"Vesparo!\"" 1 \
    "$(count_windows --title-prefix "$CONVERSION_TITLE_PREFIX")"
  if has_dialog "$ABOUT_DIALOG_ID"; then
    open_about_box
    log "ok: the About box opens over the conversion dialog"
  fi
  expect_running
}
