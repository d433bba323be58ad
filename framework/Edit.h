// CEdit: an edit field kept as a member of its dialog. Its change notification (EN_CHANGE) goes
// to the dialog's ON_EN_CHANGE row; Windows sends it also when the program sets the text.
#pragma once
#include "Wnd.h"

class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)
public:
    void LimitText(int maxChars = 0) {
        if (m_hWnd) SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(maxChars));
    }
};
