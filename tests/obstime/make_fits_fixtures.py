#!/usr/bin/python3
"""make_fits_fixtures.py: writes the FITS files of tests/obstime/fixtures/ (run it from anywhere;
the files are committed). Each holds one way cameras and programs write an observation's time
and target, or one way a file goes wrong. Cards are written in the standard's fixed format."""
import os

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures")
BLOCK = 2880


def card(keyword, value=None, comment=None):
    text = keyword.ljust(8)
    if value is not None:
        if isinstance(value, bool):
            field = ("T" if value else "F").rjust(20)
        elif isinstance(value, str):
            field = "'" + value.replace("'", "''").ljust(8) + "'"
        elif isinstance(value, int):
            field = str(value).rjust(20)
        else:
            field = repr(value).upper().rjust(20)
        text += "= " + field
        if comment:
            text += " / " + comment
    assert len(text) <= 80, text
    return text.ljust(80)


def header(cards, end=True):
    text = card("SIMPLE", True, "conforms to FITS") + card("BITPIX", 8) + card("NAXIS", 0)
    text += "".join(card(*c) for c in cards)
    if end:
        text += card("END")
    data = text.encode("latin-1")
    return data + b" " * (-len(data) % BLOCK)


def image(cards):
    # A 2 x 2 image after the header, as a camera's file would have.
    text = card("SIMPLE", True) + card("BITPIX", 8) + card("NAXIS", 2) + card("NAXIS1", 2) + card("NAXIS2", 2)
    text += "".join(card(*c) for c in cards) + card("END")
    data = text.encode("latin-1")
    data += b" " * (-len(data) % BLOCK)
    pixels = bytes([10, 20, 30, 40])
    return data + pixels + b"\0" * (BLOCK - len(pixels))


FIXTURES = {
    # The dialog's end-to-end file: ISO start, EXPTIME, RA/DEC in degrees, no equinox.
    "obs-2023-03-14.fits": image([
        ("DATE-OBS", "2023-03-14T21:05:33.250", "start of exposure (UTC)"),
        ("EXPTIME", 120.0, "seconds"),
        ("RA", 39.3582, "degrees"),
        ("DEC", 69.6382, "degrees"),
        ("OBJECT", "WZ Cas"),
    ]),
    # A date alone and TIME-OBS; EXPOSURE; OBJCTRA/OBJCTDEC; EQUINOX 2000.
    "time-obs-exposure.fits": header([
        ("DATE-OBS", "2000-02-21"),
        ("TIME-OBS", "21:35:30.5"),
        ("EXPOSURE", 59.0),
        ("OBJCTRA", "05 55 10.3"),
        ("OBJCTDEC", "+07 24 25"),
        ("EQUINOX", 2000.0),
        ("OBJECT", "Betelgeuse"),
    ]),
    # The old form DD/MM/YY (19YY) with UT.
    "old-date-ut.fits": header([
        ("DATE-OBS", "14/03/98"),
        ("UT", "21:05:33"),
        ("EXPTIME", 30.0),
    ]),
    # UTSTART beside a date; RADESYS ICRS: the coordinates are used as they are.
    "utstart.fits": header([
        ("DATE-OBS", "1998-03-14"),
        ("UTSTART", "23:59:50"),
        ("EXPTIME", 20.0),
        ("RA", 88.7929),
        ("DEC", 7.4069),
        ("RADESYS", "ICRS"),
    ]),
    # DATE-AVG is the middle itself, here inside the leap second of 2016.
    "date-avg-leap.fits": header([
        ("DATE-OBS", "2016-12-31T23:59:55"),
        ("DATE-AVG", "2016-12-31T23:59:60.500"),
        ("EXPTIME", 11.0),
        ("TIMESYS", "UTC"),
    ]),
    # DATE-BEG and DATE-END around the leap second: 62 SI seconds.
    "date-beg-end.fits": header([
        ("DATE-BEG", "2016-12-31T23:59:30"),
        ("DATE-END", "2017-01-01T00:00:31"),
    ]),
    # Times in TT: 69.184 s ahead of UTC in 2023.
    "timesys-tt.fits": header([
        ("DATE-OBS", "2023-03-14T21:06:42.434"),
        ("EXPTIME", 120.0),
        ("TIMESYS", "TT"),
    ]),
    # Only a Julian date, the start, and the exposure.
    "jd-only.fits": header([
        ("JD", 2451596.4),
        ("EXPTIME", 60.0),
    ]),
    "mjd-obs.fits": header([
        ("MJD-OBS", 60017.875),
        ("EXPOSURE", 300.0),
        ("TIMESYS", "TAI"),
    ]),
    # The mount's position of the night: precessed to J2000.
    "equinox-of-date.fits": header([
        ("DATE-OBS", "2023-03-14T21:05:33.250"),
        ("EXPTIME", 120.0),
        ("OBJCTRA", "02 38 34.9"),
        ("OBJCTDEC", "+69 41 58"),
        ("EQUINOX", 2023.2),
        ("RADESYS", "FK5"),
    ]),
    # A declination just south of the equator, written "-00".
    "minus-zero-dec.fits": header([
        ("DATE-OBS", "2023-03-14T21:05:33"),
        ("EXPTIME", 10.0),
        ("OBJCTRA", "12 00 00.0"),
        ("OBJCTDEC", "-00 30 00"),
    ]),
    # What must be refused, each with its reason.
    "missing-exptime.fits": header([("DATE-OBS", "2023-03-14T21:05:33")]),
    "bad-dec.fits": header([
        ("DATE-OBS", "2023-03-14T21:05:33"),
        ("EXPTIME", 10.0),
        ("RA", 10.0),
        ("DEC", 95.0),
    ]),
    "fk4-equinox.fits": header([
        ("DATE-OBS", "2023-03-14T21:05:33"),
        ("EXPTIME", 10.0),
        ("RA", 10.0),
        ("DEC", 20.0),
        ("EQUINOX", 1950.0),
    ]),
    "timesys-tdb.fits": header([
        ("DATE-OBS", "2023-03-14T21:05:33"),
        ("EXPTIME", 10.0),
        ("TIMESYS", "TDB"),
    ]),
    "no-end.fits": header([("DATE-OBS", "2023-03-14T21:05:33"), ("EXPTIME", 10.0)], end=False),
    "not-fits.fits": b"This is a text file that someone named .fits.\n",
}
# Cut short: the end-to-end file ends in the middle of its header block.
FIXTURES["cut-short.fits"] = FIXTURES["obs-2023-03-14.fits"][:1000]


def main():
    os.makedirs(HERE, exist_ok=True)
    for name, data in sorted(FIXTURES.items()):
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)
    print("%d fixtures written to %s" % (len(FIXTURES), HERE))


if __name__ == "__main__":
    main()
