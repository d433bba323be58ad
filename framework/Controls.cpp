// Run-time classes and message maps of the control wrappers, and the tooltip control.
#include <windows.h>
#include <commctrl.h>

#include "Button.h"
#include "ComboBox.h"
#include "CommonControls.h"
#include "Edit.h"
#include "Static.h"
#include "ToolTipCtrl.h"

IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

BEGIN_MESSAGE_MAP(CButton, CWnd)
    ON_WM_DRAWITEM_REFLECT()  // virtual DrawItem(LPDRAWITEMSTRUCT)
END_MESSAGE_MAP()

bool AfxInitCommonControls() {
    static const bool initialised = [] {
        // By bare name on purpose, where the program's other loads give a full path: only a name
        // goes through the manifest's redirection to common controls 6, and with the DLL search
        // restricted to System32 at start-up (shell/SafeDllSearch.h) it cannot find a planted
        // copy. The library stays loaded for the rest of the process, as an import would.
        HMODULE library = ::LoadLibraryA("comctl32.dll");
        if (!library) return false;
        using InitFn = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
        auto init = reinterpret_cast<InitFn>(
            reinterpret_cast<void*>(::GetProcAddress(library, "InitCommonControlsEx")));
        if (!init) return false;
        INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
        return init(&icc) != FALSE;
    }();
    return initialised;
}

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style) {
    if (!AfxInitCommonControls()) return FALSE;
    return CreateEx(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | style, CW_USEDEFAULT,
                    CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, parent ? parent->GetSafeHwnd() : nullptr,
                    nullptr);
}

TOOLINFOA CToolTipCtrl::MakeToolInfo(CWnd* wnd, UINT_PTR id) const {
    TOOLINFOA info{};
    // The size every comctl32 since 4.70 accepts (without the fields of version 6).
    info.cbSize = TTTOOLINFOA_V2_SIZE;
    info.hwnd = wnd ? wnd->GetSafeHwnd() : nullptr;
    info.uId = id;
    return info;
}

BOOL CToolTipCtrl::AddTool(CWnd* wnd, LPCSTR text, LPCRECT rect, UINT_PTR id) {
    if (!m_hWnd || !wnd || !wnd->m_hWnd) return FALSE;
    TOOLINFOA info = MakeToolInfo(wnd, id);
    info.hinst = nullptr;
    info.lpszText = const_cast<LPSTR>(text ? text : "");
    if (rect) info.rect = *rect;
    else ::GetClientRect(wnd->m_hWnd, &info.rect);
    return static_cast<BOOL>(SendMessage(TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info)));
}

void CToolTipCtrl::UpdateTipText(LPCSTR text, CWnd* wnd, UINT_PTR id) {
    if (!m_hWnd || !wnd) return;
    TOOLINFOA info = MakeToolInfo(wnd, id);
    info.lpszText = const_cast<LPSTR>(text ? text : "");
    SendMessage(TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::RelayEvent(MSG* msg) {
    if (m_hWnd && msg) SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg));
}
