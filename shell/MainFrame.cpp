#include "shell/MainFrame.h"

#include "framework/WinApp.h"
#include "res/resource.h"

const char kMainFrameTitle[] = "Vezuroru";

UINT CMainFrame::s_nStartupAddAttempts = 10;
UINT CMainFrame::s_nStartupAddDelayMs = 1000;

namespace {

// Waits for the given time while answering messages sent from other threads and programs, so
// that a shell broadcasting "TaskbarCreated" meanwhile is not kept waiting (and the tray icon's
// hook may already add the icon then). Posted messages stay queued for the message loop.
void WaitAnsweringSentMessages(DWORD milliseconds) {
    const DWORD start = ::GetTickCount();
    for (;;) {
        const DWORD elapsed = ::GetTickCount() - start;
        if (elapsed >= milliseconds) return;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds - elapsed, QS_SENDMESSAGE);
        MSG msg;
        ::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

}  // namespace

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
    ON_WM_CREATE()                                             // int OnCreate(LPCREATESTRUCT)
    ON_MESSAGE(WM_TRAY_CALLBACK, &CMainFrame::OnTrayCallback)  // LRESULT f(WPARAM, LPARAM)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() {
    // Two separate handles of the same picture: the animation alternates between them.
    for (CIcon& icon : m_hTrayIcons) icon = LoadSmallIcon(IDI_TRAY_ICON);
}

CMainFrame::~CMainFrame() {
    // The icon leaves the tray before the pictures it shows are destroyed (with the members,
    // after this body).
    m_trayIcon.RemoveFromTray();
}

int CMainFrame::OnCreate(LPCREATESTRUCT createStruct) {
    if (CFrameWnd::OnCreate(createStruct) == -1) return -1;
    HICON frames[kTrayFrameCount];
    for (int i = 0; i < kTrayFrameCount; ++i) frames[i] = m_hTrayIcons[i];
    bool added = m_trayIcon.Create(this, IDR_TRAY_MENU, "Vesparo!", frames, kTrayFrameCount,
                                   kTrayAnimationPeriodMs, WM_TRAY_CALLBACK);
    // At log-on the shell may not take icons yet. Only a refusal is worth waiting out: without
    // the menu nothing was asked of the shell.
    for (UINT attempt = 0; !added && m_trayIcon.HasAsked() && attempt < s_nStartupAddAttempts; ++attempt) {
        WaitAnsweringSentMessages(s_nStartupAddDelayMs);
        added = m_trayIcon.AddAgain();
    }
    if (added) return 0;
    AfxMessageBox("Failed to create tray icon", MB_ICONERROR);
    return -1;
}

LRESULT CMainFrame::OnTrayCallback(WPARAM wParam, LPARAM lParam) {
    return m_trayIcon.OnTrayMessage(wParam, lParam);
}
