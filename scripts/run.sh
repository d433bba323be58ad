#!/usr/bin/env bash
# run.sh: builds Vesparo.exe (64-bit) and starts it under Wine; returns when the program ends.
# - With a reachable X display (DISPLAY set), the program runs there, in a Wine prefix of its own
#   (~/.local/share/vesparo/wine, made on first use); its tray icon goes to your desktop's tray.
# - Without one, it runs on a virtual display with an X tray host (trayer), and a screenshot of
#   the screen with the docked icon is written to out/screenshots/run.png. Stop it with Ctrl-C.
# The program's working directory, where it keeps "info.ini" and "mesures.txt", is out/run/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-packages.sh"
"$root/scripts/build.sh" win64
exe=$root/build/win64/Vesparo.exe
mkdir -p "$root/out/run" "$root/out/screenshots"

if [[ -n ${DISPLAY:-} ]] && xdpyinfo >/dev/null 2>&1; then
  # shellcheck source=lib/wine.sh
  source "$root/scripts/lib/wine.sh"
  wine_environment
  export WINEPREFIX=${VESPARO_WINEPREFIX:-$HOME/.local/share/vesparo/wine}
  [[ -f $WINEPREFIX/system.reg ]] || make_wine_prefix || true
  cd "$root/out/run"
  exec "$VESPARO_WINE" "$exe"
fi

exec "$root/scripts/with-wine.sh" "$root/scripts/run-with-tray-host.sh" "$exe" \
  "$root/out/run" "$root/out/screenshots/run.png"
