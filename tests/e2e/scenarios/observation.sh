# Scenario of the observation times dialog, reached as a user reaches it: the tray menu's
# "Temps de l'&observation...", "Image FITS..." through the open dialog on an image, the results
# read from outside and from the clipboard, then "Compte rendu" and "Ecrire la mesure". Skips
# while the dialog is not built.

# The image: DATE-OBS 2023-03-14T21:05:33.250, EXPTIME 120, RA/DEC 39.3582/69.6382. Its middle is
# 21:06:33.250 UT; astropy (Time.light_travel_time, builtin ephemeris, geocentric observer) gives
# HJD (UTC) 2460018.3783787243 and BJD (TDB) 2460018.3791646881.
OBSERVATION_FIXTURE=$E2E_HERE/../obstime/fixtures/obs-2023-03-14.fits
OBSERVATION_MIDDLE="2023-03-14 21:06:33.250"
OBSERVATION_JJ="2460018.37955150"
OBSERVATION_ASTROPY_HJD=2460018.3783787243
OBSERVATION_ASTROPY_BJD=2460018.3791646881

# within_a_millisecond WHAT VALUE REFERENCE: VALUE (a Julian date) is within 1 ms of REFERENCE.
within_a_millisecond() {
  awk -v v="$2" -v r="$3" 'BEGIN { d = (v - r) * 86400; if (d < 0) d = -d; exit !(d <= 0.001) }' \
    || fail "$1: $2 is not within 1 ms of $3"
  log "ok: $1 $2 within 1 ms of $3"
}

# open_observation_dialog: the program started, the dialog opened from the tray menu; sets
# DIALOG_HWND and OBSERVATION_RECORD.
open_observation_dialog() {
  has_dialog "$IDD_OBSERVATION" || skip "the observation times dialog (template $IDD_OBSERVATION) is not built"
  start_program
  open_from_tray_menu "Temps de l'&observation..." "\"Temps de l'observation...\" opened no dialog" \
    --title "$OBSERVATION_TITLE"
  OBSERVATION_RECORD=$WINDOW_RECORD DIALOG_HWND=$WINDOW_HWND
  log "observation dialog: $OBSERVATION_RECORD"
}

scenario_observation_image_road() {
  [[ -f $OBSERVATION_FIXTURE ]] || skip "no image $OBSERVATION_FIXTURE"
  mkdir -p "$WORKDIR/images"
  cp "$OBSERVATION_FIXTURE" "$WORKDIR/images/obs.fits"
  open_observation_dialog
  expect_eq "focus at opening (\"Image FITS...\")" "$IDC_OBS_OPEN_IMAGE_BUTTON" "$(focused_control "$DIALOG_HWND")"
  log "dialog as opened: $(screenshot_window observation-opened "$OBSERVATION_RECORD")"

  # "Image FITS...": the common open dialog; its file name field takes the image's full name.
  click_control "$DIALOG_HWND" "$IDC_OBS_OPEN_IMAGE_BUTTON"
  expect_window "\"Image FITS...\" showed no open dialog" --title "Image FITS"
  local open_record=$WINDOW_RECORD
  sleep 0.5
  type_text "Z:${WORKDIR//\//\\}\\images\\obs.fits"
  press_keys Return
  probe wait-gone --pid "$PROGRAM_WINPID" --visible --title "Image FITS" --timeout 5000 >/dev/null \
    || fail "the open dialog stayed open ($(screenshot_window FAILED-open-dialog "$open_record"))"

  wait_control_text "$IDC_OBS_MIDDLE_VALUE" "$OBSERVATION_MIDDLE"
  expect_control_text "$IDC_OBS_DATE_EDIT" "2023-03-14"
  expect_control_text "$IDC_OBS_TIME_EDIT" "21:05:33.250"
  expect_control_text "$IDC_OBS_EXPOSURE_EDIT" "120"
  expect_control_text "$IDC_OBS_JD_VALUE" "$OBSERVATION_JJ"
  local hjd bjd
  hjd=$(unhex "$(probe_text "$DIALOG_HWND" "$IDC_OBS_HJD_VALUE")")
  bjd=$(unhex "$(probe_text "$DIALOG_HWND" "$IDC_OBS_BJD_VALUE")")
  within_a_millisecond "HJD (UTC)" "$hjd" "$OBSERVATION_ASTROPY_HJD"
  within_a_millisecond "BJD (TDB)" "$bjd" "$OBSERVATION_ASTROPY_BJD"
  [[ $(unhex "$(probe_text "$DIALOG_HWND" "$IDC_OBS_SOURCE_LABEL")") == *"obs.fits"*"DATE-OBS"*"EXPTIME"* ]] \
    || fail "the dialog does not say which file and keywords it read"
  log "ok: the dialog names the file and the keywords read"
  log "dialog filled: $(screenshot_window observation-dialog "$OBSERVATION_RECORD")"

  # Each copy button: its number on the clipboard.
  local id_value
  for id_value in "$IDC_OBS_COPY_JD_BUTTON:$OBSERVATION_JJ" "$IDC_OBS_COPY_HJD_BUTTON:$hjd" \
                  "$IDC_OBS_COPY_BJD_BUTTON:$bjd"; do
    click_control "$DIALOG_HWND" "${id_value%%:*}"
    sleep 0.2
    expect_text "clipboard after button ${id_value%%:*}" "${id_value#*:}" "$(clipboard_hex)"
  done

  # "Compte rendu": the report for the middle of the exposure, with the image's object.
  local object report
  object=$(unhex "$(probe_text "$DIALOG_HWND" "$IDC_OBS_OBJECT_EDIT")")
  printf '[INFO]\r\nObservateur=Martin\r\n' >>"$WORKDIR/info.ini"
  open_report_dialog "$DIALOG_HWND" "$IDC_OBS_REPORT_BUTTON"
  report=$WINDOW_HWND
  local line="$object 230314.880 2460018.380 C Martin"
  expect_text "report object" "$object" "$(probe_text "$report" "$IDC_OBJECT_EDIT")"
  expect_text "report preview" "$line" "$(probe_text "$report" "$IDC_REPORT_PREVIEW")"
  click_control "$report" "$IDOK"   # "Ecrire la mesure"
  expect_gone "\"Ecrire la mesure\" did not close the report dialog" --title "$REPORT_TITLE"
  expect_text "mesures.txt" "$line"$'\r\n' "$(file_hex "$WORKDIR/mesures.txt")"

  # The tray still serves the menu, and a second opening is refused.
  open_tray_menu "$PROGRAM_ICON" "$PROGRAM_WINPID"
  click_menu_item "$MENU_RECORD" "Temps de l'&observation..."
  sleep 0.5
  expect_eq "observation dialogs open" 1 \
    "$(probe windows --pid "$PROGRAM_WINPID" --visible --title "$OBSERVATION_TITLE" | grep -c '^hwnd=')"
  click_control "$DIALOG_HWND" "$IDC_OBS_OBJECT_EDIT"
  press_keys Escape
  expect_gone "Escape did not close the dialog" --title "$OBSERVATION_TITLE"
  expect_running
}
