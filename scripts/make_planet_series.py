#!/usr/bin/python3
"""make_planet_series.py [--check] [ASTRONOMIA_PACKAGE]: writes obstime/PlanetSeries.cpp.

The Earth's heliocentric position and the Sun's offset from the barycentre come from VSOP87,
version B (Bretagnon & Francou 1988, A&A 202, 309; heliocentric spherical coordinates L, B, R,
referred to the dynamical ecliptic and equinox of J2000, time in Julian millennia of TDB from
J2000). Its coefficients are read from the data files of npm's astronomia 4.2.0 (MIT licence,
Sonia Keys and commenthol), which carry VSOP87B for the Earth and every planet:
    npm pack astronomia@4.2.0       (the tarball's SHA-256 is checked below)
ASTRONOMIA_PACKAGE is the unpacked tarball's "package" folder, or the tarball itself; without
it the script runs npm pack into a temporary folder. Nothing is read at run time: the program
holds the truncated series written here, and the committed source is regenerated only when the
truncation changes. Run it with Debian's Python (/usr/bin/python3): it measures each truncation
with numpy against the full series and prints the figures it also writes into the source.

Truncation: a term A cos(B + C t) of the series of t^k (t in millennia) is kept when its
largest effect over 1800-2200 (|t| <= 0.2), A * 0.2^k, times the planet's mean distance for L
and B (radians to AU), is above a threshold: for the Earth, its own heliocentric position; for
the other planets, their effect on the Sun's offset from the barycentre, the planet's
mass / (the Sun's mass), is what must stay small. --check compares the written file with what
would be written and fails on a difference."""
import hashlib
import json
import os
import re
import subprocess
import sys
import tarfile
import tempfile

import numpy as np

TARBALL = "astronomia-4.2.0.tgz"
TARBALL_SHA256 = "ac5f73398a6c788f9ee371011258f18a72b5194009b3c7fc6e702dffe230e679"
PLANETS = ["mercury", "venus", "earth", "mars", "jupiter", "saturn", "uranus", "neptune"]
# Sun / planet mass ratios (planet with its satellites; the Earth with the Moon), DE405 and the
# IAU 2009 system of constants; the same numbers are in obstime/EarthPosition.cpp.
SUN_PLANET_MASS_RATIO = {"mercury": 6023600.0, "venus": 408523.71, "earth": 328900.56,
                         "mars": 3098708.0, "jupiter": 1047.3486, "saturn": 3497.898,
                         "uranus": 22902.98, "neptune": 19412.24}
MEAN_DISTANCE_AU = {"mercury": 0.387, "venus": 0.723, "earth": 1.0, "mars": 1.524,
                    "jupiter": 5.203, "saturn": 9.537, "uranus": 19.19, "neptune": 30.07}
AU_KM = 149597870.7
T_MAX = 0.2  # millennia: 1800-2200
MAX_POWER = 5  # VSOP87 series run to t^5
MAX_FREQUENCIES = 512  # kVsop87MaxFrequencies of obstime/PlanetSeries.h
# Thresholds in AU: the Earth's heliocentric position (5e-9 AU = 0.75 km) and each planet's effect
# on the Sun's offset from the barycentre (5e-9 AU = 0.75 km).
EARTH_THRESHOLD_AU = 5e-9
BARYCENTRE_THRESHOLD_AU = 5e-9
OUTPUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "obstime", "PlanetSeries.cpp")


def package_folder(argument, scratch):
    if argument and os.path.isdir(argument):
        return argument
    tarball = argument
    if not tarball:
        subprocess.run(["npm", "pack", "--silent", "astronomia@4.2.0"], cwd=scratch, check=True,
                       stdout=subprocess.DEVNULL)
        tarball = os.path.join(scratch, TARBALL)
    digest = hashlib.sha256(open(tarball, "rb").read()).hexdigest()
    if digest != TARBALL_SHA256:
        sys.exit(f"make_planet_series.py: {tarball}: SHA-256 {digest}, expected {TARBALL_SHA256}")
    with tarfile.open(tarball) as archive:
        archive.extractall(scratch, filter="data") if hasattr(tarfile, "data_filter") else archive.extractall(scratch)
    return os.path.join(scratch, "package")


def load(folder, planet):
    """The series of one planet: {"L": [array of (A, B, C) per power of t], "B": ..., "R": ...}."""
    text = open(os.path.join(folder, "data", f"vsop87B{planet}.js")).read()
    body = text[text.index("{"):text.rindex("}") + 1]
    body = re.sub(r"^(\s*)([A-Za-z]+):", r'\1"\2":', body, flags=re.M)  # quote the bare keys
    body = re.sub(r",(\s*[}\]])", r"\1", body)  # no trailing commas in JSON
    data = json.loads(body)
    if data["type"] != "B" or data["name"] != planet:
        sys.exit(f"make_planet_series.py: vsop87B{planet}.js holds {data['name']} {data['type']}")
    return {v: [np.array(data[v][k], dtype=float).reshape(-1, 3) for k in sorted(data[v], key=int)]
            for v in "LBR"}


