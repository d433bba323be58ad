// Test doubles for the tray icon's shell seam and the program's clock: a shell that records every
// request and answers as told, and a clock that gives a fixed instant. The shell holds at most
// one icon, as the real one does: an add is refused while it holds it, a modify or delete only
// succeeds for it, and an add may "time out": the icon is taken but failure is reported.
// Install() puts both in place (again: the recorder starts afresh) and the destructor puts back
// what the seams held before.
// QuickReAdds makes the tries after a refused re-add come fast, and QuickStartupTries those of
// the frame's first add, for the time of a test.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <ctime>
#include <string>
#include <vector>

#include "shell/MainFrame.h"
#include "shell/TrayNotifyIcon.h"
#include "tests/support/SeamRestore.h"

// The flags of a request that gives the shell the whole record: callback message, icon and tip.
constexpr UINT kWholeRecordFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;

struct ShellRequest {
    DWORD operation;  // NIM_ADD, NIM_MODIFY, NIM_DELETE
    DWORD cbSize;
    HWND hWnd;
    UINT uID;
    UINT uFlags;
    UINT uCallbackMessage;
    HICON hIcon;
    std::string tip;  // szTip as the shell would read it: up to the first zero within 64 bytes
    bool tipTerminated;
};

class ShellRecorder {
public:
    ShellRecorder() { Install(); }
    ShellRecorder(const ShellRecorder&) = delete;
    ShellRecorder& operator=(const ShellRecorder&) = delete;

    void Install() {
        s_requests.clear();
        s_answer = TRUE;
        s_addsToRefuse = 0;
        s_addsTimingOut = 0;
        s_modifiesToRefuse = 0;
        s_iconHeld = false;
        s_now = 0;
        g_trayIconApi.pfnShellNotifyIcon = &Record;
        g_utcClockApi.pfnTime = &Now;
    }

    static std::vector<ShellRequest> s_requests;
    static BOOL s_answer;           // FALSE: every request is refused
    static int s_addsToRefuse;      // the next this many NIM_ADD requests are refused
    static int s_addsTimingOut;     // the next this many NIM_ADD requests are taken but answer FALSE
    static int s_modifiesToRefuse;  // the next this many NIM_MODIFY requests are refused (busy)
    static bool s_iconHeld;         // the shell holds the icon now
    static time_t s_now;            // what the clock says

private:
    static BOOL WINAPI Record(DWORD operation, PNOTIFYICONDATAA data) {
        ShellRequest r{operation,   data->cbSize,  data->hWnd,
                       data->uID,   data->uFlags,  data->uCallbackMessage,
                       data->hIcon, std::string(), false};
        for (size_t i = 0; i < 64; ++i) {
            if (data->szTip[i] == '\0') {
                r.tipTerminated = true;
                break;
            }
            r.tip.push_back(data->szTip[i]);
        }
        s_requests.push_back(r);
        if (!s_answer) return FALSE;
        switch (operation) {
            case NIM_ADD:
                if (s_iconHeld) return FALSE;  // already there
                if (s_addsToRefuse > 0) {
                    --s_addsToRefuse;
                    return FALSE;
                }
                s_iconHeld = true;
                if (s_addsTimingOut > 0) {
                    --s_addsTimingOut;
                    return FALSE;
                }
                return TRUE;
            case NIM_DELETE: {
                const bool held = s_iconHeld;
                s_iconHeld = false;
                return held ? TRUE : FALSE;
            }
            default:
                if (s_modifiesToRefuse > 0) {
                    --s_modifiesToRefuse;
                    return FALSE;
                }
                return s_iconHeld ? TRUE : FALSE;
        }
    }
    static time_t Now() { return s_now; }

    // What the seams held before the recorder was made, put back when it goes.
    SeamRestore<TrayIconApi> m_shellSeam{g_trayIconApi};
    SeamRestore<UtcClockApi> m_clockSeam{g_utcClockApi};
};

inline std::vector<ShellRequest> ShellRecorder::s_requests;
inline BOOL ShellRecorder::s_answer = TRUE;
inline int ShellRecorder::s_addsToRefuse = 0;
inline int ShellRecorder::s_addsTimingOut = 0;
inline int ShellRecorder::s_modifiesToRefuse = 0;
inline bool ShellRecorder::s_iconHeld = false;
inline time_t ShellRecorder::s_now = 0;

// The requests of one operation, in order.
inline std::vector<ShellRequest> RequestsOf(DWORD operation) {
    std::vector<ShellRequest> found;
    for (const ShellRequest& r : ShellRecorder::s_requests) {
        if (r.operation == operation) found.push_back(r);
    }
    return found;
}

// For the life of the object: a refused re-add is tried every periodMs, at most `attempts` times.
struct QuickReAdds {
    QuickReAdds(UINT periodMs, UINT attempts)
        : period(CTrayNotifyIcon::s_nReAddPeriodMs, periodMs),
          tries(CTrayNotifyIcon::s_nReAddAttempts, attempts) {}
    SeamRestore<UINT> period;
    SeamRestore<UINT> tries;
};

// For the life of the object: the start-up tries of the add come every few milliseconds.
struct QuickStartupTries {
    explicit QuickStartupTries(UINT attempts)
        : tries(CMainFrame::s_nStartupAddAttempts, attempts), delay(CMainFrame::s_nStartupAddDelayMs, 10u) {}
    SeamRestore<UINT> tries;
    SeamRestore<UINT> delay;
};
