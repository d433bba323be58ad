# What scripts/run-fuzz.sh (the test run's bounded fuzzing) and scripts/fuzz-long.sh (long runs
# on demand) share. Sourced.

# fuzz_targets ROOT: the libFuzzer targets, one a line, as tests/fuzz/CMakeLists.txt declares them
# (one vesparo_add_fuzzer line each): a target added there is run by both scripts.
fuzz_targets() {
  sed -n 's/^vesparo_add_fuzzer(\([A-Za-z0-9_]*\)[[:space:]].*/\1/p' "$1/tests/fuzz/CMakeLists.txt"
}

# fuzz_finding STATUS WORK: whether a run that ended with STATUS and wrote its reproducers to WORK
# found something (a crash, sanitizer report or broken invariant, a timeout, a leak, memory).
fuzz_finding() {
  [[ $1 -ne 0 ]] || compgen -G "$2/crash-*" >/dev/null || compgen -G "$2/timeout-*" >/dev/null ||
    compgen -G "$2/leak-*" >/dev/null || compgen -G "$2/oom-*" >/dev/null
}
