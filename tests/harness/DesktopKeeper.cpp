// desktop-keeper.exe READY_FILE: holds Wine's desktop open for a whole test session.
//
// Wine's desktop (its explorer.exe process) quits shortly after the last process that uses it
// ends, and the next window made starts a new one. ctest runs each test case as a process of its
// own, so without a holder the desktop is stopped and started again between cases; when a case
// starts while the old desktop is still going away, its first window waits ten seconds and is
// refused, and so is every window of the cases that follow. This program makes one hidden window
// (never shown: screenshots see nothing of it), writes READY_FILE once the desktop holds it, and
// waits for messages until the session's wineserver ends it.
#include <windows.h>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    // The keeper itself may start while the desktop of the session's start-up is going away:
    // its window is then refused after the same ten seconds, and the next try meets a new desktop.
    constexpr int kTries = 6;
    HWND window = nullptr;
    for (int i = 0; i < kTries && window == nullptr; ++i) {
        window = ::CreateWindowExA(0, "STATIC", "desktop keeper", WS_OVERLAPPED, 0, 0, 1, 1, nullptr, nullptr,
                                   ::GetModuleHandleA(nullptr), nullptr);
    }
    if (window == nullptr) return 1;
    HANDLE ready =
        ::CreateFileA(argv[1], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (ready == INVALID_HANDLE_VALUE) return 1;
    ::CloseHandle(ready);
    MSG message;
    while (::GetMessageA(&message, nullptr, 0, 0) > 0) ::DispatchMessageA(&message);
    return 0;
}
