#!/usr/bin/env bash
# package.sh [--version X.Y.Z] [--output DIR] [--msi-only]
# Makes the packages of Vesparo! under out/dist/ (or DIR):
#   Vesparo-<version>-x64.msi    per-user Windows Installer package, from packaging/Vesparo.wxs
#   Vesparo-<version>-x64.zip    the portable 64-bit programs and LISEZMOI.txt
#   Vesparo-<version>-win32.zip  the portable 32-bit programs and LISEZMOI.txt
#   vesparo-temps_<version>_<arch>.deb  the command-line program for Debian, with its manual page
# Each Windows package holds Vesparo.exe and the console program vesparo-temps.exe.
# The version is the one in the file VERSION, and the programs come from the project's builds
# build/win64 and build/i686 (only the program is built, not the tests). --version makes another
# version, built in folders of its own (build/package-<version>-<arch>), as the installer test
# does to make a later one; --msi-only makes the MSI alone.
# Prints the path of each package made.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${VESPARO_JOBS:-$(nproc)}

version=$(head -n 1 "$root/VERSION")
output=$root/out/dist
msi_only=
while [[ $# -gt 0 ]]; do
  case $1 in
    --version) version=$2; shift 2 ;;
    --output) output=$(realpath -m "$2"); shift 2 ;;
    --msi-only) msi_only=1; shift ;;
    *) echo "usage: scripts/package.sh [--version X.Y.Z] [--output DIR] [--msi-only]" >&2; exit 2 ;;
  esac
done
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || { echo "package.sh: bad version '$version'" >&2; exit 2; }

"$root/scripts/install-packages.sh"

# build_program ARCH: builds Vesparo.exe and vesparo-temps.exe of $version for ARCH (win64 or
# i686); prints the path of Vesparo.exe (vesparo-temps.exe is in commandline/ of the same folder).
# The file's version uses the project's own build folders, configured as scripts/build.sh does;
# any other version gets a program-only build folder with the version given to CMake.
build_program() {
  local arch=$1 dir
  local options=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-$2.cmake")
  if [[ $version == "$(head -n 1 "$root/VERSION")" ]]; then
    dir=$root/build/$arch
  else
    dir=$root/build/package-$version-$arch
    options+=(-DVESPARO_TESTS=OFF -DVESPARO_VERSION="$version")
  fi
  mkdir -p "$root/build"
  (
    flock 9   # the same lock as scripts/build.sh: one build of a folder at a time
    if [[ ! -f $dir/build.ninja ]]; then
      cmake -S "$root" -B "$dir" -G Ninja -Wno-dev "${options[@]}" >/dev/null
    fi
    cmake --build "$dir" -j "$jobs" --target Vesparo vesparo-temps >&2
  ) 9>"$root/build/.$arch.lock"
  echo "$dir/Vesparo.exe"
}

stage=$root/build/package-stage/$version
rm -rf "$stage"
mkdir -p "$stage" "$output"

# --- the MSI -----------------------------------------------------------------------------------
exe64=$(build_program win64 x86_64)
mkdir -p "$stage/msi"
cp "$exe64" "$stage/msi/Vesparo.exe"
cp "$(dirname "$exe64")/commandline/vesparo-temps.exe" "$stage/msi/vesparo-temps.exe"
cp "$root/res/vesparo.ico" "$stage/msi/Vesparo.ico"
msi=$output/Vesparo-$version-x64.msi
# One product code per version, whoever builds it: a rebuilt package of an installed version is
# then that same product, never a second copy beside it.
# Derived from the upgrade code, which stays the same for every version of the program.
upgrade_code=$(sed -n 's/.*UpgradeCode="\([^"]*\)".*/\1/p' "$root/packaging/Vesparo.wxs")
product_code=$(python3 -c 'import sys, uuid; print(str(uuid.uuid5(uuid.UUID(sys.argv[1]), sys.argv[2])).upper())' \
  "$upgrade_code" "$version")
# wixl reads the files a package holds relative to the folder it runs in.
(cd "$stage/msi" && wixl --arch x64 -D Version="$version" -D ProductCode="$product_code" \
  -D ExeFile=Vesparo.exe -D TempsExeFile=vesparo-temps.exe -D IconFile=Vesparo.ico -o "$stage/msi/Vesparo.msi" "$root/packaging/Vesparo.wxs")
# What wixl cannot say (see packaging/Vesparo.wxs):
#  - the summary's languages: French, as the product's; and its author in code page 1252, the
#    summary's own (wixl writes it in UTF-8);
#  - the Startup feature's condition on DEMARRAGE and on what the installed version had;
#  - no migration of feature states by Windows Installer (the registry remembers the choice).
msibuild "$stage/msi/Vesparo.msi" -s "Vesparo! $version" "$(iconv -f UTF-8 -t CP1252 <<<"L'équipe Vesparo!")" "x64;1036"
printf '%s\r\n' $'Feature_\tLevel\tCondition' $'s38\ti2\tS255' $'Condition\tFeature_\tLevel' \
  $'Startup\t0\tDEMARRAGE="0" OR (NOT DEMARRAGE AND VESPARO_INSTALLE AND NOT VESPARO_DEMARRAGE)' \
  >"$stage/msi/Condition.idt"
