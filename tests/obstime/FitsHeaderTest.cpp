// FITS headers: the fixture files (tests/obstime/make_fits_fixtures.py) read through the file
// reader, each as intended, and headers built in memory for the finer rules of the parser.
// Middle instants within 1 ns unless a Julian date (40 us resolution) is the source.
#include "obstime/FitsFileReader.h"
#include "obstime/FitsHeader.h"
#include "tests/support/FitsFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#ifndef VESPARO_FIXTURES
#error "VESPARO_FIXTURES: the folder of the FITS fixtures, with its final slash"
#endif

namespace {

// Joins the keywords the reader recorded, in the order it stored them, with single spaces between
// them, so a case checks both which keywords were used and their order. An observation with none
// gives "".
std::string Keywords(const FitsObservation& o) {
    std::string list;
    for (size_t i = 0; i < o.keywordCount; ++i) {
        if (i > 0) list += ' ';
        list += o.keywords[i];
    }
    return list;
}

// A failed conversion is recorded as a non-fatal failure, and the zero-initialised value is
// returned so the caller's comparisons still run. It accepts a second of 60.5 on a day that holds
// a leap second, such as 2016-12-31.
DayAndSeconds Utc(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, double second) {
    DayAndSeconds utc{};
    EXPECT_TRUE(UtcFromCalendar(year, month, day, hour, minute, second, &utc));
    return utc;
}

// Signed seconds from a to b. Each whole day between them counts as kSecondsPerDay, so the result
// is exact only when both instants share a day, as the expected and read middles do when they
// agree.
double SecondsBetween(DayAndSeconds a, DayAndSeconds b) {
    return double(b.mjd - a.mjd) * kSecondsPerDay + (b.seconds - a.seconds);
}

// One fixture that must be read. ra2000 and dec2000 are in degrees and are compared only when
// hasCoordinates is set. keywords is the exact text Keywords() must give.
struct Accepted {
    const char* file;
    DayAndSeconds middle;
    double tolerance;  // seconds
    double exposure;
    bool hasCoordinates;
    double ra2000, dec2000;
    const char* keywords;
};

// Each fixture is read from disk through the file reader and must give its expected middle
// instant, exposure, J2000 coordinates and the ordered list of keywords the reader used.
TEST(FitsHeader, ReadsEachFixtureAsIntended) {
    // Sexagesimal to degrees: minutes are divided by 60 and seconds by 3600, and hours are then
    // multiplied by 15. So 5h55m10.3s = 5.919528 h = 88.79292 deg, and 7d24'25" = 7.406944 deg;
    // utstart.fits gives these values rounded to four decimals.
    const double starRa = (5 + 55 / 60.0 + 10.3 / 3600) * 15, starDec = 7 + 24 / 60.0 + 25 / 3600.0;
    // Calendar-text sources are held to 1 ns. The JD source is held to 1e-5 s and the MJD-OBS
    // source to 1e-6 s, because a Julian date in one double cannot carry more.
    const Accepted cases[] = {
        {"obs-2023-03-14.fits", Utc(2023, 3, 14, 21, 6, 33.25), 1e-9, 120.0, true, 39.3582, 69.6382,
         "DATE-OBS EXPTIME RA DEC OBJECT"},
        {"time-obs-exposure.fits", Utc(2000, 2, 21, 21, 36, 0.0), 1e-9, 59.0, true, starRa, starDec,
         "DATE-OBS TIME-OBS EXPOSURE OBJCTRA OBJCTDEC EQUINOX OBJECT"},
        {"old-date-ut.fits", Utc(1998, 3, 14, 21, 5, 48.0), 1e-9, 30.0, false, 0, 0, "DATE-OBS UT EXPTIME"},
        {"utstart.fits", Utc(1998, 3, 15, 0, 0, 0.0), 1e-9, 20.0, true, 88.7929, 7.4069,
         "DATE-OBS UTSTART EXPTIME RA DEC RADESYS"},
        {"date-avg-leap.fits", Utc(2016, 12, 31, 23, 59, 60.5), 1e-9, 0.0, false, 0, 0, "DATE-AVG TIMESYS"},
        // 62 SI seconds across the leap second: the middle is 31 s on, the next 0h.
        {"date-beg-end.fits", Utc(2017, 1, 1, 0, 0, 0.0), 1e-9, 62.0, false, 0, 0, "DATE-BEG DATE-END"},
        {"timesys-tt.fits", Utc(2023, 3, 14, 21, 6, 33.25), 1e-9, 120.0, false, 0, 0,
         "DATE-OBS EXPTIME TIMESYS"},
        {"jd-only.fits", Utc(2000, 2, 21, 21, 36, 30.0), 1e-5, 60.0, false, 0, 0, "JD EXPTIME"},
        {"mjd-obs.fits", Utc(2023, 3, 14, 21, 1, 53.0), 1e-6, 300.0, false, 0, 0, "MJD-OBS EXPOSURE TIMESYS"},
        // OBJCTRA 02 38 34.9, OBJCTDEC +69 41 58 of 2023.2, precessed (eraPrec76).
        {"equinox-of-date.fits", Utc(2023, 3, 14, 21, 6, 33.25), 1e-9, 120.0, true, 39.127186549193,
         69.599618229562, "DATE-OBS EXPTIME OBJCTRA OBJCTDEC EQUINOX RADESYS"},
        {"minus-zero-dec.fits", Utc(2023, 3, 14, 21, 5, 38.0), 1e-9, 10.0, true, 180.0, -0.5,
         "DATE-OBS EXPTIME OBJCTRA OBJCTDEC"},
    };
    // VESPARO_FIXTURES ends in a slash, so plain concatenation gives the path. SCOPED_TRACE tags
    // every failure inside the loop with the file name.
    for (const Accepted& c : cases) {
        SCOPED_TRACE(c.file);
        FitsObservation o;
        FitsRefusal refusal{};
        // ASSERT ends the test at the first fixture that fails to read. The streamed reason number
        // and keyword say why it was refused.
        ASSERT_TRUE(
            ReadFitsObservationFromFile((std::string(VESPARO_FIXTURES) + c.file).c_str(), &o, &refusal))
            << int(refusal.reason) << " " << refusal.keyword;
        // The difference is compared to zero, so the tolerance stays in seconds whatever the day
        // number.
        EXPECT_NEAR(SecondsBetween(c.middle, o.middleUtc), 0.0, c.tolerance);
        EXPECT_NEAR(o.exposureSeconds, c.exposure, 1e-9);
        EXPECT_EQ(o.hasCoordinates, c.hasCoordinates);
        if (c.hasCoordinates) {
            EXPECT_NEAR(o.rightAscensionJ2000, c.ra2000, 1e-9);
            EXPECT_NEAR(o.declinationJ2000, c.dec2000, 1e-9);
        }
        // Comparing the joined string fails on an extra, missing or reordered keyword alike.
        EXPECT_EQ(Keywords(o), c.keywords);
    }
}

// One FitsObservation is reused for all five reads, and each check follows its own read. This
// relies on the reader resetting every field it reports.
TEST(FitsHeader, SaysWhatItAssumed) {
    FitsObservation o;
    FitsRefusal refusal{};
    ASSERT_TRUE(ReadFitsObservationFromFile(VESPARO_FIXTURES "obs-2023-03-14.fits", &o, &refusal));
    // obs-2023-03-14.fits uses no TIMESYS, EQUINOX or RADESYS. Scale, equinox and frame therefore
    // come from defaults (UTC, 2000.0), and each is flagged as assumed.
    EXPECT_EQ(o.timeSource, FitsTimeSource::kStartPlusHalfExposure);
    EXPECT_EQ(o.timeScale, FitsTimeScale::kUtc);
    EXPECT_TRUE(o.timeScaleAssumed);
    EXPECT_TRUE(o.equinoxAssumed);
    EXPECT_EQ(o.equinox, 2000.0);
    EXPECT_TRUE(o.frameAssumed);
    EXPECT_TRUE(o.hasObject);
    EXPECT_STREQ(o.object, "WZ Cas");

    // With EQUINOX and RADESYS given, nothing is assumed. The J2000 fields are precessed, while
    // rightAscension keeps the header's value at equinox 2023.2.
    ASSERT_TRUE(ReadFitsObservationFromFile(VESPARO_FIXTURES "equinox-of-date.fits", &o, &refusal));
    EXPECT_FALSE(o.equinoxAssumed);
    EXPECT_EQ(o.equinox, 2023.2);
    EXPECT_EQ(o.frame, FitsFrame::kFk5);
    EXPECT_FALSE(o.frameAssumed);
    // 2h38m34.9s = 2.643028 h x 15 = 39.645417 deg as read, against 39.127187 deg once precessed
    // to J2000.
    EXPECT_NEAR(o.rightAscension, (2 + 38 / 60.0 + 34.9 / 3600) * 15, 1e-12);  // as read
    // The previous read set hasObject, so false here shows the reader clears it when OBJECT is
    // absent.
    EXPECT_FALSE(o.hasObject);

    // utstart.fits gives RADESYS but no EQUINOX. An ICRS frame needs no equinox, so none is
    // counted as assumed.
    ASSERT_TRUE(ReadFitsObservationFromFile(VESPARO_FIXTURES "utstart.fits", &o, &refusal));
    EXPECT_EQ(o.frame, FitsFrame::kIcrs);
    EXPECT_FALSE(o.equinoxAssumed);
    // Each time keyword selects its own source: DATE-BEG with DATE-END, DATE-AVG, and MJD-OBS with
    // EXPOSURE. The TIMESYS given in the MJD-OBS fixture sets the scale to TAI.
    ASSERT_TRUE(ReadFitsObservationFromFile(VESPARO_FIXTURES "date-beg-end.fits", &o, &refusal));
    EXPECT_EQ(o.timeSource, FitsTimeSource::kStartToEnd);
    ASSERT_TRUE(ReadFitsObservationFromFile(VESPARO_FIXTURES "date-avg-leap.fits", &o, &refusal));
    EXPECT_EQ(o.timeSource, FitsTimeSource::kAverageDate);
    EXPECT_FALSE(o.timeScaleAssumed);
    ASSERT_TRUE(ReadFitsObservationFromFile(VESPARO_FIXTURES "mjd-obs.fits", &o, &refusal));
    EXPECT_EQ(o.timeSource, FitsTimeSource::kJulianDatePlusHalfExposure);
    EXPECT_EQ(o.timeScale, FitsTimeScale::kTai);
}

// One fixture that must be refused, with the reason, the keyword named (empty when the refusal
// concerns the whole file) and the full French message.
struct Refused {
    const char* file;
    FitsRefusalReason reason;
    const char* keyword;
    const char* text;  // FitsRefusalText with the file's name
};

TEST(FitsHeader, RefusesEachFaultyFixtureNamingTheReason) {
    // absent.fits is expected not to open, so it gives kCannotRead rather than a FITS refusal. The
    // messages are Latin-1 bytes written as escapes, split where a hex escape would otherwise
    // swallow the next letters.
    const Refused cases[] = {
        {"not-fits.fits", FitsRefusalReason::kNotFits, "", "not-fits.fits : ce n'est pas un fichier FITS."},
        {"cut-short.fits", FitsRefusalReason::kCutShort, "", "cut-short.fits : fichier FITS tronqu\xE9."},
        {"no-end.fits", FitsRefusalReason::kNoEnd, "", "no-end.fits : en-t\xEAte FITS sans carte END."},
        {"missing-exptime.fits", FitsRefusalReason::kMissingKeyword, "EXPTIME",
         "missing-exptime.fits : mot-cl\xE9 EXPTIME absent."},
        {"bad-dec.fits", FitsRefusalReason::kUnreadableValue, "DEC",
         "bad-dec.fits : mot-cl\xE9 DEC : la d\xE9"
         "clinaison doit \xEAtre comprise entre -90\xB0 et +90\xB0."},
        {"fk4-equinox.fits", FitsRefusalReason::kUnsupportedFrame, "EQUINOX",
         "fk4-equinox.fits : mot-cl\xE9 EQUINOX : rep\xE8re non pris en charge (ICRS ou FK5 seulement ; "
         "FK4/B1950 "
         "non)."},
        {"timesys-tdb.fits", FitsRefusalReason::kUnsupportedTimeScale, "TIMESYS",
         "timesys-tdb.fits : mot-cl\xE9 TIMESYS : \xE9"
         "chelle de temps non prise en charge (UTC, TT ou TAI "
         "seulement)."},
        {"absent.fits", FitsRefusalReason::kCannotRead, "", "absent.fits : lecture du fichier impossible."},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.file);
        FitsObservation o;
        FitsRefusal refusal{};
        // EXPECT rather than ASSERT, so every case is checked even after one fails.
        EXPECT_FALSE(
            ReadFitsObservationFromFile((std::string(VESPARO_FIXTURES) + c.file).c_str(), &o, &refusal));
        EXPECT_EQ(refusal.reason, c.reason);
        EXPECT_STREQ(refusal.keyword, c.keyword);
        // 200 bytes is room for the longest message plus its terminator; a shorter buffer would
        // cut the text and fail the comparison.
        char text[200];
        // The file name given here becomes the message's "name : " prefix.
        FitsRefusalText(refusal, c.file, text, sizeof text);
        EXPECT_STREQ(text, c.text);
    }
}

