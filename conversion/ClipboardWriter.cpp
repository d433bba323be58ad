#include "conversion/ClipboardWriter.h"

#include <cstring>

const ClipboardApi kSystemClipboardApi = {
    ::OpenClipboard,       ::Sleep,          ::EmptyClipboard,
    ::GlobalAlloc,         ::GlobalLock,     ::GlobalUnlock,
    ::SetClipboardData,    ::CloseClipboard, ::GlobalFree,
    ::MultiByteToWideChar,
};

ClipboardApi g_clipboardApi = kSystemClipboardApi;

namespace {

bool OpenClipboardFor(const ClipboardApi& api, HWND owner) {
    for (int tried = 1;; ++tried) {
        if (api.pfnOpenClipboard(owner)) return true;
        if (tried == kClipboardOpenTries) return false;
        api.pfnSleep(kClipboardRetryWaitMs);
    }
}

// One format's contents: the text, and how it is written into a block of `bytes`.
struct FormatText {
    const ClipboardApi& api;
    const char* text;
    UINT codePage;
    bool (*fill)(const FormatText& source, void* block, SIZE_T bytes);
};

// Text in the 8-bit form, as the program holds it.
bool FillAnsi(const FormatText& source, void* block, SIZE_T bytes) {
    std::memcpy(block, source.text, bytes);
    return true;
}

// The same text in UTF-16, read in its code page.
bool FillUnicode(const FormatText& source, void* block, SIZE_T bytes) {
    const int chars = static_cast<int>(bytes / sizeof(WCHAR));
    return source.api.pfnMultiByteToWideChar(source.codePage, 0, source.text, -1, static_cast<WCHAR*>(block),
                                             chars) == chars;
}

// One format: a new block of `bytes`, filled, handed to the clipboard; freed unless it was taken.
void PutFormat(UINT format, SIZE_T bytes, const FormatText& source) {
    const ClipboardApi& api = source.api;
    HGLOBAL block = api.pfnGlobalAlloc(kClipboardBlockFlags, bytes);
    if (block == nullptr) return;
    if (void* data = api.pfnGlobalLock(block)) {
        const bool filled = source.fill(source, data, bytes);
        api.pfnGlobalUnlock(block);
        // Once the clipboard has taken the block, it is the clipboard's to free.
        if (filled && api.pfnSetClipboardData(format, block) != nullptr) block = nullptr;
    }
    if (block != nullptr) api.pfnGlobalFree(block);
}

}  // namespace

void CopyTextToClipboard(HWND owner, const char* text, UINT codePage) {
    const ClipboardApi& api = g_clipboardApi;
    if (owner == nullptr) return;  // the system would take none of it: see the header
    if (text == nullptr) text = "";
    if (!OpenClipboardFor(api, owner)) return;  // held by another program: leave it as it is

    api.pfnEmptyClipboard();
    const SIZE_T length = std::strlen(text);
    PutFormat(CF_TEXT, length + 1, FormatText{api, text, codePage, FillAnsi});
    // UTF-16 units the text takes, zero included: as many as bytes in a one-byte code page, fewer
    // in a double-byte one or UTF-8; none when the code page is not known to the system.
    const int chars = api.pfnMultiByteToWideChar(codePage, 0, text, -1, nullptr, 0);
    if (chars > 0)
        PutFormat(CF_UNICODETEXT, SIZE_T(chars) * sizeof(WCHAR),
                  FormatText{api, text, codePage, FillUnicode});
    api.pfnCloseClipboard();
}
