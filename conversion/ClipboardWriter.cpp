#include "conversion/ClipboardWriter.h"

#include <cstring>

const ClipboardApi kSystemClipboardApi = {
    ::OpenClipboard, ::EmptyClipboard,   ::GlobalAlloc,    ::GlobalLock,
    ::GlobalUnlock,  ::SetClipboardData, ::CloseClipboard, ::GlobalFree,
};

ClipboardApi g_clipboardApi = kSystemClipboardApi;

void CopyTextToClipboard(const char* text) {
    const ClipboardApi& api = g_clipboardApi;
    if (text == nullptr) text = "";
    if (!api.pfnOpenClipboard(nullptr)) return;  // held by another program: leave it as it is

    api.pfnEmptyClipboard();
    const SIZE_T bytes = std::strlen(text) + 1;
    HGLOBAL block = api.pfnGlobalAlloc(CLIPBOARD_BLOCK_FLAGS, bytes);
    if (block != nullptr) {
        void* data = api.pfnGlobalLock(block);
        if (data != nullptr) {
            std::memcpy(data, text, bytes);
            api.pfnGlobalUnlock(block);
            // Once the clipboard has taken the block, it is the clipboard's to free.
            if (api.pfnSetClipboardData(CF_TEXT, block) != nullptr) block = nullptr;
        }
        if (block != nullptr) api.pfnGlobalFree(block);
    }
    api.pfnCloseClipboard();
}
