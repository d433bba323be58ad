# Scenarios of the conversion dialog, the road of a typical use: open it from the icon, type a
# date and time, a Julian day and day-fraction digits, and read the labels, the caption, the
# clipboard and "./info.ini" from outside. They skip while the dialog is not built.

JOUR_DECIMAL=$'Jour d\xE9cimal='   # the decimal-day label's caption, in code page 1252

# open_conversion_dialog: the program is started, the dialog opened with a double-click on the
# icon; sets DIALOG_HWND.
open_conversion_dialog() {
  has_dialog "$IDD_CONVERSION" || skip "the conversion dialog (template $IDD_CONVERSION) is not built"
  start_program
  open_conversion_by_double_click "$PROGRAM_ICON" "$PROGRAM_WINPID"
  DIALOG_HWND=$(field hwnd "$CONVERSION_RECORD")
  log "conversion dialog: $CONVERSION_RECORD"
}

# expect_control_text ID TEXT: the dialog's control ID shows TEXT (bytes).
expect_control_text() { expect_text "control $1" "$2" "$(probe_text "$DIALOG_HWND" "$1")"; }

# wait_control_text ID TEXT: as expect_control_text, allowing a second for the last keystroke.
wait_control_text() {
  local want; want=$(hex "$2")
  for _ in $(seq 20); do
    [[ $(probe_text "$DIALOG_HWND" "$1") == "$want" ]] && break
    sleep 0.05
  done
  expect_control_text "$1" "$2"
}

# expect_refused ID MESSAGE WHAT SHOT: the box MESSAGE is up (its picture saved as SHOT.png); OK
# closes it, and the field ID is then empty and keeps the focus.
expect_refused() {
  local id=$1 message=$2 what=$3 shot=$4 box
  box=$(probe wait --pid "$PROGRAM_WINPID" --visible --title "Erreur" --timeout 5000) \
    || fail "$what raised no \"Erreur\" box" \
            "(the field holds \"$(unhex "$(probe_text "$DIALOG_HWND" "$id")")\")"
  probe children "$(field hwnd "$box")" | grep -q " text=$(hex "$message")\$" \
    || fail "the \"Erreur\" box does not say \"$message\""
  log "ok: \"$message\" for $what ($(screenshot_window "$shot" "$box"))"
  click_control "$(field hwnd "$box")" "$IDOK"
  expect_gone "OK did not close the \"Erreur\" box" --title "Erreur"
  wait_control_text "$id" ""
  expect_eq "focus after the error" "$id" "$(focused_control "$DIALOG_HWND")"
}

# expect_day_refused WHAT SHOT: expect_refused for the day field and its message.
expect_day_refused() { expect_refused "$IDC_DAY_EDIT" ' Erreur dans le jour !!' "$1" "$2"; }

scenario_conversion_date_road() {
  open_conversion_dialog
  expect_eq "focus at opening (Julian-day field)" "$IDC_JULIAN_DAY_EDIT" "$(focused_control "$DIALOG_HWND")"
  # Opening writes the longitude back to the settings file, creating it.
  expect_text "./info.ini after opening" $'[COORD]\r\nDegr\xE9s=0\r\nMinutes=0\r\nSecondes=0\r\n' \
    "$(file_hex "$WORKDIR/info.ini")"

  # 21/02/2000 21:36:00 typed in one go: the focus walks from field to field by itself.
  click_control "$DIALOG_HWND" "$IDC_DAY_EDIT"
  type_text "21022000213600"
  wait_control_text "$IDC_JJ_LABEL" "JJ=2451596.40000"
  expect_control_text "$IDC_DECIMAL_DAY_LABEL" "${JOUR_DECIMAL}21.90000000"
  local id_text
  for id_text in "$IDC_DAY_EDIT:21" "$IDC_MONTH_EDIT:02" "$IDC_YEAR_EDIT:2000" "$IDC_HOUR_EDIT:21" \
                 "$IDC_MINUTE_EDIT:36" "$IDC_SECOND_EDIT:00"; do
    expect_control_text "${id_text%%:*}" "${id_text#*:}"
  done
  expect_eq "focus after the seconds" "$IDC_SECOND_EDIT" "$(focused_control "$DIALOG_HWND")"
  expect_text "clipboard after the last keystroke" "${JOUR_DECIMAL}21.90000000" "$(clipboard_hex)"
  # Copied on behalf of the dialog: Windows refuses the text of a clipboard emptied for no window.
  expect_eq "clipboard's owner" "$DIALOG_HWND" "$(field owner "$(probe clipboard-owner)")"

  click_control "$DIALOG_HWND" "$IDC_JULIAN_DAY_EDIT"
  type_text "2451545"
  wait_control_text "$IDC_CALENDAR_LABEL" $'1/1/2000 \xE0 12h0mn0.000s TU\nou le 1.50000/1/2000'
  click_control "$DIALOG_HWND" "$IDC_FRACTION_EDIT"
  type_text "0658"
  wait_control_text "$IDC_HMS_LABEL" "1h34mn45.120s"

  local caption
  caption=$(unhex "$(probe_text "$DIALOG_HWND")")
  [[ $caption =~ ^Vesparo!\ :\ [0-9]+\.[0-9]{6}\ \ JD=[0-9]+\.[0-9]{5}$ ]] \
    || fail "the caption shows no live Julian day: \"$caption\""
  log "ok: caption \"$caption\""
  log "dialog: $(screenshot_window conversion-typed "$(probe windows --pid "$PROGRAM_WINPID" --visible --title-prefix "$CONVERSION_TITLE_PREFIX")")"

  press_keys Return
  sleep 0.3
  probe windows --pid "$PROGRAM_WINPID" --visible --title-prefix "$CONVERSION_TITLE_PREFIX" >/dev/null \
    || fail "Enter closed the dialog"
  log "ok: Enter leaves the dialog open"
  press_keys Escape
  expect_gone "Escape did not close the dialog" --title-prefix "$CONVERSION_TITLE_PREFIX"
  expect_running
}

