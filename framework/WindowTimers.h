// The window timers the program sets, counted while they run.
//
// A timer is known by its window and id (setting the same pair again replaces it), and it ends
// with KillTimer or with its window, whichever comes first. The program sets and kills every
// window timer through AfxSetTimer and AfxKillTimer, which count as they go (CWnd::SetTimer and
// CWnd::KillTimer are these two for the object's window), so that a test or the soak build can
// see a timer left running, which Windows cannot show under Wine.
#pragma once

#include <windows.h>

// Sets (or sets again) the timer `id` of `window`, as SetTimer does, and counts it as running; a
// pair already running stays one timer. SetTimer's result: 0 when it failed or when `window` is
// null (a thread timer is not the program's business here).
UINT_PTR AfxSetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc = nullptr);
// Kills the timer `id` of `window` and counts it as ended. FALSE when there was no such timer,
// and when `window` is null or already gone (its timers went with it).
BOOL AfxKillTimer(HWND window, UINT_PTR id);
// Timers set and still running: neither killed nor gone with their window.
long AfxTallyLiveTimers();
