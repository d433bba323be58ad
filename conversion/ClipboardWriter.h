// CopyTextToClipboard: the program's one way of writing to the system clipboard.
//
// The conversion dialog calls it after every recalculation and from its "Coller dans clipboard"
// buttons, the report dialog after every change of its line. It replaces the clipboard's
// contents with one 8-bit text, opening and closing the clipboard within the call so that other
// programs never wait on it. Nothing in the program reads the clipboard.
//
// Every call to the system goes through g_clipboardApi, which starts as the system's own
// functions (kSystemClipboardApi) and may be replaced, e.g. to make an allocation or the
// clipboard refuse.
#pragma once

#include <windows.h>

// The system functions the writer uses, in the order of use.
struct ClipboardApi {
    BOOL(WINAPI* pfnOpenClipboard)(HWND owner);
    BOOL(WINAPI* pfnEmptyClipboard)();
    HGLOBAL(WINAPI* pfnGlobalAlloc)(UINT flags, SIZE_T bytes);
    LPVOID(WINAPI* pfnGlobalLock)(HGLOBAL block);
    BOOL(WINAPI* pfnGlobalUnlock)(HGLOBAL block);
    HANDLE(WINAPI* pfnSetClipboardData)(UINT format, HANDLE block);
    BOOL(WINAPI* pfnCloseClipboard)();
    HGLOBAL(WINAPI* pfnGlobalFree)(HGLOBAL block);  // only for a block the clipboard did not take
};

extern const ClipboardApi kSystemClipboardApi;
extern ClipboardApi g_clipboardApi;

// Flags of the block handed to the clipboard: movable, as the clipboard requires of the memory
// it takes, and shareable between programs.
constexpr UINT CLIPBOARD_BLOCK_FLAGS = GMEM_MOVEABLE | GMEM_DDESHARE;

// CopyTextToClipboard: replaces the clipboard's contents with text as CF_TEXT, the only format
// offered.
//   Given: text, NUL-terminated, code page 1252 (null is taken as the empty text).
//   Does:
//   1. Opens the clipboard with no owner window. When another program holds it, returns at
//      once: the clipboard keeps its former contents.
//   2. Empties it, copies the text with its terminating zero into a new block of its length
//      plus one byte and hands the block to the clipboard as CF_TEXT. The empty text leaves one
//      zero byte, not an empty clipboard.
//   3. Closes the clipboard, whatever happened after it was opened.
//   Nothing is reported: when the block cannot be made or the clipboard refuses it, the
//   clipboard is left empty and the block, still the program's, is freed. A block the
//   clipboard took belongs to it and is never freed here.
void CopyTextToClipboard(const char* text);
