#include "FrameWnd.h"

#include "WinApp.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

const RECT CFrameWnd::rectDefault = {CW_USEDEFAULT, CW_USEDEFAULT, 0, 0};

LPCSTR CFrameWnd::DefaultClassName() {
    static const char name[] = "VesparoFrameWindow";
    static const bool registered = [] {
        WNDCLASSA wc{};
        wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = AfxWndProc;
        wc.hInstance = AfxGetInstanceHandle();
        wc.hIcon = ::LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
        wc.hCursor = ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = name;
        return ::RegisterClassA(&wc) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    return registered ? name : nullptr;
}

BOOL CFrameWnd::Create(LPCSTR className, LPCSTR title, DWORD style, const RECT& rect, CWnd* parent,
                       LPCSTR menuName, DWORD exStyle) {
    if (m_hWnd) return FALSE;
    if (!className) className = DefaultClassName();
    HMENU menu = menuName ? ::LoadMenuA(AfxGetResourceHandle(), menuName) : nullptr;
    if (menuName && !menu) {
        DiscardUncreated();
        return FALSE;
    }
    // rectDefault (or any rectangle starting at CW_USEDEFAULT) lets Windows place and size the frame.
    bool useDefault = rect.left == CW_USEDEFAULT;
    int x = useDefault ? CW_USEDEFAULT : rect.left;
    int y = useDefault ? CW_USEDEFAULT : rect.top;
    int width = useDefault ? CW_USEDEFAULT : rect.right - rect.left;
    int height = useDefault ? CW_USEDEFAULT : rect.bottom - rect.top;

    // If the window got as far as being attached, its destruction has already deleted this
    // object (and the menu with the window); if not, clean up here, so that a failed Create
    // always ends the same way for the caller.
    bool attached = false;
    if (className && CreateEx(exStyle, className, title, style, x, y, width, height,
                              parent ? parent->GetSafeHwnd() : nullptr, menu, &attached))
        return TRUE;
    if (!attached) {
        if (menu) ::DestroyMenu(menu);
        DiscardUncreated();
    }
    return FALSE;
}

void CFrameWnd::DiscardUncreated() {
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) app->m_pMainWnd = nullptr;
    PostNcDestroy();
}

BOOL CFrameWnd::OnCmdMsg(UINT id, int code) {
    if (CWnd::OnCmdMsg(id, code)) return TRUE;
    CWinApp* app = AfxGetApp();
    return app ? app->OnCmdMsg(id, code) : FALSE;
}