scenario_conversion_day_out_of_range() {
  open_conversion_dialog
  click_control "$DIALOG_HWND" "$IDC_DAY_EDIT"
  type_text "32"
  expect_day_refused "a day of 32" day-error
  type_text "31"
  wait_control_text "$IDC_DAY_EDIT" "31"
  expect_eq "focus after an accepted day" "$IDC_MONTH_EDIT" "$(focused_control "$DIALOG_HWND")"
  expect_running
}

# Ctrl+V passes what the digits-only fields refuse from the keyboard: a pasted "-1" in the day is
# refused as a day of 32 is, and no Julian day is computed from it; a pasted "12" goes on as typed.
scenario_conversion_pasted_day() {
  open_conversion_dialog
  click_control "$DIALOG_HWND" "$IDC_MONTH_EDIT"
  type_text "022000"   # February 2000: the focus walks on to the hour
  wait_control_text "$IDC_JJ_LABEL" "JJ=2451574.50000"   # day 0 of February, 0h
  click_control "$DIALOG_HWND" "$IDC_DAY_EDIT"
  # The dialog puts its decimal day on the clipboard at every recalculation: the text to paste
  # goes there now, and is checked there, just before Ctrl+V.
  put_clipboard "-1"
  expect_text "clipboard before Ctrl+V" "-1" "$(clipboard_hex)"
  press_keys ctrl+v
  expect_day_refused "a pasted day of -1" pasted-day-error
  # Day -1 would give 2451573.5; the emptied day counts as 0.
  expect_control_text "$IDC_JJ_LABEL" "JJ=2451574.50000"
  expect_control_text "$IDC_DECIMAL_DAY_LABEL" "${JOUR_DECIMAL}0.00000000"

  put_clipboard "12"
  expect_text "clipboard before the second Ctrl+V" "12" "$(clipboard_hex)"
  press_keys ctrl+v
  wait_control_text "$IDC_DAY_EDIT" "12"
  wait_control_text "$IDC_JJ_LABEL" "JJ=2451586.50000"
  expect_eq "focus after a pasted 12" "$IDC_MONTH_EDIT" "$(focused_control "$DIALOG_HWND")"
  probe windows --pid "$PROGRAM_WINPID" --visible --title "Erreur" >/dev/null \
    && fail "a pasted 12 raised an \"Erreur\" box"
  log "ok: no box for a pasted 12"
  expect_running
}

