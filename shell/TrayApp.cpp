#include "shell/TrayApp.h"

#include <new>

#include "res/resource.h"
#include "shell/MainFrame.h"
#include "shell/SoakCounts.h"
#include "widgets/AboutDialog.h"
#include "widgets/LinkLabel.h"

BEGIN_MESSAGE_MAP(CTrayApp, CWinApp)
    ON_COMMAND(ID_TRAY_ABOUT, &CTrayApp::OnAbout)                  // void f()
    ON_COMMAND(ID_TRAY_SHOW, &CTrayApp::OnShowConversion)          // void f()
    ON_COMMAND(ID_TRAY_OBSERVATION, &CTrayApp::OnShowObservation)  // void f()
END_MESSAGE_MAP()

CTrayApp::CTrayApp() { m_conversionDlg.SetObservationDialog(&m_observationDlg); }

CTrayApp::~CTrayApp() = default;

BOOL CTrayApp::InitInstance() {
    Enable3dControls();  // whether the 3-D controls library is there makes no difference

    CMainFrame* frame = new (std::nothrow) CMainFrame;
    if (frame == nullptr) return FALSE;
    m_pMainWnd = frame;
    if (!frame->Create(nullptr, kMainFrameTitle, WS_OVERLAPPEDWINDOW)) {
        // The framework has destroyed the half-made window and deleted the frame object.
        m_pMainWnd = nullptr;
        return FALSE;
    }
    // The observation times dialog shows the clock check's last reading, which the frame keeps.
    m_observationDlg.SetClockReading(&frame->GetClockCheck().GetLastReading());
    frame->ShowWindow(SW_HIDE);
    frame->UpdateWindow();
#ifdef VESPARO_SOAK_COUNTS
    InstallSoakCounts(frame);
#endif
    return TRUE;
}

int CTrayApp::ExitInstance() {
    // COM was started on this thread for the links' shell, if a link was opened: end it here, on
    // the same thread, before the process goes.
    CLinkLabel::EndShellCom();
    return CWinApp::ExitInstance();
}

void CTrayApp::OnAbout() {
    // The tray menu stays usable while the box is open: a second request arrives from inside the
    // box's own modal loop and must not stack a second box on it.
    if (m_bAboutOpen) return;
    m_bAboutOpen = true;
    CAboutDialog about;  // a new one each time: its links start unvisited
    about.DoModal();
    m_bAboutOpen = false;
}

void CTrayApp::OnShowConversion() {
    // Returns at once when the dialog is already open (this can be reached from inside its own
    // modal loop, which keeps serving the tray icon).
    m_conversionDlg.DoModal();
}

void CTrayApp::OnShowObservation() {
    // As the conversion dialog: returns at once when it is open already.
    m_observationDlg.DoModal();
}
