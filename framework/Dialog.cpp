#include "Dialog.h"

#include "CommonControls.h"
#include "DataExchange.h"
#include "WinApp.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, &CDialog::OnOK)          // virtual: the derived OnOK runs
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)  // virtual: the derived OnCancel runs
END_MESSAGE_MAP()

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}

INT_PTR CALLBACK CDialog::DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Only WM_INITDIALOG carries the object; from then on the window's messages reach the object
    // through AfxWndProc, and anything it does not handle comes back here through the dialog
    // class's default procedure, which does the standard dialog processing when we return FALSE.
    if (message != WM_INITDIALOG) return FALSE;
    auto* dialog = reinterpret_cast<CDialog*>(lParam);
    if (!dialog || !dialog->SubclassWindow(hwnd)) return FALSE;
    CCurrentMessageScope keep;
    AfxSetCurrentMessage(hwnd, message, wParam, lParam);
    // No exception crosses this procedure: the program is built without exceptions.
    return dialog->OnInitDialog();
}

INT_PTR CDialog::DoModal() {
    if (m_hWnd) return -1;

    HWND owner = m_pParentWnd && m_pParentWnd->m_hWnd ? ::GetAncestor(m_pParentWnd->m_hWnd, GA_ROOT)
                                                      : ::GetActiveWindow();
    m_hDisabledOwner = nullptr;
    if (owner && ::IsWindowVisible(owner) && ::IsWindowEnabled(owner)) {
        ::EnableWindow(owner, FALSE);
        m_hDisabledOwner = owner;
    }

    m_bContinueModal = true;
    m_nModalResult = -1;
    // Whatever its outcome, the dialog opens: without the library it gets the system's plain
    // controls, which is all its template asks for.
    AfxInitCommonControls();
    HWND dialog = ::CreateDialogParamA(AfxGetResourceHandle(), MAKEINTRESOURCEA(m_nIDTemplate), owner,
                                       &CDialog::DialogProc, reinterpret_cast<LPARAM>(this));
    if (dialog && m_bContinueModal) {
        if (!::IsWindowVisible(dialog)) ::ShowWindow(dialog, SW_SHOWNORMAL);
        MSG msg{};
        while (m_bContinueModal && ::IsWindow(dialog)) {
            if (!AfxPumpMessage(&msg)) {
                ::PostQuitMessage(static_cast<int>(msg.wParam));  // for the enclosing loop
                break;
            }
        }
    }

    ReleaseOwnerAndHide(dialog);
    if (dialog && ::IsWindow(dialog)) {
        ReleaseTextLabelRecords(dialog);
        ::DestroyWindow(dialog);
    }
    if (m_hWnd) Detach();  // not reached through WM_NCDESTROY (the window never got subclassed)
    m_bContinueModal = false;
    return m_nModalResult;
}

namespace {

// The static styles that show a text (those the common controls' static keeps a font record for).
bool IsTextLabelStyle(LONG style) {
    switch (style & SS_TYPEMASK) {
        case SS_LEFT:
        case SS_CENTER:
        case SS_RIGHT:
        case SS_SIMPLE:
        case SS_LEFTNOWORDWRAP:
        case SS_OWNERDRAW:
            return true;
        default:
            return false;
    }
}

BOOL CALLBACK ReleaseTextLabelRecord(HWND child, LPARAM) {
    char className[8];
    if (::GetClassNameA(child, className, sizeof className) == 6 && ::lstrcmpiA(className, "Static") == 0) {
        const LONG style = ::GetWindowLongA(child, GWL_STYLE);
        if (IsTextLabelStyle(style)) ::SetWindowLongA(child, GWL_STYLE, (style & ~SS_TYPEMASK) | SS_ICON);
    }
    return TRUE;
}

}  // namespace

void CDialog::ReleaseTextLabelRecords(HWND dialog) {
    // Wine's version-6 static control (the one the program's manifest asks for) keeps a small
    // record for the font the dialog gives each text label, and frees it at destruction only for
    // an icon label: every text label of every dialog opened would leave 24 bytes behind. Seen as
    // an icon label when it is destroyed, it frees the record. Windows' own static keeps no such
    // record, and a label with no icon has nothing else to free, so this is harmless there. The
    // dialog is hidden by now: nothing is drawn with the changed style.
    ::EnumChildWindows(dialog, &ReleaseTextLabelRecord, 0);
}

void CDialog::ReleaseOwnerAndHide(HWND dialog) {
    // The owner is enabled again before the dialog disappears, so that activation returns to it.
    if (m_hDisabledOwner) {
        ::EnableWindow(m_hDisabledOwner, TRUE);
        m_hDisabledOwner = nullptr;
    }
    if (dialog && ::IsWindow(dialog) && ::IsWindowVisible(dialog)) {
        ::SetWindowPos(dialog, nullptr, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    }
}

void CDialog::EndDialog(int result) {
    // The first ending stands: a close box or a key still queued behind it changes nothing.
    if (!m_bContinueModal) return;
    m_nModalResult = result;
    m_bContinueModal = false;
    if (!m_hWnd) return;
    // Gone from the screen at once: when an inner loop (a message box, another dialog opened from
    // the tray) is running, this dialog's own loop only sees the end once that one returns.
    ReleaseOwnerAndHide(m_hWnd);
    ::PostMessageA(m_hWnd, WM_NULL, 0, 0);  // wakes the loop if it is waiting
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    if (!m_hWnd) return FALSE;
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

BOOL CDialog::PreTranslateMessage(MSG* msg) {
    if (!m_hWnd) return FALSE;
    bool keyboard = msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST;
    bool mouse = msg->message >= WM_MOUSEFIRST && msg->message <= WM_MOUSELAST;
    // An ended dialog takes no more input, even while it waits for an inner loop to return.
    if (!m_bContinueModal) return keyboard || mouse;
    if (!keyboard) return FALSE;
    return ::IsDialogMessageA(m_hWnd, msg);
}
