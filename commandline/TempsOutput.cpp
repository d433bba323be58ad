/*
 * CTempsStream gathers UTF-8 bytes in one fixed 64 KiB buffer and hands them to
 * g_tempsApi.pfnWrite only when the buffer is full or on Flush. After the first failed write it
 * drops all further output. CTempsTable is built once from the set of present columns. It computes
 * every column's width at construction and then writes the header and each row through a stream,
 * either as CSV cells quoted where needed or as an aligned table padded in characters. Each width
 * is the larger of the column's rule width (or the caller's source width) and its title's length.
 */
#include "commandline/TempsOutput.h"

#include <cstring>

#include "commandline/TextEncoding.h"

namespace {

struct ColumnRule {
    const char* csvName;     // the name programs read
    const char* tableTitle;  // the title people read (code page 1252)
    size_t width;            // characters the table gives it at least
    bool rightAligned;       // numbers line up on their point
};

// Julian dates with nine decimals are 17 characters from JD 1,000,000 (year -1975) on.
constexpr ColumnRule kColumnRules[kTempsColumnCount] = {
    {"source", "source", 0, false},
    {"instant_utc", "instant (UTC)", 23, false},
    {"jd_utc", "JJ (UTC)", 17, true},
    {"hjd_utc", "HJD (UTC, g\xE9ocentrique)", 17, true},
    {"bjd_tdb", "BJD (TDB, g\xE9ocentrique)", 17, true},
    {"calendar", "calendrier", 30, false},
    {"sidereal_time", "temps sid\xE9ral", 14, false},
    {"object", "objet", 12, false},
    {"keywords", "mots-cl\xE9s", 24, false},
    {"aude", "ligne AUDE", 0, false},
};

constexpr char kColumnGap[] = "  ";

// Whether a CSV cell must be quoted: it holds a separator, a quote or a line end, or blanks at
// its ends that a reader might trim.
bool NeedsQuotes(const char* cell) {
    const size_t length = std::strlen(cell);
    // A leading or trailing blank forces quotes, so " a" is written as "\" a\"".
    if (length > 0 && (cell[0] == ' ' || cell[length - 1] == ' ')) return true;
    return std::strpbrk(cell, ",\"\r\n") != nullptr;
}

// Appends count blanks, a block of them at a time.
void AppendBlanks(CTempsStream* out, size_t count) {
    // Blanks go out 64 at a time: 150 blanks are three appends of 64, 64 and 22.
    static const char kBlanks[] = "                                                                ";
    constexpr size_t kBlankBlock = sizeof kBlanks - 1;
    for (; count > 0; count -= count < kBlankBlock ? count : kBlankBlock)
        out->Append(kBlanks, count < kBlankBlock ? count : kBlankBlock);
}

}  // namespace

void CTempsStream::Append(const char* utf8, size_t count) {
    // Each turn copies as much as the buffer still holds and flushes when it is full. For example,
    // with 65530 of 65536 bytes used, 10 bytes go out as 6, then a flush, then 4. Once a write has
    // failed, the loop stops taking bytes.
    while (count > 0 && !m_bFailed) {
        if (m_nLength == kBufferSize) Flush();
        const size_t piece = count < kBufferSize - m_nLength ? count : kBufferSize - m_nLength;
        std::memcpy(m_szBuffer + m_nLength, utf8, piece);
        m_nLength += piece;
        utf8 += piece;
        count -= piece;
    }
}

void CTempsStream::Append(const char* utf8) { Append(utf8, std::strlen(utf8)); }

void CTempsStream::Append1252(const char* text) {
    // Converted in pieces, each at most kMaxUtf8BytesPer1252Byte times longer.
    constexpr size_t kPiece = 256;
    // The buffer is sized so that a full 256-byte piece, converted at the worst expansion, still
    // fits with its terminator.
    char utf8[kPiece * kMaxUtf8BytesPer1252Byte + 1];
    for (size_t length = std::strlen(text); length > 0;) {
        const size_t count = length < kPiece ? length : kPiece;
        const size_t written = Cp1252ToUtf8(text, count, utf8, sizeof utf8);
        Append(utf8, written);
        text += count;
        length -= count;
    }
}

void CTempsStream::Flush() {
    // The buffered bytes are dropped even when the write fails, so a failed stream does not hold
    // on to data.
    if (m_nLength > 0 && !m_bFailed && !g_tempsApi.pfnWrite(m_stream, m_szBuffer, m_nLength))
        m_bFailed = true;
    m_nLength = 0;
}

CTempsTable::CTempsTable(CTempsStream* out, bool csv, const bool present[kTempsColumnCount],
                         size_t sourceWidth)
    : m_pOut(out), m_bCsv(csv), m_nLastColumn(0) {
    for (int i = 0; i < kTempsColumnCount; ++i) {
        m_present[i] = present[i];
        if (present[i]) m_nLastColumn = i;
        const size_t title = std::strlen(kColumnRules[i].tableTitle);
        const size_t width = i == kColumnSource ? sourceWidth : kColumnRules[i].width;
        m_widths[i] = width > title ? width : title;
    }
}

// In CSV a quoted cell doubles its quotes, so a"b becomes "a""b", and a cell ends with "," or, for
// the last column, with a line end.
void CTempsTable::WriteCell(int column, const char* utf8, bool last) {
    if (m_bCsv) {
        if (NeedsQuotes(utf8)) {
            m_pOut->Append("\"");
            for (const char* p = utf8; *p != '\0'; ++p) {
                if (*p == '"') m_pOut->Append("\"");
                m_pOut->Append(p, 1);
            }
            m_pOut->Append("\"");
        } else {
            m_pOut->Append(utf8);
        }
        m_pOut->Append(last ? "\n" : ",");
        return;
    }
    const size_t length = std::strlen(utf8);
    // Padding counts UTF-8 characters rather than bytes, so a two-byte "é" takes one column.
    const size_t characters = Utf8CharacterCount(utf8, length);
    const size_t padding = characters < m_widths[column] ? m_widths[column] - characters : 0;
    if (kColumnRules[column].rightAligned) AppendBlanks(m_pOut, padding);
    m_pOut->Append(utf8, length);
    // The last column gets no trailing padding or gap, so table lines carry no trailing blanks.
    if (last) {
        m_pOut->Append("\n");
        return;
    }
    if (!kColumnRules[column].rightAligned) AppendBlanks(m_pOut, padding);
    m_pOut->Append(kColumnGap);
}

void CTempsTable::WriteHeader() {
    for (int i = 0; i < kTempsColumnCount; ++i) {
        if (!m_present[i]) continue;
        if (m_bCsv) {
            WriteCell(i, kColumnRules[i].csvName, i == m_nLastColumn);
        } else {
            char title[64];
            // Table titles are kept in 1252 and converted to UTF-8 here, because cells must be
            // UTF-8.
            Cp1252ToUtf8(kColumnRules[i].tableTitle, std::strlen(kColumnRules[i].tableTitle), title,
                         sizeof title);
            WriteCell(i, title, i == m_nLastColumn);
        }
    }
}

void CTempsTable::WriteRow(const char* const cells[kTempsColumnCount]) {
    for (int i = 0; i < kTempsColumnCount; ++i) {
        // Cells of absent columns are never read, and a null cell of a present column is written
        // as empty.
        if (m_present[i]) WriteCell(i, cells[i] != nullptr ? cells[i] : "", i == m_nLastColumn);
    }
}
