#!/usr/bin/env bash
# docs-images.sh [--run] [--dpi N]
# The README's pictures of what a user sees, made from the end-to-end screenshots so that they
# show the program as it is, at 100 % and at 200 %:
#   (no option)  docs/images/NAME.png (96 DPI) and docs/images/NAME-200.png (192 DPI) from
#                out/screenshots/e2e-96dpi/ and out/screenshots/e2e-192dpi/ (left by --run)
#   --run        first takes the screenshots: the scenarios that take them at 96, 120, 144 and
#                192 DPI, each resolution in a Wine session of its own, its screenshots kept in
#                out/screenshots/e2e-<N>dpi/; at 144 DPI (150 %) every end-to-end scenario runs,
#                so the whole suite passes there too. Fails when any scenario fails.
#   --dpi N      only the scenarios at N DPI, all of them, into out/screenshots/e2e-<N>dpi/;
#                docs/ is untouched
# Look at every resolution's screenshots: nothing cut, overlapping or blurred, accents right.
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
  "observation-dialog observation-dialog observation_image_road"
  "about-box          about-box         about_box"
)
# The resolutions looked at, and the two the README shows.
resolutions=(96 120 144 192)
shown=("96 " "192 -200")

run= only=
while [[ $# -gt 0 ]]; do
  case $1 in
    --run) run=1; shift ;;
    --dpi) only=$2; shift 2 ;;
    *) echo "usage: scripts/docs-images.sh [--run] [--dpi N]" >&2; exit 2 ;;
  esac
done

# take DPI [SCENARIO...]: the scenarios (all without names) at DPI, screenshots kept apart.
take() {
  local dpi=$1; shift
  local status=0
  echo "== $dpi DPI"
  VESPARO_DPI=$dpi "$root/scripts/with-wine.sh" "$root/tests/e2e/run.sh" "$root/build/win64/Vesparo.exe" "$@" \
    || status=$?
  rm -rf "$shots-${dpi}dpi"
  cp -r "$shots" "$shots-${dpi}dpi"
  echo "screenshots at $dpi DPI: $shots-${dpi}dpi"
  return "$status"
}

if [[ -n $run || -n $only ]]; then
  "$root/scripts/install-packages.sh"
  "$root/scripts/build.sh" win64 >/dev/null
fi
if [[ -n $only ]]; then
  take "$only"
  exit
fi
if [[ -n $run ]]; then
  scenarios=()
  for p in "${pictures[@]}"; do read -r _ _ scenario <<<"$p"; scenarios+=("$scenario"); done
  failed=()
  for dpi in "${resolutions[@]}"; do
    if [[ $dpi == 144 ]]; then take "$dpi" || failed+=("$dpi")
    else take "$dpi" "${scenarios[@]}" || failed+=("$dpi"); fi
  done
  if [[ ${#failed[@]} -gt 0 ]]; then
    echo "docs-images.sh: scenarios failed at ${failed[*]} DPI; docs/ is untouched" >&2
    exit 1
  fi
fi

mkdir -p "$docs"
for s in "${shown[@]}"; do
  read -r dpi suffix <<<"$s"
  for p in "${pictures[@]}"; do
    read -r name shot _ <<<"$p"
    from=$shots-${dpi}dpi/$shot.png
    [[ -f $from ]] || { echo "docs-images.sh: no $from: run with --run" >&2; exit 1; }
    # The root window of the virtual screen is black; the tray pictures show some of it. Painted
    # from the corner, only the black that touches it changes, not text or icons.
    paint=()
    [[ $(convert "$from" -format '%[hex:p{0,0}]' info:) == 000000* ]] \
      && paint=(-fill '#3a6ea5' -draw 'color 0,0 floodfill')
    convert "$from" "${paint[@]}" -strip -define png:exclude-chunks=date,time "$docs/$name${suffix:-}.png"
    echo "$docs/$name${suffix:-}.png"
  done
done
