# Scenarios of the clock check: the program pointed, through info.ini, at a time server of the
# test's own on 127.0.0.1 (scripts/lib/sntp-responder.py), its tooltip read from outside after the
# check. The whole run has no network but the loopback (scripts/with-wine.sh).

# start_time_server MODE [OFFSET]: starts the responder and writes its address into the
# scenario's info.ini, section [HORLOGE]; sets TIME_SERVER_LOG (one line per request received).
start_time_server() {
  TIME_SERVER_LOG=$SCEN_DIR/time-server.log
  /usr/bin/env python3 "$E2E_LIB/sntp-responder.py" "$@" >"$TIME_SERVER_LOG" 2>&1 &
  remember_pid $!
  local port=
  for _ in $(seq 50); do
    port=$(head -n 1 "$TIME_SERVER_LOG" 2>/dev/null)
    [[ $port =~ ^[0-9]+$ ]] && break
    sleep 0.1
  done
  [[ $port =~ ^[0-9]+$ ]] || fail "the time server did not start: $(cat "$TIME_SERVER_LOG")"
  printf '[HORLOGE]\r\nServeur=127.0.0.1:%s\r\n' "$port" >"$WORKDIR/info.ini"
  log "time server ($*) on 127.0.0.1:$port"
}

# wait_time_request SECONDS: waits until the program has sent its request.
wait_time_request() {
  local end=$((SECONDS + $1))
  until grep -q '^request' "$TIME_SERVER_LOG"; do
    (( SECONDS < end )) || fail "no request reached the time server within $1 s"
    sleep 0.2
  done
  log "ok: the program asked the time server"
}

# The tooltip with its second line, as unhex shows it (the line break as \x0a).
CLOCK_TIP_PATTERN='^JJ=[0-9]+\.[0-9]{5} JD=[0-9]+\.[0-9]{5}\\x0a(Horloge .*)$'

# expect_clock_line LINE: after a mouse event, the tooltip is the Julian day's line, a line feed
# and LINE, byte for byte.
expect_clock_line() {
  local tip first raw
  hover_icon "$PROGRAM_ICON"
  tip=$(wait_tooltip "$PROGRAM_ICON" "$CLOCK_TIP_PATTERN" 8) || fail "tooltip: \"$tip\""
  first=${tip%%\\x0a*}  # ASCII only: one byte a character
  raw=$(icon_tooltip "$PROGRAM_ICON")
  expect_text "the tooltip's second line" "$1" "${raw:$((2 * ${#first} + 2))}"
  expect_eq "the line break" 0a "${raw:$((2 * ${#first})):2}"
}

# expect_julian_tooltip_only: after a mouse event, the tooltip is the Julian day's line alone.
expect_julian_tooltip_only() {
  hover_icon "$PROGRAM_ICON"
  expect_julian_tooltip "$PROGRAM_ICON"
}

scenario_clock_behind() {
  start_time_server answer 4.2
  start_program
  wait_time_request 20
  expect_clock_line "Horloge en retard de 4.2 s"
  probe wait --class tooltips_class32 --visible --timeout 5000 >/dev/null || fail "no tooltip shown"
  log "tooltip shown: $(screenshot_icon tray-tooltip-clock "$PROGRAM_ICON")"
  expect_running
}

scenario_clock_ahead() {
  start_time_server answer -4.2
  start_program
  wait_time_request 20
  expect_clock_line "Horloge en avance de 4.2 s"
  expect_running
}

scenario_clock_right() {
  start_time_server answer 0.4
  start_program
  wait_time_request 20
  sleep 1
  expect_julian_tooltip_only
  expect_running
}

# A server whose clock is past the NTP rollover of 2036 (its seconds count started again from 0):
# the offset is read as years ahead, not as a clock some 136 years behind.
scenario_clock_server_past_2036() {
  local server_time=2212208896  # 2040-02-07 06:28:16 UTC, in NTP era 1
  start_time_server at "$server_time"
  start_program
  wait_time_request 20
  local tip line days hours expected_hours
  hover_icon "$PROGRAM_ICON"
  tip=$(wait_tooltip "$PROGRAM_ICON" "$CLOCK_TIP_PATTERN" 8) || fail "tooltip: \"$tip\""
  [[ $tip =~ $CLOCK_TIP_PATTERN ]]
  line=${BASH_REMATCH[1]}
  [[ $line =~ ^Horloge\ en\ retard\ de\ ([0-9]+)\ j\ ([0-9]+)\ h$ ]] \
    || fail "second line \"$line\" is not a delay in days and hours"
  days=${BASH_REMATCH[1]} hours=${BASH_REMATCH[2]}
  expected_hours=$(( (server_time - $(date -u +%s)) / 3600 ))
  (( days * 24 + hours >= expected_hours - 1 && days * 24 + hours <= expected_hours + 1 )) \
    || fail "\"$line\": expected about $expected_hours hours"
  log "ok: \"$line\" for a server in 2040"
}

# No answer: a server that never replies, then the default server (no Serveur key: Windows' own
# server or time.windows.com, which cannot be reached from here). The tooltip stays as it is, and
# the menu and a dialog answer while the check waits and after it.
scenario_clock_no_answer() {
  start_time_server silent
  start_program
  wait_time_request 20
  open_tray_menu "$PROGRAM_ICON" "$PROGRAM_WINPID"
  close_menu "$MENU_RECORD"
  menu_gone "$PROGRAM_WINPID" || fail "the menu did not close"
  log "ok: the menu opened and closed while the check waited"
  double_click_icon "$PROGRAM_ICON"
  expect_dialog_once --title-prefix "$CONVERSION_TITLE_PREFIX" clock-wait-dialog \
    "a double-click while the check waits"
  sleep 2  # the check's wait for a reply is over
  expect_julian_tooltip_only
  expect_running
}

scenario_clock_default_server_unreachable() {
  start_program
  sleep 12  # the check has run: the default server's name does not resolve here
  expect_julian_tooltip_only
  open_tray_menu "$PROGRAM_ICON" "$PROGRAM_WINPID"
  close_menu "$MENU_RECORD"
  menu_gone "$PROGRAM_WINPID" || fail "the menu did not close"
  expect_running
}
