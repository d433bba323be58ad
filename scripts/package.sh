#!/usr/bin/env bash
# package.sh [--version X.Y.Z] [--output DIR] [--msi-only]
# Makes the Windows packages of Vesparo! under out/dist/ (or DIR):
#   Vesparo-<version>-x64.msi    per-user Windows Installer package, from packaging/Vesparo.wxs
#   Vesparo-<version>-x64.zip    the portable 64-bit program and LISEZMOI.txt
#   Vesparo-<version>-win32.zip  the portable 32-bit program and LISEZMOI.txt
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

# build_program ARCH: builds Vesparo.exe of $version for ARCH (win64 or i686); prints its path.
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
    cmake --build "$dir" -j "$jobs" --target Vesparo >&2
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
  -D ExeFile=Vesparo.exe -D IconFile=Vesparo.ico -o "$stage/msi/Vesparo.msi" "$root/packaging/Vesparo.wxs")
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

# --- the portable zips -------------------------------------------------------------------------
# make_zip ARCH_NAME EXE WORDS: the program and its LISEZMOI.txt (code page 1252, CRLF) at the
# top of the archive, where Windows' "Extract all" puts them into one folder.
make_zip() {
  local name=$1 exe=$2 words=$3 dir=$stage/$1 zip=$output/Vesparo-$version-$1.zip
  mkdir -p "$dir"
  cp "$exe" "$dir/Vesparo.exe"
  sed -e "s/@VERSION@/$version/g" -e "s/@ARCH@/$words/g" "$root/packaging/LISEZMOI.txt" \
    | iconv -f UTF-8 -t CP1252 | sed 's/$/\r/' >"$dir/LISEZMOI.txt"
  rm -f "$zip"
  (cd "$dir" && zip -q -X "$zip" Vesparo.exe LISEZMOI.txt)
  echo "$zip"
}
make_zip x64 "$exe64" "64 bits"
make_zip win32 "$(build_program i686 i686)" "32 bits"
