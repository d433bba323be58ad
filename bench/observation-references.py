#!/usr/bin/python3
"""observation-references.py OUT [PAIRS] [SEED]: astropy's HJD and BJD for fixed-seed (instant, star)
pairs, getdate's HJD beside them, and astropy's time per element, for bench/ObservationAccuracy.cpp.

Run with Debian's Python (/usr/bin/python3, python3-astropy 5.2.1), offline: IERS downloads off,
its warnings silenced. Two sets of PAIRS pairs each (default 100000, seed 20261217):
  hjd  instants drawn evenly, to the millisecond, over 1900 January 1 - 2100 December 31 (UTC);
  bjd  the same over 1972 January 1 - the day before the leap-second table's expiry
       (kLeapSecondTableExpiryMjd, read from obstime/LeapSecondTable.h).
Stars are drawn evenly over the whole sphere; each star gets 100 instants (the pairs come in
groups of 100 sharing a star), so that getdate, which takes one star per process and the dates
from a file (@file), runs once per star. The observer is the Earth's centre:
EarthLocation.from_geocentric(0, 0, 0); light_travel_time(..., ephemeris='builtin') is ERFA's
eraEpv00 and applies only the geometric delay, as the program does. References:
  HJD_UTC = (t + light_travel_time(heliocentric)).utc  (astropy's own sum of a UTC date and a span of
           SI seconds, made through TAI: on a day that ends with a leap second the span counts
           in that day's 86,401 s, as in observers' scripts; the result's jd1, jd2)
  BJD_TDB = JD_TDB + light_travel_time(barycentric)    (t.tdb's jd1, jd2 + ltt)
getdate (wcstools) gives its HJD from JD (UTC), star in sexagesimal J2000 to 0.0001 s and 0.001".
OUT gets one line per pair: set, year, month, day, hour, minute, second, RA and Dec (radians),
HJD's two parts, BJD's two parts, getdate's HJD (nan for the bjd set), all %.17g; and a first
line "# astropy ..." with astropy's time per element, HJD and BJD, each timed from the UTC Time
object to the reference values over the whole set, vectorised (best of 3 runs)."""
import os
import re
import subprocess
import sys
import tempfile
import time
import warnings

import numpy as np

warnings.simplefilter("ignore")
from astropy.utils import iers  # noqa: E402

iers.conf.auto_download = False
iers.conf.auto_max_age = None
import astropy.units as u  # noqa: E402
import erfa  # noqa: E402
from astropy.coordinates import EarthLocation, SkyCoord  # noqa: E402
from astropy.time import Time  # noqa: E402

STAR_GROUP = 100
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def expiry_mjd():
    text = open(os.path.join(ROOT, "obstime", "LeapSecondTable.h")).read()
    return int(re.search(r"kLeapSecondTableExpiryMjd\s*=\s*(\d+)", text).group(1))


def draw(rng, pairs, first_mjd, last_mjd):
    """pairs instants (UTC calendar, to the millisecond) and stars, 100 instants a star."""
    stars = pairs // STAR_GROUP
    ra = np.repeat(rng.uniform(0.0, 2.0 * np.pi, stars), STAR_GROUP)
    dec = np.repeat(np.arcsin(rng.uniform(-1.0, 1.0, stars)), STAR_GROUP)
    mjd = rng.integers(first_mjd, last_mjd + 1, stars * STAR_GROUP)
    ms = rng.integers(0, 86400000, stars * STAR_GROUP)
    y, m, d, _ = erfa.jd2cal(2400000.5, mjd.astype(float))
    hour, minute, second = ms // 3600000, ms // 60000 % 60, (ms % 60000) / 1000.0
    return dict(year=y, month=m, day=d, hour=hour, minute=minute, second=second, ra=ra, dec=dec)


def utc_time(p):
    jd1, jd2 = erfa.dtf2d("UTC", p["year"], p["month"], p["day"], p["hour"], p["minute"], p["second"])
    return Time(jd1, jd2, format="jd", scale="utc",
                location=EarthLocation.from_geocentric(0.0, 0.0, 0.0, unit=u.m))


