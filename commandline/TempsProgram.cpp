/*
 * Runs vesparo-temps from start to finish. It parses the command line, then decides the table's
 * columns from the options and operands alone, so the header can be written before the first row.
 * Each operand is then converted in order: FITS file names go through the platform's file-name
 * expansion, "-" means standard input read line by line, and any other operand is one instant
 * text. Every instant ends in WriteInstant, which computes the times, formats the cells, writes
 * the row and can append the AUDE line to a file. TempsRun holds what all of these share: the two
 * streams, the table, and the two flags behind the exit status and the one-time leap-second note.
 */
#include "commandline/TempsProgram.h"

#include <cstring>
#include <new>

#include "astro/AngleUnits.h"
#include "astro/BoundedText.h"
#include "astro/CalendarText.h"
#include "astro/NumberText.h"
#include "astro/SiderealTime.h"
#include "commandline/InstantText.h"
#include "commandline/TempsOptions.h"
#include "commandline/TempsOutput.h"
#include "commandline/TextEncoding.h"
#include "obstime/FitsFileReader.h"
#include "obstime/LeapSecondTable.h"
#include "obstime/ObservationTimes.h"
#include "obstime/TimeScales.h"
#include "report/ReportLine.h"

#ifndef VESPARO_VERSION_TEXT
// The version printed by --version when the build defines no other.
#define VESPARO_VERSION_TEXT "0.0.0"
#endif

