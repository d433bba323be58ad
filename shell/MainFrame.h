// CMainFrame: the program's hidden top-level frame window, titled "Vezuroru".
//
// Its task is to own the tray icon: it creates the icon while it is itself being created
// (refusing its own creation, after telling the user, when the shell will not take the icon),
// hands the icon's callback message to it, and lets the icon's popup-menu commands pass on to
// the application object through the framework's command routing. It is never shown. It also
// carries the clock check (clock/ClockCheck.h), whose warning the tooltip shows as its second
// line, and hands it its messages: its timer, Winsock's notices, the clock set and the resume from
// sleep.
//
// Started at log-on, the program may come up before the shell is ready to take icons: a
// refused add is tried again for about ten seconds before the user is told.
#pragma once

#include <windows.h>

#include "clock/ClockCheck.h"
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
    // The clock check: its last reading is the program's last measure of the PC's clock.
    const CClockCheck& GetClockCheck() const { return m_clockCheck; }

protected:
    // WM_CREATE: creates the animated tray icon, trying again for a while when the shell refuses
    // it. 0 to go on, -1 (after a message box) to refuse the frame's creation.
    int OnCreate(LPCREATESTRUCT createStruct);
    // WM_TRAY_CALLBACK: the shell reports a mouse event over the icon (wParam: icon id,
    // lParam: mouse message). Returns what the tray icon returns.
    LRESULT OnTrayCallback(WPARAM wParam, LPARAM lParam);
    // WM_TIMER: the clock check's timer goes to it; any other passes on.
    void OnTimer(UINT_PTR timerId);
    // WM_CLOCK_RESOLVED, WM_CLOCK_SOCKET: Winsock's notices for the running check. Return 0.
    LRESULT OnClockResolved(WPARAM wParam, LPARAM lParam);
    LRESULT OnClockSocket(WPARAM wParam, LPARAM lParam);
    // WM_TIMECHANGE: the clock was set; it is checked again soon. Returns 0.
    LRESULT OnTimeChange(WPARAM wParam, LPARAM lParam);
    // WM_POWERBROADCAST: after a resume from sleep the clock is checked again. Returns TRUE
    // (nothing is refused).
    LRESULT OnPowerBroadcast(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    static constexpr int kTrayFrameCount = 2;

    CTrayNotifyIcon m_trayIcon;
    // The animation's icons: owners (CIcon) that destroy them, not bare handles as the design's
    // name suggests. They go with the frame, before m_trayIcon (declared first, destroyed last).
    CIcon m_hTrayIcons[kTrayFrameCount];
    CClockCheck m_clockCheck;  // stopped first: it calls back into the tray icon

    // The clock check's reading changed: the tooltip follows at once.
    static void OnClockChanged(void* frame);
    // The tooltip's second line: the clock check's warning, if any.
    static bool ClockTipLineOf(void* frame, char* out, size_t size);
};