// A header of the given cards ("KEY = value" texts laid out as cards), padded to whole blocks.
std::vector<uint8_t> Header(std::initializer_list<const char*> cards, bool end = true) {
    // The header as text: each card is 80 characters, with no line breaks between cards.
    std::string text;
    // Pads each card with spaces to 80 characters. A card must not be longer than 80, or the
    // size_t subtraction would wrap.
    auto add = [&text](const std::string& card) { text += card + std::string(80 - card.size(), ' '); };
    // The value T sits at index 29, the place the SIMPLE test below overwrites.
    add("SIMPLE  =                    T");
    for (const char* card : cards) add(card);
    // end = false leaves out the END card, to provoke kNoEnd.
    if (end) add("END");
    // Rounds the length up to a whole number of blocks and fills with spaces: n bytes become (n +
    // B - 1) / B * B, where B is kFitsBlockSize.
    text.resize((text.size() + kFitsBlockSize - 1) / kFitsBlockSize * kFitsBlockSize, ' ');
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Keeps the first size bytes; size must not exceed bytes.size().
std::vector<uint8_t> Prefix(const std::vector<uint8_t>& bytes, size_t size) {
    return std::vector<uint8_t>(bytes.begin(), bytes.begin() + size);
}

// A header built in memory with its expected outcome; the parser is called on these bytes
// directly, without the file reader.
struct MemoryCase {
    std::vector<uint8_t> bytes;
    FitsRefusalReason reason;  // kNone: accepted
    const char* keyword;       // the refusal's, or the middle's source check below
    double middleSeconds;      // seconds of the middle's day when accepted
};

TEST(FitsHeader, ReadsValuesAsTheStandardWritesThem) {
    // Middles traced, with 21:00:00 = 75600 s. 1.2D+02 = 120 s gives 75600 + 60 = 75660. 0.2E1 = 2
    // s gives 75600.000000001 + 1. EXPTIME 10 beats EXPOSURE 100, giving 75600 + 5 = 75605.
    const MemoryCase cases[] = {
        // Exponents E and D, a string with a doubled quote, a comment, DATE-OBS first of two.
        {Header({"DATE-OBS= '2023-03-14T21:00:00' / start", "EXPTIME =              1.2D+02",
                 "DATE-OBS= '2023-03-14T22:00:00'", "OBJECT  = 'Barnard''s star'"}),
         FitsRefusalReason::kNone, "", 75660.0},
        {Header({"DATE-OBS= '2023-03-14T21:00:00.000000001'", "EXPTIME = 0.2E1"}), FitsRefusalReason::kNone,
         "", 75601.000000001},
        // DATE-OBS wins over DATE-BEG, EXPTIME over EXPOSURE and DATE-END.
        {Header({"DATE-BEG= '2023-03-14T10:00:00'", "DATE-OBS= '2023-03-14T21:00:00'", "EXPOSURE=   100",
                 "EXPTIME =   10", "DATE-END= '2023-03-14T23:00:00'"}),
         FitsRefusalReason::kNone, "", 75605.0},
        // The leap second is no time in TT.
        {Header({"DATE-OBS= '2016-12-31T23:59:60'", "EXPTIME = 1", "TIMESYS = 'TT'"}),
         FitsRefusalReason::kUnreadableValue, "DATE-OBS", 0},
        {Header({"DATE-OBS= '2017-12-31T23:59:60'", "EXPTIME = 1"}), FitsRefusalReason::kUnreadableValue,
         "DATE-OBS", 0},
        {Header({"DATE-OBS= '2023-02-29T10:00:00'", "EXPTIME = 1"}), FitsRefusalReason::kUnreadableValue,
         "DATE-OBS", 0},
        {Header({"DATE-OBS= '2023-03-14'", "TIME-OBS= '25:00:00'", "EXPTIME = 1"}),
         FitsRefusalReason::kUnreadableValue, "TIME-OBS", 0},
        {Header({"DATE-OBS= '2023-03-14'", "EXPTIME = 1"}), FitsRefusalReason::kMissingKeyword, "TIME-OBS",
         0},
        {Header({"DATE-OBS= '2023-03-14T21:00:00'", "EXPTIME = -1"}), FitsRefusalReason::kUnreadableValue,
         "EXPTIME", 0},
        {Header({"DATE-OBS= '2023-03-14T21:00:00'", "EXPTIME = 'long'"}), FitsRefusalReason::kUnreadableValue,
         "EXPTIME", 0},
        {Header({"DATE-OBS= '2023-03-14T21:00:00'", "EXPTIME = 1E300"}), FitsRefusalReason::kUnreadableValue,
         "EXPTIME", 0},
        {Header({"DATE-OBS= '2023-03-14T21:00:00'", "EXPTIME ="}), FitsRefusalReason::kUnreadableValue,
         "EXPTIME", 0},
        {Header({"DATE-OBS= '2023-03-14T21:00:00", "EXPTIME = 1"}), FitsRefusalReason::kUnreadableValue,
         "DATE-OBS", 0},  // unclosed string
        {Header({"DATE-OBS= '2023-03-14 21:00:00'", "EXPTIME = 1"}), FitsRefusalReason::kUnreadableValue,
         "DATE-OBS", 0},
        {Header({"DATE-BEG= '2023-03-14T21:00:00'", "DATE-END= '2023-03-14T20:00:00'"}),
         FitsRefusalReason::kUnreadableValue, "DATE-END", 0},  // ends before it starts
        {Header({"EXPTIME = 1"}), FitsRefusalReason::kMissingKeyword, "DATE-OBS", 0},
        {Header({"MJD-OBS = 'soon'", "EXPTIME = 1"}), FitsRefusalReason::kUnreadableValue, "MJD-OBS", 0},
        {Header({"JD      = -5", "EXPTIME = 1"}), FitsRefusalReason::kUnreadableValue, "JD", 0},
        {Header({"DATE-OBS= '2023-03-14T21:00:00'", "EXPTIME = 1", "TIMESYS = 42"}),
         FitsRefusalReason::kUnreadableValue, "TIMESYS", 0},
        // Coordinates: one of a pair, bad texts, frames.
        {Header({"DATE-OBS= '2023-03-14T21:00:00'", "EXPTIME = 2", "RA      = 10.0"}),
         FitsRefusalReason::kMissingKeyword, "DEC", 0},
        {Header({"DATE-OBS= '2023-03-14T21:00:00'", "EXPTIME = 2", "OBJCTDEC= '+10 00 00'"}),
         FitsRefusalReason::kMissingKeyword, "OBJCTRA", 0},
        {Header(
             {"DATE-OBS= '2023-03-14T21:00:00'", "EXPTIME = 2", "OBJCTRA = '25 00 00'", "OBJCTDEC= '+10'"}),
         FitsRefusalReason::kUnreadableValue, "OBJCTRA", 0},
        {Header({"DATE-OBS= '2023-03-14T21:00:00'", "EXPTIME = 2", "RA      = 360.0", "DEC     = 0"}),
         FitsRefusalReason::kUnreadableValue, "RA", 0},
        {Header({"DATE-OBS= '2023-03-14T21:00:00'", "EXPTIME = 2", "RA      = 1", "DEC     = 1",
                 "RADESYS = 'GAPPT'"}),
         FitsRefusalReason::kUnsupportedFrame, "RADESYS", 0},
        {Header({"DATE-OBS= '2023-03-14T21:00:00'", "EXPTIME = 2", "RA      = 1", "DEC     = 1",
                 "EQUINOX = 'B1950'", "RADESYS = 'FK5'"}),
         FitsRefusalReason::kUnsupportedFrame, "EQUINOX", 0},
        {Header({"DATE-OBS= '2023-03-14T21:00:00'", "EXPTIME = 2", "RA      = 1", "DEC     = 1",
                 "EQUINOX = 3000.0"}),
         FitsRefusalReason::kUnreadableValue, "EQUINOX", 0},
        {Header({"DATE-OBS= '2023-03-14T21:00:00'", "EXPTIME = 2", "OBJECT  = 'unclosed"}),
         FitsRefusalReason::kUnreadableValue, "OBJECT", 0},
        // Without END, or with a header block cut short.
        {Header({"DATE-OBS= '2023-03-14T21:00:00'", "EXPTIME = 2"}, false), FitsRefusalReason::kNoEnd, "", 0},
        {Prefix(Header({"EXPTIME = 2"}), 240), FitsRefusalReason::kCutShort, "", 0},
        {std::vector<uint8_t>({'S', 'I', 'M', 'P'}), FitsRefusalReason::kCutShort, "", 0},
        {std::vector<uint8_t>(), FitsRefusalReason::kNotFits, "", 0},
    };
    // The index is kept so that SCOPED_TRACE can name which case failed.
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const MemoryCase& c = cases[i];
        SCOPED_TRACE(testing::Message() << "case " << i);
        FitsObservation o;
        FitsRefusal refusal{};
        const bool accepted = ReadFitsObservation(c.bytes.data(), c.bytes.size(), &o, &refusal);
        // A case is expected to be accepted exactly when its reason is kNone.
        EXPECT_EQ(accepted, c.reason == FitsRefusalReason::kNone);
        if (accepted) {
            // Only the seconds of the day are checked; every accepted case here falls on
            // 2023-03-14.
            EXPECT_NEAR(o.middleUtc.seconds, c.middleSeconds, 1e-9);
        } else {
            EXPECT_EQ(refusal.reason, c.reason);
            // keyword is compared even when it is "", so a refusal of the whole header must name
            // no keyword.
            EXPECT_STREQ(refusal.keyword, c.keyword);
        }
    }
    // SIMPLE = F is not a FITS file this program reads.
    std::vector<uint8_t> notSimple = Header({"DATE-OBS= '2023-03-14T21:00:00'", "EXPTIME = 2"});
    // Turns SIMPLE's value from T to F, in the place fixed by Header's first card.
    notSimple[29] = 'F';
    FitsObservation o;
    FitsRefusal refusal{};
    EXPECT_FALSE(ReadFitsObservation(notSimple.data(), notSimple.size(), &o, &refusal));
    EXPECT_EQ(refusal.reason, FitsRefusalReason::kNotFits);
}

