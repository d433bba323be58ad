// The whole start-up and shut-down through the framework's own WinMain: the title from string
// 57344, AfxMessageBox captioned with it, the main frame closed by ID_APP_EXIT, Run ending with
// the quit message's code 0 and the frame object deleted. The process exit code says it all:
// 0 = every step behaved; 1 = the start-up checks failed; 3 = the frame object was not deleted;
// 4 = the main window pointer was left behind.
#include <windows.h>

#include <cstring>

#include "FrameWnd.h"
#include "WinApp.h"

namespace {

bool g_frameDeleted = false;
char g_boxCaption[64] = "";

class CExitFrame : public CFrameWnd {
public:
    ~CExitFrame() override { g_frameDeleted = true; }
};

BOOL CALLBACK CloseMessageBox(HWND hwnd, LPARAM) {
    char cls[16] = "";
    ::GetClassNameA(hwnd, cls, sizeof cls);
    if (std::strcmp(cls, "#32770") != 0 || !::IsWindowVisible(hwnd)) return TRUE;
    ::GetWindowTextA(hwnd, g_boxCaption, sizeof g_boxCaption);
    ::PostMessageA(hwnd, WM_COMMAND, IDOK, 0);
    return FALSE;
}

void CALLBACK WatchForMessageBox(HWND, UINT, UINT_PTR, DWORD) {
    ::EnumThreadWindows(::GetCurrentThreadId(), CloseMessageBox, 0);
}

class CExitApp : public CWinApp {
public:
    BOOL InitInstance() override {
        if (!m_pszAppName || std::strcmp(m_pszAppName, "Sonde \xE9") != 0) return FALSE;

        UINT_PTR watch = ::SetTimer(nullptr, 0, 50, WatchForMessageBox);
        int answer = AfxMessageBox("Bonjour", MB_OK | MB_ICONERROR);
        ::KillTimer(nullptr, watch);
        if (answer != IDOK || std::strcmp(g_boxCaption, m_pszAppName) != 0) return FALSE;

        Enable3dControls();
        auto* frame = new CExitFrame;
        m_pMainWnd = frame;
        if (!frame->Create(nullptr, "Vezuroru", WS_OVERLAPPEDWINDOW)) return FALSE;
        frame->ShowWindow(SW_HIDE);
        frame->UpdateWindow();
        ::PostMessageA(frame->m_hWnd, WM_COMMAND, ID_APP_EXIT, 0);
        return TRUE;
    }
    int ExitInstance() override {
        int code = CWinApp::ExitInstance();
        if (!g_frameDeleted) return 3;
        if (m_pMainWnd) return 4;
        return code;
    }
};

CExitApp theApp;

}  // namespace
