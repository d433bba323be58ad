#include "WindowTimers.h"

namespace {
// The running timers. The program keeps a handful at a time (the tray animation, a dialog's
// caption clock, a hovered label's poll); beyond the table's room they are only counted.
struct TimerKey {
    HWND window;
    UINT_PTR id;
};
constexpr int kTimerRoom = 64;
TimerKey s_timers[kTimerRoom];
int s_nTimers = 0;
long s_nTimersBeyondRoom = 0;

int FindTimer(HWND window, UINT_PTR id) {
    for (int i = 0; i < s_nTimers; ++i) {
        if (s_timers[i].window == window && s_timers[i].id == id) return i;
    }
    return -1;
}

void ForgetTimerAt(int i) { s_timers[i] = s_timers[--s_nTimers]; }

void NoteTimerSet(HWND window, UINT_PTR id) {
    if (FindTimer(window, id) >= 0) return;
    if (s_nTimers < kTimerRoom) s_timers[s_nTimers++] = {window, id};
    else ++s_nTimersBeyondRoom;
}

void NoteTimerKilled(HWND window, UINT_PTR id) {
    const int i = FindTimer(window, id);
    if (i >= 0) ForgetTimerAt(i);
}
}  // namespace

UINT_PTR AfxSetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc) {
    if (window == nullptr) return 0;
    const UINT_PTR timer = ::SetTimer(window, id, elapse, proc);
    if (timer != 0) NoteTimerSet(window, id);
    return timer;
}

BOOL AfxKillTimer(HWND window, UINT_PTR id) {
    if (window == nullptr || !::IsWindow(window) || !::KillTimer(window, id)) return FALSE;
    NoteTimerKilled(window, id);
    return TRUE;
}

long AfxTallyLiveTimers() {
    // A window's timers end with it, whether or not anyone killed them.
    for (int i = s_nTimers - 1; i >= 0; --i) {
        if (s_timers[i].window != nullptr && !::IsWindow(s_timers[i].window)) ForgetTimerAt(i);
    }
    return s_nTimers + s_nTimersBeyondRoom;
}
