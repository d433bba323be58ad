// CButton: a push button, check box or radio button kept as a member of its dialog.
// An owner-drawn button (BS_OWNERDRAW) is drawn by its object: the parent's WM_DRAWITEM is
// reflected back to the button and reaches the virtual DrawItem. Clicks (BN_CLICKED) still go
// to the dialog's handlers unless a derived button consumes them with a reflected row.
#pragma once
#include "Wnd.h"

class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)
public:
    // Draws an owner-drawn button; the base draws nothing.
    virtual void DrawItem(LPDRAWITEMSTRUCT) {}

    int GetCheck() const { return m_hWnd ? static_cast<int>(::SendMessageA(m_hWnd, BM_GETCHECK, 0, 0)) : 0; }
    void SetCheck(int check) {
        if (m_hWnd) SendMessage(BM_SETCHECK, static_cast<WPARAM>(check));
    }
    UINT GetButtonStyle() const { return static_cast<UINT>(GetStyle() & 0xFF); }
    void SetButtonStyle(UINT style, BOOL redraw = TRUE) {
        if (m_hWnd) SendMessage(BM_SETSTYLE, style, MAKELPARAM(redraw, 0));
    }

protected:
    DECLARE_MESSAGE_MAP()
};
