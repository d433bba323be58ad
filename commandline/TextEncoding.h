// Code page 1252 and UTF-8: the command line's two text encodings.
//
// Every text the program composes (messages, table headers, the AUDE line) is code page 1252, as
// in the dialogs, and "mesures.txt" holds 1252. What the user types and what the terminal shows
// is UTF-8 on Linux (and passes through UTF-8 on Windows, converted from and to UTF-16 at the
// console). These two functions are the only crossings between the two; they are pure, and give
// the same bytes in every build.
#pragma once

#include <cstddef>

// Longest UTF-8 form of one code page 1252 byte (the euro sign: E2 82 AC).
constexpr size_t kMaxUtf8BytesPer1252Byte = 3;

// Cp1252ToUtf8: a code page 1252 text written in UTF-8.
//   Given: text, count bytes (NULs included as data); out, a buffer of size bytes.
//   Writes: the UTF-8 text, NUL-terminated when size > 0, cut before a character that would not
//   fit whole.
//   Returns: the length of the whole UTF-8 text (without NUL), which may exceed size - 1.
//   Notes:
//   1. The five bytes 1252 leaves undefined (81, 8D, 8F, 90, 9D) become the C1 controls of the
//      same number, as Windows' own conversion makes them, so every byte has a UTF-8 form.
size_t Cp1252ToUtf8(const char* text, size_t count, char* out, size_t size);

// The outcome of Utf8ToCp1252.
enum class Utf8ToCp1252Result {
    kConverted,    // every character written
    kInvalidUtf8,  // a byte sequence that is not UTF-8 (at *badOffset)
    kNotIn1252,    // a character code page 1252 cannot hold (at *badOffset)
    kTooLong,      // more characters than the buffer holds
};

// Utf8ToCp1252: a UTF-8 text in code page 1252, refusing what 1252 cannot hold.
//   Given: utf8, NUL-terminated; out, a buffer of size bytes (size > 0).
//   Writes: the 1252 text, NUL-terminated; the empty text on any refusal.
//   Returns: kConverted, or why not; *badOffset (when not null) receives the byte offset in utf8
//   of the refused character's first byte (0 for kConverted and kTooLong).
//   Notes:
//   1. Nothing is replaced or approximated: a character outside 1252 is refused, never written
//      as "?" or as a look-alike.
//   2. Overlong forms, surrogates and code points above U+10FFFF are invalid UTF-8.
Utf8ToCp1252Result Utf8ToCp1252(const char* utf8, char* out, size_t size, size_t* badOffset);

// Utf8CharacterCount: the number of characters of a UTF-8 text of count bytes (its bytes that
// do not continue a character); a table's columns are aligned on it.
size_t Utf8CharacterCount(const char* text, size_t count);
