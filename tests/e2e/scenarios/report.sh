# Scenario of the report dialog, reached as a user reaches it: a date typed in the conversion
# dialog, "Compte rendu", the measurement typed, "Ecrire la mesure"; then the log "mesures.txt",
# "./info.ini" and the clipboard are read. The log exists already, written by an old editor that
# ended it with the end-of-file mark Ctrl-Z: the record replaces the mark. Skips while the report
# dialog is not built.

scenario_report_measurement() {
  has_dialog "$IDD_REPORT" || skip "the report dialog (template $IDD_REPORT) is not built"
  # The observer's name, with code page 1252 letters (e9, f4), comes from the settings file.
  local observer=$'J\xE9r\xF4me'
  printf '[INFO]\r\nObservateur=%s\r\n' "$observer" >"$WORKDIR/info.ini"
  local earlier=$'SS Cyg 000101.500 2451545.000 12.3C Martin\r\n'
  printf '%s\x1a' "$earlier" >"$WORKDIR/mesures.txt"
  open_conversion_dialog
  click_control "$DIALOG_HWND" "$IDC_DAY_EDIT"
  type_text "21022000213600"
  wait_control_text "$IDC_DECIMAL_DAY_LABEL" "${JOUR_DECIMAL}21.90000000"
  open_report_dialog "$DIALOG_HWND"
  local record=$WINDOW_RECORD report=$WINDOW_HWND
  local stamp="000221.900 2451596.400"
  expect_eq "focus at opening (\"Ecrire la mesure\")" "$IDOK" "$(focused_control "$report")"
  expect_text "observer at opening" "$observer" "$(probe_text "$report" "$IDC_OBSERVER_EDIT")"
  expect_text "preview at opening" " $stamp C $observer" "$(probe_text "$report" "$IDC_REPORT_PREVIEW")"
  expect_text "clipboard at opening" " $stamp C $observer" "$(clipboard_hex)"

  local line
  observer+=" B"
  click_control "$report" "$IDC_OBSERVER_EDIT"
  press_keys End
  type_text " B"
  click_control "$report" "$IDC_OBJECT_EDIT"
  type_text "RR Lyr"
  click_control "$report" "$IDC_MAGNITUDE_EDIT"
  type_text "11.2"
  press_keys Tab   # to the closed filter list, the next tab stop
  expect_eq "focus after Tab from the magnitude" "$IDC_FILTER_LIST" "$(focused_control "$report")"
  press_keys End   # "Filtre I", the last entry
  line="RR Lyr $stamp 11.2I $observer"
  for _ in $(seq 20); do
    [[ $(probe_text "$report" "$IDC_REPORT_PREVIEW") == "$(hex "$line")" ]] && break
    sleep 0.05
  done
  expect_text "preview" "$line" "$(probe_text "$report" "$IDC_REPORT_PREVIEW")"
  expect_text "clipboard" "$line" "$(clipboard_hex)"
  log "report dialog: $(screenshot_window report-dialog "$record")"

  click_control "$report" "$IDOK"   # "Ecrire la mesure"
  expect_gone "\"Ecrire la mesure\" did not close the report dialog" --title "$REPORT_TITLE"
  expect_text "mesures.txt" "$earlier$line"$'\r\n' "$(file_hex "$WORKDIR/mesures.txt")"
  [[ $(file_hex "$WORKDIR/info.ini") == *"$(hex "Observateur=$observer"$'\r\n')"* ]] \
    || fail "./info.ini holds no Observateur=$observer: \"$(unhex "$(file_hex "$WORKDIR/info.ini")")\""
  log "ok: ./info.ini holds the observer"
  probe windows --pid "$PROGRAM_WINPID" --visible --title-prefix "$CONVERSION_TITLE_PREFIX" >/dev/null \
    || fail "the conversion dialog closed with the report dialog"
  expect_control_text "$IDC_JJ_LABEL" "JJ=2451596.40000"
  expect_text "clipboard after writing" "$line" "$(clipboard_hex)"
  # The end of the road: Escape closes the conversion dialog, the icon stays.
  press_keys Escape
  expect_gone "Escape did not close the conversion dialog" --title-prefix "$CONVERSION_TITLE_PREFIX"
  expect_text "mesures.txt after closing" "$earlier$line"$'\r\n' "$(file_hex "$WORKDIR/mesures.txt")"
  expect_running
}
