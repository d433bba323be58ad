# Scenarios of dialogs over dialogs and of "Quitter" while dialogs are open: the tray menu keeps
# working inside every modal loop, so the program must end cleanly from any of them, and a
# dialog closed underneath another one must open again afterwards. Skip while the dialogs are
# not built.

# expect_ansi_code_page: the environment the program runs in has code page 1252 as its ANSI code
# page, the one every text of the program is written in.
expect_ansi_code_page() { expect_eq "ANSI code page" "acp=1252" "$(probe acp)"; }

# quit_with_dialogs_open WHAT: "Quitter" from the tray menu while WHAT is open; the program must
# end with exit code 0, its icon gone and no process left.
quit_with_dialogs_open() {
  quit_through_menu "$PROGRAM_ICON" "$PROGRAM_WINPID" "$PROGRAM_PID"
  log "ok: \"Quitter\" ended the program cleanly with $1 open"
}

scenario_quit_while_conversion_open_from_double_click() {
  expect_ansi_code_page
  open_conversion_dialog   # a double-click: the dialog's loop runs inside the icon's callback
  quit_with_dialogs_open "the conversion dialog (opened by a double-click)"
}

scenario_quit_while_conversion_open_from_menu() {
  has_dialog "$IDD_CONVERSION" || skip "the conversion dialog (template $IDD_CONVERSION) is not built"
  start_program
  open_from_tray_menu "Vesparo!" "\"Vesparo!\" opened no conversion dialog" --title-prefix "$CONVERSION_TITLE_PREFIX"
  quit_with_dialogs_open "the conversion dialog (opened from the menu)"
}

scenario_quit_while_error_box_open() {
  open_conversion_dialog
  click_control "$DIALOG_HWND" "$IDC_DAY_EDIT"
  type_text "32"
  expect_window "a day of 32 raised no \"Erreur\" box" --title "Erreur"
  quit_with_dialogs_open "an \" Erreur dans le jour !!\" box"
}

scenario_quit_with_report_and_about_open() {
  has_dialog "$IDD_REPORT" && has_dialog "$IDD_ABOUT" \
    || skip "the report dialog or the About box is not built"
  open_conversion_dialog
  click_control "$DIALOG_HWND" "$IDC_DAY_EDIT"
  type_text "21022000213600"
  wait_control_text "$IDC_DECIMAL_DAY_LABEL" "${JOUR_DECIMAL}21.90000000"
  open_report_dialog "$DIALOG_HWND"
  click_control "$WINDOW_HWND" "$IDC_OBJECT_EDIT"
  type_text "SS Cyg"
  open_about_box
  log "three dialogs: $(screenshot dialogs-over-dialogs)"
  quit_with_dialogs_open "the conversion dialog, the report dialog and the About box"
  [[ ! -e $WORKDIR/mesures.txt ]] || fail "a report that was not written went into mesures.txt"
  log "ok: nothing was written to mesures.txt"
}

# The conversion dialog closed while the About box runs its loop inside the dialog's: the dialog
# goes at once, and once the About box is closed a double-click opens it again. (The About box
# takes the active window as its owner: on Windows that is the hidden frame the tray menu brought
# forward, under Wine it may be the conversion dialog, which is then disabled; its close box is
# what a user would use either way, so it is closed with the close box's message.)
scenario_dialogs_over_dialogs() {
  has_dialog "$IDD_ABOUT" || skip "the About box (template $IDD_ABOUT) is not built"
  open_conversion_dialog
  open_about_box
  local about; about=$(field hwnd "$ABOUT_RECORD")
  probe close "$DIALOG_HWND"
  expect_gone "the conversion dialog stayed on the screen, closed while the About box is open" \
    --title-prefix "$CONVERSION_TITLE_PREFIX"
  log "ok: the conversion dialog went at once, closed while the About box is open"
  click_control "$about" "$IDOK"
  expect_gone "OK did not close the About box" --title "$ABOUT_TITLE"
  open_conversion_by_double_click "$PROGRAM_ICON" "$PROGRAM_WINPID"
  log "ok: the conversion dialog opens again"
  expect_running
}

# What the flat buttons look like under the pointer.
scenario_button_hover_look() {
  open_conversion_dialog
  local record l t r b
  record=$(control "$DIALOG_HWND" "$IDC_REPORT_BUTTON") || fail "no \"Compte rendu\" button"
  IFS=, read -r l t r b <<<"$(field rect "$record")"
  xdotool mousemove $(((l + r) / 2)) $(((t + b) / 2)) sleep 0.1 mousemove $(((l + r) / 2 + 2)) $(((t + b) / 2)) sleep 0.3
  log "hover: $(screenshot_window conversion-button-hover "$(probe windows --pid "$PROGRAM_WINPID" --visible --title-prefix "$CONVERSION_TITLE_PREFIX")")"
  expect_running
}
