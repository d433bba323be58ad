// Soak builds only: see SoakCounts.h.
#include "shell/SoakCounts.h"

#include <new>

#include "framework/GdiObject.h"
#include "framework/ObjectTally.h"
#include "shell/HookWnd.h"

namespace {

long s_events[SOAK_QUESTION_COUNT];

// Sits at the head of the frame's hook chain: takes the counts question, passes on the rest.
class CSoakCountsHook : public CHookWnd {
public:
    LRESULT OnHookedMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        static const UINT question = ::RegisterWindowMessageA(SOAK_COUNTS_MESSAGE);
        if (message != question) return CallNext();
        switch (wParam) {
            case SOAK_PROTOCOL:
                return 1;
            case SOAK_GDI_OBJECTS:
                return AfxTallyLive(TalliedKind::GdiObject);
            case SOAK_DEVICE_CONTEXTS:
                return AfxTallyLive(TalliedKind::DeviceContext);
            case SOAK_ICONS_AND_CURSORS:
                return AfxTallyLive(TalliedKind::IconOrCursor);
            case SOAK_TIMERS:
                return AfxTallyLiveTimers();
            default:
                if (wParam < SOAK_QUESTION_COUNT) return s_events[wParam];
                break;
        }
        (void)lParam;
        return 0;
    }
};

}  // namespace

// The hook lives until the process ends (never destroyed, so that no static destruction order
// matters); it leaves the chain when the frame is destroyed.
void InstallSoakCounts(CWnd* frame) {
    static CSoakCountsHook* hook = new CSoakCountsHook;
    if (hook != nullptr) hook->Install(frame);
}

void NoteSoakEvent(SoakQuestion event) {
    ++s_events[event];
#ifdef VESPARO_SOAK_LEAK_PER_TIP
    // The leak build (VesparoLeak.exe), the soak's own check that it notices a leak: one brush per
    // tooltip refresh, made through the framework as the program makes its GDI objects, and never
    // deleted.
    if (event == SOAK_TIP_REFRESHES) new (std::nothrow) CBrush(RGB(0, 0, 0));
#endif
}
