// CWinApp: the application object, its message loop and start-up.
//
// The program defines exactly one application object, statically; AfxGetApp() finds it. The
// framework's WinMain (in the separate library vesparo_framework_main) starts it:
//  1. the instance handle is recorded and, when the object was given no name, the title is
//     loaded from string AFX_IDS_APP_TITLE (57344);
//  2. InitInstance runs; FALSE ends the program at once (after ExitInstance) with exit code 1;
//  3. Run pumps messages until WM_QUIT and returns ExitInstance(), which by default is the quit
//     message's code.
// The application object is the last stop of command routing from frames; it answers
// ID_APP_EXIT by sending WM_CLOSE to the main window. When the main window is destroyed the
// framework clears m_pMainWnd and posts the quit message with exit code 0.
// AfxMessageBox shows a message box captioned with the application title.
#pragma once
#include <windows.h>

#include "CmdTarget.h"
#include "FrameworkIds.h"

class CWnd;

// (The framework has a single user-interface thread, so the application object derives from
// CCmdTarget directly rather than from a separate thread class.)
class CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)
public:
    // appName null: the title comes from string resource AFX_IDS_APP_TITLE at start-up.
    explicit CWinApp(LPCSTR appName = nullptr);
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    CWnd* m_pMainWnd = nullptr;     // the main window; cleared by the framework when it is destroyed
    LPCSTR m_pszAppName = nullptr;  // the application title (never null after start-up)
    HINSTANCE m_hInstance = nullptr;
    LPSTR m_lpCmdLine = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;

    // Start-up work of the program. FALSE ends the program without running the message loop.
    virtual BOOL InitInstance() { return TRUE; }
    // The message loop; returns ExitInstance() once WM_QUIT arrives.
    virtual int Run();
    // Clean-up at the end of the program; the result is the process exit code.
    virtual int ExitInstance() { return m_nExitCode; }
    // Each queued message passes here before dispatch; TRUE = already dealt with.
    virtual BOOL PreTranslateMessage(MSG* msg);
    // Called when the main loop finds the queue empty; frees temporary window wrappers.
    virtual BOOL OnIdle(LONG count);

    // Three-dimensional dialog controls: loads CTL3D32.DLL from the system directory only (never
    // by bare name, so a copy planted in the working or program directory is never loaded) and
    // registers the program with it (AfxRegister3dControls). TRUE when that library was found
    // and took the registration.
    BOOL Enable3dControls();

    // Records the instance and fills in the title; WinMain calls it before InitInstance.
    BOOL InitApplication(HINSTANCE instance, LPSTR cmdLine, int cmdShow);

protected:
    // ID_APP_EXIT: closes the main window (WM_CLOSE), which ends the program.
    void OnAppExit();

    int m_nExitCode = 0;  // wParam of the WM_QUIT that ended Run

    DECLARE_MESSAGE_MAP()

private:
    char m_szTitle[256] = "";
};

CWinApp* AfxGetApp();
// The application title, or "" before there is one.
LPCSTR AfxGetAppName();
// The program's module; also usable before (and without) an application object.
HINSTANCE AfxGetInstanceHandle();
// Where resources (dialog templates, menus, strings, icons) are loaded from.
HINSTANCE AfxGetResourceHandle();
// A message box owned by the thread's active window, captioned with the application title.
int AfxMessageBox(LPCSTR text, UINT type = MB_OK, UINT helpId = 0);

// Loads the three-dimensional controls library at libraryPath (a full path) and registers the
// program with it. TRUE when it took the registration: the library then stays loaded for the
// rest of the run, its subclassing in place. Otherwise (no such file, an entry point missing,
// the registration refused) FALSE, and a library that was loaded is released again.
BOOL AfxRegister3dControls(LPCSTR libraryPath);

// One step of a message loop: takes the next message (waiting for it), lets PreTranslateMessage
// see it and dispatches it, with the current-message record holding it meanwhile. FALSE when the
// message taken is WM_QUIT (left in *msg, with its exit code in wParam).
BOOL AfxPumpMessage(MSG* msg);
