// CMainFrame: the program's hidden top-level frame window, titled "Vezuroru".
//
// Its one task is to own the tray icon: it creates the icon while it is itself being created
// (refusing its own creation, after telling the user, when the shell will not take the icon),
// hands the icon's callback message to it, and lets the icon's popup-menu commands pass on to
// the application object through the framework's command routing. It is never shown.
//
// Started at log-on, the program may come up before the shell is ready to take icons: a
// refused add is tried again for about ten seconds before the user is told.
#pragma once

#include <windows.h>

#include "framework/FrameWnd.h"
#include "shell/TrayNotifyIcon.h"

// Callback message of the tray icon to the frame.
constexpr UINT WM_TRAY_CALLBACK = WM_USER + 100;
// Period of the tray icon's animation, in milliseconds.
constexpr UINT kTrayAnimationPeriodMs = 500;
// Title of the hidden frame window.
extern const char kMainFrameTitle[];  // "Vezuroru"

class CMainFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)

public:
    // How a refused add is tried again while the frame is being created: this many more tries,
    // each after this many milliseconds (ten and a second unless replaced, e.g. by tests).
    static UINT s_nStartupAddAttempts;
    static UINT s_nStartupAddDelayMs;

    // Loads the two animation icons (two handles of the one tray picture).
    CMainFrame();
    // The icon leaves the tray, then the icon handles and the frame go.
    ~CMainFrame() override;

    const CTrayNotifyIcon& GetTrayIcon() const { return m_trayIcon; }

protected:
    // WM_CREATE: creates the animated tray icon, trying again for a while when the shell refuses
    // it. 0 to go on, -1 (after a message box) to refuse the frame's creation.
    int OnCreate(LPCREATESTRUCT createStruct);
    // WM_TRAY_CALLBACK: the shell reports a mouse event over the icon (wParam: icon id,
    // lParam: mouse message). Returns what the tray icon returns.
    LRESULT OnTrayCallback(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    static constexpr int kTrayFrameCount = 2;

    CTrayNotifyIcon m_trayIcon;
    // The animation's icons: owners (CIcon) that destroy them, not bare handles as the design's
    // name suggests. They go with the frame, before m_trayIcon (declared first, destroyed last).
    CIcon m_hTrayIcons[kTrayFrameCount];
};
