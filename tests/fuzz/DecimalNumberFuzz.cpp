// Fuzz target: ReadDecimalNumber on any text, against glibc's strtod, which rounds correctly:
// the same double bit for bit (signed zeros, subnormals and infinities included) and the same
// count of bytes read, whatever the digits and the exponent. strtod also reads hexadecimal
// numbers, "inf" and "nan", which the atof rules of the program leave unread: such a text must
// read as zero.
#include "FuzzSupport.h"

#include "astro/NumberText.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool IsCWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

uint64_t BitsOf(double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = SplitFuzzInput(data, size, 1, 4096)[0];
    size_t consumed = 0;
    const double value = ReadDecimalNumber(text.c_str(), &consumed);
    if (consumed > text.size()) FuzzFailure("read past the text", text.c_str());

    const char* p = text.c_str();
    while (IsCWhiteSpace(*p)) ++p;
    if (*p == '+' || *p == '-') ++p;
    if (Lower(p[0]) == 'i' || Lower(p[0]) == 'n' || (p[0] == '0' && Lower(p[1]) == 'x')) {
        if (value != 0.0) FuzzFailure("a word or a hexadecimal number read as a value", text.c_str());
        return 0;
    }
    char* end = nullptr;
    const double expected = std::strtod(text.c_str(), &end);
    if (BitsOf(value) != BitsOf(expected)) FuzzFailure("not strtod's double", text.c_str());
    if (consumed != size_t(end - text.c_str())) FuzzFailure("not strtod's length", text.c_str());
    return 0;
}
