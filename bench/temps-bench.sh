#!/usr/bin/env bash
# temps-bench.sh [--astropy-lines N] [--runs N]
# vesparo-temps against its peers, on the same inputs (bench/temps_inputs.py, fixed seed):
#  1. a million ISO instants through "-" with --ra/--dec --csv, against astropy's vectorised
#     script (bench/temps_astropy.py, Debian's Python, builtin ephemeris, no download) on the
#     first N lines of the same input (default 100,000: astropy needs minutes for a million);
#     throughput in instants per second, and the largest HJD and BJD differences on those lines;
#     getdate (wcstools) on 10,000 Julian days, its fastest way (@file), beside vesparo-temps;
#  2. peak resident memory for 10^6 lines against 10^3 lines (the process's own, from wait4);
#  3. 1,000 FITS files' headers (the cache warm) against reading their first 2,880 bytes each
#     (head -c 2880, one process for all, as vesparo-temps is).
# Targets: throughput at least 10 times astropy's; peak memory for 10^6 lines within 1.1 times
# that for 10^3; the FITS headers in at most 2 times the time of the bare reads. Times are the
# best of --runs runs (default 3). Prints each target "met" or "MISSED"; exits non-zero when one
# is missed. Needs an optimised build: scripts/build.sh release (done here).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
astropy_lines=100000 runs=3
while [[ $# -gt 0 ]]; do
  case $1 in
    --astropy-lines) astropy_lines=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    *) echo "usage: bench/temps-bench.sh [--astropy-lines N] [--runs N]" >&2; exit 2 ;;
  esac
done
VESPARO_JOBS=${VESPARO_JOBS:-2} "$root/scripts/build.sh" release >/dev/null
program=$root/build/release/commandline/vesparo-temps
work=$root/build/release/temps-bench
mkdir -p "$work"
python=/usr/bin/python3
ra=88.7929 dec=7.40694

# best_of COMMAND: the best wall time (s) of --runs runs of a shell command, and the peak resident
# size (KB) of that run, "SECONDS KB" (bench/best_run.py: the command exec'd, so the size is its own).
best_of() { "$python" "$root/bench/best_run.py" "$runs" "$1"; }
verdict() { awk -v v="$1" -v t="$2" -v op="$3" 'BEGIN { ok = op == "ge" ? v >= t : v <= t; print ok ? "met" : "MISSED" }'; }

echo "vesparo-temps benchmark, $(date -u '+%Y-%m-%d %H:%M UTC'), commit $(git -C "$root" rev-parse --short HEAD)," \
  "load average $(cut -d' ' -f1-3 /proc/loadavg)"
"$python" "$root/bench/temps_inputs.py" 1000000 >"$work/instants.txt"
head -n 1000 "$work/instants.txt" >"$work/instants-1000.txt"
head -n "$astropy_lines" "$work/instants.txt" >"$work/instants-astropy.txt"
"$python" "$root/bench/temps_inputs.py" 10000 --jd >"$work/julian-days.txt"

# 1. Throughput. Each timed command writes its CSV, compared below.
read -r temps_time temps_memory < <(best_of "'$program' --csv --ra $ra --dec $dec - <'$work/instants.txt' >'$work/temps.csv'")
read -r astropy_time _ < <(runs=1 best_of "'$python' '$root/bench/temps_astropy.py' $ra $dec <'$work/instants-astropy.txt' >'$work/astropy.csv'")
temps_rate=$(awk -v t="$temps_time" 'BEGIN { printf "%.0f", 1000000 / t }')
astropy_rate=$(awk -v n="$astropy_lines" -v t="$astropy_time" 'BEGIN { printf "%.0f", n / t }')
ratio=$(awk -v a="$temps_rate" -v b="$astropy_rate" 'BEGIN { printf "%.1f", a / b }')
differences=$("$python" - "$work/temps.csv" "$work/astropy.csv" <<'PY'
import sys
from decimal import Decimal
def rows(name):
    with open(name) as f:
        next(f)
        return {line.split(',')[0]: line.rstrip('\n').split(',') for line in f}
temps, astropy = rows(sys.argv[1]), rows(sys.argv[2])
worst = [Decimal(0), Decimal(0)]
over = {}  # the dates of the instants more than 1 ms away, and how many on each
for source, theirs in astropy.items():
    ours = temps[source]
    for k, column in enumerate((3, 4)):
        difference = abs(Decimal(ours[column]) - Decimal(theirs[column])) * 86400000
        worst[k] = max(worst[k], difference)
        if difference > 1:
            date = ('HJD ' if k == 0 else 'BJD ') + ours[1][:10]
            over[date] = over.get(date, 0) + 1
print('%.3f %.3f %d %d %s' % (worst[0], worst[1], len(astropy), sum(over.values()),
                               ';'.join('%s:%d' % item for item in sorted(over.items())) or '-'))
PY
)
read -r worst_hjd worst_bjd compared over_count over_dates <<<"$differences"
read -r getdate_time _ < <(best_of "getdate -n 9 05:55:10.3 +07:24:25 J2000 jd2hjd @'$work/julian-days.txt' >'$work/getdate.txt'")
read -r temps_jd_time _ < <(best_of "'$program' --csv --ra 05:55:10.3 --dec +07:24:25 - <'$work/julian-days.txt' >'$work/temps-jd.csv'")
getdate_offset=$(paste -d, <(tail -n +2 "$work/temps-jd.csv" | cut -d, -f4) "$work/getdate.txt" \
  | awk -F, '{ d = ($2 - $1) * 86400; if (d < 0) d = -d; if (d > m) m = d } END { printf "%.3f", m }')

