#!/usr/bin/env bash
# run.sh [DIST_DIR]
# The packages tested as a user meets them. DIST_DIR (default out/dist) holds what
# scripts/package.sh made for the version in the file VERSION; this script also makes the MSI
# of the next version (scripts/package.sh --version) to upgrade to.
#  - without Wine: the zips' contents and LISEZMOI.txt, both programs' headers, imports,
#    manifest and version, the console programs' headers and imports, the MSI's tables
#    (msiinfo); the Debian package installed with dpkg, its command run from PATH, its manual
#    page found by man, and removed;
#  - in a fresh Wine prefix whose HOME is a folder of its own (the prefix links Documents to
#    HOME): a silent install with Wine's msiexec, the files, the shortcuts and the version read
#    back through Windows' own interfaces (package_probe.exe), the installed program started
#    through its shortcut and seen docked in a tray host, the same version again, the next
#    version over it, the older version refused, removal, and the Startup shortcut's property;
#    the zip's console program run on a CSV of instants, giving the Linux program's very bytes.
# The cases run in order (each installs on what the previous left); each one's verdict is
# "ok NAME" or "FAIL NAME" with its log. Ends with "package: N passed, M failed" and exits
# non-zero when a case failed. Screenshots: out/screenshots/package/.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)

# --- outside Wine: the next version, then a session with a HOME of its own ---------------------
if [[ -z ${VESPARO_SESSION_DIR:-} ]]; then
  dist=$(realpath -m "${1:-$root/out/dist}")
  version=$(head -n 1 "$root/VERSION")
  IFS=. read -r major minor patch <<<"$version"
  next=$major.$minor.$((patch + 1))
  scratch=$(mktemp -d "${TMPDIR:-/tmp}/vesparo-package.XXXXXX")
  trap 'rm -rf "$scratch"' EXIT
  echo "building the next version, $next, to upgrade to"
  if ! "$root/scripts/package.sh" --version "$next" --output "$scratch/next" --msi-only \
      >"$scratch/next.log" 2>&1; then
    tail -n 30 "$scratch/next.log"
    echo "FAIL next-version: scripts/package.sh --version $next failed"
    echo "package: 0 passed, 1 failed"
    exit 1
  fi
  mkdir -p "$scratch/home"
  # Wine links the new prefix's Documents, Desktop, ... to HOME, and its menu builder writes
  # under HOME: both stay in this scratch folder, never in the real home.
  HOME=$scratch/home VESPARO_PACKAGE_HOME=$scratch/home VESPARO_DIST=$dist \
  VESPARO_NEXT_MSI=$scratch/next/Vesparo-$next-x64.msi VESPARO_VERSION_NOW=$version \
  VESPARO_VERSION_NEXT=$next \
    env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_DOCUMENTS_DIR \
    "$root/scripts/with-wine.sh" "$here/run.sh"
  exit $?
fi

# --- inside the session ------------------------------------------------------------------------
[[ ${VESPARO_PACKAGE_HOME:-} && $HOME == "$VESPARO_PACKAGE_HOME" ]] || {
  echo "tests/package/run.sh installs into the prefix's user folders, linked to HOME: start it" \
       "from outside a Wine session, so that HOME is a scratch folder of its own" >&2
  exit 2
}
# The session's Wine settings (scripts/lib/wine.sh) hold: code page 1252, and the menu builder off,
# so the installer's shortcuts are not turned into Linux menu entries.

version=$VESPARO_VERSION_NOW next=$VESPARO_VERSION_NEXT
dist=$VESPARO_DIST
msi=$dist/Vesparo-$version-x64.msi
zip64=$dist/Vesparo-$version-x64.zip
zip32=$dist/Vesparo-$version-win32.zip
deb=$dist/vesparo-temps_${version}_$(dpkg --print-architecture).deb
next_msi=$VESPARO_NEXT_MSI
build=$root/build/win64
package_probe=$build/tests/package/package_probe.exe
upgrade_code=$(sed -n 's/.*UpgradeCode="\([^"]*\)".*/\1/p' "$root/packaging/Vesparo.wxs")

work=$VESPARO_SESSION_DIR/package
shot_dir=$root/out/screenshots/package
mkdir -p "$work/extracted" "$shot_dir"
rm -f "$shot_dir"/*.png

# The user's folders, as Linux paths (through the prefix) and as Windows paths.
user=$(basename "$(ls -d "$WINEPREFIX"/drive_c/users/*/ | grep -v '/Public/$' | head -n 1)")
profile=$WINEPREFIX/drive_c/users/$user
win_profile="C:\\users\\$user"
install_dir=$profile/AppData/Local/Programs/Vesparo
data_dir=$profile/Documents/Vesparo
programs_menu=$profile/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs
menu_link=$programs_menu/Vesparo!.lnk
startup_link=$programs_menu/StartUp/Vesparo!.lnk
win_exe="$win_profile\\AppData\\Local\\Programs\\Vesparo\\Vesparo.exe"
win_data="$win_profile\\Documents\\Vesparo\\"   # a folder property: with its backslash

