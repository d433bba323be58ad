// CStatic: a static text or picture control kept as a member of its dialog.
// The program derives its hyperlink label from it; the dialog reflects the label's click
// (STN_CLICKED) and colour request (WM_CTLCOLORSTATIC) back to it.
#pragma once
#include "Wnd.h"

class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)
};