namespace {

constexpr char kProgramName[] = "vesparo-temps";
// All the program's texts are kept in 1252 and converted to UTF-8 by Append1252 as they go out.
constexpr char kHelpHint[] = "Essayez \xAB\xA0vesparo-temps --help\xA0\xBB pour en savoir plus.\n";
constexpr char kHelpText[] =
    "Usage : vesparo-temps [OPTION]... INSTANT...\n"
    "        vesparo-temps [OPTION]... --fits FICHIER...\n"
    "Donne le jour julien (UTC) d'instants d'observation et, pour une \xE9toile,\n"
    "les jours juliens h\xE9liocentrique (HJD, en UTC) et barycentrique (BJD, en TDB),\n"
    "g\xE9ocentriques.\n"
    "\n"
    "Instants (un par argument) :\n"
    "  2000-02-21T21:36:00  date et heure TU (ISO 8601), fraction de seconde\n"
    "                       permise ; une espace pour le T entre guillemets ;\n"
    "                       23:59:60 \xE0 la fin d'un jour de seconde intercalaire\n"
    "  2451596.4            jour julien (UTC)\n"
    "  now                  l'instant pr\xE9sent, \xE0 l'horloge du syst\xE8me\n"
    "  -                    les instants de l'entr\xE9"
    "e standard, un par ligne ;\n"
    "                       lignes vides et lignes commen\xE7"
    "ant par # ignor\xE9"
    "es\n"
    "\n"
    "Options :\n"
    "  --fits               les arguments sont des fichiers FITS : milieu de la\n"
    "                       pose, objet et coordonn\xE9"
    "es lus dans leur en-t\xEAte\n"
    "  --exposure SECONDES  les instants sont des d\xE9"
    "buts de pose de cette dur\xE9"
    "e :\n"
    "                       tout est donn\xE9 pour le milieu de la pose (l'emporte\n"
    "                       sur EXPTIME ou EXPOSURE d'un en-t\xEAte)\n"
    "  --ra ASCENSION       ascension droite de l'\xE9toile (ICRS ou J2000) : en\n"
    "                       heures si sexag\xE9simale (05:55:10.3, \"05 55 10.3\",\n"
    "                       5h55m10.3s) ou suivie de h (5.9195h) ; EN DEGR\xC9S si\n"
    "                       c'est un nombre seul (88.7929), comme le mot-cl\xE9 RA\n"
    "                       des fichiers FITS\n"
    "  --dec D\xC9"
    "CLINAISON    d\xE9"
    "clinaison en degr\xE9s : +07:24:25, +7d24m25s, 7.40694\n"
    "                       (--ra et --dec l'emportent sur RA et DEC d'un en-t\xEAte)\n"
    "  --longitude LONG     temps sid\xE9ral local \xE0 cette longitude, le c\xF4t\xE9 \xE9"
    "crit\n"
    "                       apr\xE8s la valeur : 2:20:14E (est), 71.1W (ouest) ;\n"
    "                       pas de signe\n"
    "  --csv                une ligne d'en-t\xEAte, puis une ligne par instant,\n"
    "                       valeurs s\xE9par\xE9"
    "es par des virgules\n"
    "  --aude               la ligne de compte rendu AUDE de chaque instant, avec :\n"
    "    --object OBJET       l'objet (sinon le mot-cl\xE9 OBJECT de l'en-t\xEAte FITS)\n"
    "    --magnitude MAG      la magnitude (12.3)\n"
    "    --filter CODE        le filtre : C (aucun, par d\xE9"
    "faut), Rc, V ou I\n"
    "    --observer NOM       l'observateur\n"
    "  --append-to FICHIER  ajoute les lignes AUDE \xE0 FICHIER, comme \xAB Ecrire la\n"
    "                       mesure \xBB \xE0 mesures.txt (Windows-1252, lignes CR LF)\n"
    "  --help               cette aide, puis fin\n"
    "  --version            la version, puis fin\n"
    "\n"
    "Colonnes de --csv, dans cet ordre, quand elles s'appliquent : source,\n"
    "instant_utc (le milieu de la pose s'il y en a une), jd_utc, hjd_utc, bjd_tdb\n"
    "(avec une \xE9toile), calendar (d'un jour julien donn\xE9), sidereal_time (avec\n"
    "--longitude), object, keywords (avec --fits), aude. Jours juliens \xE0 9 d\xE9"
    "cimales\n"
    "(0,09 ms). HJD et BJD ne comptent que le trajet de la lumi\xE8re jusqu'au centre\n"
    "de la Terre (d\xE9lai de R\xF8mer) ; ils sont calcul\xE9s de 1800 \xE0 2199.\n"
    "\n"
    "Statut de sortie : 0 si tout a \xE9t\xE9 converti, 1 si une entr\xE9"
    "e au moins ne l'a\n"
    "pas \xE9t\xE9 (chacune est nomm\xE9"
    "e sur la sortie d'erreur), 2 pour une erreur d'usage.\n"
    "Voir aussi : man vesparo-temps\n";
// Said once per run, followed by the table's expiry and kPastExpiryNoteEnd.
constexpr char kPastExpiryNote[] =
    "note : des instants passent l'\xE9"
    "ch\xE9"
    "ance de la table des secondes intercalaires du programme (";
// NotePastExpiry writes kPastExpiryNote, then the table's expiry text, then this.
constexpr char kPastExpiryNoteEnd[] =
    ") ; la derni\xE8re valeur de TAI - UTC leur est appliqu\xE9"
    "e, et une seconde intercalaire annonc\xE9"
    "e "
    "depuis y manquerait";
constexpr char kReasonOutsideEphemeris[] =
    "HJD et BJD ne sont calcul\xE9s que pour les instants de 1800 \xE0 2199";
constexpr char kReasonNoObject[] =
    "pas d'objet pour la ligne AUDE : ni --object, ni mot-cl\xE9 OBJECT dans l'en-t\xEAte";
constexpr char kReasonLineTooLong[] = "ligne trop longue pour un instant";
constexpr char kReasonInputUnreadable[] = "lecture impossible";

// Lines of standard input longer than this are refused (an instant is some 30 characters).
constexpr size_t kMaxInputLineLength = 4096;
// The number of bytes asked for in each read of standard input.
constexpr size_t kInputChunkSize = 1 << 16;
// The source column is made at least this wide for lines of standard input ("-:1000000").
constexpr size_t kInputSourceWidth = 10;
// At most this many characters of a refused text are quoted back.
constexpr size_t kMaxQuotedCharacters = 60;

// Everything one run shares.
struct TempsRun {
    // The table keeps its own copy of columns; columns here is what it was built from.
    const TempsOptions* options;
    CTempsStream* out;
    CTempsStream* errors;
    CTempsTable* table;
    // Set by any refusal or failed append; it selects the exit status meaning "some not
    // converted".
    bool someNotConverted;
    bool pastExpiryNoted;
    bool columns[kTempsColumnCount];
};

void WriteMessageStart(TempsRun* run) {
    // Standard output is flushed first, so the rows converted before an error appear before its
    // message when both streams reach one terminal.
    run->out->Flush();  // what was converted before comes first
    run->errors->Append(kProgramName);
    run->errors->Append(": ");
}

void EndMessage(TempsRun* run) {
    // The errors stream is flushed at once, so each message goes out whole and in step with the
    // output.
    run->errors->Append("\n");
    run->errors->Flush();
}

// Appends a user's text (UTF-8) within guillemets, cut when long.
void AppendQuoted(CTempsStream* errors, const char* utf8) {
    errors->Append1252("\xAB\xA0");
    size_t characters = 0;
    const char* p = utf8;
    for (; *p != '\0'; ++p) {
        // Only bytes that do not begin 10xxxxxx are counted, so whole UTF-8 characters are
        // counted. The loop stops at the 61st character's first byte, so a 100-character text is
        // quoted as its first 60 characters followed by a cut mark.
        if ((static_cast<unsigned char>(*p) & 0xC0) != 0x80 && ++characters > kMaxQuotedCharacters) break;
    }
    errors->Append(utf8, size_t(p - utf8));
    if (*p != '\0') errors->Append1252("\x85");
    errors->Append1252("\xA0\xBB");
}

// "vesparo-temps: <where>: \xAB text \xBB : <why>"; where may be null.
void ReportRefusal(TempsRun* run, const char* where, const char* quoted, const char* why1252) {
    // Writes one message for an input that yields no row (or whose append failed) and marks the
    // run as not fully converted.
    WriteMessageStart(run);
    if (where != nullptr) {
        run->errors->Append(where);
        run->errors->Append(": ");
    }
    if (quoted != nullptr) {
        AppendQuoted(run->errors, quoted);
        run->errors->Append(" : ");
    }
    run->errors->Append1252(why1252);
    EndMessage(run);
    run->someNotConverted = true;
}

void NotePastExpiry(TempsRun* run) {
    // The note is written at most once per run, however many instants fall past the expiry.
    if (run->pastExpiryNoted) return;
    run->pastExpiryNoted = true;
    WriteMessageStart(run);
    run->errors->Append1252(kPastExpiryNote);
    run->errors->Append1252(kLeapSecondTableExpiryText);
    run->errors->Append1252(kPastExpiryNoteEnd);
    EndMessage(run);
}

// An instant's UTC year and month, and its decimal day: the day of the month and the elapsed
// fraction of the day (a leap-second day stretched, as its Julian date is).
struct DecimalDate {
    int32_t year, month;
    double decimalDay;
};

// Only the year, the month and the fractional day are returned. For example, 12:00 on a day of
// 86400 seconds gives day 21 + 43200 / 86400 = 21.5. Dividing by UtcDayLength stretches a
// leap-second day.
DecimalDate DecimalDateOf(DayAndSeconds utc) {
    int32_t year, month, day, hour, minute;
    double second;
    CalendarFromUtc(utc, &year, &month, &day, &hour, &minute, &second);
    return DecimalDate{year, month, day + utc.seconds / UtcDayLength(utc.mjd)};
}

// The report line the report dialog would compose for this instant: the date stamp from the
// same two label texts as the conversion dialog's, for the instant's UTC date.
void ComposeAudeLine(const TempsOptions& options, const char* object, DayAndSeconds utc, char* line,
                     size_t size) {
    // The decimal-day label and the Julian-day label are each a caption followed by the value at
    // the dialog's fixed number of decimals. The date stamp is made from them together with the
    // year and month texts.
    const DecimalDate date = DecimalDateOf(utc);
    char yearText[16], monthText[16], decimalDayLabel[64], julianDayLabel[64], stamp[kDateStampSize];
    FormatInt32(date.year, yearText, sizeof yearText);
    FormatInt32(date.month, monthText, sizeof monthText);
    {
        CBoundedText label(decimalDayLabel, sizeof decimalDayLabel);
        label.Append(kDecimalDayCaption);
        label.AppendFixed(date.decimalDay, kDecimalDayLabelDecimals);
    }
    {
        CBoundedText label(julianDayLabel, sizeof julianDayLabel);
        label.Append(kJulianDayCaption);
        label.AppendFixed(UtcJulianDate(utc), kJulianDayLabelDecimals);
    }
    FormatDateStamp(yearText, monthText, decimalDayLabel, julianDayLabel, stamp, sizeof stamp);
    FormatReportLine(object, stamp, options.magnitude, options.filterCode, options.observer, line, size);
}

// What one instant brings besides its UTC: where it comes from and what its header said.
struct InstantSource {
    const char* name;           // the source cell (UTF-8)
    const char* julianDayText;  // the Julian day as given, or null
    const char* object1252;     // the object, or null
    bool hasStar;
    double rightAscension, declination;  // radians
    const char* keywords = nullptr;      // the FITS keywords used (UTF-8), or null
};

// Converts one instant (already the middle of the exposure) and writes its row.
void WriteInstant(TempsRun* run, const InstantSource& source, DayAndSeconds utc) {
    const TempsOptions& options = *run->options;
    ObservationTimes times;
    // Without a star, times stays unfilled, and it is read only when hasStar is true. An instant
    // outside the ephemeris is refused with no row written.
    if (source.hasStar && !ComputeObservationTimes(utc, source.rightAscension, source.declination, &times)) {
        ReportRefusal(run, source.name, nullptr, kReasonOutsideEphemeris);
        return;
    }
    bool pastExpiry = false;
    // TaiMinusUtc is called only for its past-expiry flag; its value is not used.
    TaiMinusUtc(utc, &pastExpiry);
    if (pastExpiry) NotePastExpiry(run);

    char instant[kIsoInstantTextSize], julianDate[kJulianDatePartsTextSize];
    // The cells start empty, so a column that does not apply to this instant writes an empty cell.
    char heliocentric[kJulianDatePartsTextSize] = "", barycentric[kJulianDatePartsTextSize] = "";
    // UTF-8 buffers are sized as their 1252 size times the worst expansion, so the converted text
    // always fits.
    char calendar[kCalendarTextSize * kMaxUtf8BytesPer1252Byte] = "";
    char sidereal[kSiderealTimeTextSize] = "";
    char object[(kAudeObjectMaxLength + 1) * kMaxUtf8BytesPer1252Byte] = "";
    char aude[kReportLineSize * kMaxUtf8BytesPer1252Byte] = "";
    FormatIsoInstant(utc, instant, sizeof instant);
    JulianDateNineDecimals(utc, julianDate, sizeof julianDate);
    if (source.hasStar) {
        FormatJulianDateParts(times.heliocentricJulianDateUtcParts, heliocentric, sizeof heliocentric);
        FormatJulianDateParts(times.barycentricJulianDateTdbParts, barycentric, sizeof barycentric);
    }
    if (source.julianDayText != nullptr) {
        // The conversion dialog's text of the Julian day as typed; its first line.
        char text[kCalendarTextSize];
        JulianDayToCalendarText(source.julianDayText, text, sizeof text);
        const char* lineEnd = std::strchr(text, '\n');
        // Only the first line of the dialog's calendar text is kept, because a cell holds one
        // line.
        Cp1252ToUtf8(text, lineEnd != nullptr ? size_t(lineEnd - text) : std::strlen(text), calendar,
                     sizeof calendar);
    }
    if (options.hasLongitude) {
        LocalSiderealTimeText(UtcJulianDate(utc), DecimalDateOf(utc).decimalDay, options.longitudeWest,
                              sidereal, sizeof sidereal);
    }
    // The object is --object if given, otherwise the header's OBJECT, otherwise empty.
    const char* object1252 = options.hasObject              ? options.object
                             : source.object1252 != nullptr ? source.object1252
                                                            : "";
    Cp1252ToUtf8(object1252, std::strlen(object1252), object, sizeof object);
    // line stays in 1252 because it is the form written to the append file; aude is its UTF-8 copy
    // for the table.
    char line[kReportLineSize] = "";
    if (options.aude) {
        ComposeAudeLine(options, object1252, utc, line, sizeof line);
        Cp1252ToUtf8(line, std::strlen(line), aude, sizeof aude);
    }
    const char* cells[kTempsColumnCount] = {source.name, instant,  julianDate, heliocentric,    barycentric,
                                            calendar,    sidereal, object,     source.keywords, aude};
    // The row is written before the append is tried. If the append then fails, the row stays and
    // the run is marked as not fully converted.
    run->table->WriteRow(cells);
    if (options.appendTo != nullptr) {
        const char* reason = nullptr;
        // ParseTempsArguments accepts --append-to only together with --aude, so line has been
        // composed here.
        if (!g_tempsApi.pfnAppendRecord(options.appendTo, line, &reason)) {
            WriteMessageStart(run);
            run->errors->Append(options.appendTo);
            run->errors->Append(": ");
            run->errors->Append1252(reason);
            run->errors->Append1252(" ; la ligne de ");
            run->errors->Append(source.name);
            run->errors->Append1252(
                " n'y a pas \xE9t\xE9 ajout\xE9"
                "e");
            EndMessage(run);
            run->someNotConverted = true;
        }
    }
}

// One instant written as text (an argument or a line of standard input).
void ConvertInstantText(TempsRun* run, const char* sourceName, const char* text) {
    InstantForm form;
    DayAndSeconds utc;
    const char* reason = nullptr;
    if (!ReadInstant(text, &form, &utc, &reason)) {
        // An argument is its own source: name it once.
        const bool isArgument = sourceName == text;
        ReportRefusal(run, isArgument ? nullptr : sourceName, text, reason);
        return;
    }
    if (form == InstantForm::kNow) {
        int64_t seconds = 0;
        double fraction = 0;
        // The clock is read only after the text has been read as "now". The exposure below is then
        // added as for any other instant.
        g_tempsApi.pfnNow(&seconds, &fraction);
        utc = UtcFromUnixTime(seconds, fraction);
    }
    const TempsOptions& options = *run->options;
    // The instant given is the start of the exposure: with --exposure 120, the row is for 60 s
    // later.
    if (options.hasExposure) utc = AddElapsedSeconds(utc, options.exposureSeconds / 2);
    // keywords keeps its default of null, which writes an empty keywords cell.
    InstantSource source = {
        sourceName, nullptr, nullptr, options.hasRightAscension, options.rightAscension, options.declination};
    // The calendar text is that of the Julian day as given: with an exposure, the instant is
    // another, and its Julian day is in jd_utc.
    char julianDayText[kJulianDayInputLength + 1];
    // The calendar text is only for a Julian day written without an exposure, which is when the
    // instant converted is the one typed.
    if (form == InstantForm::kJulianDay && !options.hasExposure) {
        CBoundedText trimmed(julianDayText, sizeof julianDayText);
        trimmed.Append(text);
        source.julianDayText = julianDayText;
    }
    WriteInstant(run, source, utc);
}

// Standard input, line by line, in one fixed buffer whatever its length.
void ConvertInput(TempsRun* run) {
    // The buffers are static, which keeps about 68 KB off the stack and makes this function not
    // reentrant.
    static char chunk[kInputChunkSize];
    static char line[kMaxInputLineLength + 1];
    size_t length = 0;
    bool tooLong = false;
    int64_t lineNumber = 0;
    auto endLine = [&]() {
        ++lineNumber;
        line[length] = '\0';
        const char* p = line;
        while (*p == ' ' || *p == '\t' || *p == '\r') ++p;
        char source[32];
        CBoundedText name(source, sizeof source);
        name.Append("-:");
        // With 0 decimals the number is the line number itself, giving names such as "-:12".
        name.AppendFixed(double(lineNumber), 0);
        if (tooLong) {
            // A line that was too long is reported under its number, and reading goes on with the
            // next line.
            ReportRefusal(run, source, nullptr, kReasonLineTooLong);
        } else if (*p != '\0' && *p != '#') {
            ConvertInstantText(run, source, line);
        }
        length = 0;
        tooLong = false;
    };
    for (;;) {
        const int64_t count = g_tempsApi.pfnReadInput(chunk, sizeof chunk);
        if (count < 0) {
            ReportRefusal(run, "-", nullptr, kReasonInputUnreadable);
            break;
        }
        // A read of 0 means the end of input, and a failed output also stops reading, since no row
        // could be written.
        if (count == 0 || run->out->Failed()) break;  // a closed output ends the work too
        for (int64_t i = 0; i < count; ++i) {
            const char c = chunk[i];
            if (c == '\n') {
                endLine();
            } else if (length < kMaxInputLineLength) {
                line[length++] = c;
            } else {
                // Bytes past the limit are dropped until the line ends, and the line is then
                // refused as a whole.
                tooLong = true;
            }
        }
    }
    // A last line without a final newline is still converted.
    if (length > 0 || tooLong) endLine();
}

// The header's blocks, read through the system's file calls.
size_t ReadHeaderBytes(void* context, uint8_t* buffer, size_t size) {
    // context points at the open file's handle. Reads are repeated because one read may return
    // fewer bytes. size_t(-1) reports a read error, and a short count reports the end of the file.
    const intptr_t file = *static_cast<intptr_t*>(context);
    size_t got = 0;
    while (got < size) {
        const int64_t count = g_tempsApi.pfnReadFile(file, reinterpret_cast<char*>(buffer) + got, size - got);
        if (count < 0) return size_t(-1);
        if (count == 0) break;
        got += size_t(count);
    }
    return got;
}

// The keywords a header's result came from, and what it assumed: "DATE-OBS EXPTIME RA DEC".
void DescribeKeywords(const FitsObservation& observation, char* utf8, size_t size) {
    char text[kFitsKeywordSize * kMaxFitsKeywordsUsed + 128];
    CBoundedText keywords(text, sizeof text);
    // The keywords are joined by single blanks, and notes follow for whatever the header left
    // unsaid and was therefore assumed.
    for (size_t i = 0; i < observation.keywordCount; ++i) {
        if (i > 0) keywords.AppendChar(' ');
        keywords.Append(observation.keywords[i]);
    }
    if (observation.timeScaleAssumed) keywords.Append(" (TIMESYS absent : UTC suppos\xE9)");
    if (observation.hasCoordinates && observation.equinoxAssumed) {
        keywords.Append(" (EQUINOX absent : J2000 suppos\xE9)");
    }
    Cp1252ToUtf8(text, keywords.Length(), utf8, size);
}

// One FITS file: the middle of its exposure, its object and its star from the header, the
// command line's values first.
void ConvertFitsFile(TempsRun* run, const char* name) {
    const TempsOptions& options = *run->options;
    const char* reason = nullptr;
    // A negative handle means the file did not open, and reason then says why.
    intptr_t file = g_tempsApi.pfnOpenFile(name, &reason);
    if (file < 0) {
        ReportRefusal(run, name, nullptr, reason);
        return;
    }
    FitsObservation observation;
    FitsRefusal refusal;
    const bool read = ReadFitsObservationFrom(ReadHeaderBytes, &file, &observation, &refusal);
    // The file is closed as soon as its header has been read, whether or not the read succeeded,
    // and before any message or row.
    g_tempsApi.pfnCloseFile(file);
    if (!read) {
        char why[256];
        FitsRefusalText(refusal, nullptr, why, sizeof why);
        ReportRefusal(run, name, nullptr, why);
        return;
    }
    // An AUDE line needs an object. A file with neither --object nor OBJECT is refused before any
    // conversion.
    if (options.aude && !options.hasObject && !observation.hasObject) {
        ReportRefusal(run, name, nullptr, kReasonNoObject);
        return;
    }
    DayAndSeconds utc = observation.middleUtc;
    // --exposure stands for the header's length: the middle moves with it. DATE-AVG is the
    // middle itself, whatever the length.
    if (options.hasExposure && observation.timeSource != FitsTimeSource::kAverageDate) {
        // The header's start is rebuilt and the new half-length added. For example, a middle of
        // 21:36:00 with EXPTIME 120 gives a start of 21:35:00, and --exposure 60 then gives a
        // middle of 21:35:30.
        const DayAndSeconds start = AddElapsedSeconds(utc, -observation.exposureSeconds / 2);
        utc = AddElapsedSeconds(start, options.exposureSeconds / 2);
    }
    InstantSource source = {name,
                            nullptr,
                            observation.hasObject ? observation.object : nullptr,
                            options.hasRightAscension || observation.hasCoordinates,
                            options.rightAscension,
                            options.declination};
    // --ra wins, and the parser ensures --dec came with it. Otherwise the header's J2000 degrees
    // are used, converted to radians.
    if (!options.hasRightAscension && observation.hasCoordinates) {
        source.rightAscension = observation.rightAscensionJ2000 * kRadiansPerDegree;
        source.declination = observation.declinationJ2000 * kRadiansPerDegree;
    }
    char keywords[kTempsCellSize];
    DescribeKeywords(observation, keywords, sizeof keywords);
    source.keywords = keywords;
    WriteInstant(run, source, utc);
}

void ConvertFoundFile(const char* name, void* context) {
    ConvertFitsFile(static_cast<TempsRun*>(context), name);
}

}  // namespace

