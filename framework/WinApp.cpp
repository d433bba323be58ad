/*
 * Holds the application object, its start-up, its message loop and the global lookups. The
 * constructor records the object in one file-level pointer that every Afx accessor here reads, so
 * the accessors also work without an object and then return null, "" or the module handle.
 * InitApplication fills in the instance, command line and title before InitInstance. Run
 * alternates OnIdle with AfxPumpMessage, which fills the thread's current-message record and
 * offers each message to PreTranslateMessage before dispatch.
 */
#include "WinApp.h"

#include <cstring>

#include "CurrentMessage.h"
#include "SystemLibrary.h"
#include "Wnd.h"

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
    ON_COMMAND(ID_APP_EXIT, &CWinApp::OnAppExit)
END_MESSAGE_MAP()

namespace {
// The program's one application object (set by its constructor during static initialisation).
CWinApp* g_app = nullptr;
}  // namespace

CWinApp::CWinApp(LPCSTR appName) {
    if (appName) {
        // The name is truncated to fit: a name longer than 255 characters keeps its first 255 and
        // the terminator.
        lstrcpynA(m_szTitle, appName, static_cast<int>(sizeof m_szTitle));
        m_pszAppName = m_szTitle;
    }
    // The last application object constructed is the one the accessors find.
    g_app = this;
}

CWinApp::~CWinApp() {
    if (g_app == this) g_app = nullptr;
}

BOOL CWinApp::InitApplication(HINSTANCE instance, LPSTR cmdLine, int cmdShow) {
    m_hInstance = instance;
    m_lpCmdLine = cmdLine;
    m_nCmdShow = cmdShow;
    if (!m_pszAppName) {
        // LoadStringA returns the number of characters it copied, and 0 when there is no such
        // string, so a missing title falls back to the file name.
        if (::LoadStringA(AfxGetResourceHandle(), AFX_IDS_APP_TITLE, m_szTitle, sizeof m_szTitle) <= 0) {
            // No title resource: the program file's name without its extension.
            char path[MAX_PATH] = "";
            ::GetModuleFileNameA(instance, path, MAX_PATH);
            const char* base = std::strrchr(path, '\\');
            base = base ? base + 1 : path;
            lstrcpynA(m_szTitle, base, static_cast<int>(sizeof m_szTitle));
            // Only the last dot ends the name: a program file "my.tool.exe" gives the title
            // "my.tool".
            if (char* dot = std::strrchr(m_szTitle, '.')) *dot = '\0';
        }
        m_pszAppName = m_szTitle;
    }
    return TRUE;
}

BOOL AfxPumpMessage(MSG* msg) {
    BOOL got = ::GetMessageA(msg, nullptr, 0, 0);
    if (got == -1) {  // the queue itself failed: end the loop as if asked to, with code -1
        msg->message = WM_QUIT;
        msg->wParam = static_cast<WPARAM>(-1);
        return FALSE;
    }
    if (!got) return FALSE;
    // The scope puts the previous record back when this step returns, so a loop pumped inside a
    // handler leaves the outer message in place.
    CCurrentMessageScope keep;
    *AfxGetCurrentMessage() = *msg;
    CWinApp* app = AfxGetApp();
    // Without an application object, the same walk runs that CWinApp::PreTranslateMessage does by
    // default.
    BOOL done = app ? app->PreTranslateMessage(msg) : CWnd::WalkPreTranslateTree(msg);
    if (!done) {
        ::TranslateMessage(msg);
        ::DispatchMessageA(msg);
    }
    return TRUE;
}

int CWinApp::Run() {
    MSG msg{};
    LONG idleCount = 0;
    for (;;) {
        // PM_NOREMOVE only looks at the queue. OnIdle runs once each time the queue is found
        // empty, before AfxPumpMessage waits, and its result is not used.
        if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) OnIdle(idleCount++);
        if (!AfxPumpMessage(&msg)) break;
        idleCount = 0;
    }
    // This is WM_QUIT's code, or -1 when GetMessageA failed.
    m_nExitCode = static_cast<int>(msg.wParam);
    return ExitInstance();
}

BOOL CWinApp::PreTranslateMessage(MSG* msg) { return CWnd::WalkPreTranslateTree(msg); }

BOOL CWinApp::OnIdle(LONG) {
    CWnd::DeleteTempMap();
    return FALSE;
}

void CWinApp::OnAppExit() {
    if (m_pMainWnd) m_pMainWnd->SendMessage(WM_CLOSE);
}

BOOL CWinApp::Enable3dControls() {
    char path[MAX_PATH];
    if (!AfxSystemLibraryPath("CTL3D32.DLL", path, sizeof path)) return FALSE;
    return AfxRegister3dControls(path);
}

BOOL AfxRegister3dControls(LPCSTR libraryPath) {
    HMODULE library = ::LoadLibraryA(libraryPath);
    if (!library) return FALSE;
    using RegisterFn = BOOL(WINAPI*)(HINSTANCE);
    auto registerApp =
        reinterpret_cast<RegisterFn>(reinterpret_cast<void*>(::GetProcAddress(library, "Ctl3dRegister")));
    auto autoSubclass =
        reinterpret_cast<RegisterFn>(reinterpret_cast<void*>(::GetProcAddress(library, "Ctl3dAutoSubclass")));
    // Registration is tried only when both entry points exist; the result of auto-subclassing is
    // not checked.
    if (!registerApp || !autoSubclass || !registerApp(AfxGetInstanceHandle())) {
        // Nothing of it is in use: a library kept loaded would only hold memory for the run.
        ::FreeLibrary(library);
        return FALSE;
    }
    autoSubclass(AfxGetInstanceHandle());
    return TRUE;  // the library's subclassing needs it for the rest of the process
}

CWinApp* AfxGetApp() { return g_app; }
CWnd* AfxGetMainWnd() { return g_app ? g_app->m_pMainWnd : nullptr; }
LPCSTR AfxGetAppName() { return g_app && g_app->m_pszAppName ? g_app->m_pszAppName : ""; }

HINSTANCE AfxGetInstanceHandle() {
    // Before InitApplication, m_hInstance is still null, so the program's own module is returned.
    if (g_app && g_app->m_hInstance) return g_app->m_hInstance;
    return ::GetModuleHandleA(nullptr);
}

HINSTANCE AfxGetResourceHandle() { return AfxGetInstanceHandle(); }

int AfxMessageBox(LPCSTR text, UINT type, UINT) {
    return ::MessageBoxA(::GetActiveWindow(), text, AfxGetAppName(), type);
}
