#include "conversion/ClipboardWriter.h"

#include <cstring>

const ClipboardApi kSystemClipboardApi = {
    ::OpenClipboard,    ::Sleep,          ::EmptyClipboard, ::GlobalAlloc, ::GlobalLock, ::GlobalUnlock,
    ::SetClipboardData, ::CloseClipboard, ::GlobalFree,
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

// Text in the 8-bit form, as the program holds it.
bool FillAnsi(void* block, SIZE_T bytes, const char* text) {
    std::memcpy(block, text, bytes);
    return true;
}

// The same text in UTF-16, each 1252 byte turned into its own character.
bool FillUnicode(void* block, SIZE_T bytes, const char* text) {
    const int chars = static_cast<int>(bytes / sizeof(WCHAR));
    return ::MultiByteToWideChar(kProgramTextCodePage, 0, text, -1, static_cast<WCHAR*>(block), chars) ==
           chars;
}

// One format: a new block of `bytes`, filled, handed to the clipboard; freed unless it was taken.
void PutFormat(const ClipboardApi& api, UINT format, SIZE_T bytes, const char* text,
               bool (*fill)(void*, SIZE_T, const char*)) {
    HGLOBAL block = api.pfnGlobalAlloc(kClipboardBlockFlags, bytes);
    if (block == nullptr) return;
    if (void* data = api.pfnGlobalLock(block)) {
        const bool filled = fill(data, bytes, text);
        api.pfnGlobalUnlock(block);
        // Once the clipboard has taken the block, it is the clipboard's to free.
        if (filled && api.pfnSetClipboardData(format, block) != nullptr) block = nullptr;
    }
    if (block != nullptr) api.pfnGlobalFree(block);
}

}  // namespace

void CopyTextToClipboard(HWND owner, const char* text) {
    const ClipboardApi& api = g_clipboardApi;
    if (owner == nullptr) return;  // the system would take none of it: see the header
    if (text == nullptr) text = "";
    if (!OpenClipboardFor(api, owner)) return;  // held by another program: leave it as it is

    api.pfnEmptyClipboard();
    const SIZE_T length = std::strlen(text);
    PutFormat(api, CF_TEXT, length + 1, text, FillAnsi);
    // Code page 1252 is one byte per character: as many UTF-16 units as bytes, zero included.
    PutFormat(api, CF_UNICODETEXT, (length + 1) * sizeof(WCHAR), text, FillUnicode);
    api.pfnCloseClipboard();
}
