// Helpers for tests that open modal UI on the test's own thread (message boxes, popup menus):
// a thread timer fires inside the modal loop, lets the test look at what is open, and closes it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "tests/support/Pump.h"

struct ThreadWindowSearch {
    const char* className;
    std::vector<HWND> found;

    static BOOL CALLBACK Visit(HWND window, LPARAM param) {
        auto* search = reinterpret_cast<ThreadWindowSearch*>(param);
        char name[64] = {};
        ::GetClassNameA(window, name, sizeof(name));
        if (::IsWindowVisible(window) && std::string(name) == search->className) {
            search->found.push_back(window);
        }
        return TRUE;
    }
};

// The visible top-level windows of the calling thread whose class is `className`.
inline std::vector<HWND> ThreadWindowsOfClass(const char* className) {
    ThreadWindowSearch search{className, {}};
    ::EnumThreadWindows(::GetCurrentThreadId(), &ThreadWindowSearch::Visit,
                        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Whether the calling thread has a window (shown or not) with this title. Other test programs
// running at the same time may have windows of the same title: they do not count.
inline bool ThreadHasWindowTitled(const char* title) {
    struct Search {
        const char* title;
        bool found;
        static BOOL CALLBACK Visit(HWND window, LPARAM param) {
            auto* search = reinterpret_cast<Search*>(param);
            char text[64] = {};
            ::GetWindowTextA(window, text, sizeof(text));
            if (std::string(text) == search->title) search->found = true;
            return TRUE;
        }
    } search{title, false};
    ::EnumThreadWindows(::GetCurrentThreadId(), &Search::Visit, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// What a message box showed.
struct SeenMessageBox {
    std::string caption;
    std::string text;
    HICON icon = nullptr;
};

// While alive, closes with OK every message box that opens on this thread and notes what each
// showed. The boxes are found by a thread timer, which the box's own modal loop dispatches.
// A dialog of the test that is open already (same window class) can be named to be left alone.
class MessageBoxCloser {
public:
    explicit MessageBoxCloser(HWND notABox = nullptr) {
        s_notABox = notABox;
        s_seen.clear();
        m_timer = ::SetTimer(nullptr, 0, 30, &OnTimer);
    }
    ~MessageBoxCloser() { ::KillTimer(nullptr, m_timer); }
    MessageBoxCloser(const MessageBoxCloser&) = delete;
    MessageBoxCloser& operator=(const MessageBoxCloser&) = delete;

    static const std::vector<SeenMessageBox>& Seen() { return s_seen; }

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) {
        for (HWND box : ThreadWindowsOfClass("#32770")) {
            if (box == s_notABox) continue;
            if (::GetPropA(box, "VesparoTestSeen") != nullptr) continue;  // already closing
            ::SetPropA(box, "VesparoTestSeen", reinterpret_cast<HANDLE>(1));
            SeenMessageBox seen;
            char buffer[256] = {};
            ::GetWindowTextA(box, buffer, sizeof(buffer));
            seen.caption = buffer;
            for (HWND child = ::GetWindow(box, GW_CHILD); child != nullptr;
                 child = ::GetWindow(child, GW_HWNDNEXT)) {
                char cls[32] = {};
                ::GetClassNameA(child, cls, sizeof(cls));
                if (std::string(cls) != "Static") continue;
                if ((::GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
                    seen.icon = reinterpret_cast<HICON>(::SendMessageA(child, STM_GETICON, 0, 0));
                } else {
                    ::GetWindowTextA(child, buffer, sizeof(buffer));
                    if (buffer[0] != '\0') seen.text = buffer;
                }
            }
            s_seen.push_back(seen);
            ::PostMessageA(box, WM_COMMAND, IDOK, 0);
        }
    }

    UINT_PTR m_timer = 0;
    static inline std::vector<SeenMessageBox> s_seen;
    static inline HWND s_notABox;
};
