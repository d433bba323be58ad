#!/usr/bin/env bash
# docs-images.sh [--run] [--dpi N]
# The README's pictures of what a user sees, made from the end-to-end screenshots so that they
# show the program as it is:
#   (no option)  docs/images/*.png from out/screenshots/e2e/ (left by the last end-to-end run)
#   --run        runs the end-to-end scenarios that take those screenshots first
#   --dpi N      runs them with the screen at N dots per inch (Wine's LogPixels; 144 is 150 %)
#                and keeps their screenshots in out/screenshots/e2e-<N>dpi/; docs/ is untouched
# Each picture is the screenshot with the empty root window around the tray painted in a
# desktop colour and its metadata stripped, so that an unchanged screen gives unchanged bytes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
shots=$root/out/screenshots/e2e
docs=$root/docs/images

# picture file <- screenshot, and the scenario that takes it
pictures=(
  "tray-tooltip       tray-tooltip      start_hidden_in_tray"
  "tray-menu          tray-menu         tray_menu"
  "conversion-dialog  conversion-typed  conversion_date_road"
  "error-box          day-error         conversion_day_out_of_range"
  "report-dialog      report-dialog     report_measurement"
  "about-box          about-box         about_box"
)

# Inside a Wine session (see below): the screen's resolution, then the scenarios.
if [[ ${1:-} == --in-session ]]; then
  dpi=$2; shift 2
  "$VESPARO_WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
    </dev/null >/dev/null 2>&1
  # Windows and Wine read the resolution when a session starts: a new server, warmed up again.
  "$VESPARO_WINESERVER" -k; "$VESPARO_WINESERVER" -w
  "$VESPARO_WINESERVER" -p
  "$VESPARO_WINE" wineboot </dev/null >/dev/null 2>&1
  exec "$root/tests/e2e/run.sh" "$root/build/win64/Vesparo.exe" "$@"
fi

run= dpi=
while [[ $# -gt 0 ]]; do
  case $1 in
    --run) run=1; shift ;;
    --dpi) dpi=$2; run=1; shift 2 ;;
    *) echo "usage: scripts/docs-images.sh [--run] [--dpi N]" >&2; exit 2 ;;
  esac
done

if [[ -n $run ]]; then
  "$root/scripts/install-packages.sh"
  "$root/scripts/build.sh" win64 >/dev/null
  scenarios=()
  for p in "${pictures[@]}"; do read -r _ _ scenario <<<"$p"; scenarios+=("$scenario"); done
  "$root/scripts/with-wine.sh" "$0" --in-session "${dpi:-96}" "${scenarios[@]}"
fi

if [[ -n $dpi ]]; then
  rm -rf "$shots-${dpi}dpi"
  cp -r "$shots" "$shots-${dpi}dpi"
  echo "screenshots at $dpi DPI: $shots-${dpi}dpi"
  exit 0
fi

mkdir -p "$docs"
for p in "${pictures[@]}"; do
  read -r name shot _ <<<"$p"
  [[ -f $shots/$shot.png ]] || { echo "docs-images.sh: no $shots/$shot.png: run with --run" >&2; exit 1; }
  # The root window of the virtual screen is black; the tray pictures show some of it. Painted
  # from the corner, only the black that touches it changes, not text or icons.
  paint=()
  [[ $(convert "$shots/$shot.png" -format '%[hex:p{0,0}]' info:) == 000000* ]] \
    && paint=(-fill '#3a6ea5' -draw 'color 0,0 floodfill')
  convert "$shots/$shot.png" "${paint[@]}" -strip -define png:exclude-chunks=date,time "$docs/$name.png"
  echo "$docs/$name.png"
done