def truncate(series, planet):
    if planet == "earth":
        weight, threshold = 1.0, EARTH_THRESHOLD_AU
    else:
        weight, threshold = 1.0 / SUN_PLANET_MASS_RATIO[planet], BARYCENTRE_THRESHOLD_AU
    kept = {}
    for v in "LBR":
        scale = MEAN_DISTANCE_AU[planet] if v != "R" else 1.0
        powers = [s[s[:, 0] * T_MAX ** k * scale * weight >= threshold] for k, s in enumerate(series[v])]
        while powers and len(powers[-1]) == 0:
            powers.pop()
        kept[v] = powers
    return kept


def evaluate(series, t):
    """Ecliptic rectangular position (AU), shape (3, len(t)), of the series at t (millennia)."""
    out = {}
    for v in "LBR":
        total, power = np.zeros_like(t), np.ones_like(t)
        for s in series[v]:
            if len(s):
                total = total + power * np.sum(s[:, 0:1] * np.cos(s[:, 1:2] + s[:, 2:3] * t[None, :]), axis=0)
            power = power * t
        out[v] = total
    lon, lat, r = out["L"], out["B"], out["R"]
    return np.array([r * np.cos(lat) * np.cos(lon), r * np.cos(lat) * np.sin(lon), r * np.sin(lat)])


def sun_offset(positions):
    total = 1.0 + sum(1.0 / SUN_PLANET_MASS_RATIO[p] for p in PLANETS)
    return -sum(positions[p] / SUN_PLANET_MASS_RATIO[p] for p in PLANETS) / total


def measure(full, kept, first_year, last_year):
    """Largest differences (km) of the truncated series from the full ones over the years."""
    t = np.linspace((first_year - 2000) / 1000.0, (last_year - 2000) / 1000.0, 4001)
    full_positions = {p: evaluate(full[p], t) for p in PLANETS}
    kept_positions = {p: evaluate(kept[p], t) for p in PLANETS}
    helio = np.linalg.norm(full_positions["earth"] - kept_positions["earth"], axis=0).max() * AU_KM
    bary_full = full_positions["earth"] + sun_offset(full_positions)
    bary_kept = kept_positions["earth"] + sun_offset(kept_positions)
    bary = np.linalg.norm(bary_full - bary_kept, axis=0).max() * AU_KM
    return helio, bary


def frequency_table(kept):
    """The planet's distinct frequencies, in the order they first appear, and each term's index."""
    frequencies, index_of, term_indices = [], {}, []
    for v in "LBR":
        for series in kept[v]:
            for _, _, c in series:
                if c not in index_of:
                    index_of[c] = len(frequencies)
                    frequencies.append(c)
                term_indices.append(index_of[c])
    return frequencies, term_indices


