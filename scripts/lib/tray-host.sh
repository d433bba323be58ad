# The X tray host the program docks its icon in, started the same way by every script that runs
# the program on a virtual display: the end-to-end scenarios (and their restart of the host), the
# package test, scripts/run.sh, bench/soak.sh and bench/process-bench.sh. Sourced; needs DISPLAY.
# Wine docks each tray icon as an X window of class explorer.exe inside it.

# tray_host_height: the tray host's height in pixels, 24 at 96 DPI, grown with the session's
# resolution (VESPARO_EXPECT_DPI, set by with-wine.sh) like the taskbar's, so that it holds the
# larger icons of 150 % and 200 % at their own size.
tray_host_height() { echo $((24 * ${VESPARO_EXPECT_DPI:-96} / 96)); }

# start_tray_host [LOG]: starts trayer along the bottom right of the screen, its output appended
# to LOG (or dropped), and sets TRAY_HOST_PID. Returns once the host's window shows and it has had
# a moment to claim the tray selection; false when no window showed within 10 s (the host may
# still run: stop it by TRAY_HOST_PID). Call it directly, not in $(...), or TRAY_HOST_PID is lost.
start_tray_host() {
  trayer --edge bottom --align right --widthtype request --height "$(tray_host_height)" \
    --SetDockType false --SetPartialStrut false >>"${1:-/dev/null}" 2>&1 &
  TRAY_HOST_PID=$!
  timeout 10 xdotool search --sync --onlyvisible --class trayer >/dev/null 2>&1 || return 1
  sleep 0.5   # it claims the tray selection just after its window shows
}

# stop_tray_host PID: ends that tray host and waits until it is gone (5 s at most); false when it
# still runs. A host this shell did not start (one a scenario restarted) is waited for all the same.
stop_tray_host() {
  [[ -n ${1:-} ]] || return 0
  kill "$1" 2>/dev/null
  wait "$1" 2>/dev/null
  for _ in $(seq 50); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.1
  done
  return 1
}
