// Helpers of the dialog tests: run a real modal dialog and a script inside its loop once it is
// shown, the way a user acts on a dialog that is open.
#pragma once
#include <windows.h>

#include <functional>

#include <gtest/gtest.h>

#include "framework/Wnd.h"
#include "tests/support/Clipboard.h"
#include "tests/support/ControlText.h"
#include "tests/support/Pump.h"

// What happens once the script has run: the runner closes the dialog (WM_CLOSE) when the script
// left it open, or the script is the one to close it, and a dialog still open three seconds after
// it is closed with OK and the test fails.
enum class ScriptEnd { RunnerCloses, ScriptCloses };

struct DialogScriptState {
    static inline const std::function<void(HWND)>* s_script;
    static inline CWnd* s_dialog;
    static inline ScriptEnd s_end;
    static inline DWORD s_started;  // GetTickCount when the script ran; 0 before
    static inline bool s_forced;    // the dialog had to be closed for the script

    // A thread timer: dispatched by whatever loop runs, so it fires inside the dialog's own.
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) {
        const HWND hwnd = s_dialog->m_hWnd;
        if (!hwnd || !::IsWindowVisible(hwnd)) return;
        if (s_started == 0) {
            s_started = ::GetTickCount();
            (*s_script)(hwnd);
            if (s_end == ScriptEnd::RunnerCloses && ::IsWindow(hwnd) && ::IsWindowVisible(hwnd)) {
                ::PostMessageA(hwnd, WM_CLOSE, 0, 0);
            }
        } else if (s_end == ScriptEnd::ScriptCloses && !s_forced && ::GetTickCount() - s_started > 3000) {
            s_forced = true;
            ::PostMessageA(hwnd, WM_COMMAND, IDOK, 0);
        }
    }
};

// The one runner of a script inside a modal dialog: runs `run` (which shows `dialog` modally)
// and, inside that dialog's loop, `script` once the window is visible, the way a user acts on a
// dialog that is open; then ends it as `end` says. Returns what `run` returned.
inline INT_PTR RunDialogScript(CWnd& dialog, const std::function<INT_PTR()>& run,
                               const std::function<void(HWND)>& script,
                               ScriptEnd end = ScriptEnd::RunnerCloses) {
    DialogScriptState::s_script = &script;
    DialogScriptState::s_dialog = &dialog;
    DialogScriptState::s_end = end;
    DialogScriptState::s_started = 0;
    DialogScriptState::s_forced = false;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 30, &DialogScriptState::OnTimer);
    const INT_PTR result = run();
    ::KillTimer(nullptr, timer);
    if (end == ScriptEnd::ScriptCloses) {
        EXPECT_FALSE(DialogScriptState::s_forced) << "the script left the dialog open";
    }
    return result;
}

// Keystrokes as the focused control receives them from the keyboard.
inline void TypeKeys(const char* keys) {
    for (const char* k = keys; *k; ++k)
        ::SendMessageA(::GetFocus(), WM_CHAR, static_cast<unsigned char>(*k), 1);
}
