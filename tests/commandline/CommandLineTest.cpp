// vesparo-temps on whole command lines: exact outputs (CSV and table), each dialect of instant,
// standard input, the AUDE line, and each bad input with its message and exit status.
// Tolerance: exact bytes; HJD and BJD as the core computes them (within 1 ms of astropy's).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommandLineTestSupport.h"

namespace {

// The hint that follows each usage error on the error stream; RefusesUsageErrorsWithAHint expects
// it right after every message.
const std::string kHelpHint =
    "Essayez \xC2\xAB\xC2\xA0vesparo-temps --help\xC2\xA0\xC2\xBB pour en savoir plus.\n";

// Each dialect of instant gives one CSV row. The calendar cell is filled only for the rows read as
// a Julian day, and "now" reads the fake clock.
TEST(CommandLine, WritesCsvRowsOfEveryDialect) {
    CFakeTempsSystem system;
    // Worked: 951168960 s is 11008 whole days (951091200 s) after 1970 plus 77760 s, which is
    // 21h36 on MJD 40587 + 11008 = 51595.
    system.nowSeconds = 951168960;  // 2000-02-21T21:36:00
    // With this fraction the now row reads 21:36:00.125, and its Julian day gains 0.125 / 86400 =
    // 0.000001447.
    system.nowFraction = 0.125;
    const TempsRunResult result =
        system.Run({"--csv", "2451596.4", "2000-02-21T21:36:00", "2000-02-21 21:36:00.5",
                    "2016-12-31T23:59:60", "2451545", "now"});
    EXPECT_EQ(result.status, kExitAllConverted);
    EXPECT_EQ(result.errors, "");
    // Worked for the third row: half a second is 0.5 / 86400 = 0.000005787 day past 2451596.4. The
    // leap-second row sits at 86400 s of a day of 86,401 s, which is just under the next day's
    // start of 2457754.5.
    EXPECT_EQ(result.output,
              "source,instant_utc,jd_utc,calendar\n"
              "2451596.4,2000-02-21T21:36:00.000,2451596.400000000,21/2/2000 \xC3\xA0 21h36mn0.000s TU\n"
              "2000-02-21T21:36:00,2000-02-21T21:36:00.000,2451596.400000000,\n"
              "2000-02-21 21:36:00.5,2000-02-21T21:36:00.500,2451596.400005787,\n"
              "2016-12-31T23:59:60,2016-12-31T23:59:60.000,2457754.499988426,\n"
              "2451545,2000-01-01T12:00:00.000,2451545.000000000,1/1/2000 \xC3\xA0 12h0mn0.000s TU\n"
              "now,2000-02-21T21:36:00.125,2451596.400001447,\n");
}

// Astropy 5.2.1 (Time.light_travel_time, builtin ephemeris, geocentric) for 2000-02-21 21:36 UTC
// and the star at 5h55m10.3s +7d24m25s.
constexpr double kAstropyHeliocentric = 2451596.4024224631;
// Both Astropy values are compared within kOneMillisecondInDays, not exactly.
constexpr double kAstropyBarycentric = 2451596.4031466292;
// One millisecond is about 1.157e-8 day, which falls in the last two of the nine printed decimals.
constexpr double kOneMillisecondInDays = 1e-3 / 86400;

// The cells of a CSV line.
std::vector<std::string> CsvCells(const std::string& line) {
    // Starting with one empty cell means a line without commas gives one cell and a leading comma
    // gives an empty first cell. The split is on every comma, with no quoting.
    std::vector<std::string> cells(1);
    for (char c : line) {
        if (c == ',') {
            cells.emplace_back();
        } else {
            cells.back() += c;
        }
    }
    return cells;
}

// Four spellings of one star must give the same row. Worked: 5 + 55/60 + 10.3/3600 = 5.919528 h,
// times 15 gives 88.7929 degrees, and 7 + 24/60 + 25/3600 = 7.40694 degrees.
TEST(CommandLine, GivesHeliocentricAndBarycentricDatesForAStar) {
    CFakeTempsSystem system;
    // The star in degrees (as FITS RA holds it), then in sexagesimal hours and degrees.
    const std::vector<std::string> commands[] = {
        {"--csv", "--ra", "88.7929", "--dec", "7.40694", "2451596.4"},
        {"--csv", "--ra=05:55:10.3", "--dec=+07:24:25", "2000-02-21T21:36:00"},
        {"--csv", "--ra", "5h55m10.3s", "--dec", "+7d24m25s", "2000-02-21 21:36"},
        {"--csv", "--ra", "5.919528h", "--dec", "7.406944", "2451596.4"},
    };
    for (const std::vector<std::string>& command : commands) {
        const TempsRunResult result = system.Run(command);
        // command[2] is the right ascension text, or the joined --ra= argument, so a failure names
        // the spelling that broke.
        EXPECT_EQ(result.status, kExitAllConverted) << command[2];
        EXPECT_EQ(result.errors, "");
        const size_t headerEnd = result.output.find('\n');
        ASSERT_NE(headerEnd, std::string::npos);
        // 41 is the length of these five names with their commas; the comparison leaves room for
        // further columns after them.
        EXPECT_EQ(result.output.substr(0, 41), "source,instant_utc,jd_utc,hjd_utc,bjd_tdb");
        // The second newline must be the last byte, so there is exactly one data row and it ends
        // in a newline.
        EXPECT_EQ(result.output.find('\n', headerEnd + 1), result.output.size() - 1);  // one row
        const std::vector<std::string> cells =
            CsvCells(result.output.substr(headerEnd + 1, result.output.size() - headerEnd - 2));
        ASSERT_GE(cells.size(), 5u);
        EXPECT_EQ(cells[1], "2000-02-21T21:36:00.000");
        EXPECT_EQ(cells[2], "2451596.400000000");
        // Seven integer digits, the point and nine decimals make 17 characters.
        ASSERT_EQ(cells[3].size(), 17u);  // nine decimals
        ASSERT_EQ(cells[4].size(), 17u);
        EXPECT_NEAR(std::stod(cells[3]), kAstropyHeliocentric, kOneMillisecondInDays) << cells[3];
        EXPECT_NEAR(std::stod(cells[4]), kAstropyBarycentric, kOneMillisecondInDays) << cells[4];
    }
}

// Without --csv the rows are padded into aligned columns. --longitude 0W adds the sidereal time
// column, and only the Julian-day source gets a calendar cell.
TEST(CommandLine, WritesAnAlignedTable) {
    CFakeTempsSystem system;
    const TempsRunResult result =
        system.Run({"--longitude", "0W", "1987-04-10T00:00:00", "2451596.4", "2016-12-31T23:59:60.5"});
    EXPECT_EQ(result.status, kExitAllConverted);
    EXPECT_EQ(
        result.output,
        "source                 instant (UTC)                     JJ (UTC)  calendrier                      "
        "temps sid\xC3\xA9ral\n"
        "1987-04-10T00:00:00    1987-04-10T00:00:00.000  2446895.500000000                                  "
        "13h10mn46.300s\n"
        "2451596.4              2000-02-21T21:36:00.000  2451596.400000000  21/2/2000 \xC3\xA0 21h36mn0.000s "
        "TU    "
        "7h40mn29.416s\n"
        "2016-12-31T23:59:60.5  2016-12-31T23:59:60.500  2457754.499994213                                  "
        "6h43mn20.514s\n");
}

// --exposure 120 moves each instant forward by half the exposure, 60 s.
TEST(CommandLine, GivesEverythingForTheMiddleOfTheExposure) {
    CFakeTempsSystem system;
    const TempsRunResult result = system.Run(
        {"--csv", "--exposure", "120", "2000-02-21T21:35:00", "2451596.4", "2016-12-31T23:59:59.5"});
    // Worked: 21:35:00 + 60 s = 21:36:00, and 2451596.4 + 60 / 86400 = 2451596.400694444.
    // 23:59:59.5 takes 0.5 s to reach 23:59:60, 1 s through the leap second, then 58.5 s into
    // 2017.
    EXPECT_EQ(result.status, kExitAllConverted);
    // No calendar column: the instants are no longer the Julian days given. A leap second
    // inside the exposure counts.
    EXPECT_EQ(result.output,
              "source,instant_utc,jd_utc\n"
              "2000-02-21T21:35:00,2000-02-21T21:36:00.000,2451596.400000000\n"
              "2451596.4,2000-02-21T21:37:00.000,2451596.400694444\n"
              "2016-12-31T23:59:59.5,2017-01-01T00:00:58.500,2457754.500677083\n");
}

TEST(CommandLine, StreamsStandardInputSkippingBlanksAndComments) {
    CFakeTempsSystem system;
    system.input =
        "# instants of the night\n\n2451596.4\r\n   \n2000-02-30T01:00:00\n  # later\n2000-02-21T21:36:00";
    // "-" as an operand reads standard input, which the fake hands over in pieces of seven bytes
    // by default, so lines arrive cut.
    const TempsRunResult result = system.Run({"--csv", "-"});
    // One refused line makes the run's status kExitSomeNotConverted, while the good lines are
    // still written.
    EXPECT_EQ(result.status, kExitSomeNotConverted);
    EXPECT_EQ(result.output,
              "source,instant_utc,jd_utc,calendar\n"
              "-:3,2000-02-21T21:36:00.000,2451596.400000000,21/2/2000 \xC3\xA0 21h36mn0.000s TU\n"
              "-:7,2000-02-21T21:36:00.000,2451596.400000000,\n");
    EXPECT_EQ(result.errors,
              "vesparo-temps: -:5: \xC2\xAB\xC2\xA0"
              "2000-02-30T01:00:00\xC2\xA0\xC2\xBB : ce jour n'existe pas dans ce mois\n");
}

TEST(CommandLine, RefusesAnOverlongInputLineAndGoesOn) {
    CFakeTempsSystem system;
    // With 1000-byte reads the 5000-digit line arrives in five pieces. It is refused as -:1, and
    // the next line, -:2, is still converted.
    system.inputPiece = 1000;
    system.input = std::string(5000, '4') + "\n2451596.4\n";
    const TempsRunResult result = system.Run({"--csv", "-"});
    EXPECT_EQ(result.status, kExitSomeNotConverted);
    EXPECT_EQ(result.errors, "vesparo-temps: -:1: ligne trop longue pour un instant\n");
    EXPECT_EQ(result.output,
              "source,instant_utc,jd_utc,calendar\n"
              "-:2,2000-02-21T21:36:00.000,2451596.400000000,21/2/2000 \xC3\xA0 21h36mn0.000s TU\n");
}

// Each AUDE line holds the object, then the date as YYMMDD with the day's fraction (21h36 is .900,
// 06:00 is .250), then the Julian day to three decimals, the magnitude followed by the filter
// letter, and the observer.
TEST(CommandLine, ComposesTheReportDialogsAudeLine) {
    CFakeTempsSystem system;
    // The report dialog's worked example: 21 February 2000 at 21h36 UT, OBJ1, 12.3, "Filtre V", ABC.
    const TempsRunResult result =
        system.Run({"--csv", "--aude", "--object", "OBJ1", "--magnitude", "12.3", "--filter", "V",
                    "--observer", "ABC", "2000-02-21T21:36:00", "2000-11-05T06:00:00"});
    EXPECT_EQ(result.status, kExitAllConverted);
    EXPECT_EQ(result.output,
              "source,instant_utc,jd_utc,object,aude\n"
              "2000-02-21T21:36:00,2000-02-21T21:36:00.000,2451596.400000000,OBJ1,"
              "OBJ1 000221.900 2451596.400 12.3V ABC\n"
              "2000-11-05T06:00:00,2000-11-05T06:00:00.000,2451853.750000000,OBJ1,"
              "OBJ1 001105.250 2451853.750 12.3V ABC\n");
}

// Appended records use one byte per character: the two-byte UTF-8 sequences of the object and
// observer become single bytes in system.appended, while the output keeps UTF-8.
TEST(CommandLine, AppendsTheAudeLinesIn1252) {
    CFakeTempsSystem system;
    const TempsRunResult result =
        system.Run({"--aude", "--object", "\xC3\x89ta Aql", "--magnitude", "3.9", "--observer",
                    "Fran\xC3\xA7ois", "--append-to", "mesures.txt", "2000-02-21T21:36:00"});
    EXPECT_EQ(result.status, kExitAllConverted);
    ASSERT_EQ(system.appended.size(), 1u);
    EXPECT_EQ(system.appended[0],
              "\xC9ta Aql 000221.900 2451596.400 3.9C Fran\xE7ois");  // filter C by default
    EXPECT_NE(result.output.find("\xC3\x89ta Aql 000221.900 2451596.400 3.9C Fran\xC3\xA7ois\n"),
              std::string::npos);

    // The same fake is reused for a second run. Clearing appended and setting appendFails carry
    // over to it, and Run resets the input position and the result itself.
    system.appended.clear();
    // The fake refuses with a reason in code page 1252. The error stream shows that reason in
    // UTF-8, after the file name and before the instant whose line was not added.
    system.appendFails = true;
    const TempsRunResult failed = system.Run({"--aude", "--object", "X", "--magnitude", "3.9", "--observer",
                                              "Y", "--append-to", "mesures.txt", "2000-02-21T21:36:00"});
    // A failed append alone turns the status into kExitSomeNotConverted.
    EXPECT_EQ(failed.status, kExitSomeNotConverted);
    EXPECT_EQ(failed.errors,
              "vesparo-temps: mesures.txt: refus\xC3\xA9 ; la ligne de 2000-02-21T21:36:00 n'y a pas "
              "\xC3\xA9t\xC3\xA9 "
              "ajout\xC3\xA9"
              "e\n");
}

// A comma decimal and a slashed date are each refused on their own line, in argument order, while
// 2451596.4 between them is still converted.
TEST(CommandLine, NamesEachBadArgumentAndConvertsTheOthers) {
    CFakeTempsSystem system;
    const TempsRunResult result = system.Run({"--csv", "2451596,4", "2451596.4", "21/02/2000"});
    EXPECT_EQ(result.status, kExitSomeNotConverted);
    EXPECT_EQ(result.output,
              "source,instant_utc,jd_utc,calendar\n"
              "2451596.4,2000-02-21T21:36:00.000,2451596.400000000,21/2/2000 \xC3\xA0 21h36mn0.000s TU\n");
    EXPECT_EQ(result.errors,
              "vesparo-temps: \xC2\xAB\xC2\xA0"
              "2451596,4\xC2\xA0\xC2\xBB : le s\xC3\xA9parateur d\xC3\xA9"
              "cimal est "
              "le point (2451596.4)\n"
              "vesparo-temps: \xC2\xAB\xC2\xA0"
              "21/02/2000\xC2\xA0\xC2\xBB : ni une date ISO 8601 "
              "(AAAA-MM-JJThh:mm:ss) ni un jour julien (2451596.4) ni \xC2\xAB\xC2\xA0now\xC2\xA0\xC2\xBB\n");
}

// The message limits HJD and BJD to instants from 1800 to 2199. 1700-01-01 is refused by name, and
// the next instant still yields a row.
TEST(CommandLine, RefusesAStarDateOutsideTheEphemeris) {
    CFakeTempsSystem system;
    const TempsRunResult result =
        system.Run({"--csv", "--ra", "88.7929", "--dec", "7.40694", "1700-01-01", "2451596.4"});
    EXPECT_EQ(result.status, kExitSomeNotConverted);
    EXPECT_EQ(result.errors,
              "vesparo-temps: 1700-01-01: HJD et BJD ne sont calcul\xC3\xA9s que pour les instants de 1800 "
              "\xC3\xA0 2199\n");
    EXPECT_NE(result.output.find("\n2451596.4,"), std::string::npos);
}

// Two instants past the leap second table give one note line in total. A note leaves the status at
// kExitAllConverted.
TEST(CommandLine, NotesInstantsPastTheLeapSecondTableOncePerRun) {
    CFakeTempsSystem system;
    const TempsRunResult result = system.Run({"--csv", "2099-01-01", "2099-06-01", "2000-01-01"});
    EXPECT_EQ(result.status, kExitAllConverted);
    EXPECT_EQ(result.errors.find("vesparo-temps: note : des instants passent l'\xC3\xA9"
                                 "ch\xC3\xA9"
                                 "ance"),
              0u);
    // The only newline is the last byte, so the note is written once.
    EXPECT_EQ(result.errors.find('\n'), result.errors.size() - 1);  // one line
    EXPECT_NE(result.output.find("2099-06-01T00:00:00.000"), std::string::npos);
}

// Each case runs in a fresh fake. A usage error writes nothing on the output stream, and on the
// error stream one message followed by the help hint. The 49 M's are one past the 48-character
// limit that the message names.
TEST(CommandLine, RefusesUsageErrorsWithAHint) {
    struct Case {
        std::vector<std::string> arguments;
        std::string message;  // UTF-8
    } const cases[] = {
        {{"--frobnicate", "2451596.4"}, "--frobnicate : option inconnue"},
        {{"-x", "2451596.4"}, "-x : option inconnue (les options commencent par --)"},
        {{"--csv=yes", "2451596.4"}, "--csv : cette option ne prend pas de valeur"},
        {{"2451596.4", "--ra"}, "--ra : valeur manquante"},
        {{"--ra", "88.7929", "2451596.4"},
         "--ra : l'ascension droite et la d\xC3\xA9"
         "clinaison vont ensemble (--ra et --dec)"},
        {{"--longitude", "-71.1", "2451596.4"},
         "--longitude \xC2\xAB\xC2\xA0-71.1\xC2\xA0\xC2\xBB : pas de signe : \xC3\xA9"
         "crivez le c\xC3\xB4t\xC3\xA9 "
         "apr\xC3\xA8s la valeur, E (est) ou W (ouest), par exemple 2:20:14E"},
        {{"--exposure", "2min", "2451596.4"},
         "--exposure \xC2\xAB\xC2\xA0"
         "2min\xC2\xA0\xC2\xBB : dur\xC3\xA9"
         "e de pose en secondes attendue (120 ou 0.5)"},
        {{"--filter", "B", "2451596.4"},
         "--filter \xC2\xAB\xC2\xA0"
         "B\xC2\xA0\xC2\xBB : code de filtre attendu : C (pas de filtre), Rc, V ou I"},
        {{"--aude", "--magnitude", "12.3", "--observer", "ABC", "2451596.4"},
         "--aude : donnez l'objet (--object)"},
        {{"--aude", "--object", "OBJ1", "--observer", "ABC", "2451596.4"},
         "--aude : donnez la magnitude (--magnitude)"},
        {{"--aude", "--object", "OBJ1", "--magnitude", "a", "2451596.4"},
         "--magnitude \xC2\xAB\xC2\xA0"
         "a\xC2\xA0\xC2\xBB : magnitude attendue, un nombre comme 12.3"},
        {{"--object", "\xE2\x98\x85 Vega", "2451596.4"},
         "--object : un caract\xC3\xA8re de ce texte n'existe pas dans le jeu de caract\xC3\xA8res des "
         "comptes "
         "rendus (Windows-1252) ; rien n'est remplac\xC3\xA9"},
        {{"--object", std::string(49, 'M'), "2451596.4"},
         "--object : 48 caract\xC3\xA8res au plus, comme dans le compte rendu"},
        {{"--append-to", "m.txt", "2451596.4"}, "--append-to : ajoute les lignes AUDE : donnez aussi --aude"},
        {{"--csv"}, "vesparo-temps : aucun instant donn\xC3\xA9"},
        {{"--fits"}, "vesparo-temps : aucun fichier FITS donn\xC3\xA9"},
    };
    for (const Case& c : cases) {
        CFakeTempsSystem system;
        const TempsRunResult result = system.Run(c.arguments);
        EXPECT_EQ(result.status, kExitUsageError) << c.message;
        EXPECT_EQ(result.output, "") << c.message;
        EXPECT_EQ(result.errors, "vesparo-temps: " + c.message + "\n" + kHelpHint);
    }
}

// "--" ends the options, and "-00:30:00" after --dec is taken as its value even though it starts
// with a dash. The errors are shown if the status differs.
TEST(CommandLine, TakesOperandsAfterDoubleDashAndValuesThatLookLikeOptions) {
    CFakeTempsSystem system;
    const TempsRunResult result =
        system.Run({"--csv", "--ra", "88.7929", "--dec", "-00:30:00", "--", "2451596.4"});
    EXPECT_EQ(result.status, kExitAllConverted) << result.errors;
}

// Help puts its usage line first and counts as kExitAllConverted. The version output starts with
// the program name.
TEST(CommandLine, PrintsHelpAndVersion) {
    CFakeTempsSystem system;
    const TempsRunResult help = system.Run({"--help"});
    EXPECT_EQ(help.status, kExitAllConverted);
    EXPECT_EQ(help.output.find("Usage : vesparo-temps [OPTION]... INSTANT...\n"), 0u);
    EXPECT_NE(help.output.find("EN DEGR\xC3\x89S si"), std::string::npos);
    // The same fake serves both runs, because Run starts each one with an empty result.
    const TempsRunResult version = system.Run({"--version"});
    EXPECT_EQ(version.output.find("vesparo-temps (Vesparo!) "), 0u);
}

}  // namespace
