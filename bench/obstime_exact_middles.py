#!/usr/bin/python3
"""obstime_exact_middles.py [COUNT] [SEED] > middles.txt

Reference middles of exposures in exact rational arithmetic (Python's fractions), for
vesparo-obstime-accuracy. Each line: a UTC start (year month day hour minute second, the second
as typed, to the microsecond), an exposure (seconds, to the millisecond), and the exact middle,
start + exposure / 2 counted in SI seconds, as a UTC Modified Julian Day and the seconds into it
written with 15 decimals (exact to 1e-15 s).

The rules are written here afresh from their sources, not taken from the program: TAI - UTC from
the IERS list Debian ships (/usr/share/zoneinfo/leap-seconds.list) from 1972, and before that the
USNO's published 1960-1971 offsets and rates (as ERFA's eraDat carries them); a UTC day lasts
86,400 s plus the step of TAI - UTC at its end (eraUtctai's rule); calendar dates and Modified
Julian Days convert through ERFA's own eraCal2jd and eraJd2cal (python3-erfa, hence Debian's
/usr/bin/python3), not through a day count like the program's. Starts are drawn from a fixed
seed: half spread over 1960 to 2027, half within a minute of the ends of the days where UTC
stepped."""
import random
import sys
from fractions import Fraction as F

import erfa

DRIFT = [  # first MJD, offset, reference MJD, rate per day (USNO tai-utc.dat)
    (36934, "1.4178180", 37300, "0.0012960"), (37300, "1.4228180", 37300, "0.0012960"),
    (37512, "1.3728180", 37300, "0.0012960"), (37665, "1.8458580", 37665, "0.0011232"),
    (38334, "1.9458580", 37665, "0.0011232"), (38395, "3.2401300", 38761, "0.0012960"),
    (38486, "3.3401300", 38761, "0.0012960"), (38639, "3.4401300", 38761, "0.0012960"),
    (38761, "3.5401300", 38761, "0.0012960"), (38820, "3.6401300", 38761, "0.0012960"),
    (38942, "3.7401300", 38761, "0.0012960"), (39004, "3.8401300", 38761, "0.0012960"),
    (39126, "4.3131700", 39126, "0.0025920"), (39887, "4.2131700", 39126, "0.0025920"),
]
DAY = 86400


def leap_steps():
    steps = []
    with open("/usr/share/zoneinfo/leap-seconds.list") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            ntp, offset = line.split("#")[0].split()
            steps.append((15020 + int(ntp) // DAY, int(offset)))
    return steps


STEPS = leap_steps()
RULES = [(m, F(o), m0, F(r)) for m, o, m0, r in DRIFT] + [(m, F(o), 0, F(0)) for m, o in STEPS]


def rule(mjd):
    chosen = (0, F(0), 0, F(0))
    for r in RULES:
        if r[0] <= mjd:
            chosen = r
    return chosen


def dat(mjd, fraction):
    _, offset, ref, rate = rule(mjd)
    return offset + (mjd + fraction - ref) * rate


def day_length(mjd):
    return DAY + dat(mjd + 1, 0) - dat(mjd, 1)


def tai_seconds(mjd, s):  # TAI seconds since MJD 0, 0h
    return mjd * DAY + s + dat(mjd, s / DAY)


def utc_of_tai(t):
    mjd = int(t // DAY)
    for _ in range(4):
        _, offset, ref, rate = rule(mjd)
        # t = mjd*DAY + s + offset + (mjd - ref)*rate + s*rate/DAY
        s = (t - mjd * DAY - offset - (mjd - ref) * rate) / (1 + rate / DAY)
        if s < 0:
            mjd -= 1
        elif s >= day_length(mjd):
            mjd += 1
        else:
            return mjd, s
    raise RuntimeError("no UTC day")


# Whole days convert exactly: the Julian Day is passed to ERFA split as 2400000.5 + MJD.
MJD_ZERO = 2400000.5  # the Julian Day of MJD 0


def mjd_of_date(y, m, d):
    return int(erfa.cal2jd(y, m, d)[1])


def date_of_mjd(mjd):
    y, m, d, _ = erfa.jd2cal(MJD_ZERO, mjd)
    return int(y), int(m), int(d)


def main():
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 100000
    rng = random.Random(int(sys.argv[2]) if len(sys.argv) > 2 else 20261217)
    first, last = mjd_of_date(1960, 1, 1), STEPS[-1][0] + 3650
    stepped = [m for m in range(first, last) if day_length(m) != DAY]
    for k in range(count):
        if k % 2 == 0:
            mjd = rng.randrange(first, last)
            micro = rng.randrange(0, int(day_length(mjd) * 1000000))
        else:
            mjd = rng.choice(stepped)
            micro = int(day_length(mjd) * 1000000) - rng.randrange(1, 60000000)
        s = F(micro, 1000000)
        exposure = F(rng.randrange(0, 3600000), 1000)
        if rng.random() < 0.1:
            exposure = F(rng.randrange(0, 200000000), 1000)  # long ones, across days
        h = min(int(s // 3600), 23)
        mi = min(int((s - 3600 * h) // 60), 59)
        sec = s - 3600 * h - 60 * mi
        y, m, d = date_of_mjd(mjd)
        mm, ms = utc_of_tai(tai_seconds(mjd, s) + exposure / 2)
        whole = int(ms)
        digits = round((ms - whole) * 10**15)
        if digits == 10**15:
            whole, digits = whole + 1, 0
        print("%d %d %d %d %d %s %s %d %d.%015d" % (y, m, d, h, mi, decimal(sec, 6), decimal(exposure, 3), mm, whole,
                                                 digits))


def decimal(x, places):
    scaled = x * 10**places
    assert scaled.denominator == 1
    n = scaled.numerator
    return "%d.%0*d" % (n // 10**places, places, n % 10**places)


if __name__ == "__main__":
    main()
