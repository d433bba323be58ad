#include "astro/BoundedText.h"

#include "astro/NumberText.h"

#include <cstring>

CBoundedText::CBoundedText(char* out, size_t size)
    : m_szOut(size > 0 ? out : nullptr), m_nSize(out != nullptr ? size : 0), m_nLength(0) {
    if (m_nSize > 0) m_szOut[0] = '\0';
}

void CBoundedText::AppendPrefix(const char* text, size_t count) {
    if (text == nullptr) return;
    size_t length = 0;
    while (length < count && text[length] != '\0') ++length;
    const size_t room = m_nSize > 0 ? m_nSize - 1 - m_nLength : 0;
    const size_t n = length < room ? length : room;
    if (n > 0) {
        std::memcpy(m_szOut + m_nLength, text, n);
        m_nLength += n;
    }
    if (m_nSize > 0) m_szOut[m_nLength] = '\0';
}

void CBoundedText::Append(const char* text) {
    if (text == nullptr) return;
    AppendPrefix(text, std::strlen(text));
}

void CBoundedText::AppendChar(char c) {
    if (c == '\0') return;
    AppendPrefix(&c, 1);
}

void CBoundedText::AppendInt(int32_t value) {
    char text[kMaxInt32TextLength + 1];
    FormatInt32(value, text, sizeof text);
    Append(text);
}

void CBoundedText::AppendFixed(double value, int decimals) {
    char text[kMaxFixedTextLength + 1];
    FormatFixed(value, decimals, text, sizeof text);
    Append(text);
}
