#!/usr/bin/python3
"""temps_inputs.py COUNT [--jd]: COUNT observation instants, one a line, fixed seed.

ISO 8601 UTC instants to the millisecond, spread evenly over 1980-2030 (or, with --jd, the same
instants as Julian days with nine decimals), for bench/temps-bench.sh: the same input for
vesparo-temps, astropy and getdate.
"""
import random
import sys

SEED = 20261217
FIRST_MJD = 44239  # 1980-01-01
LAST_MJD = 62502   # 2030-01-01


def main():
    count = int(sys.argv[1])
    as_jd = '--jd' in sys.argv[2:]
    rng = random.Random(SEED)
    out = sys.stdout
    lines = []
    for _ in range(count):
        mjd = rng.randrange(FIRST_MJD, LAST_MJD)
        ms = rng.randrange(0, 86400000)
        if as_jd:
            lines.append('%d.%09d\n' % divmod(int((mjd * 86400000 + ms) * 1000000 // 86400) + 2400000500000000, 1000000000))
        else:
            # Civil date of the MJD (proleptic Gregorian).
            z = mjd + 678881  # days from 0000-03-01
            era = z // 146097
            doe = z - era * 146097
            yoe = (doe - doe // 1460 + doe // 36524 - doe // 146096) // 365
            doy = doe - (365 * yoe + yoe // 4 - yoe // 100)
            mp = (5 * doy + 2) // 153
            day = doy - (153 * mp + 2) // 5 + 1
            month = mp + 3 if mp < 10 else mp - 9
            year = yoe + era * 400 + (1 if month <= 2 else 0)
            h, rest = divmod(ms, 3600000)
            m, rest = divmod(rest, 60000)
            s, milli = divmod(rest, 1000)
            lines.append('%04d-%02d-%02dT%02d:%02d:%02d.%03d\n' % (year, month, day, h, m, s, milli))
        if len(lines) == 10000:
            out.write(''.join(lines))
            lines = []
    out.write(''.join(lines))


if __name__ == '__main__':
    main()