// Returns the exit status: usage error, all converted, or some not converted (which also covers a
// failed output).
int RunVesparoTemps(int argc, const char* const* argv) {
    CTempsStream out(TempsStream::kOutput);
    CTempsStream errors(TempsStream::kErrors);
    // The array gets room for argc operand pointers, with at least one slot. If the allocation
    // fails, the program ends with the usage-error status.
    const char** operands = new (std::nothrow) const char*[argc > 0 ? size_t(argc) : 1];
    if (operands == nullptr) return kExitUsageError;
    TempsOptions options;
    char message[kUsageMessageSize];
    // A usage error writes its one message and the help hint, and no row is written.
    if (!ParseTempsArguments(argc, argv, operands, &options, message, sizeof message)) {
        errors.Append(kProgramName);
        errors.Append(": ");
        errors.Append1252(message);
        errors.Append("\n");
        errors.Append1252(kHelpHint);
        delete[] operands;
        return kExitUsageError;
    }
    if (options.help || options.version) {
        if (options.help) {
            out.Append1252(kHelpText);
        } else {
            out.Append("vesparo-temps (Vesparo!) " VESPARO_VERSION_TEXT "\n");
        }
        delete[] operands;
        out.Flush();
        // Help text that could not be written gives the "some not converted" status.
        return out.Failed() ? kExitSomeNotConverted : kExitAllConverted;
    }

    // Zero-initialised, so both flags start false and every column starts absent.
    TempsRun run = {};
    run.options = &options;
    run.out = &out;
    run.errors = &errors;
    // The columns, from the options alone, so that the header comes before the first row.
    bool readsInput = false, givesJulianDay = false;
    size_t sourceWidth = 0;
    for (int i = 0; i < options.operandCount; ++i) {
        const char* operand = options.operands[i];
        // The source width is the widest operand in characters. With --fits, expanded names can be
        // longer, and those rows are pushed along.
        const size_t width = Utf8CharacterCount(operand, std::strlen(operand));
        if (sourceWidth < width) sourceWidth = width;
        if (options.fits) continue;
        if (std::strcmp(operand, "-") == 0) {
            readsInput = true;
            continue;
        }
        InstantForm form;
        DayAndSeconds utc;
        const char* reason;
        // Each instant is read once here only to learn whether any operand is a Julian day; it is
        // read again when it is converted.
        if (ReadInstant(operand, &form, &utc, &reason) && form == InstantForm::kJulianDay)
            givesJulianDay = true;
    }
    // Leaves room for line names from standard input such as "-:1000000".
    if (readsInput && sourceWidth < kInputSourceWidth) sourceWidth = kInputSourceWidth;
    const bool star = options.hasRightAscension || options.fits;
    run.columns[kColumnSource] = run.columns[kColumnInstant] = run.columns[kColumnJulianDate] = true;
    run.columns[kColumnHeliocentric] = run.columns[kColumnBarycentric] = star;
    run.columns[kColumnCalendar] = !options.fits && !options.hasExposure && (readsInput || givesJulianDay);
    run.columns[kColumnSiderealTime] = options.hasLongitude;
    run.columns[kColumnObject] = options.fits || options.hasObject;
    run.columns[kColumnKeywords] = options.fits;
    run.columns[kColumnAude] = options.aude;
    CTempsTable table(&out, options.csv, run.columns, sourceWidth);
    run.table = &table;
    table.WriteHeader();

    // A failed output stops the run, since no further row could be written.
    for (int i = 0; i < options.operandCount && !out.Failed(); ++i) {
        const char* operand = options.operands[i];
        if (options.fits) {
            const char* reason = nullptr;
            // A result of 0 means no file was converted for the operand, and reason says why.
            if (g_tempsApi.pfnExpandFileName(operand, ConvertFoundFile, &run, &reason) == 0) {
                ReportRefusal(&run, operand, nullptr, reason);
            }
        } else if (std::strcmp(operand, "-") == 0) {
            ConvertInput(&run);
        } else {
            ConvertInstantText(&run, operand, operand);
        }
    }
    delete[] operands;
    out.Flush();
    // A failed output takes precedence: rows went missing even if every instant converted.
    if (out.Failed()) return kExitSomeNotConverted;
    return run.someNotConverted ? kExitSomeNotConverted : kExitAllConverted;
}