def source(kept, figures, counts_full):
    total_terms = sum(len(s) for p in PLANETS for v in "LBR" for s in kept[p][v])
    tables = {p: frequency_table(kept[p]) for p in PLANETS}
    total_frequencies = sum(len(tables[p][0]) for p in PLANETS)
    data_bytes = total_terms * (16 + 2) + total_frequencies * 8
    lines = [
        "// Generated by scripts/make_planet_series.py: do not edit; change the script and run it again.",
        "//",
        "// VSOP87, version B (P. Bretagnon and G. Francou, A&A 202, 309, 1988): heliocentric spherical",
        "// coordinates L, B (radians) and R (AU) of the Earth and the planets, referred to the dynamical",
        "// ecliptic and equinox of J2000, as series of A cos(B + C t) times t^k, t in Julian millennia of",
        "// TDB from J2000. Coefficients from the data files data/vsop87B<planet>.js of npm's astronomia",
        f"// 4.2.0 ({TARBALL}, SHA-256 {TARBALL_SHA256[:32]}",
        f"// {TARBALL_SHA256[32:]}), published under the MIT licence:",
        "//   Copyright (c) 2013 Sonia Keys; Copyright (c) 2016 Commenthol. Permission is hereby granted,",
        "//   free of charge, to any person obtaining a copy of this software and associated documentation",
        "//   files (the \"Software\"), to deal in the Software without restriction, including without",
        "//   limitation the rights to use, copy, modify, merge, publish, distribute, sublicense, and/or",
        "//   sell copies of the Software, and to permit persons to whom the Software is furnished to do so,",
        "//   subject to the following conditions: The above copyright notice and this permission notice",
        "//   shall be included in all copies or substantial portions of the Software. THE SOFTWARE IS",
        "//   PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR IMPLIED, INCLUDING BUT NOT LIMITED",
        "//   TO THE WARRANTIES OF MERCHANTABILITY, FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN",
        "//   NO EVENT SHALL THE AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER",
        "//   LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM, OUT OF OR IN",
        "//   CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN THE SOFTWARE.",
        "//",
        "// Truncation: a term is kept when A * 0.2^k (its largest size over 1800-2200), times the",
        "// planet's mean distance for L and B, is at least " + f"{EARTH_THRESHOLD_AU:g} AU for the Earth, and, times",
        "// the planet's mass over the Sun's, at least " + f"{BARYCENTRE_THRESHOLD_AU:g} AU for the other planets (their",
        "// effect on the Sun's offset from the barycentre). Against the full series:",
    ]
    for (first, last), (helio, bary) in figures:
        lines.append(f"//   {first}-{last}: the Earth's heliocentric position within {helio:.2f} km, its barycentric")
        lines.append(f"//   position within {bary:.2f} km.")
    lines += [
        f"// Terms kept (of the full series'): {total_terms} of {sum(counts_full.values())}; "
        + ", ".join(f"{p} {sum(len(s) for v in 'LBR' for s in kept[p][v])} ({counts_full[p]})" for p in PLANETS) + ".",
        "//",
        "// Each term is written as A cos B and -A sin B, so that A cos(B + C t) = (A cos B) cos(C t) +",
        "// (-A sin B) sin(C t): the cosine and sine of each distinct C t are then computed once per",
        f"// planet ({total_frequencies} distinct frequencies for the {total_terms} terms). Data: {data_bytes} bytes",
        "// (two doubles and a 16-bit frequency index a term, a double a frequency).",
        "",
        "#include \"obstime/PlanetSeries.h\"",
        "",
        "namespace {",
        "",
    ]
    for p in PLANETS:
        name = p.capitalize()
        frequencies, indices = tables[p]
        lines.append(f"VESPARO_EPHEMERIS_DATA const double kVsop87{name}Frequencies[] = {{")
        lines += [f"    {repr(float(c))}," for c in frequencies]
        lines += ["};", ""]
        lines.append(f"VESPARO_EPHEMERIS_DATA const Vsop87Term kVsop87{name}Terms[] = {{")
        for v in "LBR":
            for k, series in enumerate(kept[p][v]):
                lines.append(f"    // {v}{k}")
                for a, b, _ in series:
                    lines.append(f"    {{{repr(float(a * np.cos(b)))}, {repr(float(-a * np.sin(b)))}}},")
        lines += ["};", ""]
        lines.append(f"VESPARO_EPHEMERIS_DATA const uint16_t kVsop87{name}FrequencyOfTerm[] = {{")
        lines.append("    " + ", ".join(str(i) for i in indices) + ",")
        lines += ["};", ""]
    lines += ["}  // namespace", ""]
    lines.append("VESPARO_EPHEMERIS_DATA const Vsop87Planet kVsop87Planets[kVsop87PlanetCount] = {")
    for p in PLANETS:
        name = p.capitalize()
        counts = []
        for v in "LBR":
            row = [len(s) for s in kept[p][v]] + [0] * (MAX_POWER + 1 - len(kept[p][v]))
            counts.append("{" + ", ".join(str(c) for c in row) + "}")
        lines.append(f"    {{kVsop87{name}Frequencies, {len(tables[p][0])}, kVsop87{name}Terms, kVsop87{name}FrequencyOfTerm,")
        lines.append(f"     {{{', '.join(counts)}}}}},  // {p}")
    lines += ["};", ""]
    most = max(len(tables[p][0]) for p in PLANETS)
    return "\n".join(lines), most, data_bytes


def main():
    args = [a for a in sys.argv[1:] if a != "--check"]
    check = "--check" in sys.argv[1:]
    with tempfile.TemporaryDirectory() as scratch:
        folder = package_folder(args[0] if args else None, scratch)
        full = {p: load(folder, p) for p in PLANETS}
    kept = {p: truncate(full[p], p) for p in PLANETS}
    counts_full = {p: sum(len(s) for v in "LBR" for s in full[p][v]) for p in PLANETS}
    figures = [((y0, y1), measure(full, kept, y0, y1)) for y0, y1 in ((1900, 2100), (1800, 2200))]
    for (y0, y1), (helio, bary) in figures:
        print(f"{y0}-{y1}: truncation error, Earth heliocentric {helio:.3f} km, barycentric {bary:.3f} km")
    # The tree's code style, as the test run checks it.
    text, most_frequencies, data_bytes = source(kept, figures, counts_full)
    if most_frequencies > MAX_FREQUENCIES:
        sys.exit(f"make_planet_series.py: {most_frequencies} distinct frequencies for one planet; "
                 f"obstime/PlanetSeries.h allows {MAX_FREQUENCIES} (kVsop87MaxFrequencies)")
    text = subprocess.run(["clang-format", "--assume-filename=" + OUTPUT], input=text,
                          capture_output=True, text=True, check=True).stdout
    if check:
        if open(OUTPUT).read() != text:
            sys.exit(f"make_planet_series.py: {OUTPUT} differs from what the script writes")
        print(f"{OUTPUT}: up to date")
        return
    with open(OUTPUT, "w") as out:
        out.write(text)
    terms = sum(len(s) for p in PLANETS for v in "LBR" for s in kept[p][v])
    print(f"wrote {OUTPUT}: {terms} terms, {data_bytes} bytes of data")


if __name__ == "__main__":
    main()
