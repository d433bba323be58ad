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
    ON_WM_CREATE()                                                // int OnCreate(LPCREATESTRUCT)
    ON_MESSAGE(WM_TRAY_CALLBACK, &CMainFrame::OnTrayCallback)     // LRESULT f(WPARAM, LPARAM)
    ON_WM_TIMER()                                                 // void OnTimer(UINT_PTR)
    ON_MESSAGE(WM_CLOCK_RESOLVED, &CMainFrame::OnClockResolved)   // LRESULT f(WPARAM, LPARAM)
    ON_MESSAGE(WM_CLOCK_SOCKET, &CMainFrame::OnClockSocket)       // LRESULT f(WPARAM, LPARAM)
    ON_MESSAGE(WM_TIMECHANGE, &CMainFrame::OnTimeChange)          // LRESULT f(WPARAM, LPARAM)
    ON_MESSAGE(WM_POWERBROADCAST, &CMainFrame::OnPowerBroadcast)  // LRESULT f(WPARAM, LPARAM)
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
    if (added) {
        m_trayIcon.SetTipLineSource(&CMainFrame::ClockTipLineOf, this);
        m_clockCheck.Start(m_hWnd, &CMainFrame::OnClockChanged, this);
        return 0;
    }
    AfxMessageBox("Failed to create tray icon", MB_ICONERROR);
    return -1;
}

LRESULT CMainFrame::OnTrayCallback(WPARAM wParam, LPARAM lParam) {
    return m_trayIcon.OnTrayMessage(wParam, lParam);
}

void CMainFrame::OnTimer(UINT_PTR timerId) {
    if (!m_clockCheck.OnTimer(timerId)) CFrameWnd::OnTimer(timerId);
}

LRESULT CMainFrame::OnClockResolved(WPARAM wParam, LPARAM lParam) {
    m_clockCheck.OnResolved(wParam, lParam);
    return 0;
}

LRESULT CMainFrame::OnClockSocket(WPARAM wParam, LPARAM lParam) {
    m_clockCheck.OnSocket(wParam, lParam);
    return 0;
}

LRESULT CMainFrame::OnTimeChange(WPARAM /*wParam*/, LPARAM /*lParam*/) {
    m_clockCheck.OnTimeChange();
    return 0;
}

LRESULT CMainFrame::OnPowerBroadcast(WPARAM wParam, LPARAM /*lParam*/) {
    m_clockCheck.OnPowerBroadcast(wParam);
    return TRUE;
}

void CMainFrame::OnClockChanged(void* frame) { static_cast<CMainFrame*>(frame)->m_trayIcon.RefreshTip(); }

bool CMainFrame::ClockTipLineOf(void* frame, char* out, size_t size) {
    return static_cast<CMainFrame*>(frame)->m_clockCheck.TipLine(out, size);
}
