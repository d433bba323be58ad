// Pumping the test thread's queue until a condition holds, for tests whose windows live on that
// thread (timers, posted messages, paints).
#pragma once
#include <windows.h>

#include <functional>

// Dispatches messages until `done` returns true or `timeoutMs` has passed; returns done().
inline bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 3000) {
    DWORD start = ::GetTickCount();
    while (!done()) {
        if (::GetTickCount() - start > timeoutMs) return false;
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

// Removes a pending WM_QUIT and returns its code, or -1000 when there is none.
inline int TakeQuitMessage() {
    MSG msg;
    if (::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) return static_cast<int>(msg.wParam);
    return -1000;
}