TEST(FitsHeader, TakesEpochAndRadecsysForTheirNewerNames) {
    // The same time and coordinates as equinox-of-date.fits, under the names EPOCH and RADECSYS,
    // so the same J2000 values are expected.
    const std::vector<uint8_t> bytes =
        Header({"DATE-OBS= '2023-03-14T21:05:33.250'", "EXPTIME = 120", "OBJCTRA = '02:38:34.9'",
                "OBJCTDEC= '+69:41:58'", "EPOCH   = 'J2023.2'", "RADECSYS= 'FK5'"});
    FitsObservation o;
    FitsRefusal refusal{};
    ASSERT_TRUE(ReadFitsObservation(bytes.data(), bytes.size(), &o, &refusal)) << int(refusal.reason);
    EXPECT_EQ(o.equinox, 2023.2);
    EXPECT_NEAR(o.rightAscensionJ2000, 39.127186549193, 1e-9);  // as equinox-of-date.fits
    EXPECT_NEAR(o.declinationJ2000, 69.599618229562, 1e-9);
    // The used keywords are recorded under the names the header actually uses.
    EXPECT_EQ(Keywords(o), "DATE-OBS EXPTIME OBJCTRA OBJCTDEC EPOCH RADECSYS");
}

// The file reader stops at the block holding END and reports a failing read.
struct ChunkSource {
    // Not owned: the vector must outlive the source.
    const std::vector<uint8_t>* bytes;
    size_t position;
    size_t chunk;  // bytes given per call, to exercise short reads
    // When set, every call reports failure, before any byte is given.
    bool fail;
};