msibuild "$stage/msi/Vesparo.msi" -i "$stage/msi/Condition.idt"
# The Upgrade table's key includes its Attributes column, so the row is rewritten, not updated:
# 1 (msidbUpgradeAttributesMigrateFeatures) becomes 0 on the row that finds older versions.
msiinfo export "$stage/msi/Vesparo.msi" Upgrade \
  | awk -F'\t' 'BEGIN { OFS = "\t" } { sub(/\r$/, "") }
                NR > 3 && $7 == "WIX_UPGRADE_DETECTED" { $5 = 0 } { printf "%s\r\n", $0 }' \
  >"$stage/msi/Upgrade.idt"
msibuild "$stage/msi/Vesparo.msi" -i "$stage/msi/Upgrade.idt"
mv "$stage/msi/Vesparo.msi" "$msi"
echo "$msi"
[[ -n $msi_only ]] && exit 0

# --- the Debian package of the command-line program ----------------------------------------------
# vesparo-temps built natively and optimised (scripts/build.sh release), its French manual page,
# the copyright note; the dependencies from the libraries it links (dpkg-shlibdeps).
make_deb() {
  VESPARO_JOBS=$jobs "$root/scripts/build.sh" release >&2
  local arch program=$root/build/release/commandline/vesparo-temps
  arch=$(dpkg --print-architecture)
  local dir=$stage/deb/vesparo-temps deb=$output/vesparo-temps_${version}_$arch.deb
  mkdir -p "$dir/DEBIAN" "$dir/usr/bin" "$dir/usr/share/man/man1" "$dir/usr/share/doc/vesparo-temps"
  install -m 0755 "$program" "$dir/usr/bin/vesparo-temps"
  strip --strip-unneeded "$dir/usr/bin/vesparo-temps"
  sed "s/@VERSION@/$version/g" "$root/commandline/vesparo-temps.1" | gzip -9n >"$dir/usr/share/man/man1/vesparo-temps.1.gz"
  printf '%s\n' "vesparo-temps, part of Vesparo! $version." "Copyright: L'équipe Vesparo!" \
    "The leap-second table is generated from the IERS list shipped in Debian's tzdata; the Earth's" \
    "positions from the published VSOP87 series (Bretagnon and Francou, 1988)." \
    >"$dir/usr/share/doc/vesparo-temps/copyright"
  # dpkg-shlibdeps reads the package's name from a debian/control of its own.
  local shlibs=$stage/deb/shlibs
  mkdir -p "$shlibs/debian"
  printf 'Source: vesparo-temps\n\nPackage: vesparo-temps\nArchitecture: any\n' >"$shlibs/debian/control"
  local depends
  depends=$(cd "$shlibs" && dpkg-shlibdeps -O "$dir/usr/bin/vesparo-temps" 2>/dev/null | sed -n 's/^shlibs:Depends=//p')
  cat >"$dir/DEBIAN/control" <<CONTROL
Package: vesparo-temps
Version: $version
Architecture: $arch
Maintainer: L'équipe Vesparo! <vesparo@example.org>
Depends: $depends
Section: science
Priority: optional
Installed-Size: $(du -sk "$dir/usr" | cut -f1)
Description: exact Julian dates, HJD and BJD of observation times and FITS files
 vesparo-temps gives the Julian date (UTC) of observation instants (ISO 8601 dates,
 Julian days, a stream of them on standard input, or the mid-exposure times of FITS
 headers) and, for a star, its heliocentric (HJD, UTC) and barycentric (BJD, TDB)
 Julian dates, geocentric, within a millisecond of astropy's; the AUDE report line
 of each. Messages and manual page in French.
CONTROL
  rm -f "$deb"
  dpkg-deb --root-owner-group -Zxz --build "$dir" "$deb" >/dev/null
  echo "$deb"
}
make_deb

# --- the portable zips -------------------------------------------------------------------------
# make_zip ARCH_NAME EXE WORDS: the program and its LISEZMOI.txt (code page 1252, CRLF) at the
# top of the archive, where Windows' "Extract all" puts them into one folder.
make_zip() {
  local name=$1 exe=$2 words=$3 dir=$stage/$1 zip=$output/Vesparo-$version-$1.zip
  mkdir -p "$dir"
  cp "$exe" "$dir/Vesparo.exe"
  cp "$(dirname "$exe")/commandline/vesparo-temps.exe" "$dir/vesparo-temps.exe"
  sed -e "s/@VERSION@/$version/g" -e "s/@ARCH@/$words/g" "$root/packaging/LISEZMOI.txt" \
    | iconv -f UTF-8 -t CP1252 | sed 's/$/\r/' >"$dir/LISEZMOI.txt"
  rm -f "$zip"
  (cd "$dir" && zip -q -X "$zip" Vesparo.exe vesparo-temps.exe LISEZMOI.txt)
  echo "$zip"
}
make_zip x64 "$exe64" "64 bits"
make_zip win32 "$(build_program i686 i686)" "32 bits"