def hjd(p):
    t = utc_time(p)
    star = SkyCoord(p["ra"] * u.rad, p["dec"] * u.rad, frame="icrs")
    ltt = t.light_travel_time(star, "heliocentric", ephemeris="builtin")
    h = (t + ltt).utc
    return h.jd1, h.jd2


def bjd(p):
    t = utc_time(p)
    star = SkyCoord(p["ra"] * u.rad, p["dec"] * u.rad, frame="icrs")
    ltt = t.light_travel_time(star, "barycentric", ephemeris="builtin")
    tdb = t.tdb
    return tdb.jd1, tdb.jd2 + ltt.to_value(u.day)


def timed(function, p, runs):
    """Result of function(p) and its best time of runs runs, seconds per element."""
    best, result = None, None
    for _ in range(runs):
        start = time.perf_counter()
        result = function(p)
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    return result, best / len(p["ra"])


def sexagesimal(value, per_unit, decimals, signed):
    sign = "-" if value < 0 else ("+" if signed else "")
    value = abs(value) * per_unit
    whole = int(value)
    minutes = int((value - whole) * 60.0)
    seconds = ((value - whole) * 60.0 - minutes) * 60.0
    text = f"{seconds:0{3 + decimals}.{decimals}f}"
    if text.startswith("60"):  # carried by the rounding
        seconds, minutes = 0.0, minutes + 1
        if minutes == 60:
            minutes, whole = 0, whole + 1
        text = f"{seconds:0{3 + decimals}.{decimals}f}"
    return f"{sign}{whole:02d}:{minutes:02d}:{text}"


def getdate_hjd(p):
    """getdate's HJD for each pair, one process per star."""
    t = utc_time(p)
    jd = t.jd1 + t.jd2
    out = np.empty(len(jd))
    with tempfile.TemporaryDirectory() as scratch:
        dates = os.path.join(scratch, "dates")
        for start in range(0, len(jd), STAR_GROUP):
            with open(dates, "w") as f:
                f.writelines(f"{x:.9f}\n" for x in jd[start:start + STAR_GROUP])
            ra = sexagesimal(p["ra"][start] * 12.0 / np.pi, 1.0, 4, False)
            dec = sexagesimal(np.degrees(p["dec"][start]), 1.0, 3, True)
            text = subprocess.run(["getdate", "-n", "9", ra, dec, "J2000", "jd2hjd", "@" + dates],
                                  capture_output=True, text=True, check=True).stdout
            values = [float(x) for x in text.split()]
            if len(values) != min(STAR_GROUP, len(jd) - start):
                sys.exit(f"observation-references.py: getdate gave {len(values)} values for {ra} {dec}")
            out[start:start + STAR_GROUP] = values
    return out


def main():
    out_path = sys.argv[1]
    pairs = int(sys.argv[2]) if len(sys.argv) > 2 else 100000
    seed = int(sys.argv[3]) if len(sys.argv) > 3 else 20261217
    pairs -= pairs % STAR_GROUP
    rng = np.random.default_rng(seed)
    first_1972 = 41317
    sets = {"hjd": draw(rng, pairs, 15020, 88068), "bjd": draw(rng, pairs, first_1972, expiry_mjd() - 1)}
    lines = []
    timings = {}
    for name, p in sets.items():
        # Each set times its own kind, best of 3; the other kind is computed once.
        (h1, h2), timings[("hjd", name)] = timed(hjd, p, 3 if name == "hjd" else 1)
        (b1, b2), timings[("bjd", name)] = timed(bjd, p, 3 if name == "bjd" else 1)
        peer = getdate_hjd(p) if name == "hjd" else np.full(len(h1), np.nan)
        for i in range(len(h1)):
            lines.append(" ".join([name] + [str(int(p[k][i])) for k in ("year", "month", "day", "hour", "minute")] +
                                  [f"{x:.17g}" for x in (p["second"][i], p["ra"][i], p["dec"][i], h1[i], h2[i],
                                                         b1[i], b2[i], peer[i])]))
    with open(out_path, "w") as f:
        f.write(f"# astropy {__import__('astropy').__version__} seconds per element, vectorised over {pairs} "
                f"pairs: hjd {timings[('hjd', 'hjd')]:.6g} bjd {timings[('bjd', 'bjd')]:.6g}\n")
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
