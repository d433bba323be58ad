// BareTray: the thinnest Win32 tray program we can write, the yardstick Vesparo.exe is measured
// against (start-up time to the docked icon, peak memory, executable size).
//
// It does what every tray utility must do and nothing more: one hidden window to receive the
// shell's callbacks and a timer, one icon added with Shell_NotifyIconA, and a timer that rewrites
// the tooltip with the current Julian day twice a second. It has no resources, menu, dialogs or
// framework. It is built in the program's Windows build with the program's own flags, and the
// benchmark ends it by killing the process.
//
// Its variants (bench/bare-tray/CMakeLists.txt) each add one thing the program carries, to tell
// which of them costs the program memory or start-up time at rest:
//   BARE_TRAY_COMCTL32  imports COMCTL32 and calls InitCommonControlsEx at start-up, as the
//                       program once did;
//   BARE_TRAY_ADVAPI32  imports ADVAPI32 (the hyperlink label's registry reads) and calls it once;
//   and, as resources only, the program's generated manifest or its version information.
#include <windows.h>
#include <shellapi.h>
#if defined(BARE_TRAY_COMCTL32)
#include <commctrl.h>
#endif

#include <cstdio>
#include <ctime>

namespace {

constexpr char kWindowClassName[] = "BareTray";
constexpr UINT kTrayIconId = 1;
constexpr UINT kTrayCallbackMessage = WM_APP + 1;
constexpr UINT_PTR kTooltipTimerId = 1;
constexpr UINT kTooltipPeriodMs = 500;
// Julian day of the Unix epoch, 1970 January 1 at 0h UT (days), and seconds per day.
constexpr double kUnixEpochJulianDay = 2440587.5;
constexpr double kSecondsPerDay = 86400.0;

// The one tray record, kept for the program's life and sent with every request, as tray
// programs usually do. The original 64-byte-tooltip form of the record is all we need.
NOTIFYICONDATAA g_trayData;

void RewriteTooltip() {
    const double julianDay = static_cast<double>(time(nullptr)) / kSecondsPerDay + kUnixEpochJulianDay;
    snprintf(g_trayData.szTip, sizeof g_trayData.szTip, "JJ=%.5f", julianDay);
    g_trayData.uFlags = NIF_TIP;
    Shell_NotifyIconA(NIM_MODIFY, &g_trayData);
}

LRESULT CALLBACK BareTrayWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_TIMER:
            if (wParam == kTooltipTimerId) {
                RewriteTooltip();
                return 0;
            }
            break;
        case WM_DESTROY:
            KillTimer(window, kTooltipTimerId);
            g_trayData.uFlags = 0;
            Shell_NotifyIconA(NIM_DELETE, &g_trayData);
            PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
#if defined(BARE_TRAY_COMCTL32)
    INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
#endif
#if defined(BARE_TRAY_ADVAPI32)
    // Any call keeps the import; this key exists everywhere and is closed at once.
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, ".htm", 0, KEY_READ, &key) == ERROR_SUCCESS) RegCloseKey(key);
#endif
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = BareTrayWindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kWindowClassName;
    if (!RegisterClassA(&windowClass)) return 1;
    // A top-level window that is never shown: it receives the tray callbacks, the timer and,
    // like any top-level window, the shell's broadcasts.
    HWND window = CreateWindowA(kWindowClassName, kWindowClassName, WS_OVERLAPPED, 0, 0, 0, 0, nullptr,
                                nullptr, instance, nullptr);
    if (!window) return 1;

    g_trayData.cbSize = NOTIFYICONDATAA_V1_SIZE;
    g_trayData.hWnd = window;
    g_trayData.uID = kTrayIconId;
    g_trayData.uCallbackMessage = kTrayCallbackMessage;
    g_trayData.hIcon = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
    g_trayData.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    lstrcpynA(g_trayData.szTip, "BareTray", sizeof g_trayData.szTip);
    if (!Shell_NotifyIconA(NIM_ADD, &g_trayData)) {
        DestroyWindow(window);
        return 1;
    }
    SetTimer(window, kTooltipTimerId, kTooltipPeriodMs, nullptr);

    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return static_cast<int>(message.wParam);
}