# 2. Memory: the same program on a thousand lines and on a million.
read -r _ small_memory < <(best_of "'$program' --csv --ra $ra --dec $dec - <'$work/instants-1000.txt' >/dev/null")
memory_ratio=$(awk -v a="$temps_memory" -v b="$small_memory" 'BEGIN { printf "%.3f", a / b }')

# 3. FITS headers: a night of 1,000 files, read once to warm the cache.
rm -rf "$work/night"; mkdir -p "$work/night"
for i in $(seq -w 1 1000); do cp "$root/tests/obstime/fixtures/obs-2023-03-14.fits" "$work/night/img$i.fits"; done
"$program" --csv --fits "$work"/night/*.fits >/dev/null; head -q -c 2880 "$work"/night/*.fits >/dev/null
fits_time=$(cd "$work" && best_of "'$program' --csv --fits night/*.fits >/dev/null" | cut -d' ' -f1)
head_time=$(cd "$work" && best_of "head -q -c 2880 night/*.fits >/dev/null" | cut -d' ' -f1)
fits_ratio=$(awk -v a="$fits_time" -v b="$head_time" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')

printf '\n| %-58s | %-22s | %s\n' "What" "Figure" "Target"
printf '| %-58s | %-22s | %s\n' "vesparo-temps, 10^6 ISO instants, --ra/--dec --csv" "$temps_time s, $temps_rate /s" ""
printf '| %-58s | %-22s | %s\n' "astropy (vectorised), first $astropy_lines of them" "$astropy_time s, $astropy_rate /s" ""
printf '| %-58s | %-22s | %s\n' "throughput, vesparo-temps / astropy" "$ratio" ">= 10: $(verdict "$ratio" 10 ge)"
printf '| %-58s | %-22s | %s\n' "largest |HJD - astropy|, |BJD - astropy| ($compared instants)" "$worst_hjd ms, $worst_bjd ms" "the core's (1 ms): $(verdict "$worst_hjd" 1 le), $(verdict "$worst_bjd" 1 le)"
printf '| %-58s | %-22s | %s\n' "instants more than 1 ms from astropy, by date" "$over_count" "$over_dates"
printf '| %-58s | %-22s | %s\n' "getdate @file, 10^4 Julian days (HJD)" "$getdate_time s" ""
printf '| %-58s | %-22s | %s\n' "vesparo-temps, the same 10^4 Julian days" "$temps_jd_time s" ""
printf '| %-58s | %-22s | %s\n' "largest |HJD getdate - vesparo-temps|" "$getdate_offset s" ""
printf '| %-58s | %-22s | %s\n' "peak resident, 10^6 lines / 10^3 lines" "$temps_memory KB / $small_memory KB = $memory_ratio" "<= 1.1: $(verdict "$memory_ratio" 1.1 le)"
printf '| %-58s | %-22s | %s\n' "1,000 FITS headers / their first 2,880 bytes (head)" "$fits_time s / $head_time s = $fits_ratio" "<= 2: $(verdict "$fits_ratio" 2 le)"
echo
missed=0
[[ $(verdict "$ratio" 10 ge) == met ]] || missed=1
[[ $(verdict "$memory_ratio" 1.1 le) == met ]] || missed=1
[[ $(verdict "$fits_ratio" 2 le) == met ]] || missed=1
if [[ $missed -eq 0 ]]; then echo "targets: throughput met, memory met, FITS headers met"; else echo "targets: some MISSED"; fi
exit $missed
