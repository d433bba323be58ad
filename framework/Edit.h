// CEdit: an edit field kept as a member of its dialog. Its change notification (EN_CHANGE) goes
// to the dialog's ON_EN_CHANGE row; Windows sends it also when the program sets the text.
#pragma once
#include "Wnd.h"

class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)
public:
    void SetSel(int start, int end) {
        if (m_hWnd) SendMessage(EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
    }
    void LimitText(int maxChars = 0) {
        if (m_hWnd) SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(maxChars));
    }
};
