// Helpers of the hyperlink label and About box tests: a system that opens links as told (the
// label's opener table and beep), where the label looks for the hand cursor, and what the tests
// read of a label from outside. (The dialog runner and the message pump are in tests/support.)
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/WinApp.h"
#include "tests/support/SeamRestore.h"
#include "widgets/LinkLabel.h"

// What a click asked of the system.
struct ShellOpenRequest {
    HWND owner;
    std::string verb;
    std::string file;
    bool noParameters;
    bool noDirectory;
    int show;
};

// A registry value under HKEY_CLASSES_ROOT: its key, type and stored bytes (a string's bytes
// include its terminator only when the test says so).
struct FakeRegistryValue {
    std::string key;
    DWORD type;
    std::string bytes;
};

// While alive, the label's opening calls and its beep answer as the test sets them, and every call
// is recorded. COM's start for the shell is forgotten (ended through these calls) when it comes
// and when it goes.
class FakeOpener {
public:
    FakeOpener() {
        g_linkLabelApi.pfnShellExecute = &ShellExecute;
        g_linkLabelApi.pfnRegOpenKeyEx = &OpenKey;
        g_linkLabelApi.pfnRegQueryValueEx = &QueryValue;
        g_linkLabelApi.pfnRegCloseKey = &CloseKey;
        g_linkLabelApi.pfnWinExec = &WinExec;
        g_linkLabelApi.pfnCoInitializeEx = &StartCom;
        g_linkLabelApi.pfnCoUninitialize = &EndCom;
        g_linkLabelApi.pfnMessageBeep = &Beep;
        CLinkLabel::EndShellCom();
        s_calls.clear();
        s_comAnswer = S_OK;
        s_comFlags.clear();
        s_shellAnswer = 42;
        s_winExecAnswer = 33;
        s_shellRequests.clear();
        s_commands.clear();
        s_values.clear();
        s_keysAsked.clear();
        s_openKeys = 0;
        s_beeps.clear();
    }
    ~FakeOpener() { CLinkLabel::EndShellCom(); }
    FakeOpener(const FakeOpener&) = delete;
    FakeOpener& operator=(const FakeOpener&) = delete;

    // ".htm" is an "htmlfile" whose command line is `command` (stored with its terminator).
    static void RegisterBrowser(const std::string& command) {
        s_values.push_back({".htm", REG_SZ, std::string("htmlfile", 9)});
        s_values.push_back({"htmlfile\\shell\\open\\command", REG_SZ, command + '\0'});
    }

    static inline HRESULT s_comAnswer;               // what CoInitializeEx returns
    static inline std::vector<DWORD> s_comFlags;     // the flags of each CoInitializeEx
    static inline std::vector<std::string> s_calls;  // "com start", "shell", "com end", in order
    static inline INT_PTR s_shellAnswer;             // what ShellExecuteA returns
    static inline UINT s_winExecAnswer;              // what WinExec returns
    static inline std::vector<ShellOpenRequest> s_shellRequests;
    static inline std::vector<std::string> s_commands;  // command lines given to WinExec
    static inline std::vector<int> s_commandShows;
    static inline std::vector<FakeRegistryValue> s_values;
    static inline std::vector<std::string> s_keysAsked;  // every key the label tried to open
    static inline int s_openKeys;                        // opened and not yet closed
    static inline std::vector<UINT> s_beeps;

private:
    static HINSTANCE WINAPI ShellExecute(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters,
                                         LPCSTR directory, INT show) {
        s_calls.push_back("shell");
        s_shellRequests.push_back({owner, verb ? verb : "(null)", file ? file : "(null)",
                                   parameters == nullptr, directory == nullptr, show});
        return reinterpret_cast<HINSTANCE>(s_shellAnswer);
    }
    static LONG WINAPI OpenKey(HKEY root, LPCSTR subKey, DWORD, REGSAM access, PHKEY key) {
        s_keysAsked.push_back(subKey);
        if (root != HKEY_CLASSES_ROOT || (access & KEY_QUERY_VALUE) == 0) return ERROR_ACCESS_DENIED;
        for (size_t i = 0; i < s_values.size(); ++i) {
            if (s_values[i].key == subKey) {
                *key = reinterpret_cast<HKEY>(static_cast<UINT_PTR>(i + 1));
                ++s_openKeys;
                return ERROR_SUCCESS;
            }
        }
        return ERROR_FILE_NOT_FOUND;
    }
    static LONG WINAPI QueryValue(HKEY key, LPCSTR name, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size) {
        if (name != nullptr && name[0] != '\0') return ERROR_FILE_NOT_FOUND;  // only default values
        const FakeRegistryValue& value = s_values[reinterpret_cast<UINT_PTR>(key) - 1];
        if (type != nullptr) *type = value.type;
        const DWORD needed = static_cast<DWORD>(value.bytes.size());
        if (data == nullptr || *size < needed) {
            *size = needed;
            return data == nullptr ? ERROR_SUCCESS : ERROR_MORE_DATA;
        }
        std::memcpy(data, value.bytes.data(), needed);
        *size = needed;
        return ERROR_SUCCESS;
    }
    static LONG WINAPI CloseKey(HKEY) {
        --s_openKeys;
        return ERROR_SUCCESS;
    }
    static UINT WINAPI WinExec(LPCSTR command, UINT show) {
        s_commands.push_back(command);
        s_commandShows.push_back(static_cast<int>(show));
        return s_winExecAnswer;
    }
    static HRESULT WINAPI StartCom(LPVOID reserved, DWORD flags) {
        s_calls.push_back(reserved == nullptr ? "com start" : "com start with a reserved pointer");
        s_comFlags.push_back(flags);
        return s_comAnswer;
    }
    static void WINAPI EndCom() { s_calls.push_back("com end"); }
    static BOOL WINAPI Beep(UINT type) {
        s_beeps.push_back(type);
        return TRUE;
    }

