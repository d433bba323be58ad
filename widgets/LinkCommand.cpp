#include "widgets/LinkCommand.h"

#include <cstring>

#include "astro/BoundedText.h"

namespace {

// The length of `text` up to its first NUL, looking at no more than `size` bytes.
size_t BoundedLength(const char* text, size_t size) {
    const void* nul = std::memchr(text, '\0', size);
    return nul != nullptr ? static_cast<size_t>(static_cast<const char*>(nul) - text) : size;
}

// The first occurrence of `needle` in `text` that starts on a character, or null. A lead byte
// just before the terminator is a character of its own: the walk never steps over the NUL.
const char* FindOnCharacter(const char* text, const char* needle, LeadByteProc isLeadByte) {
    const size_t length = std::strlen(needle);
    for (const char* p = text; *p != '\0';) {
        if (std::strncmp(p, needle, length) == 0) return p;
        const bool doubleByte =
            isLeadByte != nullptr && isLeadByte(static_cast<unsigned char>(*p)) && p[1] != '\0';
        p += doubleByte ? 2 : 1;
    }
    return nullptr;
}

}  // namespace

RegistryTextResult RegistryValueText(uint32_t type, const unsigned char* data, size_t size,
                                     ExpandVariablesProc expand, char* out) {
    if (type != kRegistryString && type != kRegistryExpandString) return RegistryTextResult::NotAString;
    const char* stored = reinterpret_cast<const char*>(data);
    const size_t length = data != nullptr ? BoundedLength(stored, size) : 0;
    if (length + 1 > kLinkRegValueCapacity) return RegistryTextResult::TooLong;
    char text[kLinkRegValueCapacity];
    if (length > 0) std::memcpy(text, stored, length);
    text[length] = '\0';

    if (type == kRegistryExpandString) {
        if (expand == nullptr) return RegistryTextResult::TooLong;
        // Cleared first, so that whatever the expander leaves, the buffer holds no stale bytes.
        char expanded[kLinkRegValueCapacity];
        std::memset(expanded, 0, sizeof expanded);
        const uint32_t needed = expand(text, expanded, static_cast<uint32_t>(sizeof expanded));
        // The ANSI expansion wants one character of room beyond its result: a size that reaches
        // the buffer's may stand for a cut text. Whatever the expander answers, only a terminated
        // text within the buffer is used.
        if (needed == 0 || needed >= sizeof expanded) return RegistryTextResult::TooLong;
        const size_t expandedLength = BoundedLength(expanded, sizeof expanded);
        if (expandedLength == sizeof expanded) return RegistryTextResult::TooLong;
        std::memcpy(out, expanded, expandedLength + 1);
        return RegistryTextResult::Ok;
    }
    std::memcpy(out, text, length + 1);
    return RegistryTextResult::Ok;
}

bool ComposeFallbackCommand(const char* registered, const char* url, LeadByteProc isLeadByte, char* out,
                            size_t size) {
    if (out == nullptr || size == 0) return false;
    if (registered == nullptr) registered = "";
    if (url == nullptr) url = "";
    const char* placeholder = FindOnCharacter(registered, "\"%1\"", isLeadByte);
    if (placeholder == nullptr) placeholder = FindOnCharacter(registered, "%1", isLeadByte);
    const size_t kept =
        placeholder != nullptr ? static_cast<size_t>(placeholder - registered) : std::strlen(registered);

    CBoundedText command(out, size);
    // Checked before anything is appended: a command cut short would open some other address.
    const size_t urlLength = std::strlen(url);
    if (kept >= size || urlLength >= size || kept + 1 + urlLength + 1 > size) return false;
    command.AppendPrefix(registered, kept);
    command.AppendChar(' ');
    command.Append(url);
    return true;
}
