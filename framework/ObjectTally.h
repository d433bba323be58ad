// Live counts of the GDI and USER objects and of the timers the program creates and destroys
// itself.
//
// Windows can say how many GDI and USER objects a process holds (GetGuiResources), but Wine,
// where the tests run, always answers 0. So the program counts its own: every creation of a
// GDI object (font, bitmap, brush, pen), of a device context it must release, and of an icon or
// cursor it must destroy goes through AfxTallyCreated, every deletion through AfxTallyDestroyed.
// A test that opens and closes a window many times reads AfxTallyLive before and after and finds
// a leak as a growing count. The counts are plain integers of the user-interface thread: two
// increments per object, nothing else.
//
// Timers are counted apart: a timer is known by its window and id (setting the same pair again
// replaces it), and it ends with KillTimer or with its window, whichever comes first. The
// program sets and kills every window timer through AfxSetTimer and AfxKillTimer, which count
// as they go (CWnd::SetTimer and CWnd::KillTimer are these two for the object's window).
#pragma once

#include <windows.h>

enum class TalliedKind {
    GdiObject,      // fonts, bitmaps, brushes, pens (CGdiObject and its kinds)
    DeviceContext,  // memory DCs (CreateCompatibleDC) and window DCs (GetDC)
    IconOrCursor,   // icons and cursors the program loads or copies and must destroy
    Count
};

// Counts one object of `kind` made; does nothing for a null handle, so callers may pass the
// result of the creating call straight on.
void AfxTallyCreated(TalliedKind kind, const void* handle);
// Counts one object of `kind` destroyed (call it only when the deleting call succeeded or the
// handle is known to be gone).
void AfxTallyDestroyed(TalliedKind kind);
// Objects of `kind` made and not yet destroyed since the program started.
long AfxTallyLive(TalliedKind kind);

// Sets (or sets again) the timer `id` of `window`, as SetTimer does, and counts it as running; a
// pair already running stays one timer. SetTimer's result: 0 when it failed or when `window` is
// null (a thread timer is not the program's business here).
UINT_PTR AfxSetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc = nullptr);
// Kills the timer `id` of `window` and counts it as ended. FALSE when there was no such timer,
// and when `window` is null or already gone (its timers went with it).
BOOL AfxKillTimer(HWND window, UINT_PTR id);
// Timers set and still running: neither killed nor gone with their window.
long AfxTallyLiveTimers();
