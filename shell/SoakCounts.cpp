// Soak builds only: see SoakCounts.h.
#include "shell/SoakCounts.h"

#include <new>

#include "framework/GdiObject.h"
#include "framework/ObjectTally.h"
#include "framework/WindowTimers.h"
#include "shell/HookWnd.h"

namespace {

long s_events[kSoakQuestionCount];

// Sits at the head of the frame's hook chain: takes the counts question, passes on the rest.
class CSoakCountsHook : public CHookWnd {
public:
    LRESULT OnHookedMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        static const UINT question = ::RegisterWindowMessageA(kSoakCountsMessage);
        if (message != question) return CallNext();
        switch (wParam) {
            case kSoakProtocol:
                return 1;
            case kSoakGdiObjects:
                return AfxTallyLive(TalliedKind::GdiObject);
            case kSoakDeviceContexts:
                return AfxTallyLive(TalliedKind::DeviceContext);
            case kSoakIconsAndCursors:
                return AfxTallyLive(TalliedKind::IconOrCursor);
            case kSoakTimers:
                return AfxTallyLiveTimers();
            default:
                if (wParam < kSoakQuestionCount) return s_events[wParam];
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
    if (event == kSoakTipRefreshes) new (std::nothrow) CBrush(RGB(0, 0, 0));
#endif
}
