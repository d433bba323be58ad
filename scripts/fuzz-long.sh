#!/usr/bin/env bash
# fuzz-long.sh [EXECUTIONS] [--update-corpus] [TARGET...]
# Long fuzzing on demand (never part of scripts/test.sh, whose fuzzing stage stays bounded in
# time): builds the fuzz build when needed, then runs every libFuzzer target (or only the TARGETs
# named) for EXECUTIONS inputs each (default 10000000), one target after the other, starting
# from the corpus kept in the repository (tests/fuzz/corpus/<target>/, seeded with the inputs of
# the tests' tables).
# Prints, per target, the executions reached, the time taken and the corpus size; exits non-zero
# when a target reports a finding or stops short of the count.
#
# New inputs go to build/fuzz/fuzz-long/<target>/corpus (kept between runs, so a second run goes
# on from where the first stopped). With --update-corpus, the inputs that reach code the
# repository's corpus does not are merged into it (libFuzzer's -merge=1 keeps only those), to be
# committed. Logs and reproducers: build/fuzz/fuzz-long/<target>/.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

executions=10000000
update_corpus=
chosen=()
for arg in "$@"; do
  case $arg in
    --update-corpus) update_corpus=1 ;;
    fuzz_*) chosen+=("$arg") ;;
    *[!0-9]*|'') echo "usage: $0 [EXECUTIONS] [--update-corpus] [TARGET...]" >&2; exit 2 ;;
    *) executions=$arg ;;
  esac
done

"$root/scripts/build.sh" fuzz >/dev/null || { echo "fuzz-long: the fuzz build failed" >&2; exit 1; }
build=$root/build/fuzz
# shellcheck source=lib/fuzz.sh
source "$root/scripts/lib/fuzz.sh"
mapfile -t targets < <(fuzz_targets "$root")
[[ ${#targets[@]} -gt 0 ]] || { echo "fuzz-long: no fuzz target in tests/fuzz/CMakeLists.txt" >&2; exit 2; }
if [[ ${#chosen[@]} -gt 0 ]]; then
  for target in "${chosen[@]}"; do
    printf '%s\n' "${targets[@]}" | grep -qx "$target" || { echo "fuzz-long: no target $target" >&2; exit 2; }
  done
  targets=("${chosen[@]}")
fi

failed=()
summary=()
for target in "${targets[@]}"; do
  exe=$build/tests/fuzz/$target
  seeds=$root/tests/fuzz/corpus/$target
  work=$build/fuzz-long/$target
  mkdir -p "$work/corpus"
  rm -f "$work"/crash-* "$work"/timeout-* "$work"/leak-* "$work"/oom-*
  echo "== $target: $executions executions (log: $work/log)"
  start=$SECONDS
  (
    cd "$work" &&
    "$exe" -runs="$executions" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$work/" "$work/corpus" "$seeds"
  ) >"$work/log" 2>&1
  status=$?
  seconds=$((SECONDS - start))
  reached=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log" | tail -n 1)
  if fuzz_finding "$status" "$work"; then
    echo "fuzz-long: $target: FINDING (exit $status); reproducers in $work"
    tail -n 30 "$work/log"
    failed+=("$target")
  elif [[ -z $reached || $reached -lt $executions ]]; then
    echo "fuzz-long: $target: stopped at ${reached:-no} executions of $executions"
    failed+=("$target")
  fi
  if [[ -n $update_corpus ]]; then
    before=$(find "$seeds" -type f | wc -l)
    "$exe" -merge=1 "$seeds" "$work/corpus" >"$work/merge.log" 2>&1 ||
      echo "fuzz-long: $target: merging into $seeds failed (see $work/merge.log)"
    echo "   repository corpus: $before -> $(find "$seeds" -type f | wc -l) inputs"
  fi
  line=$(printf '%-22s %12s executions  %6s s  corpus: %s inputs in the repository, %s found by the runs' \
           "$target" "${reached:-0}" "$seconds" "$(find "$seeds" -type f | wc -l)" "$(find "$work/corpus" -type f | wc -l)")
  echo "$line"
  summary+=("$line")
done

echo "== executions reached per target"
printf '%s\n' "${summary[@]}"
if [[ ${#failed[@]} -gt 0 ]]; then
  echo "fuzz-long: findings or short runs in: ${failed[*]}"
  exit 1
fi
echo "fuzz-long: all ${#targets[@]} targets ran $executions executions without a finding"
