#!/usr/bin/env bash
# build.sh [native|win64|i686|fuzz|bench|release|soak]...   (default: win64)
# Configures (once) and builds one or more of the project's builds under build/<name>:
#   native  Linux g++, the pure modules and their tests, with ASan and UBSan
#   win64   mingw-w64 x86_64: the program and every test (tests run under Wine)
#   i686    mingw-w64 i686: the 32-bit program; compiled and linked only (cannot run here)
#   fuzz    Linux clang, the libFuzzer targets with ASan and UBSan
#   bench   Linux g++ optimised, the benchmarks
#   release Linux g++ optimised, no tests: the vesparo-temps of the Debian package
#   soak    mingw-w64 x86_64: the soak programs (VesparoSoak.exe, VesparoLeak.exe) and the probe,
#           for bench/soak.sh only
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${VESPARO_JOBS:-$(nproc)}

configure_and_build() {  # configure_and_build NAME CMAKE_ARGS... (TARGETS: only these targets)
  local name=$1 targets=${TARGETS:-}; shift
  local dir=$root/build/$name
  mkdir -p "$root/build"
  # Several people may build the same tree at once: one build of a directory at a time.
  (
    flock 9
    if [[ ! -f $dir/build.ninja ]]; then
      cmake -S "$root" -B "$dir" -G Ninja -Wno-dev "$@" >/dev/null
    fi
    cmake --build "$dir" -j "$jobs" ${targets:+--target $targets}
  ) 9>"$root/build/.$name.lock"
}

[[ $# -gt 0 ]] || set -- win64
for build in "$@"; do
  case $build in
    native) configure_and_build native -DCMAKE_BUILD_TYPE=Debug -DVESPARO_SANITIZE=ON ;;
    win64)  configure_and_build win64 -DCMAKE_BUILD_TYPE=Release \
              -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" ;;
    i686)   configure_and_build i686 -DCMAKE_BUILD_TYPE=Release \
              -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-i686.cmake" ;;
    fuzz)   configure_and_build fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
              -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DVESPARO_FUZZ=ON ;;
    bench)  configure_and_build bench -DCMAKE_BUILD_TYPE=Release -DVESPARO_TESTS=OFF -DVESPARO_BENCH=ON ;;
    release) TARGETS=vesparo-temps configure_and_build release -DCMAKE_BUILD_TYPE=Release -DVESPARO_TESTS=OFF ;;
    soak)   TARGETS="VesparoSoak VesparoLeak e2e_probe" configure_and_build soak -DCMAKE_BUILD_TYPE=Release \
              -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DVESPARO_SOAK=ON ;;
    *) echo "build.sh: unknown build '$build'" >&2; exit 2 ;;
  esac
done
