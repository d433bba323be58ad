# Steps of use of the real program, shared by the soak (bench/soak.sh) and the leak check
# (tests/leak/run.sh), and the session around them: each step drives the program as a user would
# and fails (fail in e2e.sh) when the program does not answer as it must. Source after
# scripts/lib/e2e.sh; start the session with start_use_session, then the program with
# start_program (which sets PROGRAM_ICON and PROGRAM_WINPID). A new step is a function step_NAME
# here.

# start_use_session: starts the tray host (its output in $SCEN_DIR/trayer.log) and has it ended,
# with every process started through e2e.sh (their pids in $SCEN_DIR/pids), when the script
# exits. False when the host did not start. Call it directly, not in $(...).
start_use_session() {
  start_tray_host "$SCEN_DIR/trayer.log"
  local started=$?
  trap stop_use_session EXIT
  return $started
}

stop_use_session() {
  local pid pids
  pids="$(cat "$SCEN_DIR/pids" 2>/dev/null) $TRAY_HOST_PID"
  for pid in $pids; do kill "$pid" 2>/dev/null; done
  # Only these: a bare wait would also wait for the tee of the soak's own output.
  for pid in $pids; do wait "$pid" 2>/dev/null; done
}

step_dialogs() {  # conversion dialog, a date and a Julian day typed, the report dialog, both closed
  open_conversion_by_double_click "$PROGRAM_ICON" "$PROGRAM_WINPID"
  DIALOG_HWND=$(field hwnd "$CONVERSION_RECORD")
  click_control "$DIALOG_HWND" "$IDC_DAY_EDIT"
  type_text "21022000213600"
  wait_until_text "$DIALOG_HWND" "$IDC_JJ_LABEL" "JJ=2451596.40000" \
    || fail "no JJ=2451596.40000 after the date"
  click_control "$DIALOG_HWND" "$IDC_JULIAN_DAY_EDIT"
  type_text "2451545"
  open_report_dialog "$DIALOG_HWND"
  click_control "$WINDOW_HWND" "$IDC_OBJECT_EDIT"
  type_text "SS Cyg"
  click_control "$WINDOW_HWND" "$IDC_MAGNITUDE_EDIT"
  type_text "9.8"
  escape_both_dialogs
}

step_dialog_openings() {  # the conversion dialog and its report dialog opened and closed, no typing
  open_conversion_by_double_click "$PROGRAM_ICON" "$PROGRAM_WINPID"
  open_report_dialog "$(field hwnd "$CONVERSION_RECORD")"
  escape_both_dialogs
}

# escape_both_dialogs: Escape closes the report dialog, a second one the conversion dialog.
escape_both_dialogs() {
  press_keys Escape
  expect_gone "Escape did not close the report dialog" --title "$REPORT_TITLE"
  press_keys Escape
  expect_gone "Escape did not close the conversion dialog" --title-prefix "$CONVERSION_TITLE_PREFIX"
}

step_observation() {  # the observation times dialog from the menu, an exposure and a place typed
  open_from_tray_menu "Temps de l'&observation..." "no observation times dialog" --title "$OBSERVATION_TITLE"
  local dialog=$WINDOW_HWND id_text
  for id_text in "$IDC_OBS_DATE_EDIT:2023-03-14" "$IDC_OBS_TIME_EDIT:21:05:33.250" "$IDC_OBS_EXPOSURE_EDIT:120" \
                 "$IDC_OBS_RA_EDIT:39.3582" "$IDC_OBS_DEC_EDIT:+69.6382"; do
    click_control "$dialog" "${id_text%%:*}"
    press_keys End shift+Home   # what an earlier cycle left is replaced
    type_text "${id_text#*:}"
  done
  wait_until_text "$dialog" "$IDC_OBS_MIDDLE_VALUE" "2023-03-14 21:06:33.250" \
    || fail "no middle of the exposure after typing"
  press_keys Escape
  expect_gone "Escape did not close the observation times dialog" --title "$OBSERVATION_TITLE"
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
