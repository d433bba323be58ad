// Helpers of the dialog tests: run a real modal dialog and a script inside its loop once it is
// shown, the way a user acts on a dialog that is open.
#pragma once
#include <windows.h>

#include <functional>

#include "framework/Wnd.h"
#include "tests/support/Clipboard.h"
#include "tests/support/ControlText.h"

struct DialogScriptState {
    static inline const std::function<void(HWND)>* s_script;
    static inline CWnd* s_dialog;

    // A thread timer: dispatched by whatever loop runs, so it fires inside the dialog's own.
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR id, DWORD) {
        if (!s_dialog->m_hWnd || !::IsWindowVisible(s_dialog->m_hWnd)) return;
        ::KillTimer(nullptr, id);
        HWND hwnd = s_dialog->m_hWnd;
        (*s_script)(hwnd);
        if (::IsWindow(hwnd) && ::IsWindowVisible(hwnd)) ::PostMessageA(hwnd, WM_CLOSE, 0, 0);
    }
};

// Runs `run` (which shows `dialog` modally) and, inside that dialog's loop, `script` once the
// window is visible. The dialog is closed with WM_CLOSE after the script unless it ended.
// Returns what `run` returned.
inline INT_PTR RunDialogScript(CWnd& dialog, const std::function<INT_PTR()>& run,
                               const std::function<void(HWND)>& script) {
    DialogScriptState::s_script = &script;
    DialogScriptState::s_dialog = &dialog;
    UINT_PTR timer = ::SetTimer(nullptr, 0, 50, &DialogScriptState::OnTimer);
    INT_PTR result = run();
    ::KillTimer(nullptr, timer);
    return result;
}

// Keystrokes as the focused control receives them from the keyboard.
inline void TypeKeys(const char* keys) {
    for (const char* k = keys; *k; ++k)
        ::SendMessageA(::GetFocus(), WM_CHAR, static_cast<unsigned char>(*k), 1);
}

// Dispatches this thread's messages as a modal loop of the framework does (each one offered to
// the windows' PreTranslateMessage first, so that Enter, Escape and Tab reach the dialog) until
// `done` holds or `timeoutMs` has passed; returns done().
inline bool PumpAsModalLoop(const std::function<bool()>& done, DWORD timeoutMs) {
    DWORD start = ::GetTickCount();
    while (!done()) {
        if (::GetTickCount() - start > timeoutMs) return false;
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (CWnd::WalkPreTranslateTree(&msg)) continue;
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}
