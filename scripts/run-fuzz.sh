#!/usr/bin/env bash
# run-fuzz.sh BUILD_DIR SECONDS_PER_TARGET
# Runs every libFuzzer target of a fuzz build (configured with clang and -DVESPARO_FUZZ=ON) for a
# bounded time, starting from the seed corpus committed under tests/fuzz/corpus/<target>/.
# New inputs, crash reproducers and logs go under BUILD_DIR/fuzz-run/<target>/ only; the
# committed seeds are read, never written. Exits non-zero when any target reports a finding
# (crash, sanitizer report, broken invariant, timeout, leak) or is missing.
set -uo pipefail

if [[ $# -ne 2 || ! $2 =~ ^[0-9]+$ ]]; then
  echo "usage: $0 BUILD_DIR SECONDS_PER_TARGET" >&2
  exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd) || { echo "run-fuzz: no build directory $1" >&2; exit 2; }
seconds=$2
# shellcheck source=lib/fuzz.sh
source "$root/scripts/lib/fuzz.sh"
mapfile -t targets < <(fuzz_targets "$root")
[[ ${#targets[@]} -gt 0 ]] || { echo "run-fuzz: no fuzz target in tests/fuzz/CMakeLists.txt" >&2; exit 2; }

failed=()
for target in "${targets[@]}"; do
  exe=$build/tests/fuzz/$target
  seeds=$root/tests/fuzz/corpus/$target
  work=$build/fuzz-run/$target
  if [[ ! -x $exe ]]; then
    echo "run-fuzz: $target: not built ($exe)"
    failed+=("$target (not built)")
    continue
  fi
  rm -rf "$work"
  mkdir -p "$work/corpus"
  echo "== $target: ${seconds}s"
  # The first corpus directory receives new inputs; the seeds directory is only read.
  # Run from the work directory so that nothing libFuzzer writes can land elsewhere.
  (
    cd "$work" &&
    "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$work/" "$work/corpus" "$seeds"
  ) >"$work/log" 2>&1
  status=$?
  if fuzz_finding "$status" "$work"; then
    echo "run-fuzz: $target: FINDING (exit $status); log and reproducers in $work"
    tail -n 30 "$work/log"
    failed+=("$target")
  else
    grep -E '^stat::number_of_executed_units|^Done' "$work/log" | tr '\n' ' '
    echo
  fi
done

if [[ ${#failed[@]} -gt 0 ]]; then
  echo "run-fuzz: findings in: ${failed[*]}"
  exit 1
fi
echo "run-fuzz: all ${#targets[@]} targets ran ${seconds}s each without a finding"
