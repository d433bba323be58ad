// The clipboard as another program sees it, for the tests and the dialogs' benchmark: its text
// read back, a text put there, and a thread that holds it open as a busy clipboard manager does.
#pragma once
#include <windows.h>

#include <cstring>
#include <string>

// The CF_TEXT bytes on the clipboard, "(busy)" when it cannot be opened, "(nothing)" without text.
inline std::string ClipboardText() {
    std::string text = "(nothing)";
    if (!::OpenClipboard(nullptr)) return "(busy)";
    if (HANDLE data = ::GetClipboardData(CF_TEXT)) {
        if (const char* bytes = static_cast<const char*>(::GlobalLock(data))) {
            text = bytes;
            ::GlobalUnlock(data);
        }
    }
    ::CloseClipboard();
    return text;
}

// The CF_UNICODETEXT on the clipboard, "(busy)" or "(nothing)" as above.
inline std::wstring ClipboardUnicodeText() {
    std::wstring text = L"(nothing)";
    if (!::OpenClipboard(nullptr)) return L"(busy)";
    if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
        if (const wchar_t* chars = static_cast<const wchar_t*>(::GlobalLock(data))) {
            text = chars;
            ::GlobalUnlock(data);
        }
    }
    ::CloseClipboard();
    return text;
}

inline void PutOnClipboard(const char* text) {
    if (!::OpenClipboard(nullptr)) return;
    ::EmptyClipboard();
    size_t size = std::strlen(text) + 1;
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, size);
    std::memcpy(::GlobalLock(block), text, size);
    ::GlobalUnlock(block);
    ::SetClipboardData(CF_TEXT, block);
    ::CloseClipboard();
}

// MultiByteToWideChar as a system whose ANSI code page is 1250 answers it (a Polish Windows 10,
// whatever the manifest asks): CP_ACP reads as 1250, a code page named is read as named. Put in
// the clipboard writer's seam, it shows which code page a text's Unicode form is read in.
inline int WINAPI ConvertUnder1250(UINT codePage, DWORD flags, LPCCH text, int bytes, LPWSTR out, int chars) {
    return ::MultiByteToWideChar(codePage == CP_ACP ? 1250 : codePage, flags, text, bytes, out, chars);
}

// Another thread holding the clipboard open from a window of its own, as another program does,
// from Hold() until Release() or the holder's end.
class ClipboardHolder {
public:
    ClipboardHolder() = default;
    ~ClipboardHolder() { Release(); }
    ClipboardHolder(const ClipboardHolder&) = delete;
    ClipboardHolder& operator=(const ClipboardHolder&) = delete;

    // Starts the thread and returns once it has tried to open the clipboard: true when it holds it.
    bool Hold() {
        m_hHeld = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
        m_hRelease = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
        m_hThread = ::CreateThread(nullptr, 0, &Run, this, 0, nullptr);
        return m_hThread != nullptr && ::WaitForSingleObject(m_hHeld, 10000) == WAIT_OBJECT_0 && m_bOpened;
    }

    // Lets go of the clipboard; true once the thread has ended (at once when none runs).
    bool Release() {
        bool ended = true;
        if (m_hThread != nullptr) {
            ::SetEvent(m_hRelease);
            ended = ::WaitForSingleObject(m_hThread, 10000) == WAIT_OBJECT_0;
            ::CloseHandle(m_hThread);
            m_hThread = nullptr;
        }
        for (HANDLE* event : {&m_hHeld, &m_hRelease}) {
            if (*event != nullptr) ::CloseHandle(*event);
            *event = nullptr;
        }
        return ended;
    }

private:
    static DWORD WINAPI Run(LPVOID param) {
        ClipboardHolder& self = *static_cast<ClipboardHolder*>(param);
        HWND window =
            ::CreateWindowExA(0, "STATIC", "holder", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        // Written before the event is set, read by Hold() only after it.
        self.m_bOpened = window != nullptr && ::OpenClipboard(window);
        ::SetEvent(self.m_hHeld);
        ::WaitForSingleObject(self.m_hRelease, INFINITE);
        if (self.m_bOpened) ::CloseClipboard();
        if (window != nullptr) ::DestroyWindow(window);
        return 0;
    }

    HANDLE m_hHeld = nullptr;
    HANDLE m_hRelease = nullptr;
    HANDLE m_hThread = nullptr;
    bool m_bOpened = false;
};
