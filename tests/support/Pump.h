// The one message pump of the tests whose windows live on the test's own thread (timers, posted
// messages, paints, a label's hover and tooltip, keys reaching a dialog).
#pragma once
#include <windows.h>

#include <functional>

#include "framework/Wnd.h"

// How each message is handed on: straight to its window, or as the framework's loops hand it on,
// offered to the windows' PreTranslateMessage first (so that Enter, Escape and Tab reach a dialog
// and a label's tooltip sees the mouse).
enum class PumpStyle { Direct, AsFrameworkLoop };

// Dispatches this thread's messages until `done` returns true or `timeoutMs` has passed; returns
// done(). A WM_QUIT met on the way belongs to the loop around the test: it is posted again and
// ends the pump. With a zero timeout, dispatches what is queued now and returns at once.
inline bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 3000,
                      PumpStyle style = PumpStyle::Direct) {
    const DWORD start = ::GetTickCount();
    while (!done()) {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                ::PostQuitMessage(static_cast<int>(msg.wParam));
                return done();
            }
            if (style == PumpStyle::AsFrameworkLoop && CWnd::WalkPreTranslateTree(&msg)) continue;
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        if (::GetTickCount() - start >= timeoutMs) return done();
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

// Dispatches this thread's messages for `ms` milliseconds.
inline void PumpFor(DWORD ms, PumpStyle style = PumpStyle::Direct) {
    PumpUntil([] { return false; }, ms, style);
}

// Removes a pending WM_QUIT and returns its code, or -1000 when there is none.
inline int TakeQuitMessage() {
    MSG msg;
    if (::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) return static_cast<int>(msg.wParam);
    return -1000;
}
