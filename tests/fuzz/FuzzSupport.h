// Helpers shared by the fuzz targets: turning the fuzzer's bytes into the NUL-terminated texts
// the functions take, and checking the promises every text function makes about its buffer
// (NUL-terminated within the capacity, nothing written past it). A broken promise aborts, which
// libFuzzer reports as a finding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Splits the input at '|' into exactly count texts (missing ones are empty, the last takes the
// rest, '|' included), each cut to at most maxLength bytes as the dialog's fields are.
inline std::vector<std::string> SplitFuzzInput(const uint8_t* data, size_t size, size_t count,
                                               size_t maxLength) {
    std::vector<std::string> parts(count);
    size_t part = 0;
    for (size_t i = 0; i < size; ++i) {
        const char c = char(data[i]);
        if (c == '|' && part + 1 < count) {
            ++part;
        } else {
            parts[part] += c;
        }
    }
    for (std::string& p : parts) {
        p = p.c_str();  // a NUL ends the text, as it would in the dialog's buffer
        if (p.size() > maxLength) p.resize(maxLength);
    }
    return parts;
}

[[noreturn]] inline void FuzzFailure(const char* what, const char* text) {
    std::fprintf(stderr, "invariant broken: %s\n  text: \"%s\"\n", what, text != nullptr ? text : "(none)");
    std::abort();
}

// Aborts when an hours-minutes-seconds text shows what rounding must have carried: 60 seconds
// ("60.000s"), 60 minutes ("60mn") or, for a time of day, 24 hours ("24h").
inline void CheckNoFullUnitShown(const std::string& text, bool timeOfDay) {
    if (text.find("60.000s") != std::string::npos) FuzzFailure("60 seconds shown", text.c_str());
    if (text.find("60mn") != std::string::npos) FuzzFailure("60 minutes shown", text.c_str());
    if (timeOfDay && text.find("24h") != std::string::npos) FuzzFailure("24 hours shown", text.c_str());
}

// A buffer of `size` usable bytes followed by guard bytes that must stay untouched.
class CGuardedBuffer {
public:
    explicit CGuardedBuffer(size_t size) : m_bytes(size + kGuard, kFill), m_nSize(size) {}
    char* Data() { return m_bytes.data(); }
    size_t Size() const { return m_nSize; }

    // Aborts unless the text is NUL-terminated within the capacity and the guard is intact;
    // returns the text's length.
    size_t Check(const char* what) {
        for (size_t i = m_nSize; i < m_bytes.size(); ++i) {
            if (m_bytes[i] != kFill) FuzzFailure(what, "(written past the capacity)");
        }
        if (m_nSize == 0) return 0;
        const void* nul = std::memchr(m_bytes.data(), '\0', m_nSize);
        if (nul == nullptr) FuzzFailure(what, "(not NUL-terminated within the capacity)");
        return size_t(static_cast<const char*>(nul) - m_bytes.data());
    }

private:
    static constexpr size_t kGuard = 16;
    static constexpr char kFill = '\x5A';
    std::vector<char> m_bytes;
    size_t m_nSize;
};
