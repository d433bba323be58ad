// CopyTextToClipboard: the program's one way of writing to the system clipboard.
//
// The conversion dialog calls it after every recalculation and from its "Coller dans clipboard"
// buttons, the report dialog after every change of its line. It replaces the clipboard's
// contents with one 8-bit text, opening and closing the clipboard within the call so that other
// programs never wait on it. Nothing in the program reads the clipboard.
//
// Every call to the system goes through g_clipboardApi, which starts as the system's own
// functions (kSystemClipboardApi) and may be replaced, e.g. to make an allocation or the
// clipboard refuse, or to count the waits of a busy clipboard without waiting.
#pragma once

#include <windows.h>

// The system functions the writer uses, in the order of use.
struct ClipboardApi {
    BOOL(WINAPI* pfnOpenClipboard)(HWND owner);
    VOID(WINAPI* pfnSleep)(DWORD ms);  // between two tries of a busy clipboard
    BOOL(WINAPI* pfnEmptyClipboard)();
    HGLOBAL(WINAPI* pfnGlobalAlloc)(UINT flags, SIZE_T bytes);
    LPVOID(WINAPI* pfnGlobalLock)(HGLOBAL block);
    BOOL(WINAPI* pfnGlobalUnlock)(HGLOBAL block);
    HANDLE(WINAPI* pfnSetClipboardData)(UINT format, HANDLE block);
    BOOL(WINAPI* pfnCloseClipboard)();
    HGLOBAL(WINAPI* pfnGlobalFree)(HGLOBAL block);  // only for a block the clipboard did not take
    // The Unicode text from the 8-bit one, in the code page the caller names.
    int(WINAPI* pfnMultiByteToWideChar)(UINT codePage, DWORD flags, LPCCH text, int bytes, LPWSTR out,
                                        int chars);
};

extern const ClipboardApi kSystemClipboardApi;
extern ClipboardApi g_clipboardApi;

// Flags of the blocks handed to the clipboard: movable, as the clipboard requires of the memory
// it takes, and shareable between programs.
constexpr UINT kClipboardBlockFlags = GMEM_MOVEABLE | GMEM_DDESHARE;

// A busy clipboard is tried this many times in all, with this wait before each new try. Clipboard
// history (Win+V) and clipboard managers open the clipboard for a moment right after every change,
// so the next keystroke may find it held; a few short waits let it go without the user feeling
// them (15 ms asked for in all; Windows may round each wait up to its timer tick).
constexpr int kClipboardOpenTries = 4;
constexpr DWORD kClipboardRetryWaitMs = 5;

// The code page the program's own texts are written in, whatever the system's ANSI code page is.
constexpr UINT kProgramTextCodePage = 1252;

// CopyTextToClipboard: replaces the clipboard's contents with text, as CF_TEXT and as the same
// text in Unicode (CF_UNICODETEXT).
//   Given: owner, a window of the program (the dialog whose text is copied); text,
//   NUL-terminated (null is taken as the empty text); codePage, the code page text is written
//   in: kProgramTextCodePage for the program's own texts, CP_ACP for a text the user typed,
//   which comes from the edit controls in the system's ANSI code page.
//   Does:
//   1. Opens the clipboard on behalf of owner, which becomes the clipboard's owner once it is
//      emptied. Windows refuses SetClipboardData after an opening with no window, so a null
//      owner copies nothing. When another program holds the clipboard, tries again
//      kClipboardOpenTries times in all, kClipboardRetryWaitMs apart; still held, returns:
//      the clipboard keeps its former contents.
//   2. Empties it and puts the text's bytes with their terminating zero as CF_TEXT, unchanged
//      (the empty text leaves one zero byte, not an empty clipboard), then the same text
//      converted from codePage to UTF-16 as CF_UNICODETEXT. Without the latter, Windows would
//      derive the Unicode text that other programs paste from the input language's code page,
//      turning the program's "\xE9" into another letter under a Cyrillic or Greek one; converted
//      from 1252, a name typed under code page 1250 would lose its letters the same way.
//   3. Closes the clipboard once, whatever happened after it was opened.
//   Nothing is reported: when a block cannot be made, the text cannot be converted or the
//   clipboard refuses a block, that format is missing and the block, still the program's, is
//   freed. A block the clipboard took belongs to it and is never freed here.
void CopyTextToClipboard(HWND owner, const char* text, UINT codePage);
