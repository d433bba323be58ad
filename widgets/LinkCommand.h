// The text rules of the hyperlink label's fallback opener, free of any platform header so that
// they build natively (and are fuzzed there): what a registry value read for the ".htm"
// association becomes as a text, and the command line that runs the registered browser with a
// URL. CLinkLabel (widgets/LinkLabel.h) reads the registry and runs the command; the system
// calls these rules need (variable expansion, double-byte lead bytes) are given to them.
//
// Promises: every output is NUL-terminated within its capacity, nothing is written past it, and
// a text that would not fit is refused, never cut (a cut command line would open some other
// address; a cut program path would run some other program).
#pragma once

#include <cstddef>
#include <cstdint>

// One registry value read: MAX_PATH bytes, terminator included.
constexpr size_t kLinkRegValueCapacity = 260;
// The fallback command line: twice MAX_PATH, terminator included.
constexpr size_t kLinkCommandCapacity = 2 * kLinkRegValueCapacity;

// The registry's value types the rules know (winnt.h's REG_SZ and REG_EXPAND_SZ).
constexpr uint32_t kRegistryString = 1;
constexpr uint32_t kRegistryExpandString = 2;

// Expands the %NAME% variables of `text` as ExpandEnvironmentStringsA does: writes at most `size`
// bytes into `out` and returns the size the whole expansion needs, terminator included, or 0 on
// failure. Microsoft asks the ANSI form for one character of room beyond that: only a result
// smaller than `size` is whole; otherwise what `out` holds is not to be used.
using ExpandVariablesProc = uint32_t (*)(const char* text, char* out, uint32_t size);
// Whether a byte opens a double-byte character in the process's code page (IsDBCSLeadByte).
using LeadByteProc = bool (*)(unsigned char byte);

enum class RegistryTextResult {
    Ok,
    NotAString,  // neither kRegistryString nor kRegistryExpandString
    TooLong,     // the text, or its expansion, does not fit kLinkRegValueCapacity with its NUL
};

// Turns the stored bytes of a registry value (`data`, `size` bytes, of `type`) into a terminated
// text in `out` (kLinkRegValueCapacity bytes):
//  1. a string is taken as stored, up to its first NUL; the registry keeps what was written, with
//     or without a terminator, so a missing one is added when there is room;
//  2. an expandable string is that text with its variables expanded through `expand` (unknown
//     variables stay as written, as the system leaves them), taken only when the size `expand`
//     reports is smaller than the buffer, kLinkRegValueCapacity (TooLong otherwise);
//  3. `out` is written only on Ok, so it may hold the key path that was read.
RegistryTextResult RegistryValueText(uint32_t type, const unsigned char* data, size_t size,
                                     ExpandVariablesProc expand, char* out);

// The command line that opens `url` with the browser whose registered command line is
// `registered`, into `out` (`size` bytes; not overlapping `registered`):
//  1. the first quoted placeholder "%1" (quotes included) cuts the command line just before it;
//     without one, the first bare %1 does; without either, the whole line stays. Placeholders are
//     looked for on character boundaries only (`isLeadByte`, null for a single-byte code page),
//     so the second byte of a double-byte character never starts one. What followed the
//     placeholder is dropped.
//  2. a blank and the URL are appended.
// False, with `out` emptied (when size > 0), when the command line would not fit.
bool ComposeFallbackCommand(const char* registered, const char* url, LeadByteProc isLeadByte, char* out,
                            size_t size);
