# Scenarios of the About box and of the guards that keep each dialog to one opening at a time,
# the tray menu staying usable while a dialog is open. Skip while the dialogs are not built.

# open_about_box: the About box opened from the tray menu; sets ABOUT_RECORD.
open_about_box() {
  open_from_tray_menu "&A propos de Vesparo!" "\"&A propos de Vesparo!\" opened no About box" --title "$ABOUT_TITLE"
  ABOUT_RECORD=$WINDOW_RECORD
}

# The addresses the program builds in for its four links, by control id (widgets/LinkUrls.h).
declare -A ABOUT_LINK_URLS=(
  [$IDC_AUTHOR_MAIL_LINK]="mailto:auteur@example.org"
  [$IDC_PRODUCT_LINK]="https://vesparo.example.org/"
  [$IDC_ASSOCIATION_LINK]="http://www.aude.asso.fr/"
  [$IDC_OBSERVATORY_LINK]="https://tanchelle.example.org/"
)
LINK_COLOUR="#0000EE"   # RGB(0, 0, 238)
HOVER_COLOUR="#FF0000"  # RGB(255, 0, 0)

# link_tip LABEL_HWND: hex of the text of the tooltip tool that covers the label.
link_tip() {
  local line
  while read -r line; do
    [[ $(field hwnd "$line") == "$1" ]] && { field text "$line"; return 0; }
  done < <(probe tooltips --pid "$PROGRAM_WINPID")
  return 1
}

# pixels_of COLOUR PNG: how many pixels of the picture have exactly that colour (#RRGGBB).
pixels_of() { convert "$2" -depth 8 txt:- 2>/dev/null | grep -ci " $1 "; }

count_windows() {  # count_windows TITLE_OPTION TITLE
  probe windows --pid "$PROGRAM_WINPID" --visible "$1" "$2" | grep -c '^hwnd='
}

scenario_about_box() {
  has_dialog "$IDD_ABOUT" || skip "the About box (template $IDD_ABOUT) is not built"
  start_program
  open_about_box
  local about; about=$(field hwnd "$ABOUT_RECORD")
  expect_text "link $IDC_PRODUCT_LINK" "Home Page Vesparo!" "$(probe_text "$about" "$IDC_PRODUCT_LINK")"
  expect_text "link $IDC_ASSOCIATION_LINK" $'D\xE9couvrez l\'association AUDE.' \
    "$(probe_text "$about" "$IDC_ASSOCIATION_LINK")"
  expect_text "link $IDC_OBSERVATORY_LINK" "Home Page Tanchelle" \
    "$(probe_text "$about" "$IDC_OBSERVATORY_LINK")"
  [[ $(probe_text "$about" "$IDC_AUTHOR_MAIL_LINK") != - ]] \
    || fail "link $IDC_AUTHOR_MAIL_LINK (the author's name) has no text"
  expect_eq "focus at opening (OK)" "$IDOK" "$(focused_control "$about")"
  expect_eq "Cancel is hidden" 0 "$(field visible "$(control "$about" "$IDCANCEL")")"
  local id label
  for id in "$IDC_AUTHOR_MAIL_LINK" "$IDC_PRODUCT_LINK" "$IDC_ASSOCIATION_LINK" "$IDC_OBSERVATORY_LINK"; do
    label=$(field hwnd "$(control "$about" "$id")")
    expect_text "tooltip of link $id" "${ABOUT_LINK_URLS[$id]}" "$(link_tip "$label")"
  done
  log "About box: $(screenshot_window about-box "$ABOUT_RECORD")"
  # The pointer over a link turns it red; once the pointer is off, it is the link colour again.
  local rect l t r b shot
  rect=$(field rect "$(control "$about" "$IDC_PRODUCT_LINK")")
  IFS=, read -r l t r b <<<"$rect"
  xdotool mousemove $(((l + r) / 2)) $(((t + b) / 2)) sleep 0.1 mousemove $(((l + r) / 2 + 1)) $(((t + b) / 2))
  sleep 0.3
  shot=$(screenshot about-link-hover-label "$rect")
  (( $(pixels_of "$HOVER_COLOUR" "$shot") > 0 )) \
    || fail "the product link is not red under the pointer (see $shot)"
  log "ok: the product link turns red under the pointer ($(screenshot_window about-link-hover "$ABOUT_RECORD"))"
  IFS=, read -r l t r b <<<"$(field rect "$ABOUT_RECORD")"
  xdotool mousemove $((l + 10)) $((b - 10))
  sleep 0.4
  shot=$(screenshot about-link-left "$rect")
  (( $(pixels_of "$HOVER_COLOUR" "$shot") == 0 && $(pixels_of "$LINK_COLOUR" "$shot") > 0 )) \
    || fail "the product link did not return to the link colour after the pointer left (see $shot)"
  log "ok: the product link returns to the link colour once the pointer is off"
  # The menu works while the box is open, and its About command does not open a second box.
  open_about_box
  sleep 0.5
  expect_eq "About boxes after a second \"&A propos de Vesparo!\"" 1 "$(count_windows --title "$ABOUT_TITLE")"
  click_control "$about" "$IDOK"
  expect_gone "OK did not close the About box" --title "$ABOUT_TITLE"
  open_about_box
  log "ok: the About box opens again after it closed"
  expect_running
}

scenario_conversion_opens_once() {
  has_dialog "$IDD_CONVERSION" || skip "the conversion dialog (template $IDD_CONVERSION) is not built"
  open_conversion_dialog
  double_click_icon "$PROGRAM_ICON"
  open_tray_menu "$PROGRAM_ICON" "$PROGRAM_WINPID"
  click_menu_item "$MENU_RECORD" "Vesparo!"
  menu_gone "$PROGRAM_WINPID" || fail "the menu stayed open after the click"
  sleep 0.5
  expect_eq "conversion dialogs after a double-click and \"Vesparo!\"" 1 \
    "$(count_windows --title-prefix "$CONVERSION_TITLE_PREFIX")"
  if has_dialog "$IDD_ABOUT"; then
    open_about_box
    log "ok: the About box opens over the conversion dialog"
  fi
  expect_running
}