    SeamRestore<LinkLabelApi> m_saved{g_linkLabelApi};  // put back after the destructor's body
};

// Where the label looks for the Windows help program, while alive: nowhere (no cursor), or the
// "planted" folder of the working directory, which holds a stand-in with the hand cursor.
class HelpProgramFolder {
public:
    enum Where { None, Planted };
    explicit HelpProgramFolder(Where where)
        : m_saved(g_linkLabelApi.pfnGetWindowsDirectory, where == None ? &NoFolder : &PlantedFolder) {}

    static std::string PlantedPath() {
        char folder[MAX_PATH] = "";
        PlantedFolder(folder, MAX_PATH);
        return std::string(folder) + "\\winhlp32.exe";
    }

private:
    static UINT WINAPI NoFolder(LPSTR buffer, UINT size) {
        if (size > 0) buffer[0] = '\0';
        return 0;
    }
    static UINT WINAPI PlantedFolder(LPSTR buffer, UINT size) {
        return ::GetFullPathNameA("planted", size, buffer, nullptr);
    }
    SeamRestore<SystemFolderReader> m_saved;
};

// Put in front of a label's window procedure: notes, when the window's very last message arrives,
// whether its hover timer was still running then (killing it, so the note is the only trace).
// Every watched window must have the same procedure before it (the framework's).
struct LastMessageWatch {
    static void Reset() {
        s_windowsSeen = 0;
        s_timersAlive = 0;
    }
    static void Watch(HWND window) {
        s_next = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
    }
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_NCDESTROY) {
            ++s_windowsSeen;
            if (::KillTimer(window, kLinkHoverTimerId)) ++s_timersAlive;
        }
        return ::CallWindowProcA(s_next, window, message, wParam, lParam);
    }
    static inline WNDPROC s_next;
    static inline int s_windowsSeen;
    static inline int s_timersAlive;
};

// The text of the tooltip tool 1 of `label`, read from whichever tooltip window of this thread
// holds that tool ("" when none does).
inline std::string TipTextOf(HWND label) {
    struct Search {
        HWND label;
        std::string text;
        bool found;
        static BOOL CALLBACK Visit(HWND window, LPARAM param) {
            auto* search = reinterpret_cast<Search*>(param);
            char cls[32] = "";
            ::GetClassNameA(window, cls, sizeof cls);
            if (std::strcmp(cls, TOOLTIPS_CLASSA) != 0) return TRUE;
            TOOLINFOA info{};
            info.cbSize = TTTOOLINFOA_V2_SIZE;
            info.hwnd = search->label;
            info.uId = kLinkToolId;
            if (!::SendMessageA(window, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&info))) return TRUE;
            char text[256] = "";
            info.lpszText = text;
            ::SendMessageA(window, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&info));
            search->text = text;
            search->found = true;
            return FALSE;
        }
    } search{label, "", false};
    ::EnumThreadWindows(::GetCurrentThreadId(), &Search::Visit, reinterpret_cast<LPARAM>(&search));
    return search.text;
}

// The label's text colour, background mode and brush, as it answers its parent's colour request
// for a paint.
struct LabelColours {
    COLORREF text;
    int backgroundMode;
    HBRUSH brush;
};
inline LabelColours ColoursOf(HWND label) {
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    ::ReleaseDC(nullptr, screen);
    ::SetTextColor(dc, RGB(1, 2, 3));
    ::SetBkMode(dc, OPAQUE);
    auto brush = reinterpret_cast<HBRUSH>(::SendMessageA(::GetParent(label), WM_CTLCOLORSTATIC,
                                                         reinterpret_cast<WPARAM>(dc),
                                                         reinterpret_cast<LPARAM>(label)));
    LabelColours colours{::GetTextColor(dc), ::GetBkMode(dc), brush};
    ::DeleteDC(dc);
    return colours;
}

// Whether the control's current font is underlined.
inline bool HasUnderlinedFont(HWND control) {
    auto font = reinterpret_cast<HFONT>(::SendMessageA(control, WM_GETFONT, 0, 0));
    LOGFONTA description{};
    if (font == nullptr || ::GetObjectA(font, sizeof description, &description) == 0) return false;
    return description.lfUnderline != 0;
}

// The control's rectangle in its parent's client coordinates.
inline RECT RectInParent(HWND control) {
    RECT rect;
    ::GetWindowRect(control, &rect);
    ::MapWindowPoints(HWND_DESKTOP, ::GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// The middle of the control, in screen coordinates.
inline POINT ScreenCentreOf(HWND control) {
    RECT rect;
    ::GetWindowRect(control, &rect);
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// The application object of the test program, started as the framework's WinMain starts the
// program's: its title comes from the string table (57344) of the resources linked in.
inline CWinApp& StartedTestApp() {
    static CWinApp app;
    static const bool started = [] {
        static char noArguments[] = "";
        return app.InitApplication(::GetModuleHandleA(nullptr), noArguments, SW_SHOWNORMAL) != FALSE;
    }();
    static_cast<void>(started);
    return app;
}
