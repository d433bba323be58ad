# wine.sh: what every Wine prefix the scripts make has in common; sourced by with-wine.sh (a fresh
# prefix per session) and run.sh (the user's own prefix, kept between runs).
#   wine_environment   exports the Wine loader and server (VESPARO_WINE, VESPARO_WINESERVER) and
#                      the settings every Wine process of ours starts with
#   make_wine_prefix   creates the prefix WINEPREFIX names and gives it Wine's own fonts
#   wait_wine_server   waits for the prefix's server to end, for 2 minutes at most

VESPARO_WINE=/usr/lib/wine/wine64
VESPARO_WINESERVER=/usr/lib/wine/wineserver64

wine_environment() {
  export VESPARO_WINE VESPARO_WINESERVER
  export WINEARCH=win64 WINEDEBUG=-all
  # Wine takes its ANSI code page from LC_CTYPE: a UTF-8 C locale gives 1252.
  export LC_ALL=C.UTF-8
  # No Mono or Gecko on these machines, and no network to fetch them: don't let wineboot ask.
  # Wine's menu builder runs whenever a prefix starts and leaves menu and desktop-entry folders
  # in the user's home (~/.local/share/applications, ~/.config/menus...): it is kept off.
  export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d"
}

# As "wineserver -w" does, for 2 minutes at most. Now and then the prefix's new services and
# desktop stay on after wineboot has returned (seen with the session in its own network namespace,
# on a loaded machine), and the server with them: the prefix is made by then, so they are ended.
wait_wine_server() {
  timeout 120 "$VESPARO_WINESERVER" -w && return 0
  echo "wine.sh: the prefix's services did not end; ending them" >&2
  "$VESPARO_WINESERVER" -k >/dev/null 2>&1
  "$VESPARO_WINESERVER" -w
}

make_wine_prefix() {  # the exit code is wineboot's
  mkdir -p "$WINEPREFIX"
  "$VESPARO_WINE" wineboot -u </dev/null >/dev/null 2>&1 || return
  wait_wine_server
  # Debian's Wine misses its own fonts in new prefixes ("MS Sans Serif", Tahoma, Marlett).
  cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null
  return 0
}