# The helpers of the end-to-end scenarios (tray icons, the probe, menus, screenshots).
EXE=Vesparo.exe PROBE=$build/scripts/lib/e2e_probe.exe
SCEN_DIR=$work RUN_DIR=$work SHOT_DIR=$shot_dir
# shellcheck source=../../scripts/lib/e2e.sh
source "$root/scripts/lib/e2e.sh"

# --- verdicts ----------------------------------------------------------------------------------
passed=0 failed=0
# run_case NAME: runs case_NAME in a shell of its own (fail ends it) and counts its verdict.
run_case() {
  local start=$SECONDS rc
  ( SCENARIO=$1; set -uo pipefail; "case_$1" ) >"$work/$1.log" 2>&1
  rc=$?
  if [[ $rc -eq 0 ]]; then
    passed=$((passed + 1)); echo "ok   $1 ($((SECONDS - start)) s)"; cat "$work/$1.log"
  else
    failed=$((failed + 1)); echo "FAIL $1 ($((SECONDS - start)) s)"; sed 's/^/  | /' "$work/$1.log"
  fi
}

# --- helpers -----------------------------------------------------------------------------------
package_probe() { "$VESPARO_WINE" "$package_probe" "$@" </dev/null 2>/dev/null | tr -d '\r'; }
# key KEY TEXT: the value of the line "KEY=value" in TEXT.
key() { sed -n "s/^$1=//p" <<<"$2" | head -n 1; }

# msiexec ARGS...: Wine's msiexec, silent, with its log kept; sets MSI_EXIT.
msiexec() {
  local log_name="msiexec-$(date +%s%N).log"
  "$VESPARO_WINE" msiexec "$@" /qn /l*v "$(winepath_of "$work/$log_name")" </dev/null >/dev/null 2>&1
  MSI_EXIT=$?
  log "msiexec $* -> exit $MSI_EXIT ($log_name)"
}
winepath_of() { printf 'Z:%s\n' "${1//\//\\}"; }
install() { msiexec /i "$(winepath_of "$1")" "${@:2}"; [[ $MSI_EXIT == 0 ]] || fail "msiexec /i $(basename "$1") ${*:2} ended with $MSI_EXIT"; }

