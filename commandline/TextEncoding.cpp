/*
 * Converts text between Windows code page 1252 and UTF-8, and counts UTF-8 characters.
 * Cp1252ToUtf8 maps each byte through CodePointOf1252 and EncodeUtf8. Utf8ToCp1252 walks its input
 * with DecodeUtf8 and maps each code point back through ByteOfCodePoint. Both directions share the
 * one table of bytes 80 to 9F, and nothing here keeps state between calls.
 */
#include "commandline/TextEncoding.h"

#include <cstdint>

namespace {

constexpr uint32_t kFirstHighControl = 0x80;
constexpr uint32_t kLastHighControl = 0x9F;

// The characters of bytes 80 to 9F in code page 1252 (the rest of the code page is Latin-1,
// byte = code point). Zero marks the five undefined bytes, which map to the C1 control of the
// same number.
constexpr uint16_t kHighControlsAs1252[kLastHighControl - kFirstHighControl + 1] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88-8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98-9F
};

constexpr uint32_t kLargestCodePoint = 0x10FFFF;
constexpr uint32_t kFirstSurrogate = 0xD800;
constexpr uint32_t kLastSurrogate = 0xDFFF;

// Bytes outside 80 to 9F are their own code point. Inside that range the table gives the code
// point, or the byte itself where the entry is zero.
uint32_t CodePointOf1252(unsigned char byte) {
    if (byte < kFirstHighControl || byte > kLastHighControl) return byte;
    const uint16_t mapped = kHighControlsAs1252[byte - kFirstHighControl];
    return mapped != 0 ? mapped : byte;
}

// The 1252 byte of a code point, or -1 when 1252 has none.
int ByteOfCodePoint(uint32_t codePoint) {
    // From 00 to 7F and from A0 to FF the byte is the code point. Anything else is found by
    // scanning the 32 table entries, where a zero entry matches the C1 control of its own byte.
    if (codePoint < kFirstHighControl || (codePoint > kLastHighControl && codePoint <= 0xFF)) {
        return int(codePoint);
    }
    for (uint32_t i = 0; i <= kLastHighControl - kFirstHighControl; ++i) {
        const uint16_t mapped = kHighControlsAs1252[i];
        if (mapped == codePoint || (mapped == 0 && codePoint == kFirstHighControl + i)) {
            return int(kFirstHighControl + i);
        }
    }
    return -1;
}

// Writes the UTF-8 form of codePoint (at most U+FFFF here) into bytes; returns its length.
size_t EncodeUtf8(uint32_t codePoint, char* bytes) {
    // Three bytes at most are needed, because every code point from CodePointOf1252 fits in 16
    // bits. For example, byte E9 gives U+00E9, written as C3 A9.
    if (codePoint < 0x80) {
        bytes[0] = char(codePoint);
        return 1;
    }
    if (codePoint < 0x800) {
        bytes[0] = char(0xC0 | (codePoint >> 6));
        bytes[1] = char(0x80 | (codePoint & 0x3F));
        return 2;
    }
    bytes[0] = char(0xE0 | (codePoint >> 12));
    bytes[1] = char(0x80 | ((codePoint >> 6) & 0x3F));
    bytes[2] = char(0x80 | (codePoint & 0x3F));
    return 3;
}

// Reads one UTF-8 character at text; returns its length (0 when the bytes are not UTF-8).
size_t DecodeUtf8(const unsigned char* text, uint32_t* codePoint) {
    const unsigned char lead = text[0];
    size_t length;
    uint32_t value;
    uint32_t smallest;
    // The lead byte chooses the length and the smallest value that length may encode. For C3 A9:
    // length 2, value 3, then (3 << 6) | 29 hex gives E9.
    if (lead < 0x80) {
        *codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, smallest = 0x10000;
    } else {
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        if ((text[i] & 0xC0) != 0x80) return 0;  // also stops at the NUL
        value = (value << 6) | (text[i] & 0x3F);
    }
    // Overlong forms such as C0 80 (value 0, below the smallest 80), values past U+10FFFF and
    // surrogate halves are refused like malformed bytes.
    if (value < smallest || value > kLargestCodePoint ||
        (value >= kFirstSurrogate && value <= kLastSurrogate)) {
        return 0;
    }
    *codePoint = value;
    return length;
}

}  // namespace

// Returns the full UTF-8 length of all count bytes even when out is too small, so a caller can
// compare it with size. When size is above 0, out holds only whole characters and a NUL.
size_t Cp1252ToUtf8(const char* text, size_t count, char* out, size_t size) {
    size_t length = 0;
    bool full = false;
    for (size_t i = 0; i < count; ++i) {
        char bytes[kMaxUtf8BytesPer1252Byte];
        const size_t n = EncodeUtf8(CodePointOf1252(static_cast<unsigned char>(text[i])), bytes);
        // The test keeps one byte free for the NUL. Once a character does not fit, later
        // characters are only counted, never written, even shorter ones that would fit.
        if (!full && size > 0 && length + n <= size - 1) {
            for (size_t k = 0; k < n; ++k) out[length + k] = bytes[k];
        } else if (!full) {
            full = true;
            if (size > 0) out[length] = '\0';
        }
        length += n;
    }
    if (!full && size > 0) out[length] = '\0';
    return length;
}

// On any refusal out is left empty. badOffset gets the byte offset of the first invalid or
// unmappable character, and stays 0 for kTooLong.
Utf8ToCp1252Result Utf8ToCp1252(const char* utf8, char* out, size_t size, size_t* badOffset) {
    if (badOffset != nullptr) *badOffset = 0;
    if (size == 0) return Utf8ToCp1252Result::kTooLong;
    out[0] = '\0';
    const unsigned char* text = reinterpret_cast<const unsigned char*>(utf8 != nullptr ? utf8 : "");
    size_t written = 0;
    for (size_t i = 0; text[i] != '\0';) {
        uint32_t codePoint = 0;
        const size_t length = DecodeUtf8(text + i, &codePoint);
        Utf8ToCp1252Result refusal = Utf8ToCp1252Result::kConverted;
        int byte = -1;
        if (length == 0) {
            refusal = Utf8ToCp1252Result::kInvalidUtf8;
        } else if ((byte = ByteOfCodePoint(codePoint)) < 0) {
            refusal = Utf8ToCp1252Result::kNotIn1252;
        } else if (written + 1 >= size) {
            out[0] = '\0';
            return Utf8ToCp1252Result::kTooLong;
        }
        if (refusal != Utf8ToCp1252Result::kConverted) {
            if (badOffset != nullptr) *badOffset = i;
            out[0] = '\0';
            return refusal;
        }
        out[written++] = char(byte);
        i += length;
    }
    out[written] = '\0';
    return Utf8ToCp1252Result::kConverted;
}

// Counts every byte that is not a continuation byte (10xxxxxx), so a malformed byte also counts as
// one character. For example, "é!" in UTF-8 is three bytes and two characters.
size_t Utf8CharacterCount(const char* text, size_t count) {
    size_t characters = 0;
    for (size_t i = 0; i < count; ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++characters;
    }
    return characters;
}
