#!/usr/bin/env bash
# test.sh: the whole test suite, from a fresh Debian machine to a verdict.
# Installs what is missing, builds every build, then runs: the native tests (sanitizers), the
# Windows tests under Wine, the fuzz targets for a bounded time, the end-to-end scenarios that
# drive the real program under Wine with a tray host, and the Windows packages (made, installed,
# upgraded and removed under Wine). The i686 build is compiled and linked only.
# Ends with one summary line; exits non-zero when anything failed.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
logs=$root/build/logs
fuzz_seconds=${VESPARO_FUZZ_SECONDS:-45}

passed=0 failed=0
problems=()
count() {  # count <passed> <failed> <what>
  passed=$((passed + $1)); failed=$((failed + $2))
  [[ $2 -eq 0 ]] || problems+=("$3: $2 failed")
}
stage_ok() { count 1 0 "$1"; }
stage_failed() { count 0 1 "$1"; echo "FAILED: $1 (log: $2)"; }

# Counts a ctest run from its closing line "NN% tests passed, F tests failed out of T".
count_ctest() {  # count_ctest <what> <log> <ctest exit code>
  local line total fails
  line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$2" | tail -n 1)
  if [[ -z $line ]]; then stage_failed "$1 (no ctest summary)" "$2"; return; fi
  total=$(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$line")
  fails=$(sed -E 's/.* ([0-9]+) tests? failed.*/\1/' <<<"$line")
  count $((total - fails)) "$fails" "$1"
  [[ $3 -eq 0 || $fails -gt 0 ]] || stage_failed "$1 (ctest exit $3)" "$2"
  echo "$1: $line"
}

scripts/install-packages.sh || { echo "package installation failed"; exit 1; }
mkdir -p "$logs"

# The suite must leave the user's home as it found it (Wine's menu builder, for one, makes
# folders there when a prefix starts): its folders are listed now and again at the end.
home_folders() { find "$HOME" -xdev -maxdepth 4 -type d 2>/dev/null | LC_ALL=C sort; }
home_before=$(home_folders)

# A build that fails leaves the binaries of an earlier build behind: the stages that would run
# them are skipped (and said so), so that no verdict ever comes from stale programs.
declare -A built=()
for b in native win64 i686 fuzz; do
  echo "== build $b"
  if scripts/build.sh "$b" >"$logs/build-$b.log" 2>&1; then stage_ok "build $b"; built[$b]=1
  else stage_failed "build $b" "$logs/build-$b.log"; tail -n 30 "$logs/build-$b.log"; fi
done
# ready BUILD WHAT: whether the stage WHAT may run on BUILD's binaries; says why not.
ready() {
  [[ -n ${built[$1]:-} ]] && return 0
  echo "SKIPPED: $2 (the $1 build failed; its binaries are not this tree's)"
  problems+=("$2: skipped, the $1 build failed")
  return 1
}

# The code style: every C++ file of the tree as .clang-format lays it out; files that drift are named.
echo "== code style"
drifted=()
while IFS= read -r file; do
  clang-format --dry-run --Werror "$file" >/dev/null 2>&1 || drifted+=("$file")
done < <(git ls-files '*.cpp' '*.h')
if [[ ${#drifted[@]} -eq 0 ]]; then stage_ok "code style"
else
  printf '%s\n' "${drifted[@]}" >"$logs/code-style.log"
  stage_failed "code style: ${#drifted[@]} files drift from .clang-format (clang-format -i them)" "$logs/code-style.log"
  printf '  %s\n' "${drifted[@]}"
fi

echo "== native tests"
if ready native "native tests" && [[ -f build/native/CTestTestfile.cmake ]]; then
  ctest --test-dir build/native --output-on-failure -j2 >"$logs/ctest-native.log" 2>&1
  count_ctest "native tests" "$logs/ctest-native.log" $?
fi

# Every stage that starts a Windows program (the Windows tests, the DPI runs, end to end, the
# package test) does so in a scripts/with-wine.sh session, which runs in a network namespace with
# the loopback alone (scripts/lib/loopback-only.sh). Shown here once: nothing leaves the machine.
echo "== loopback-only sessions"
if scripts/lib/loopback-only.sh --self-test >"$logs/loopback-only.log" 2>&1; then stage_ok "loopback-only sessions"
else stage_failed "loopback-only sessions" "$logs/loopback-only.log"; cat "$logs/loopback-only.log"; fi

echo "== Windows tests under Wine"
if ready win64 "Windows tests" && [[ -f build/win64/CTestTestfile.cmake ]]; then
  VESPARO_DESKTOP_KEEPER=build/win64/tests/harness/desktop-keeper.exe \
    scripts/with-wine.sh ctest --test-dir build/win64 --output-on-failure -j2 >"$logs/ctest-win64.log" 2>&1
  count_ctest "Windows tests" "$logs/ctest-win64.log" $?
fi

# The tests whose results depend on the screen's resolution, again at 150 % and 200 %, each in a
# session started at that resolution (which the first of them checks): icon sizes and the
# buttons' layout. The pictures at every resolution are scripts/docs-images.sh's business.
echo "== Windows tests at 144 and 192 DPI"
if ready win64 "Windows tests at 144 and 192 DPI" && [[ -f build/win64/CTestTestfile.cmake ]]; then
  for dpi in 144 192; do
    VESPARO_DPI=$dpi VESPARO_DESKTOP_KEEPER=build/win64/tests/harness/desktop-keeper.exe \
      scripts/with-wine.sh ctest --test-dir build/win64 --output-on-failure -j2 \
      -R 'SystemDpi|^IconButtonTest\.' >"$logs/ctest-win64-${dpi}dpi.log" 2>&1
    count_ctest "Windows tests at $dpi DPI" "$logs/ctest-win64-${dpi}dpi.log" $?
  done
fi

if [[ -x scripts/run-fuzz.sh && -d build/fuzz ]] && ready fuzz fuzzing; then
  echo "== fuzzing (${fuzz_seconds}s per target)"
  if scripts/run-fuzz.sh build/fuzz "$fuzz_seconds" >"$logs/fuzz.log" 2>&1; then stage_ok fuzzing
  else stage_failed fuzzing "$logs/fuzz.log"; tail -n 40 "$logs/fuzz.log"; fi
fi

# Counts a script's run from its closing line "<tag>: N passed, M failed".
count_summary() {  # count_summary <what> <tag> <log> <exit code>
  local line p f
  line=$(grep -E "^$2: [0-9]+ passed, [0-9]+ failed" "$3" | tail -n 1)
  if [[ -n $line ]]; then
    p=$(sed -E "s/^$2: ([0-9]+) passed.*/\\1/" <<<"$line")
    f=$(sed -E 's/.* ([0-9]+) failed.*/\1/' <<<"$line")
    count "$p" "$f" "$1"
    echo "$line"
    [[ $4 -eq 0 || $f -gt 0 ]] || stage_failed "$1 (exit $4)" "$3"
  else
    stage_failed "$1 (no summary)" "$3"
  fi
  [[ $4 -eq 0 ]] || grep -E 'FAIL|not ok' "$3" | head -n 20
}

if [[ -x tests/e2e/run.sh && -f build/win64/Vesparo.exe ]] && ready win64 "end to end"; then
  echo "== end to end"
  scripts/with-wine.sh tests/e2e/run.sh build/win64/Vesparo.exe >"$logs/e2e.log" 2>&1
  count_summary "end to end" e2e "$logs/e2e.log" $?
fi

# The leak check: the real program through a fixed number of dialog cycles, its committed memory
# compared before and after them (tests/leak/run.sh).
if [[ -x tests/leak/run.sh && -f build/win64/Vesparo.exe ]] && ready win64 "leak check"; then
  echo "== leak check"
  tests/leak/run.sh build/win64/Vesparo.exe >"$logs/leak.log" 2>&1
  count_summary "leak check" leak "$logs/leak.log" $?
fi

# The packages of out/dist/, then installed, upgraded and removed in a Wine prefix of their own
# (with the probes of the win64 build).
if [[ -x scripts/package.sh && -x tests/package/run.sh ]] && ready win64 package && ready i686 package; then
  echo "== package"
  if scripts/package.sh >"$logs/package-build.log" 2>&1; then
    stage_ok "package build"
    tests/package/run.sh >"$logs/package.log" 2>&1
    count_summary "package" package "$logs/package.log" $?
  else
    stage_failed "package build" "$logs/package-build.log"; tail -n 30 "$logs/package-build.log"
  fi
fi

echo "== the home folder as it was"
new_folders=$(LC_ALL=C comm -13 <(printf '%s\n' "$home_before") <(home_folders))
if [[ -z $new_folders ]]; then stage_ok "home folder unchanged"
else
  printf '%s\n' "$new_folders" >"$logs/home.log"
  stage_failed "the run left new folders in $HOME" "$logs/home.log"
  printf '  %s\n' "$new_folders"
fi

for p in "${problems[@]}"; do echo "problem: $p"; done
[[ $failed -eq 0 ]] || { for f in "$logs"/ctest-*.log; do grep -E '\(Failed\)|\*\*\*Failed|Timeout' "$f" 2>/dev/null | head -n 20; done; }
echo "total: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
