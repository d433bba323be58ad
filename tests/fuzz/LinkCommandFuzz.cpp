// Fuzz target: the hyperlink label's fallback, from any registry value to the command line it
// would run. The input gives the value's type, its stored bytes (any length, NULs, "%1",
// %variables%), the code page's lead bytes and the URL. The value goes through RegistryValueText
// (with an expansion that behaves as ExpandEnvironmentStringsA, variables of every length
// included) and the text through ComposeFallbackCommand, each into a buffer of exactly its
// capacity with guard bytes after it. Checks: nothing written past a capacity, every text
// terminated within it, nothing written on failure, a command made of a prefix of the registered
// line, a blank and the whole URL, and a refusal only when the line really would not fit.
#include "FuzzSupport.h"

#include "widgets/LinkCommand.h"

#include <algorithm>
#include <string>

namespace {

// What the variables expand to: nothing, a usual folder, and a folder too long for any value.
std::string Expansion(const std::string& text) {
    std::string result;
    for (size_t i = 0; i < text.size();) {
        const size_t close = text[i] == '%' ? text.find('%', i + 1) : std::string::npos;
        if (close == std::string::npos) {
            result += text[i++];
            continue;
        }
        const std::string name = text.substr(i + 1, close - i - 1);
        if (name == "EMPTY") {
            result += "";
        } else if (name == "ProgramFiles") {
            result += "C:\\Program Files";
        } else if (name == "LONG") {
            result += std::string(300, 'L');
        } else {
            result += text.substr(i, close - i + 1);  // unknown: left as written
            i = close + 1;
            continue;
        }
        i = close + 1;
    }
    return result;
}

// ExpandEnvironmentStringsA as Microsoft documents it: the size returned is the size the whole
// expansion needs, terminating NUL included, whether or not it fits; a result that does not fit
// returns that required size. The ANSI form wants one character of room beyond it, so the text
// is written whole only when the size returned is smaller than the buffer. Otherwise what the
// buffer holds is not specified: the model leaves the worst a caller can meet, a text cut short
// that still ends with a NUL within the buffer, as if it were whole.
uint32_t FakeExpand(const char* text, char* out, uint32_t size) {
    const std::string expanded = Expansion(text);
    const size_t needed = expanded.size() + 1;
    if (needed < size) {
        std::memcpy(out, expanded.c_str(), needed);
    } else if (size >= 2) {
        const size_t cut = std::min(expanded.size(), size_t(size) - 2);
        std::memcpy(out, expanded.c_str(), cut);
        out[cut] = '\0';
    }
    return static_cast<uint32_t>(needed);
}

// Lead bytes as in code page 932 (Japanese), or none as in code page 1252.
bool LeadByteOf932(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

bool Untouched(CGuardedBuffer& buffer) {
    for (size_t i = 0; i < buffer.Size(); ++i) {
        if (buffer.Data()[i] != '\x5A') return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    const uint32_t type = data[0] & 7u;  // REG_NONE to REG_MULTI_SZ: strings and others alike
    const LeadByteProc leadBytes = (data[1] & 1u) != 0 ? &LeadByteOf932 : nullptr;
    size_t valueSize =
        (size_t(data[2]) | size_t(data[3]) << 8) % 700;  // beyond what the registry read allows
    data += 4;
    size -= 4;
    if (valueSize > size) valueSize = size;
    // The value's bytes in a block of exactly their size, so that reading past them is caught.
    std::vector<unsigned char> value(data, data + valueSize);
    const std::string url =
        std::string(reinterpret_cast<const char*>(data + valueSize), size - valueSize).c_str();

    CGuardedBuffer text(kLinkRegValueCapacity);
    const RegistryTextResult read = RegistryValueText(type, value.empty() ? nullptr : value.data(),
                                                      value.size(), &FakeExpand, text.Data());
    if (read != RegistryTextResult::Ok) {
        if (!Untouched(text)) FuzzFailure("a failed read wrote its output", nullptr);
        if (type != kRegistryString && type != kRegistryExpandString &&
            read != RegistryTextResult::NotAString) {
            FuzzFailure("a value that is no string was not refused as such", nullptr);
        }
        // A text that fits, and an expansion that fits with the ANSI form's character of room,
        // are read.
        const std::string stored =
            std::string(reinterpret_cast<const char*>(value.data()), value.size()).c_str();
        const bool fits =
            stored.size() + 1 <= kLinkRegValueCapacity &&
            (type != kRegistryExpandString || Expansion(stored).size() + 2 <= kLinkRegValueCapacity);
        if ((type == kRegistryString || type == kRegistryExpandString) && fits)
            FuzzFailure("a value that fits was refused", stored.c_str());
        return 0;
    }
    if (type != kRegistryString && type != kRegistryExpandString)
        FuzzFailure("a value that is no string was read", nullptr);
    const size_t textLength = text.Check("registry text");
    const std::string stored = std::string(reinterpret_cast<const char*>(value.data()), value.size()).c_str();
    const std::string expected = type == kRegistryExpandString ? Expansion(stored) : stored;
    if (std::string(text.Data(), textLength) != expected)
        FuzzFailure("the registry text is not the value's", text.Data());

    CGuardedBuffer command(kLinkCommandCapacity);
    const bool composed =
        ComposeFallbackCommand(text.Data(), url.c_str(), leadBytes, command.Data(), command.Size());
    const size_t commandLength = command.Check("command line");
    if (!composed) {
        if (commandLength != 0) FuzzFailure("a refused command line was left in the buffer", command.Data());
        if (textLength + 1 + url.size() + 1 <= kLinkCommandCapacity) {
            FuzzFailure("a command line that fits whole was refused", text.Data());
        }
        return 0;
    }
    const std::string result(command.Data(), commandLength);
    const std::string tail = " " + url;
    if (result.size() < tail.size() || result.compare(result.size() - tail.size(), tail.size(), tail) != 0) {
        FuzzFailure("the command line does not end with a blank and the whole URL", command.Data());
    }
    const std::string kept = result.substr(0, result.size() - tail.size());
    if (std::string(text.Data(), textLength).compare(0, kept.size(), kept) != 0) {
        FuzzFailure("the command line does not start with the registered line", command.Data());
    }
    if (kept != expected) {
        // Cut: just before a placeholder, and only where the line has one.
        const bool atPlaceholder =
            expected.compare(kept.size(), 2, "%1") == 0 || expected.compare(kept.size(), 4, "\"%1\"") == 0;
        if (!atPlaceholder)
            FuzzFailure("the registered line was cut elsewhere than at a placeholder", command.Data());
    }
    return 0;
}
