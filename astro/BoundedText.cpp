/*
 * Appends pieces into a caller's buffer, each append clamped to Room() so the terminating NUL
 * always stays within the capacity; a null buffer or zero size makes every append a no-op.
 */
#include "astro/BoundedText.h"

#include "astro/NumberText.h"

CBoundedText::CBoundedText(char* out, size_t size)
    : m_szOut(size > 0 ? out : nullptr), m_nSize(out != nullptr ? size : 0), m_nLength(0) {
    if (m_nSize > 0) m_szOut[0] = '\0';
}

// One byte is kept for the NUL: size 8 holding 5 bytes leaves 2.
size_t CBoundedText::Room() const { return m_nSize > 0 ? m_nSize - 1 - m_nLength : 0; }

void CBoundedText::AppendPrefix(const char* text, size_t count) {
    if (text == nullptr || m_nSize == 0) return;
    const size_t room = Room();
    size_t n = 0;
    for (; n < count && n < room && text[n] != '\0'; ++n) m_szOut[m_nLength + n] = text[n];
    m_nLength += n;
    m_szOut[m_nLength] = '\0';
}

void CBoundedText::Append(const char* text) { AppendPrefix(text, SIZE_MAX); }

void CBoundedText::AppendChar(char c) {
    if (c == '\0' || Room() == 0) return;
    m_szOut[m_nLength++] = c;
    m_szOut[m_nLength] = '\0';
}

// The number is written straight into the free space, cut there when it does not fit.
void CBoundedText::AppendInt(int32_t value, int width) {
    if (m_nSize == 0) return;
    const size_t room = Room();
    const size_t length = FormatInt32(value, m_szOut + m_nLength, room + 1, width);
    // The formatter may report more than it wrote when cut, so the length is clamped: room 2 and
    // value 1234 add 2.
    m_nLength += length < room ? length : room;
}

void CBoundedText::AppendFixed(double value, int decimals) {
    if (m_nSize == 0) return;
    const size_t room = Room();
    const size_t length = FormatFixed(value, decimals, m_szOut + m_nLength, room + 1);
    m_nLength += length < room ? length : room;
}
