// CToolTipCtrl: a tooltip window showing a text over a tool (a rectangle of a window).
// The hyperlink label owns one with a single tool and relays its mouse messages to it from
// PreTranslateMessage (RelayEvent), so the tooltip appears without subclassing tricks.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include "Wnd.h"

class CToolTipCtrl : public CWnd {
    DECLARE_DYNAMIC(CToolTipCtrl)
public:
    // Creates the tooltip window, owned by `parent`'s window.
    BOOL Create(CWnd* parent, DWORD style = 0);
    // Adds tool `id` of `wnd`: the rectangle (client coordinates of wnd) and its text.
    BOOL AddTool(CWnd* wnd, LPCSTR text, LPCRECT rect, UINT_PTR id);
    void UpdateTipText(LPCSTR text, CWnd* wnd, UINT_PTR id);
    void RelayEvent(MSG* msg);

private:
    TOOLINFOA MakeToolInfo(CWnd* wnd, UINT_PTR id) const;
};
