#!/usr/bin/env bash
# run-with-tray-host.sh EXE WORKDIR SCREENSHOT
# Inside a with-wine.sh session: starts an X tray host, then the program in WORKDIR, waits for its
# icon to dock, saves a screenshot of the screen and waits for the program to end. Stops the tray
# host it started, and nothing else.
set -uo pipefail
exe=$1 workdir=$2 shot=$3
# shellcheck source=lib/tray-host.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/tray-host.sh"
start_tray_host
tray_host_started=$?
trap 'stop_tray_host "$TRAY_HOST_PID"' EXIT
[[ $tray_host_started -eq 0 ]] || { echo "The tray host did not start." >&2; exit 1; }

cd "$workdir"
"$VESPARO_WINE" "$exe" &
program_pid=$!
trap 'kill "$program_pid" 2>/dev/null; stop_tray_host "$TRAY_HOST_PID"; wait 2>/dev/null' EXIT

if icon=$(timeout 30 xdotool search --sync --onlyvisible --class explorer.exe 2>/dev/null | head -n 1) \
   && [[ -n $icon ]]; then
  sleep 0.5
  import -window root "$shot" && echo "Vesparo! is in the tray; screenshot: $shot"
else
  echo "The tray icon did not appear within 30 s." >&2
fi
echo "Vesparo! runs on the virtual display $DISPLAY. Ctrl-C stops it."
wait "$program_pid"
