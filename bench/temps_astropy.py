#!/usr/bin/python3
"""temps_astropy.py RA_DEG DEC_DEG < instants > csv

The reference peer of vesparo-temps in bench/temps-bench.sh: astropy's vectorised computation
of what `vesparo-temps --csv --ra RA --dec DEC -` gives for ISO 8601 UTC instants, one a line:
JD (UTC), HJD (UTC) and BJD (TDB), geocentric, builtin ephemeris, no download.
Run with Debian's Python (/usr/bin/python3, python3-astropy).
"""
import sys
import warnings

import numpy as np
from astropy import units as u
from astropy.coordinates import EarthLocation, SkyCoord
from astropy.time import Time
from astropy.utils import iers

iers.conf.auto_download = False
iers.conf.auto_max_age = None
warnings.simplefilter('ignore')


def nine_decimals(jd1, jd2):
    """Julian dates of two parts written with nine decimals, rounded from both parts."""
    whole = np.floor(jd1) + np.floor(jd2)
    fraction = (jd1 - np.floor(jd1)) + (jd2 - np.floor(jd2))
    billionths = np.round(fraction * 1e9).astype(np.int64)
    whole = whole.astype(np.int64) + billionths // 1000000000
    billionths %= 1000000000
    return ['%d.%09d' % pair for pair in zip(whole, billionths)]


def main():
    ra, dec = float(sys.argv[1]), float(sys.argv[2])
    instants = [line.strip() for line in sys.stdin if line.strip() and not line.startswith('#')]
    times = Time(instants, format='isot', scale='utc',
                 location=EarthLocation.from_geocentric(0, 0, 0, unit=u.m))
    star = SkyCoord(ra * u.deg, dec * u.deg, frame='icrs')
    helio = times.light_travel_time(star, 'heliocentric', ephemeris='builtin')
    bary = times.light_travel_time(star, 'barycentric', ephemeris='builtin')
    hjd = times.utc + helio
    bjd = times.tdb + bary
    jd = nine_decimals(times.jd1, times.jd2)
    hjd_text = nine_decimals(hjd.utc.jd1, hjd.utc.jd2)
    bjd_text = nine_decimals(bjd.tdb.jd1, bjd.tdb.jd2)
    out = ['source,instant_utc,jd_utc,hjd_utc,bjd_tdb\n']
    for i, instant in enumerate(instants):
        out.append('-:%d,%s,%s,%s,%s\n' % (i + 1, instant, jd[i], hjd_text[i], bjd_text[i]))
    sys.stdout.write(''.join(out))


if __name__ == '__main__':
    main()