# The products Windows Installer holds for the program's upgrade code, "CODE VERSION" each.
products() { package_probe products "{$upgrade_code}" | sed -E 's/^product=(\S+) version=(\S+)$/\1 \2/'; }
# expect_one_program VERSION: one product, of VERSION, and one entry in the program list.
expect_one_program() {
  local list
  list=$(products)
  [[ $(grep -c . <<<"$list") == 1 && ${list#* } == "$1" ]] \
    || fail "installed products of the upgrade code: expected one, of version $1; got: ${list:-none}"
  list=$("$VESPARO_WINE" uninstaller --list </dev/null 2>/dev/null | tr -d '\r' | grep -c 'Vesparo!$')
  expect_eq "entries \"Vesparo!\" in the list of installed programs" 1 "$list"
  log "ok: one program installed, version $1"
}
# The shortcuts of the program anywhere in the user's Start menu, one per line.
program_links() { find -L "$programs_menu" -iname '*vesparo*' | sed "s|^$programs_menu/||" | sort; }
expect_links() {  # expect_links "EXPECTED LIST"
  expect_eq "the program's shortcuts in the Start menu" "$1" "$(program_links | tr '\n' ' ' | sed 's/ $//')"
}
BOTH_LINKS="StartUp/Vesparo!.lnk Vesparo!.lnk"
expect_installed_version() {
  local info; info=$(package_probe version "$win_exe")
  expect_eq "installed Vesparo.exe: file version" "$1.0" "$(key file "$info")"
  expect_eq "installed Vesparo.exe: FileVersion text" "$1" "$(key FileVersion "$info")"
}

# --- without Wine ------------------------------------------------------------------------------

case_packages() {
  local f
  for f in "$msi" "$zip64" "$zip32" "$next_msi" "$deb"; do
    [[ -s $f ]] || fail "missing package $f"
    log "ok: $(basename "$f") ($(stat -c %s "$f") bytes)"
  done
  unzip -q -o "$zip64" -d "$work/extracted/x64" && unzip -q -o "$zip32" -d "$work/extracted/win32" \
    || fail "a zip does not extract"
  (cd "$work/extracted" && msiextract -C msi "$msi" >/dev/null) || fail "msiextract cannot read the MSI"
  expect_eq "files in the MSI" "msi/Programs/Vesparo/Vesparo.exe msi/Programs/Vesparo/vesparo-temps.exe" \
    "$(cd "$work/extracted" && find msi -type f | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')"
}

# Each zip holds the program and LISEZMOI.txt, in French, code page 1252, CRLF line ends.
case_zips() {
  local arch zip names text words
  for arch in x64 win32; do
    zip=$dist/Vesparo-$version-$arch.zip
    names=$(unzip -Z1 "$zip" | LC_ALL=C sort | tr '\n' ' ')
    expect_eq "files of $(basename "$zip")" "LISEZMOI.txt Vesparo.exe vesparo-temps.exe " "$names"
    text=$work/extracted/$arch/LISEZMOI.txt
    [[ $(grep -c $'\r$' "$text") == "$(wc -l <"$text")" && $(tail -c 2 "$text" | od -An -tx1 | tr -d ' ') == 0d0a ]] \
      || fail "$arch LISEZMOI.txt: not every line ends with CR LF"
    iconv -f UTF-8 -t UTF-8 "$text" >/dev/null 2>&1 && fail "$arch LISEZMOI.txt reads as UTF-8: its accents are not code page 1252"
    iconv -f CP1252 -t UTF-8 "$text" >/dev/null || fail "$arch LISEZMOI.txt is not code page 1252 text"
    grep -q $'D\xe9marrer' "$text" || fail "$arch LISEZMOI.txt has no \"D\\xe9marrer\" (1252)"
    words="64 bits"; [[ $arch == win32 ]] && words="32 bits"
    for phrase in "Vesparo! $version - version portable ($words)" "info.ini" "mesures.txt" "Vesparo-$version-x64.msi" \
                  "vesparo-temps --help" "vesparo-temps --csv --fits"; do
      grep -qF "$phrase" "$text" || fail "$arch LISEZMOI.txt does not say \"$phrase\""
    done
    log "ok: $arch: Vesparo.exe, vesparo-temps.exe and LISEZMOI.txt (French, code page 1252, CRLF)"
  done
  cmp -s "$work/extracted/x64/Vesparo.exe" "$work/extracted/msi/Programs/Vesparo/Vesparo.exe" \
    || fail "the MSI's Vesparo.exe is not the 64-bit zip's"
  cmp -s "$work/extracted/x64/vesparo-temps.exe" "$work/extracted/msi/Programs/Vesparo/vesparo-temps.exe" \
    || fail "the MSI's vesparo-temps.exe is not the 64-bit zip's"
  log "ok: the MSI installs the very programs of the 64-bit zip"
}

# Both programs: GUI subsystem, the right machine, imports from Windows' own DLLs only, and
# neither OLE nor SetDefaultDllDirectories among them.
case_executables() {
  local arch exe dump dll format
  # Windows' own DLLs a program like this one may use; anything else would have to ship beside it.
  local system_dlls=" kernel32.dll user32.dll gdi32.dll shell32.dll advapi32.dll comctl32.dll comdlg32.dll msvcrt.dll ole32.dll oleaut32.dll shlwapi.dll version.dll winmm.dll "
  for arch in x64 win32; do
    exe=$work/extracted/$arch/Vesparo.exe
    dump=$(objdump -p "$exe") || fail "objdump cannot read the $arch program"
    format=pei-x86-64; [[ $arch == win32 ]] && format=pei-i386
    grep -q "file format $format\$" <<<"$dump" || fail "$arch program: not $format: $(grep -m1 'file format' <<<"$dump")"
    if [[ $arch == win32 ]]; then
      grep -qE '^Magic[[:space:]]+010b[[:space:]]+\(PE32\)' <<<"$dump" || fail "win32 program: not a PE32 (32-bit) image"
      grep -qx $'\t32 bit words' <<<"$dump" || fail "win32 program: not marked for 32-bit words"
    fi
    grep -qE '^Subsystem[[:space:]]+00000002[[:space:]]+\(Windows GUI\)' <<<"$dump" \
      || fail "$arch program: not a Windows GUI program: $(grep -m1 '^Subsystem' <<<"$dump")"
    local dlls=()
    mapfile -t dlls < <(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$dump" | tr 'A-Z' 'a-z' | sort -u)
    [[ ${#dlls[@]} -gt 0 ]] || fail "$arch program: no imports found"
    for dll in "${dlls[@]}"; do
      [[ $system_dlls == *" $dll "* ]] || fail "$arch program imports $dll, which is not one of Windows' own DLLs"
    done
    # Looked up at run time, never imported: SetDefaultDllDirectories is missing from Windows XP
    # and from Vista and 7 without their update (the program would not start there at all), and
    # OLE is loaded at the first link opened, by its full path, to keep it out of the resident size;
    # the common controls library is loaded by the first dialog, never at start-up.
    [[ " ${dlls[*]} " == *" ole32.dll "* ]] && fail "$arch program imports ole32.dll"
    [[ " ${dlls[*]} " == *" comctl32.dll "* ]] && fail "$arch program imports comctl32.dll at start-up"
    grep -qw SetDefaultDllDirectories <<<"$dump" && fail "$arch program imports SetDefaultDllDirectories"
    log "ok: $arch: $format, Windows GUI, imports ${dlls[*]}, none of ole32.dll, comctl32.dll, SetDefaultDllDirectories"
  done
  # The console programs: a console subsystem, the right machine, Windows' own DLLs only.
  for arch in x64 win32; do
    exe=$work/extracted/$arch/vesparo-temps.exe
    dump=$(objdump -p "$exe") || fail "objdump cannot read the $arch console program"
    format=pei-x86-64; [[ $arch == win32 ]] && format=pei-i386
    grep -q "file format $format\$" <<<"$dump" || fail "$arch console program: not $format"
    grep -qE '^Subsystem[[:space:]]+00000003[[:space:]]+\(Windows CUI\)' <<<"$dump" \
      || fail "$arch console program: not a console program: $(grep -m1 '^Subsystem' <<<"$dump")"
    local dlls=()
    mapfile -t dlls < <(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$dump" | tr 'A-Z' 'a-z' | sort -u)
    for dll in "${dlls[@]}"; do
      [[ $system_dlls == *" $dll "* ]] || fail "$arch console program imports $dll, which is not one of Windows' own DLLs"
    done
    log "ok: $arch: vesparo-temps.exe, $format, Windows console, imports ${dlls[*]}"
  done
}

# The Debian package: installed with dpkg, run from PATH, its manual page found, removed.
case_deb() {
  local sudo=() info
  [[ $(id -u) -eq 0 ]] || sudo=(sudo)
  info=$(dpkg-deb --info "$deb") || fail "dpkg-deb cannot read $deb"
  grep -q "^ Package: vesparo-temps$" <<<"$info" || fail "the package is not named vesparo-temps"
  grep -q "^ Version: $version$" <<<"$info" || fail "the package's version is not $version"
  expect_eq "files of the package" "./usr/bin/vesparo-temps ./usr/share/doc/vesparo-temps/copyright ./usr/share/man/man1/vesparo-temps.1.gz" \
    "$(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ { print $6 }' | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')"
  dpkg-query -W vesparo-temps >/dev/null 2>&1 && fail "vesparo-temps is installed already: remove it first"
  "${sudo[@]}" dpkg -i "$deb" >"$work/dpkg-install.log" 2>&1 || fail "dpkg -i failed: $(tail -n 5 "$work/dpkg-install.log")"
  local found output status
  found=$(command -v vesparo-temps)
  output=$(cd "$work" && vesparo-temps --csv --ra 88.7929 --dec 7.40694 2451596.4); status=$?
  local page; page=$(man -w vesparo-temps 2>/dev/null)
  local text; text=$(MANWIDTH=80 man vesparo-temps 2>/dev/null | col -b 2>/dev/null | head -n 20)
  "${sudo[@]}" dpkg -r vesparo-temps >"$work/dpkg-remove.log" 2>&1 || fail "dpkg -r failed"
  expect_eq "the installed command" "/usr/bin/vesparo-temps" "$found"
  expect_eq "its exit status" 0 "$status"
  expect_eq "its header" "source,instant_utc,jd_utc,hjd_utc,bjd_tdb,calendar" "$(head -n 1 <<<"$output")"
  [[ $(sed -n 2p <<<"$output") == 2451596.4,2000-02-21T21:36:00.000,2451596.400000000,2451596.4024224* ]] \
    || fail "its row: $(sed -n 2p <<<"$output")"
  expect_eq "its manual page" "/usr/share/man/man1/vesparo-temps.1.gz" "$page"
  grep -q "jours juliens, HJD et BJD exacts" <<<"$text" || fail "man vesparo-temps does not show the French page: $text"
  [[ -z $(command -v vesparo-temps) && ! -e /usr/share/man/man1/vesparo-temps.1.gz ]] || fail "removal left the command or its page"
  log "ok: $(basename "$deb") installed, vesparo-temps run from PATH, its French manual page shown, removed"
}

# Both programs carry the manifest and the version, the 32-bit one included (it cannot run here).
case_program_resources() {
  local arch exe fixed
  for arch in x64 win32; do
    exe=$work/extracted/$arch/Vesparo.exe
    for needle in 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' \
                  '<dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true</dpiAware>' \
                  '<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>' \
                  '<activeCodePage xmlns="http://schemas.microsoft.com/SMI/2019/WindowsSettings">fr-FR</activeCodePage>' \
                  "name=\"Vesparo\" version=\"$version.0\""; do
      grep -qF "$needle" "$exe" || fail "$arch program: its manifest lacks $needle"
    done
    # VS_FIXEDFILEINFO: the signature FEEF04BD, then the file version's two double words.
    fixed=$(python3 - "$exe" <<'EOF'
import struct, sys
data = open(sys.argv[1], 'rb').read()
at = data.find(struct.pack('<I', 0xFEEF04BD))
if at < 0:
    sys.exit('no VS_FIXEDFILEINFO')
ms, ls = struct.unpack_from('<II', data, at + 8)
print('%d.%d.%d.%d' % (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF))
EOF
    ) || fail "$arch program: no version information"
    expect_eq "$arch program: file version" "$version.0" "$fixed"
  done
}

# msi_rows TABLE COLUMN...: the named columns of every row of TABLE, tab-separated, sorted.
msi_rows() {
  local table=$1; shift
  msiinfo export "$msi" "$table" | tr -d '\r' | awk -F'\t' -v want="$*" '
    NR == 1 { n = split(want, names, " "); for (i = 1; i <= NF; i++) col[$i] = i; next }
    NR <= 3 { next }
    { line = ""; for (i = 1; i <= n; i++) line = line (i > 1 ? "\t" : "") $(col[names[i]]); print line }' \
  | sort
}
# expect_rows WHAT ACTUAL EXPECTED: both as lines, with "|" standing for a tab in EXPECTED.
expect_rows() {
  local want; want=$(tr '|' '\t' <<<"$3" | sort)
  [[ $2 == "$want" ]] || fail "$1: expected
$want
got
$2"
  log "ok: $1"
}

# The MSI's tables: a per-user package of one file, its folders, shortcuts, features, the
# Startup condition, the upgrade rules, and nothing that could remove the user's files.
case_msi_tables() {
  local info
  info=$(msiinfo suminfo "$msi")
  grep -q '^Template: x64;1036$' <<<"$info" || fail "summary: template is not x64;1036: $(grep Template <<<"$info")"
  local source; source=$(sed -n 's/^Source: \([0-9]*\).*/\1/p' <<<"$info")
  (( (source & 8) != 0 )) || fail "summary: the package asks for elevated rights (Source $source lacks 8)"
  expect_eq "summary: author (1252)" $'L\'\xe9quipe Vesparo!' "$(LC_ALL=C sed -n 's/^Author: //p' <<<"$info")"
  log "ok: summary: x64, French, no elevation (Source $source)"

  expect_rows "properties" "$(msi_rows Property Property Value | grep -E '^(ProductName|ProductVersion|ProductLanguage|Manufacturer|UpgradeCode|ALLUSERS|MSIINSTALLPERUSER|DEMARRAGE)\b')" "\
ProductName|Vesparo!
ProductVersion|$version
ProductLanguage|1036
Manufacturer|L'équipe Vesparo!
UpgradeCode|{$upgrade_code}"
  expect_rows "files" "$(msi_rows File FileName Component_)" "Vesparo.exe|ProgramFile
vesparo-temps.exe|TempsFile"
  expect_rows "folders" "$(msi_rows Directory Directory Directory_Parent DefaultDir | grep -v '^TARGETDIR')" "\
INSTALLDIR|UserProgramsFolder|Vesparo
UserProgramsFolder|LocalAppDataFolder|Programs
LocalAppDataFolder|TARGETDIR|.
DATADIR|PersonalFolder|Vesparo
PersonalFolder|TARGETDIR|.
ProgramMenuFolder|TARGETDIR|.
StartupFolder|ProgramMenuFolder|."
  expect_rows "shortcuts" "$(msi_rows Shortcut Directory_ Name Target WkDir Component_)" "\
ProgramMenuFolder|Vesparo!|[INSTALLDIR]Vesparo.exe|DATADIR|StartMenuShortcut
StartupFolder|Vesparo!|[INSTALLDIR]Vesparo.exe|DATADIR|StartupShortcut"
  expect_rows "features" "$(msi_rows Feature Feature Level)" "Program|1
Startup|1"
  expect_rows "components of the features" "$(msi_rows FeatureComponents Feature_ Component_)" "\
Program|ProgramFile
Program|TempsFile
Program|DataFolder
Program|StartMenuShortcut
Startup|StartupShortcut"
  expect_rows "the Startup feature's condition" "$(msi_rows Condition Feature_ Level Condition)" \
    'Startup|0|DEMARRAGE="0" OR (NOT DEMARRAGE AND VESPARO_INSTALLE AND NOT VESPARO_DEMARRAGE)'
  expect_rows "what the installed version left" "$(msi_rows RegLocator Signature_ Root Key Name)" "\
SearchInstalled|1|Software\\Vesparo\\Installation|Programme
SearchStartup|1|Software\\Vesparo\\Installation|Demarrage"
  # Older versions are found and removed (no feature migration); newer ones only detected.
  expect_rows "upgrade rules" "$(msi_rows Upgrade VersionMin VersionMax Attributes ActionProperty)" "\
|$version|0|WIX_UPGRADE_DETECTED
$version||2|WIX_DOWNGRADE_DETECTED"
  msi_rows LaunchCondition Condition | grep -qx 'NOT WIX_DOWNGRADE_DETECTED' \
    || fail "no launch condition refuses a downgrade"
  local order
  order=$(msi_rows InstallExecuteSequence Sequence Action | sort -n \
    | awk -F'\t' '$2 == "RemoveExistingProducts" || $2 == "InstallInitialize" { printf "%s ", $2 }')
  expect_eq "the older version goes before the new one is installed" "RemoveExistingProducts InstallInitialize " "$order"
  # Registry values all in the user's hive (root 1); folders: one made, none emptied.
  expect_eq "registry roots" "1" "$(msi_rows Registry Root | sort -u | tr '\n' ' ' | sed 's/ $//')"
  expect_rows "folders made" "$(msi_rows CreateFolder Directory_ Component_)" "DATADIR|DataFolder"
  expect_rows "files and folders removed" "$(msi_rows RemoveFile Component_ FileName DirProperty InstallMode)" \
    "ProgramFile||INSTALLDIR|2"
  # The "Apps" entry shows the program's icon file, every size of it, not a copy of the program.
  expect_rows "the Apps entry's icon" "$(msi_rows Property Property Value | grep '^ARPPRODUCTICON\b')" \
    "ARPPRODUCTICON|Vesparo.ico"
  # Exporting a table of streams writes each stream into a folder named after the table, in the
  # current folder: keep that in the session's.
  mkdir -p "$work/icon"
  expect_rows "icons" "$(msi=$(realpath "$msi"); cd "$work/icon" && msi_rows Icon Name)" "Vesparo.ico"
  msiinfo extract "$msi" Icon.Vesparo.ico >"$work/icon/Vesparo.ico" \
    || fail "cannot read the icon Vesparo.ico from the package"
  cmp -s "$work/icon/Vesparo.ico" "$root/res/vesparo.ico" || fail "the package's icon is not res/vesparo.ico"
  log "ok: the package's icon is the program's icon file ($(stat -c %s "$work/icon/Vesparo.ico") bytes)"
}

# --- in Wine -----------------------------------------------------------------------------------

case_install() {
  install "$msi"
  expect_eq "files in the program's folder" "Vesparo.exe vesparo-temps.exe" "$(LC_ALL=C ls "$install_dir" 2>&1 | tr '\n' ' ' | sed 's/ $//')"
  cmp -s "$install_dir/Vesparo.exe" "$work/extracted/x64/Vesparo.exe" || fail "the installed Vesparo.exe is not the packaged one"
  [[ -d $data_dir ]] || fail "no folder Documents\\Vesparo"
  expect_eq "files in Documents\\Vesparo" "" "$(ls -A "$data_dir")"
  # Documents is a link to HOME: the folder is where the user finds it from Linux too.
  [[ -d $HOME/Vesparo ]] || fail "Documents\\Vesparo is not in the user's documents (HOME)"
  expect_links "$BOTH_LINKS"
  expect_one_program "$version"
}

case_shortcuts() {
  local link info
  for link in "$menu_link" "$startup_link"; do
    info=$(package_probe link "$(winepath_of "$link")")
    [[ -n $(key target "$info") ]] || fail "cannot read $link: $info"
    expect_eq "${link#"$programs_menu/"}: target" "$win_exe" "$(key target "$info")"
    expect_eq "${link#"$programs_menu/"}: working folder" "$win_data" "$(key workdir "$info")"
    expect_eq "${link#"$programs_menu/"}: description (1252)" \
      $'Jour julien, jour d\xe9cimal et comptes rendus d\'observation' "$(key description "$info")"
  done
}

case_version_info() {
  local info; info=$(package_probe version "$win_exe")
  local want
  while IFS='|' read -r name want; do
    expect_eq "version information: $name" "$want" "$(key "$name" "$info")"
  done <<EOF
file|$version.0
product|$version.0
filetype|1
translation|040c04e4
ProductName|Vesparo!
FileVersion|$version
ProductVersion|$version
FileDescription|Vesparo! : jours juliens et comptes rendus d'observation
OriginalFilename|Vesparo.exe
EOF
  expect_eq "version information: CompanyName (1252)" $'L\'\xe9quipe Vesparo!' "$(key CompanyName "$info")"
  [[ $(key Comments "$info") == *$'en jours d\xe9cimaux'* ]] \
    || fail "version information: Comments has no \"jours d\\xe9cimaux\" in code page 1252: $(key Comments "$info")"
  log "ok: version information: French comments in code page 1252"
}

# The Start-menu shortcut starts the program in Documents\Vesparo: its icon docks, and the
# conversion dialog, opened with a double-click, writes "./info.ini" there.
case_start_from_shortcut() {
  start_tray_host "$work/trayer.log"
  local started=$?
  remember_pid "$TRAY_HOST_PID"
  (( started == 0 )) || fail "the tray host did not start"
  xdotool mousemove 0 0
  local before; before=$(tray_icons)
  # Started from another folder: the working folder must come from the shortcut.
  mkdir -p "$work/elsewhere"
  ( cd "$work/elsewhere" && exec "$VESPARO_WINE" start /wait /unix "$menu_link" ) </dev/null >"$work/program.out" 2>&1 &
  PROGRAM_PID=$!
  remember_pid "$PROGRAM_PID"
  PROGRAM_ICON=$(wait_new_icon "$before" 20) || fail "no icon docked within 20 s of opening the shortcut"
  in_tray_host "$PROGRAM_ICON" || fail "the icon is not docked in the tray host"
  PROGRAM_WINPID=$(program_winpids | head -n 1)
  [[ -n $PROGRAM_WINPID ]] || fail "no Vesparo.exe process"
  log "ok: the icon is docked ($(screenshot_icon installed-tray-icon "$PROGRAM_ICON"))"
  open_conversion_by_double_click "$PROGRAM_ICON" "$PROGRAM_WINPID"
  local record=$CONVERSION_RECORD
  for _ in $(seq 50); do [[ -f $data_dir/info.ini ]] && break; sleep 0.1; done
  [[ -f $data_dir/info.ini ]] || fail "the program wrote no info.ini in Documents\\Vesparo"
  [[ ! -e $work/elsewhere/info.ini ]] || fail "the program wrote info.ini where the shortcut was opened from"
  log "ok: info.ini is in Documents\\Vesparo ($(screenshot_window installed-conversion "$record"))"
  press_keys Escape
  probe wait-gone --pid "$PROGRAM_WINPID" --visible --title-prefix "$CONVERSION_TITLE_PREFIX" --timeout 5000 >/dev/null \
    || fail "Escape did not close the conversion dialog"
  open_tray_menu "$PROGRAM_ICON" "$PROGRAM_WINPID"
  click_menu_item "$MENU_RECORD" "Quitter"
  wait_program_exit "$PROGRAM_PID" 10 || fail "the program still runs 10 s after \"Quitter\""
  expect_eq "exit code of the program started by the shortcut" 0 "$PROGRAM_EXIT"
  wait_icon_gone "$PROGRAM_ICON" 5 || fail "the icon stayed after \"Quitter\""
}

case_same_version_again() {
  install "$msi"
  expect_one_program "$version"
  expect_links "$BOTH_LINKS"
  expect_eq "files in the program's folder" "Vesparo.exe vesparo-temps.exe" "$(LC_ALL=C ls "$install_dir" | tr '\n' ' ' | sed 's/ $//')"
}

# The next version replaces this one in place; the observer's files stay as they were.
case_upgrade() {
  [[ -f $data_dir/info.ini ]] || printf '[INFO]\r\nObservateur=Test\r\n' >"$data_dir/info.ini"
  printf 'RR Lyr 000221.900 2451596.400 11.2I J\xe9r\xf4me\r\n' >>"$data_dir/mesures.txt"
  cp "$data_dir/info.ini" "$data_dir/mesures.txt" "$work/"
  install "$next_msi"
  expect_one_program "$next"
  expect_installed_version "$next"
  expect_links "$BOTH_LINKS"
  expect_eq "files in the program's folder" "Vesparo.exe vesparo-temps.exe" "$(LC_ALL=C ls "$install_dir" | tr '\n' ' ' | sed 's/ $//')"
  cmp -s "$data_dir/info.ini" "$work/info.ini" && cmp -s "$data_dir/mesures.txt" "$work/mesures.txt" \
    || fail "the upgrade changed info.ini or mesures.txt"
  log "ok: info.ini and mesures.txt untouched"
}

case_older_version_refused() {
  msiexec /i "$(winepath_of "$msi")"
  [[ $MSI_EXIT != 0 ]] || fail "installing $version over $next succeeded"
  expect_one_program "$next"
  expect_installed_version "$next"
}

# Removal takes the program, its shortcuts and its registry values; never the observer's files.
case_uninstall() {
  msiexec /x "$(winepath_of "$next_msi")"
  [[ $MSI_EXIT == 0 ]] || fail "msiexec /x ended with $MSI_EXIT"
  [[ ! -e $install_dir ]] || fail "the program's folder is still there: $(ls -A "$install_dir")"
  expect_links ""
  expect_eq "installed products" "" "$(products)"
  "$VESPARO_WINE" reg query 'HKCU\Software\Vesparo' </dev/null >/dev/null 2>&1 \
    && fail "HKCU\\Software\\Vesparo is still there"
  cmp -s "$data_dir/info.ini" "$work/info.ini" && cmp -s "$data_dir/mesures.txt" "$work/mesures.txt" \
    || fail "removal changed or deleted info.ini or mesures.txt: $(ls -A "$data_dir" 2>&1)"
  log "ok: info.ini and mesures.txt untouched in Documents\\Vesparo"
}

# DEMARRAGE switches the Startup shortcut; an upgrade without it keeps the installed choice.
case_startup_property() {
  local first second want
  while IFS='|' read -r first second want; do
    install "$msi" $first
    [[ $first == DEMARRAGE=0 ]] && expect_links "Vesparo!.lnk"
    install "$next_msi" $second
    expect_links "$want"
    expect_one_program "$next"
    msiexec /x "$(winepath_of "$next_msi")"
    expect_links ""
    log "ok: $version ${first:-(no property)}, then $next ${second:-(no property)}: ${want:-no shortcut}"
  done <<EOF
DEMARRAGE=0||Vesparo!.lnk
DEMARRAGE=0|DEMARRAGE=1|$BOTH_LINKS
|DEMARRAGE=0|Vesparo!.lnk
EOF
  cmp -s "$data_dir/mesures.txt" "$work/mesures.txt" || fail "mesures.txt changed"
}

# The zip's console program under Wine on a CSV of instants (a star, standard input, a bad
# line): the same bytes as the Linux program's, but for Windows' CR LF line ends (ISO instants,
# whose rows are ASCII: the Windows program writes a redirected stream in the console's code
# page, the Linux one in UTF-8).
case_console_program() {
  local instants=$work/instants.csv linux=$root/build/release/commandline/vesparo-temps
  printf '2000-02-21T21:36:00\n2000-02-21T21:40:00\n2000-02-21T21:4O:00\n2000-02-21 21:44:30.5\n' >"$instants"
  "$VESPARO_WINE" "$work/extracted/x64/vesparo-temps.exe" --csv --ra 05:55:10.3 --dec +07:24:25 - \
    <"$instants" >"$work/console.csv" 2>"$work/console.err"
  local status=$?
  expect_eq "its exit status (a bad line)" 1 "$status"
  grep -q '^vesparo-temps: -:3: ' "$work/console.err" || fail "the bad line is not named: $(cat "$work/console.err")"
  [[ -x $linux ]] || fail "no Linux program to compare with ($linux)"
  "$linux" --csv --ra 05:55:10.3 --dec +07:24:25 - <"$instants" >"$work/linux.csv" 2>/dev/null
  expect_eq "rows" 4 "$(wc -l <"$work/console.csv")"
  cmp -s <(tr -d '\r' <"$work/console.csv") "$work/linux.csv" \
    || fail "the Windows program's CSV differs from the Linux program's: $(diff <(tr -d '\r' <"$work/console.csv") "$work/linux.csv")"
  log "ok: vesparo-temps.exe converted the instants under Wine, byte for byte as on Linux"
}

for c in packages zips executables program_resources msi_tables deb console_program \
         install shortcuts version_info start_from_shortcut same_version_again upgrade \
         older_version_refused uninstall startup_property; do
  run_case "$c"
done
end_pids=$(cat "$work/pids" 2>/dev/null)
for pid in $end_pids; do kill "$pid" 2>/dev/null; done
echo "screenshots: $shot_dir"
echo "package: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
