// vesparo-temps --fits on the FITS fixture set (tests/obstime/fixtures): one row per readable
// file with its mid-exposure instant, one message per refused file naming it and why, the
// command line's values before the header's. Tolerance: exact bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommandLineTestSupport.h"

#ifndef VESPARO_FIXTURES
#error "VESPARO_FIXTURES: the folder of the FITS fixtures, with its final slash"
#endif

namespace {

// The path is the fixture folder joined to the name, so the folder must end with its slash, as the
// #error above demands.
std::string Fixture(const char* name) { return std::string(VESPARO_FIXTURES) + name; }

// The lines of a text that hold a text.
std::vector<std::string> LinesWith(const std::string& text, const std::string& part) {
    std::vector<std::string> lines;
    size_t start = 0;
    // Only lines closed by a newline are scanned; a last line without one is never returned.
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = text.substr(start, end - start);
        if (line.find(part) != std::string::npos) lines.push_back(line);
    }
    return lines;
}

// Six fixtures that yield a row and three that are refused run in one command. The refusals are
// reported in argument order and make the status kExitSomeNotConverted.
TEST(FitsCommandLine, GivesOneRowPerFileWithItsMiddleAndNamesTheRefused) {
    struct Case {
        const char* file;
        const char* cells;  // the row after the source: instant, JD, HJD, BJD (empty without a star)
    } const accepted[] = {
        {"obs-2023-03-14.fits", ",2023-03-14T21:06:33.250,2460018.379551505,"},
        {"time-obs-exposure.fits", ",2000-02-21T21:36:00.000,2451596.400000000,"},
        {"old-date-ut.fits", ",1998-03-14T21:05:48.000,2450887.379027778,,,"},
        {"date-avg-leap.fits", ",2016-12-31T23:59:60.500,2457754.499994213,,,"},
        {"date-beg-end.fits", ",2017-01-01T00:00:00.000,2457754.500000000,,,"},
        {"mjd-obs.fits", ",2023-03-14T21:01:53.000,2460018.376307870,,,"},
    };
    const char* const refused[] = {"not-fits.fits", "cut-short.fits", "missing-exptime.fits"};
    std::vector<std::string> arguments = {"--csv", "--fits"};
    for (const Case& c : accepted) arguments.push_back(Fixture(c.file));
    for (const char* file : refused) arguments.push_back(Fixture(file));
    CFakeTempsSystem system;
    const TempsRunResult result = system.Run(arguments);
    EXPECT_EQ(result.status, kExitSomeNotConverted);
    EXPECT_EQ(result.output.substr(0, result.output.find('\n')),
              "source,instant_utc,jd_utc,hjd_utc,bjd_tdb,object,keywords");
    for (const Case& c : accepted) {
        // Searching for the path followed by a comma finds the file's CSV row, not an error line.
        const std::vector<std::string> rows = LinesWith(result.output, Fixture(c.file) + ",");
        ASSERT_EQ(rows.size(), 1u) << c.file;
        // The row must start with the path and then exactly these cells. For the first two
        // fixtures, which carry a star, the HJD and BJD come after these cells and are not checked
        // here.
        EXPECT_EQ(rows[0].find(Fixture(c.file) + c.cells), 0u) << rows[0];
    }
    EXPECT_EQ(result.errors, "vesparo-temps: " + Fixture("not-fits.fits") +
                                 ": ce n'est pas un fichier FITS.\n"
                                 "vesparo-temps: " +
                                 Fixture("cut-short.fits") +
                                 ": fichier FITS tronqu\xC3\xA9.\n"
                                 "vesparo-temps: " +
                                 Fixture("missing-exptime.fits") + ": mot-cl\xC3\xA9 EXPTIME absent.\n");
}

