// CBoundedText: builds a text piece by piece in a caller's fixed-size character buffer.
//
// Every text of the program lives in a buffer whose capacity is fixed by the window, field or
// record that receives it. The text functions append their pieces through this class, which
// promises: the buffer is NUL-terminated after every append (when its capacity is not 0), nothing
// is ever written past the capacity, and a text too long for it is cut, never refused.
#pragma once

#include <cstddef>
#include <cstdint>

class CBoundedText {
public:
    // out: the caller's buffer; size: its capacity in bytes, terminating NUL included. The
    // buffer is emptied at once (when size > 0).
    CBoundedText(char* out, size_t size);

    CBoundedText(const CBoundedText&) = delete;
    CBoundedText& operator=(const CBoundedText&) = delete;

    // Appends a NUL-terminated text (null appends nothing), one byte, or the first count bytes
    // of a text (stopping early at a NUL).
    void Append(const char* text);
    void AppendChar(char c);
    void AppendPrefix(const char* text, size_t count);

    // Appends value as printf("%0*d", width, value) does (FormatInt32): "%d" for width 0.
    void AppendInt(int32_t value, int width = 0);

    // Appends value as a correctly rounding printf("%.*f", decimals, value) does (FormatFixed).
    void AppendFixed(double value, int decimals);

    // Bytes held now, without the NUL; at most capacity - 1.
    size_t Length() const { return m_nLength; }

private:
    // Bytes that can still be appended before the terminating NUL.
    size_t Room() const;

    char* m_szOut;
    size_t m_nSize;
    size_t m_nLength;
};
