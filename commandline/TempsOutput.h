// The results of vesparo-temps: an aligned table for the eye, or CSV for programs.
//
// The columns, in this order, are there only when they apply: source, instant_utc, jd_utc,
// hjd_utc and bjd_tdb (with a star), calendar (of instants given as Julian days), sidereal_time
// (with a longitude), object (from FITS headers or --object), keywords (the FITS keywords the
// times came from), aude (with --aude). Cells are UTF-8,
// ready for the terminal; the program's own 1252 texts are converted on their way in.
// Output is buffered in one fixed block, so that a million rows cost a million appends and a
// few hundred writes, in constant memory.
#pragma once

#include <cstddef>

#include "commandline/TempsSystem.h"

// CTempsStream: a buffered output stream of UTF-8 text.
class CTempsStream {
public:
    explicit CTempsStream(TempsStream stream) : m_stream(stream) {}
    ~CTempsStream() { Flush(); }
    CTempsStream(const CTempsStream&) = delete;
    CTempsStream& operator=(const CTempsStream&) = delete;

    void Append(const char* utf8, size_t count);
    void Append(const char* utf8);
    // Appends a code page 1252 text, converted.
    void Append1252(const char* text);
    void Flush();
    // Whether a write failed (the stream then takes nothing more).
    bool Failed() const { return m_bFailed; }

private:
    static constexpr size_t kBufferSize = 1 << 16;
    TempsStream m_stream;
    size_t m_nLength = 0;
    bool m_bFailed = false;
    char m_szBuffer[kBufferSize];
};

// The columns, in the table's order: the first three always there, the others when they apply.
enum TempsColumn {
    kColumnSource,
    kColumnInstant,
    kColumnJulianDate,
    kColumnHeliocentric,
    kColumnBarycentric,
    kColumnCalendar,
    kColumnSiderealTime,
    kColumnObject,
    kColumnKeywords,
    kColumnAude,
    kTempsColumnCount,
};

// Room for a cell the run composes from a FITS header's keywords (UTF-8).
constexpr size_t kTempsCellSize = 1024;

// CTempsTable: writes the header and the rows to an output stream.
class CTempsTable {
public:
    // present[i]: whether column i is there; sourceWidth: characters the source column is padded
    // to in the table (longer sources push the row along).
    CTempsTable(CTempsStream* out, bool csv, const bool present[kTempsColumnCount], size_t sourceWidth);
    void WriteHeader();
    // Writes one row; cells[i] (UTF-8) for each column present.
    void WriteRow(const char* const cells[kTempsColumnCount]);

private:
    void WriteCell(int column, const char* utf8, bool last);
    CTempsStream* m_pOut;
    bool m_bCsv;
    bool m_present[kTempsColumnCount];
    size_t m_widths[kTempsColumnCount];
    int m_nLastColumn;
};
