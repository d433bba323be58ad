#!/usr/bin/env bash
# program-test.sh PROGRAM FIXTURES [wine]
# The real vesparo-temps as a user runs it: a star's HJD within 1 ms of astropy's, a file of
# instants with a bad line on standard input, FITS files named by a wildcard (expanded by the
# shell on Linux, by the program itself on Windows), text arguments appended in code page 1252,
# a usage error, and an output pipe closed early. With "wine", PROGRAM is the Windows console
# program, run under Wine (inside scripts/with-wine.sh). Prints "program: N passed, M failed".
set -uo pipefail
program=$1 fixtures=$2 mode=${3:-native}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0 failed=0
check() {  # check DESCRIPTION CONDITION...
  local what=$1; shift
  if "$@"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: $what"; fi
}
run() {  # run ARGS...: the program, its output in $work/out, errors in $work/err, status in $status
  if [[ $mode == wine ]]; then
    "${VESPARO_WINE:-/usr/lib/wine/wine64}" "$program" "$@" >"$work/out" 2>"$work/err"
  else
    "$program" "$@" >"$work/out" 2>"$work/err"
  fi
  status=$?
  tr -d '\r' <"$work/out" >"$work/out.lf"  # Windows writes CR LF to a redirected stream
}
native_path() {  # the name the program is given for a file of ours
  if [[ $mode == wine ]]; then echo "Z:$1"; else echo "$1"; fi
}

# The issue's example: a header and one row, HJD within 1 ms of astropy's 2451596.4024224631.
run --csv --ra 88.7929 --dec 7.40694 2451596.4
check "one instant: exit 0" test "$status" -eq 0
check "one instant: header and one row" test "$(wc -l <"$work/out.lf")" -eq 2
check "one instant: header" test "$(head -n 1 "$work/out.lf")" = "source,instant_utc,jd_utc,hjd_utc,bjd_tdb,calendar"
hjd=$(sed -n 2p "$work/out.lf" | cut -d, -f4)
check "one instant: HJD $hjd within 1 ms of astropy" \
  awk -v h="$hjd" 'BEGIN { d = (h - 2451596.4024224631) * 86400; exit !(h != "" && d < 0.001 && d > -0.001) }'

# A file of instants with a bad line: the other rows, the bad line named, exit 1.
printf '# night of 2000-02-21\n2451596.4\n2000-02-21T21:40:00\n2000-02-21T21:4O:00\n\n2000-02-21 21:44:30.5\n' \
  >"$work/instants.txt"
if [[ $mode == wine ]]; then
  "${VESPARO_WINE:-/usr/lib/wine/wine64}" "$program" --csv - <"$work/instants.txt" >"$work/out" 2>"$work/err"
else
  "$program" --csv - <"$work/instants.txt" >"$work/out" 2>"$work/err"
fi
status=$?
tr -d '\r' <"$work/out" >"$work/out.lf"
check "instants: exit 1" test "$status" -eq 1
check "instants: three rows" test "$(grep -c '^-:' "$work/out.lf")" -eq 3
check "instants: rows" test "$(cut -d, -f1-3 "$work/out.lf" | tr '\n' ' ')" = \
  "source,instant_utc,jd_utc -:2,2000-02-21T21:36:00.000,2451596.400000000 -:3,2000-02-21T21:40:00.000,2451596.402777778 -:6,2000-02-21T21:44:30.500,2451596.405908565 "
check "instants: the bad line named" env LC_ALL=C grep -q '^vesparo-temps: -:4: .*2000-02-21T21:4O:00' "$work/err"
check "instants: one message" test "$(grep -c . "$work/err")" -eq 1

# A night's FITS files named by a wildcard: one row per file, with its mid-exposure instant.
mkdir -p "$work/night"
cp "$fixtures/obs-2023-03-14.fits" "$fixtures/time-obs-exposure.fits" "$fixtures/mjd-obs.fits" "$work/night/"
cp "$fixtures/obs-2023-03-14.fits" "$work/night/notes.txt"
if [[ $mode == wine ]]; then
  run --csv --fits "$(native_path "$work/night")/*.fits"
else
  run --csv --fits "$work"/night/*.fits
fi
check "FITS: exit 0 ($(head -c 200 "$work/err"))" test "$status" -eq 0
check "FITS: one row per file" test "$(wc -l <"$work/out.lf")" -eq 4
check "FITS: mid-exposure jd_utc" test "$(cut -d, -f2,3 "$work/out.lf" | tail -n 3 | tr '\n' ' ')" = \
  "2023-03-14T21:01:53.000,2460018.376307870 2023-03-14T21:06:33.250,2460018.379551505 2000-02-21T21:36:00.000,2451596.400000000 "

# Text arguments in UTF-8 (on Windows, as the console hands them) appended in code page 1252.
printf 'old line' >"$work/mesures.txt"
run --aude --object "Éta Aql" --magnitude 3.9 --filter V --observer "François" \
  --append-to "$(native_path "$work/mesures.txt")" 2000-02-21T21:36:00 2000-11-05T06:00
check "AUDE: exit 0 ($(head -c 200 "$work/err"))" test "$status" -eq 0
printf 'old line\r\n\xc9ta Aql 000221.900 2451596.400 3.9V Fran\xe7ois\r\n\xc9ta Aql 001105.250 2451853.750 3.9V Fran\xe7ois\r\n' \
  >"$work/expected.txt"
check "AUDE: the records in 1252, CR LF" cmp -s "$work/mesures.txt" "$work/expected.txt"
run --aude --object "Snow ☃" --magnitude 3.9 --observer X 2451596.4
check "AUDE: a character 1252 lacks is refused" test "$status" -eq 2
check "AUDE: and said" grep -q 'Windows-1252' "$work/err"

# A usage error: one line and a hint, exit 2.
run --ra 88.7929 2451596.4
check "usage: exit 2" test "$status" -eq 2
check "usage: message and hint" test "$(tr -d '\r' <"$work/err" | wc -l)" -eq 2

if [[ $mode != wine ]]; then
  # An output closed early ends the program, however much input is left.
  yes 2451596.4 | head -n 300000 | "$program" - | head -n 2 >"$work/out"
  check "closed pipe: the first rows" test "$(wc -l <"$work/out")" -eq 2
fi

echo "program: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
