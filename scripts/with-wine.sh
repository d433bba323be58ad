#!/usr/bin/env bash
# with-wine.sh COMMAND [ARGS...]
# Runs COMMAND with a virtual X display (Xvfb) and a fresh Wine prefix whose persistent
# wineserver is already warm, then tears down everything it started, whatever COMMAND did:
# the wineserver of this prefix (and with it every Wine process of the prefix), Xvfb and the
# prefix itself. It kills nothing it did not start. COMMAND sees:
#   DISPLAY      the virtual display      WINEPREFIX  the fresh prefix
#   VESPARO_WINE the 64-bit Wine loader   VESPARO_WINESERVER  its server
#   VESPARO_SESSION_DIR  a scratch folder removed at the end
# With VESPARO_DESKTOP_KEEPER=FILE (build/win64/tests/harness/desktop-keeper.exe), Wine's desktop
# is held open from start to end (tests/harness/DesktopKeeper.cpp says why).
# With VESPARO_DPI=N in the environment, the session's screen has N dots per inch (96 is 100 %,
# 144 is 150 %, 192 is 200 %); COMMAND then sees VESPARO_EXPECT_DPI=N too.
# The whole session (Xvfb, Wine, COMMAND and everything it starts) runs in a network namespace
# whose only interface is the loopback (scripts/lib/loopback-only.sh): no program run here can
# reach anything beyond this machine, whatever its settings say.
# The exit code is COMMAND's.
set -uo pipefail

loopback_only=$(dirname "$(realpath "${BASH_SOURCE[0]}")")/lib/loopback-only.sh
if [[ ${VESPARO_LOOPBACK_ONLY:-} != 1 ]] || ! "$loopback_only" --check; then
  exec "$loopback_only" "$(realpath "${BASH_SOURCE[0]}")" "$@"
fi

# shellcheck source=lib/wine.sh
source "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/lib/wine.sh"
wine_environment
WINE=$VESPARO_WINE
WINESERVER=$VESPARO_WINESERVER

session=$(mktemp -d "${TMPDIR:-/tmp}/vesparo-wine.XXXXXX")
export VESPARO_SESSION_DIR=$session
export WINEPREFIX=$session/prefix

xvfb_pid=
cleanup() {
  local rc=$?
  trap - EXIT INT TERM
  if [[ -d $WINEPREFIX ]]; then
    "$WINESERVER" -k >/dev/null 2>&1   # this prefix's server only: WINEPREFIX is exported
    "$WINESERVER" -w >/dev/null 2>&1
    # The server kept its socket in /tmp/wine-*/server-<device>-<inode of the prefix>.
    local tag server_dir
    tag=$(stat -c '%d %i' "$WINEPREFIX" | { read -r dev ino; printf 'server-%x-%x' "$dev" "$ino"; })
    for server_dir in "${TMPDIR:-/tmp}"/wine-*/"$tag"; do
      [[ -d $server_dir ]] || continue
      rm -rf "$server_dir"
      rmdir "$(dirname "$server_dir")" 2>/dev/null
    done
  fi
  if [[ -n $xvfb_pid ]]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  rm -rf "$session"
  exit "$rc"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

fail() { echo "with-wine: $*" >&2; exit 1; }

# Xvfb picks a free display and writes its number to fd 3. A screen of more dots per inch is
# larger in pixels, as a laptop's at 200 % is: 1024 x 768 at 100 %, so the dialogs fit at each.
scale=${VESPARO_DPI:-96}
[[ $scale =~ ^[0-9]+$ ]] || fail "VESPARO_DPI is not a number: $scale"
(( scale >= 96 )) || scale=96
Xvfb -displayfd 3 -screen 0 "$((1024 * scale / 96))x$((768 * scale / 96))x24" -nolisten tcp 3>"$session/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 200); do
  [[ -s $session/display ]] && break
  kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start"
  sleep 0.05
done
[[ -s $session/display ]] || fail "Xvfb gave no display number"
export DISPLAY=:$(tr -d '[:space:]' <"$session/display")

make_wine_prefix || fail "wineboot failed"
# Without a window manager, Wine waits for one on each managed window: make windows unmanaged.
"$WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f </dev/null >/dev/null 2>&1
# The screen's resolution is read when the session starts, hence before the server below.
if [[ -n ${VESPARO_DPI:-} ]]; then
  "$WINE" reg add "${VESPARO_DPI_KEY:-HKCU\Control Panel\Desktop}" /v LogPixels /t REG_DWORD /d "$VESPARO_DPI" /f \
    </dev/null >/dev/null 2>&1 || fail "could not set the screen's resolution"
  export VESPARO_EXPECT_DPI=$VESPARO_DPI
fi
wait_wine_server
# A persistent server and one warm-up, so Wine's background services don't hold on to the
# output pipes of the commands that follow and each Wine start is quick.
"$WINESERVER" -p
"$WINE" wineboot </dev/null >/dev/null 2>&1
# With VESPARO_DESKTOP_KEEPER naming tests/harness' desktop-keeper.exe, one hidden window holds
# Wine's desktop open for the whole session (see that program for why); the session's end stops
# it with the server.
if [[ -n ${VESPARO_DESKTOP_KEEPER:-} ]]; then
  [[ -f $VESPARO_DESKTOP_KEEPER ]] || fail "no desktop keeper at $VESPARO_DESKTOP_KEEPER"
  "$WINE" "$VESPARO_DESKTOP_KEEPER" "Z:$session/desktop-ready" </dev/null >/dev/null 2>&1 &
  keeper=$!
  for _ in $(seq 900); do
    [[ -e $session/desktop-ready ]] || ! kill -0 "$keeper" 2>/dev/null && break
    sleep 0.1
  done
  [[ -e $session/desktop-ready ]] || fail "the desktop keeper did not start"
fi

"$@"
