// Soak builds only (compiled with VESPARO_SOAK_COUNTS; the program as shipped carries none of
// this): the hidden frame answers the registered message "VesparoSoakCounts" with the program's
// own counts, so that bench/soak.sh can watch them from outside while it drives the program for
// hours. Wine answers 0 to GetGuiResources and GetProcessHandleCount, so the program counts
// what it creates and destroys itself (framework/ObjectTally.h) and how many events it handled.
//
// The question is wParam, the answer the message's result:
//   kSoakProtocol      1 (a program without the counts gives 0, the default handling)
//   kSoakGdiObjects, kSoakDeviceContexts, kSoakIconsAndCursors, kSoakTimers: live counts
//   kSoakTipRefreshes, kSoakAnimationTicks, kSoakTaskbarRestarts: events handled so far
#pragma once

#include <windows.h>

class CWnd;

constexpr char kSoakCountsMessage[] = "VesparoSoakCounts";

enum SoakQuestion : WPARAM {
    kSoakProtocol = 0,
    kSoakGdiObjects,
    kSoakDeviceContexts,
    kSoakIconsAndCursors,
    kSoakTimers,
    kSoakTipRefreshes,
    kSoakAnimationTicks,
    kSoakTaskbarRestarts,
    kSoakQuestionCount
};

#ifdef VESPARO_SOAK_COUNTS
// Hooks the frame so that it answers kSoakCountsMessage; the hook leaves with the window.
void InstallSoakCounts(CWnd* frame);
// Counts one event of the kind (kSoakTipRefreshes and the following ones). The leak build
// (VESPARO_SOAK_LEAK_PER_TIP) also leaks one brush per tooltip refresh here, on purpose.
void NoteSoakEvent(SoakQuestion event);
#define SOAK_NOTE(event) NoteSoakEvent(event)
#else
#define SOAK_NOTE(event) ((void)0)
#endif