# The year is read as atoi reads it: a pasted "-4712", the year the program's own calendar texts
# print for the Julian day 0, is that year; a pasted date "2024-05-17" is no year and gets the
# year's box instead of becoming the year 20240517 or 2024.
scenario_conversion_pasted_year() {
  open_conversion_dialog
  click_control "$DIALOG_HWND" "$IDC_DAY_EDIT"
  type_text "0101"   # 1 January: the focus walks on to the year
  put_clipboard "2024-05-17"
  expect_text "clipboard before Ctrl+V" "2024-05-17" "$(clipboard_hex)"
  press_keys ctrl+v
  expect_refused "$IDC_YEAR_EDIT" $' Erreur dans l\'ann\xE9e !!' "a pasted year of 2024-05-17" pasted-year-error

  put_clipboard "-4712"
  expect_text "clipboard before the second Ctrl+V" "-4712" "$(clipboard_hex)"
  press_keys ctrl+v
  wait_control_text "$IDC_YEAR_EDIT" "-4712"
  expect_eq "focus after a pasted -4712" "$IDC_HOUR_EDIT" "$(focused_control "$DIALOG_HWND")"
  type_text "120000"   # noon of -4712 January 1: the Julian day 0
  wait_control_text "$IDC_JJ_LABEL" "JJ=0.00000"
  expect_control_text "$IDC_DECIMAL_DAY_LABEL" "${JOUR_DECIMAL}1.50000000"
  probe windows --pid "$PROGRAM_WINPID" --visible --title "Erreur" >/dev/null \
    && fail "a pasted -4712 raised an \"Erreur\" box"
  log "ok: no box for a pasted -4712"
  expect_running
}

# While another program holds the clipboard, the dialog's copy fails silently: no message, the
# clipboard keeps what it held, the dialog goes on; the next copy after that works again.
scenario_conversion_busy_clipboard() {
  open_conversion_dialog
  click_control "$DIALOG_HWND" "$IDC_DAY_EDIT"
  type_text "01"
  wait_control_text "$IDC_DECIMAL_DAY_LABEL" "${JOUR_DECIMAL}1.00000000"
  expect_text "clipboard" "${JOUR_DECIMAL}1.00000000" "$(clipboard_hex)"
  hold_clipboard 6000
  click_control "$DIALOG_HWND" "$IDC_HOUR_EDIT"
  type_text "12"
  wait_control_text "$IDC_DECIMAL_DAY_LABEL" "${JOUR_DECIMAL}1.50000000"
  # Still held after the dialog's copy: the copy was tried while the clipboard was busy.
  expect_eq "clipboard after the keystrokes" busy "$(clipboard_hex)"
  expect_eq "windows of the program while the clipboard is busy" 1 \
    "$(probe windows --pid "$PROGRAM_WINPID" --visible | grep -c '^hwnd=')"
  wait "$CLIPBOARD_HOLDER_PID"
  for _ in $(seq 20); do [[ $(clipboard_hex) != busy ]] && break; sleep 0.2; done
  expect_text "clipboard after the busy spell" "${JOUR_DECIMAL}1.00000000" "$(clipboard_hex)"
  click_control "$DIALOG_HWND" "$IDC_MINUTE_EDIT"
  type_text "30"
  wait_control_text "$IDC_DECIMAL_DAY_LABEL" "${JOUR_DECIMAL}1.52083333"
  expect_text "clipboard once free again" "${JOUR_DECIMAL}1.52083333" "$(clipboard_hex)"
  expect_running
}

# Under another ANSI code page (Cyrillic, 1251), other programs paste the decimal day with its
# accent: they read the Unicode text the program puts beside its code page 1252 bytes. Here xclip
# pastes it, in UTF-8, from Wine's side of the X clipboard.
scenario_conversion_clipboard_under_cyrillic_code_page() {
  { export LC_ALL=ru_RU.UTF-8; } 2>/dev/null  # no glibc locale needed: Wine reads the name
  expect_eq "ANSI code page of programs started here" "acp=1251" "$(probe acp)"
  open_conversion_dialog
  click_control "$DIALOG_HWND" "$IDC_DAY_EDIT"
  type_text "21022000213600"
  # The JJ label is plain ASCII, read the same under either code page.
  wait_control_text "$IDC_JJ_LABEL" "JJ=2451596.40000"
  local pasted=
  for _ in $(seq 20); do
    pasted=$(timeout 5 xclip -o -selection clipboard 2>/dev/null | od -An -v -tx1 | tr -d ' \n')
    [[ $pasted == "$(hex $'Jour d\xc3\xa9cimal=21.90000000')" ]] && break
    sleep 0.1
  done
  expect_eq "text another program pastes (UTF-8)" "Jour d\xc3\xa9cimal=21.90000000" "$(unhex "$pasted")"
  expect_running
}