// The keywords column lists the header keywords used, then each absent keyword with the value
// assumed for it.
TEST(FitsCommandLine, NamesTheKeywordsAndWhatWasAssumed) {
    CFakeTempsSystem system;
    const TempsRunResult result = system.Run({"--csv", "--fits", Fixture("obs-2023-03-14.fits")});
    EXPECT_EQ(result.status, kExitAllConverted) << result.errors;
    const std::vector<std::string> rows = LinesWith(result.output, "obs-2023-03-14.fits");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0],
              Fixture("obs-2023-03-14.fits") +
                  ",2023-03-14T21:06:33.250,2460018.379551505,2460018.378378724,2460018.379164688,WZ Cas,"
                  "DATE-OBS EXPTIME RA DEC OBJECT (TIMESYS absent : UTC suppos\xC3\xA9) (EQUINOX absent : "
                  "J2000 suppos\xC3\xA9)");
}

// Worked: the header's start of 21:35:30.5 plus half of 59 s gives 21:36:00. With --exposure 61 it
// is 21:35:30.5 + 30.5 = 21:36:01, a Julian day 1 / 86400 = 0.000011574 later.
TEST(FitsCommandLine, TakesTheCommandLinesExposureAndStarBeforeTheHeaders) {
    CFakeTempsSystem system;
    // The header: a start at 21:35:30.5 and EXPOSURE 59 s, the star at 5h55m10.3s +7d24m25s.
    const TempsRunResult header = system.Run({"--csv", "--fits", Fixture("time-obs-exposure.fits")});
    const TempsRunResult exposure =
        system.Run({"--csv", "--exposure", "61", "--fits", Fixture("time-obs-exposure.fits")});
    EXPECT_NE(exposure.output.find(",2000-02-21T21:36:01.000,2451596.400011574,"), std::string::npos)
        << exposure.output;
    const TempsRunResult star =
        system.Run({"--csv", "--ra", "0", "--dec", "0", "--fits", Fixture("time-obs-exposure.fits")});
    // Another star, another light time; the same instant.
    EXPECT_NE(star.output.find(",2000-02-21T21:36:00.000,2451596.400000000,"), std::string::npos);
    // Everything after the CSV header must differ once the star changes, even though the instant
    // and JD stay the same.
    EXPECT_NE(star.output.substr(star.output.find('\n')), header.output.substr(header.output.find('\n')));
    // With the header's own star, the HJD agrees with the Astropy heliocentric value of the
    // command-line test to eight decimals.
    EXPECT_NE(header.output.find(",2451596.400000000,2451596.40242246"), std::string::npos) << header.output;
}

// The AUDE object comes from the header's OBJECT keyword, and 21:06:33.25 is 0.880 of a day. The
// fixture without OBJECT is refused by name for its AUDE line, which makes the status
// kExitSomeNotConverted.
TEST(FitsCommandLine, ComposesAudeLinesWithTheHeadersObject) {
    CFakeTempsSystem system;
    const TempsRunResult result =
        system.Run({"--csv", "--aude", "--magnitude", "11.2", "--filter", "I", "--observer", "ABC", "--fits",
                    Fixture("obs-2023-03-14.fits"), Fixture("old-date-ut.fits")});
    EXPECT_EQ(result.status, kExitSomeNotConverted);
    EXPECT_NE(result.output.find(",WZ Cas 230314.880 2460018.380 11.2I ABC\n"), std::string::npos)
        << result.output;
    EXPECT_EQ(result.errors, "vesparo-temps: " + Fixture("old-date-ut.fits") +
                                 ": pas d'objet pour la ligne AUDE : ni --object, ni mot-cl\xC3\xA9 OBJECT "
                                 "dans l'en-t\xC3\xAAte\n");
}

// A missing file is named with its own message and counts as not converted.
TEST(FitsCommandLine, NamesAFileThatIsNotThere) {
    CFakeTempsSystem system;
    const TempsRunResult result = system.Run({"--fits", Fixture("absent.fits")});
    EXPECT_EQ(result.status, kExitSomeNotConverted);
    EXPECT_EQ(result.errors, "vesparo-temps: " + Fixture("absent.fits") + ": fichier introuvable\n");
}

}  // namespace
