// CComboBox: a combo box (the report dialog's drop-down list of filters). Thin wrappers over the
// CB_ messages; a selection made by the program sends no CBN_SELCHANGE, only the user's does.
#pragma once
#include "Wnd.h"

class CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)
public:
    // Index of the new entry, or CB_ERR / CB_ERRSPACE.
    int AddString(LPCSTR text) { return Send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)); }
    int GetCurSel() const { return Send(CB_GETCURSEL, 0, 0); }
    int SetCurSel(int index) { return Send(CB_SETCURSEL, static_cast<WPARAM>(index), 0); }

private:
    int Send(UINT message, WPARAM wParam, LPARAM lParam) const {
        return m_hWnd ? static_cast<int>(::SendMessageA(m_hWnd, message, wParam, lParam)) : CB_ERR;
    }
};