// Callback for the file reader. It copies min(remaining, size, chunk) bytes and moves position on
// by that count. With 3000 bytes left, size 2880 and chunk 1000, it gives 1000. It returns 0 at
// the end of the data and size_t(-1) on failure.
size_t ReadChunk(void* context, uint8_t* buffer, size_t size) {
    ChunkSource* source = static_cast<ChunkSource*>(context);
    if (source->fail) return size_t(-1);
    size_t n = source->bytes->size() - source->position;
    if (n > size) n = size;
    if (n > source->chunk) n = source->chunk;
    std::memcpy(buffer, source->bytes->data() + source->position, n);
    source->position += n;
    return n;
}

TEST(FitsFileReader, ReadsTheHeaderBlocksOnlyThroughTheSeam) {
    // A header of two blocks (END in the second) followed by three data blocks.
    std::vector<uint8_t> file = Header({"DATE-OBS= '2023-03-14T21:00:00'", "EXPTIME = 2"});
    // 40 filler cards, each "COMMENT   filler" (16 characters) plus 64 spaces, making exactly 80.
    std::string extra;
    for (int i = 0; i < 40; ++i) extra += std::string("COMMENT   filler") + std::string(64, ' ');
    // Inserts at byte 240, after the SIMPLE, DATE-OBS and EXPTIME cards, so those stay in front
    // and END moves later.
    file.insert(file.begin() + 3 * 80, extra.begin(), extra.end());  // push END into block 2
    // Cuts off the block padding the insertion pushed beyond two blocks, leaving END inside the
    // second block.
    file.resize(2 * kFitsBlockSize, ' ');
    const size_t headerSize = file.size();
    // The data blocks are zero bytes after the header. The position check below shows none of them
    // was read.
    file.resize(headerSize + 3 * kFitsBlockSize, 0);

    // Chunks of 1000 bytes make every block arrive over several short reads, which the reader must
    // loop through.
    ChunkSource source{&file, 0, 1000, false};
    FitsObservation o;
    FitsRefusal refusal{};
    ASSERT_TRUE(ReadFitsObservationFrom(ReadChunk, &source, &o, &refusal)) << int(refusal.reason);
    // Stopping exactly at headerSize shows the reader reads whole blocks up to the one holding
    // END, and nothing of the data.
    EXPECT_EQ(source.position, headerSize);
    // 75600 s for 21:00:00, plus half of the 2 s exposure.
    EXPECT_EQ(o.middleUtc.seconds, 75601.0);

    ChunkSource failing{&file, 0, 1000, true};
    // The failing source is reported as kCannotRead, not as a short or broken header.
    EXPECT_FALSE(ReadFitsObservationFrom(ReadChunk, &failing, &o, &refusal));
    EXPECT_EQ(refusal.reason, FitsRefusalReason::kCannotRead);

    // A file of blocks that never holds END is read up to the limit, then refused.
    std::vector<uint8_t> endless = Header({"EXPTIME = 2"}, false);
    // Five blocks more than the limit, all spaces after the first, with no END anywhere.
    endless.resize((kMaxFitsHeaderBlocks + 5) * kFitsBlockSize, ' ');
    // A chunk of 1 MiB lets each call return the full request.
    ChunkSource long_{&endless, 0, 1 << 20, false};
    EXPECT_FALSE(ReadFitsObservationFrom(ReadChunk, &long_, &o, &refusal));
    EXPECT_EQ(refusal.reason, FitsRefusalReason::kNoEnd);
    // Exactly kMaxFitsHeaderBlocks blocks are read before the reader gives up.
    EXPECT_EQ(long_.position, kMaxFitsHeaderBlocks * kFitsBlockSize);
}

TEST(FitsHeader, RefusalTextIsCutToItsBuffer) {
    // The fields in order: the reason, the keyword, and no coordinate error.
    FitsRefusal refusal{FitsRefusalReason::kMissingKeyword, "EXPTIME", CoordinateError::kNone};
    char small[12];
    // Filling with 'x' makes a missing terminator show up as stray characters in the comparison.
    std::memset(small, 'x', sizeof small);
    FitsRefusalText(refusal, "m42.fits", small, sizeof small);
    // "m42.fits : " is 11 characters, plus the terminator, which fills the 12 bytes, so the rest
    // of the message is cut.
    EXPECT_STREQ(small, "m42.fits : ");
    char text[100];
    // With no file name, the message has no "name : " prefix.
    FitsRefusalText(refusal, nullptr, text, sizeof text);
    EXPECT_STREQ(text, "mot-cl\xE9 EXPTIME absent.");
}

}  // namespace
