// A dialog's controls as the user reads them, for the tests and the dialogs' benchmark: the text
// a control shows and the control that has the focus.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include <string>

inline std::string ControlText(HWND dialog, int id) {
    char text[512] = "";
    ::GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

// The control id of the focused control of `dialog`, 0 when the focus is elsewhere.
inline int FocusedControlId(HWND dialog) {
    HWND focus = ::GetFocus();
    return focus && ::GetParent(focus) == dialog ? ::GetDlgCtrlID(focus) : 0;
}

// The text a tooltip `tip` holds for tool `id` of window `tool` (the tooltip keeps at most 80
// characters of it).
inline std::string ToolTipText(HWND tip, HWND tool, UINT_PTR id) {
    char text[256] = "";
    TOOLINFOA info{};
    info.cbSize = TTTOOLINFOA_V2_SIZE;
    info.hwnd = tool;
    info.uId = id;
    info.lpszText = text;
    ::SendMessageA(tip, TTM_GETTEXTA, 0, reinterpret_cast<LPARAM>(&info));
    return text;
}
