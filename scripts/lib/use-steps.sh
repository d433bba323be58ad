# Steps of use of the real program, shared by the soak (bench/soak.sh) and the leak check
# (tests/leak/run.sh): each drives the program as a user would and fails (fail in e2e.sh) when the
# program does not answer as it must. Source after scripts/lib/e2e.sh, with PROGRAM_ICON and
# PROGRAM_WINPID set by start_program. A new step is a function step_NAME here.

step_dialogs() {  # conversion dialog, a date and a Julian day typed, the report dialog, both closed
  open_conversion_by_double_click "$PROGRAM_ICON" "$PROGRAM_WINPID"
  local record=$CONVERSION_RECORD report
  DIALOG_HWND=$(field hwnd "$record")
  click_control "$DIALOG_HWND" "$IDC_DAY_EDIT"
  type_text "21022000213600"
  wait_until_text "$DIALOG_HWND" "$IDC_JJ_LABEL" "JJ=2451596.40000" \
    || fail "no JJ=2451596.40000 after the date"
  click_control "$DIALOG_HWND" "$IDC_JULIAN_DAY_EDIT"
  type_text "2451545"
  click_control "$DIALOG_HWND" "$IDC_REPORT_BUTTON"
  record=$(wait_for_window --pid "$PROGRAM_WINPID" --visible --title "Compte rendu") \
    || fail "\"Compte rendu\" opened no report dialog"
  report=$(field hwnd "$record")
  click_control "$report" "$IDC_OBJECT_EDIT"
  type_text "SS Cyg"
  click_control "$report" "$IDC_MAGNITUDE_EDIT"
  type_text "9.8"
  press_keys Escape
  probe wait-gone --pid "$PROGRAM_WINPID" --visible --title "Compte rendu" --timeout 5000 >/dev/null \
    || fail "Escape did not close the report dialog"
  press_keys Escape
  probe wait-gone --pid "$PROGRAM_WINPID" --visible --title-prefix "$CONVERSION_TITLE_PREFIX" --timeout 5000 >/dev/null \
    || fail "Escape did not close the conversion dialog"
}

step_observation() {  # the observation times dialog from the menu, an exposure and a place typed
  open_tray_menu "$PROGRAM_ICON" "$PROGRAM_WINPID"
  click_menu_item "$MENU_RECORD" "Temps de l'&observation..."
  local record dialog
  record=$(wait_for_window --pid "$PROGRAM_WINPID" --visible --title "$OBSERVATION_TITLE") \
    || fail "no observation times dialog"
  dialog=$(field hwnd "$record")
  local id_text
  for id_text in "$IDC_OBS_DATE_EDIT:2023-03-14" "$IDC_OBS_TIME_EDIT:21:05:33.250" "$IDC_OBS_EXPOSURE_EDIT:120" \
                 "$IDC_OBS_RA_EDIT:39.3582" "$IDC_OBS_DEC_EDIT:+69.6382"; do
    click_control "$dialog" "${id_text%%:*}"
    press_keys End shift+Home   # what an earlier cycle left is replaced
    type_text "${id_text#*:}"
  done
  wait_until_text "$dialog" "$IDC_OBS_MIDDLE_VALUE" "2023-03-14 21:06:33.250" \
    || fail "no middle of the exposure after typing"
  press_keys Escape
  probe wait-gone --pid "$PROGRAM_WINPID" --visible --title "$OBSERVATION_TITLE" --timeout 5000 >/dev/null \
    || fail "Escape did not close the observation times dialog"
}

# wait_until_text HWND ID TEXT: the control shows TEXT within two seconds.
wait_until_text() {
  local want; want=$(hex "$3")
  for _ in $(seq 40); do
    [[ $(probe_text "$1" "$2") == "$want" ]] && return 0
    sleep 0.05
  done
  return 1
}

step_dialog_openings() {  # the conversion dialog and its report dialog opened and closed, no typing
  open_conversion_by_double_click "$PROGRAM_ICON" "$PROGRAM_WINPID"
  click_control "$(field hwnd "$CONVERSION_RECORD")" "$IDC_REPORT_BUTTON"
  wait_for_window --pid "$PROGRAM_WINPID" --visible --title "Compte rendu" >/dev/null \
    || fail "\"Compte rendu\" opened no report dialog"
  press_keys Escape
  probe wait-gone --pid "$PROGRAM_WINPID" --visible --title "Compte rendu" --timeout 5000 >/dev/null \
    || fail "Escape did not close the report dialog"
  press_keys Escape
  probe wait-gone --pid "$PROGRAM_WINPID" --visible --title-prefix "$CONVERSION_TITLE_PREFIX" --timeout 5000 >/dev/null \
    || fail "Escape did not close the conversion dialog"
}
