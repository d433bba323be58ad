/*
 * Subclasses the dialog's child with the given id into the member; a member that is already
 * attached succeeds untouched.
 */
#include "DataExchange.h"

#include "Wnd.h"

BOOL DDX_Control(CDataExchange* dx, int id, CWnd& control) {
    if (control.m_hWnd) return TRUE;
    if (!dx || !dx->m_pDlgWnd || !dx->m_pDlgWnd->m_hWnd) return FALSE;
    HWND item = ::GetDlgItem(dx->m_pDlgWnd->m_hWnd, id);
    return item ? control.SubclassWindow(item) : FALSE;
}
