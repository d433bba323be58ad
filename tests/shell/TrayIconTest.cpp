// The tray icon against a recording shell and a fixed clock, owned by a real frame window:
// the requests it makes (operation, flags, tip, icon, id, callback), the callback message,
// the popup menu, the animation, the taskbar's re-creation and the tries after a refused
// re-add. One test uses Wine's own shell.
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/FrameWnd.h"
#include "framework/ObjectTally.h"
#include "framework/WindowTimers.h"
#include "res/resource.h"
#include "shell/HookWnd.h"
#include "shell/TrayNotifyIcon.h"
#include "tests/shell/ShellRecorder.h"
#include "tests/support/ModalWatcher.h"
#include "tests/support/ScreenDpi.h"

namespace {

constexpr UINT kCallbackMessage = WM_USER + 100;
constexpr UINT kMenuWithoutPopup = 900;  // a test resource: a menu bar with no submenu

// 2000-02-21 12:00:00 UTC and 2000-01-01 00:00:00 UTC.
constexpr time_t kNoon21Feb2000 = 951134400;
constexpr time_t kMidnight1Jan2000 = 946684800;

struct OwnerMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// The owner: a frame that notes the messages the tray icon could send it or let through.
class OwnerFrame : public CFrameWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COMMAND || message == WM_TIMER || message == WM_NULL ||
            message == g_nTaskbarCreatedMsg) {
            m_seen.push_back({message, wParam, lParam});
        }
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
    // The test owns this object.
    void PostNcDestroy() override {}
    // Commands stop here: the owner stands for the whole program.
    BOOL OnCmdMsg(UINT, int) override { return TRUE; }

    std::vector<OwnerMessage> Seen(UINT message) const {
        std::vector<OwnerMessage> result;
        for (const OwnerMessage& m : m_seen) {
            if (m.message == message) result.push_back(m);
        }
        return result;
    }

    std::vector<OwnerMessage> m_seen;
};

class TrayIconTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_owner.Create(nullptr, "TrayOwner", WS_OVERLAPPEDWINDOW));
        for (int i = 0; i < 2; ++i) {
            m_pictures[i] = LoadSmallIcon(IDI_TRAY_ICON);
            m_icons[i] = m_pictures[i];
        }
        ASSERT_NE(m_icons[0], nullptr);
        ASSERT_NE(m_icons[1], nullptr);
        m_tray = std::make_unique<CTrayNotifyIcon>();
        m_shell.Install();
        m_shell.s_now = kNoon21Feb2000;
    }

    void TearDown() override {
        m_tray.reset();
        if (m_owner.GetSafeHwnd() != nullptr) m_owner.DestroyWindow();
        for (CIcon& picture : m_pictures) picture.Destroy();
        PumpFor(0);  // whatever the tray icon left in the queue
    }

    bool CreateAnimated() {
        return m_tray->Create(&m_owner, IDR_TRAY_MENU, "Vesparo!", m_icons, 2, 500, kCallbackMessage);
    }

    bool OwnerHasQueuedMessages() {
        MSG msg;
        return ::PeekMessageA(&msg, m_owner.GetSafeHwnd(), 0, 0, PM_NOREMOVE) != FALSE;
    }

    HWND Owner() { return m_owner.GetSafeHwnd(); }
    std::vector<ShellRequest>& Requests() { return ShellRecorder::s_requests; }

    ShellRecorder m_shell;
    OwnerFrame m_owner;
    CIcon m_pictures[2];
    HICON m_icons[2] = {nullptr, nullptr};  // the pictures' handles, as the tray icon takes them
    std::unique_ptr<CTrayNotifyIcon> m_tray;
};

TEST_F(TrayIconTest, CreateHooksTheOwnerAndAddsTheFullRecord) {
    ASSERT_TRUE(CreateAnimated());
    EXPECT_TRUE(m_tray->IsAdded());

    ASSERT_EQ(Requests().size(), 1u);
    const ShellRequest& add = Requests()[0];
    EXPECT_EQ(add.operation, static_cast<DWORD>(NIM_ADD));
    EXPECT_EQ(add.cbSize, static_cast<DWORD>(NOTIFYICONDATAA_V1_SIZE));
    EXPECT_EQ(add.uFlags, kWholeRecordFlags);
    EXPECT_EQ(add.hWnd, Owner());
    EXPECT_EQ(add.uID, static_cast<UINT>(IDR_TRAY_MENU));
    EXPECT_EQ(add.uCallbackMessage, kCallbackMessage);
    EXPECT_EQ(add.hIcon, m_icons[0]);
    EXPECT_EQ(add.tip, "Vesparo!");

    EXPECT_NE(CHookWnd::FirstHookOf(Owner()), nullptr);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(Owner(), GWLP_WNDPROC)),
              &CHookWnd::HookChainProc);
}

TEST_F(TrayIconTest, CallbackForAnotherIdReturnsZeroAndChangesNothing) {
    ASSERT_TRUE(CreateAnimated());
    Requests().clear();
    const NOTIFYICONDATAA before = m_tray->GetTrayData();

    for (LPARAM mouse : {WM_MOUSEMOVE, WM_RBUTTONUP, WM_LBUTTONDBLCLK}) {
        EXPECT_EQ(m_tray->OnTrayMessage(IDR_TRAY_MENU + 1, mouse), 0);
    }
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(std::memcmp(&before, &m_tray->GetTrayData(), sizeof(before)), 0);
    EXPECT_TRUE(m_owner.Seen(WM_COMMAND).empty());
    EXPECT_FALSE(OwnerHasQueuedMessages());
}

TEST_F(TrayIconTest, EveryMouseEventRefreshesTheTipWithTheJulianDay) {
    ASSERT_TRUE(CreateAnimated());
    const struct {
        time_t now;
        const char* tip;
    } cases[] = {
        {kNoon21Feb2000, "JJ=2451596.00000 JD=21.50000"},
        {kMidnight1Jan2000, "JJ=2451544.50000 JD=1.00000"},
    };
    for (const auto& c : cases) {
        // Presses, the left release, the right press and moves change the tip and nothing else.
        for (LPARAM mouse :
             {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_MBUTTONDOWN, WM_MBUTTONUP}) {
            SCOPED_TRACE(testing::Message() << c.tip << " mouse " << mouse);
            Requests().clear();
            m_shell.s_now = c.now;
            EXPECT_EQ(m_tray->OnTrayMessage(IDR_TRAY_MENU, mouse), 1);
            ASSERT_EQ(Requests().size(), 1u);
            EXPECT_EQ(Requests()[0].operation, static_cast<DWORD>(NIM_MODIFY));
            EXPECT_EQ(Requests()[0].uFlags, static_cast<UINT>(NIF_TIP));
            EXPECT_EQ(Requests()[0].tip, c.tip);
            EXPECT_EQ(std::string(m_tray->GetTrayData().szTip), c.tip);
        }
    }
    EXPECT_TRUE(m_owner.Seen(WM_COMMAND).empty());
    EXPECT_FALSE(OwnerHasQueuedMessages());
}

TEST_F(TrayIconTest, DoubleClickSendsTheDefaultCommandOnceAndAtOnce) {
    ASSERT_TRUE(CreateAnimated());
    Requests().clear();

    // What the shell reports for a double-click: down, up, double-click, up.
    EXPECT_EQ(m_tray->OnTrayMessage(IDR_TRAY_MENU, WM_LBUTTONDOWN), 1);
    EXPECT_EQ(m_tray->OnTrayMessage(IDR_TRAY_MENU, WM_LBUTTONUP), 1);
    EXPECT_TRUE(m_owner.Seen(WM_COMMAND).empty());
    EXPECT_EQ(m_tray->OnTrayMessage(IDR_TRAY_MENU, WM_LBUTTONDBLCLK), 1);
    // Already handled when OnTrayMessage returns: sent, not posted.
    const std::vector<OwnerMessage> commands = m_owner.Seen(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, static_cast<WPARAM>(ID_TRAY_SHOW));
    EXPECT_EQ(commands[0].lParam, 0);
    EXPECT_EQ(m_tray->OnTrayMessage(IDR_TRAY_MENU, WM_LBUTTONUP), 1);

    EXPECT_FALSE(OwnerHasQueuedMessages());
    EXPECT_EQ(m_owner.Seen(WM_COMMAND).size(), 1u);
    ASSERT_EQ(Requests().size(), 4u);  // one tip refresh per mouse message
    for (const ShellRequest& r : Requests()) EXPECT_EQ(r.uFlags, static_cast<UINT>(NIF_TIP));
}

// The popup, inspected and answered from inside its own modal loop.
struct PopupCheck {
    bool seen = false;
    int itemCount = -1;
    UINT defaultPosition = static_cast<UINT>(-1);
    bool defaultItemBold = false;
    UINT lastItemId = 0;
    std::string tipWhileOpen;
    static inline PopupCheck* s_current = nullptr;
    static inline const CTrayNotifyIcon* s_tray = nullptr;

    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR timer, DWORD) {
        std::vector<HWND> menus = ThreadWindowsOfClass("#32768");
        if (menus.empty() || s_current == nullptr || s_current->seen) return;
        ::KillTimer(nullptr, timer);
        PopupCheck& c = *s_current;
        c.seen = true;
        HMENU menu = reinterpret_cast<HMENU>(::SendMessageA(menus[0], MN_GETHMENU, 0, 0));
        c.itemCount = ::GetMenuItemCount(menu);
        c.defaultPosition = ::GetMenuDefaultItem(menu, TRUE, 0);
        c.defaultItemBold = (::GetMenuState(menu, 2, MF_BYPOSITION) & MF_DEFAULT) != 0;
        c.lastItemId = ::GetMenuItemID(menu, 5);
        c.tipWhileOpen = s_tray->GetTrayData().szTip;
        // Choose the default item with the keyboard: down to the first item, down past the
        // separator to "Vesparo!", Enter.
        for (WPARAM key : {VK_DOWN, VK_DOWN, VK_RETURN}) {
            ::PostMessageA(menus[0], WM_KEYDOWN, key, 0);
            ::PostMessageA(menus[0], WM_KEYUP, key, 0);
        }
    }
};

TEST_F(TrayIconTest, RightButtonReleaseOpensTheMenuWithItsDefaultItemInBold) {
    ASSERT_TRUE(CreateAnimated());
    Requests().clear();
    m_shell.s_now = kMidnight1Jan2000;

    PopupCheck check;
    PopupCheck::s_current = &check;
    PopupCheck::s_tray = m_tray.get();
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, &PopupCheck::OnTimer);
    EXPECT_EQ(m_tray->OnTrayMessage(IDR_TRAY_MENU, WM_RBUTTONUP), 1);
    ::KillTimer(nullptr, timer);
    PopupCheck::s_current = nullptr;

    ASSERT_TRUE(check.seen) << "no popup menu opened";
    EXPECT_EQ(check.itemCount, 6);
    EXPECT_EQ(check.defaultPosition, 2u);
    EXPECT_TRUE(check.defaultItemBold);
    EXPECT_EQ(check.lastItemId, static_cast<UINT>(ID_APP_EXIT));
    // The tip was refreshed before the menu opened.
    EXPECT_EQ(check.tipWhileOpen, "JJ=2451544.50000 JD=1.00000");
    ASSERT_FALSE(Requests().empty());
    EXPECT_EQ(Requests()[0].uFlags, static_cast<UINT>(NIF_TIP));

    // After the menu: WM_NULL was posted to the owner and the chosen item's command arrives.
    PumpFor(0);  // whatever the tray icon left in the queue
    EXPECT_EQ(m_owner.Seen(WM_NULL).size(), 1u);
    const std::vector<OwnerMessage> commands = m_owner.Seen(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(LOWORD(commands[0].wParam), ID_TRAY_SHOW);
}

TEST_F(TrayIconTest, AnimationAlternatesIconsAndPassesOtherTimersOn) {
    ASSERT_TRUE(CreateAnimated());
    EXPECT_EQ(Requests()[0].hIcon, m_icons[0]);

    // The real timer ticks.
    Requests().clear();
    ASSERT_TRUE(PumpUntil([&] { return !Requests().empty(); }, 3000)) << "no animation tick";
    EXPECT_EQ(Requests()[0].operation, static_cast<DWORD>(NIM_MODIFY));
    EXPECT_EQ(Requests()[0].uFlags, static_cast<UINT>(NIF_ICON));
    EXPECT_EQ(Requests()[0].hIcon, m_icons[1]);
    const HICON afterFirstTick = m_tray->GetTrayData().hIcon;

    // Further ticks, one icon change each, alternating.
    Requests().clear();
    for (int i = 0; i < 3; ++i) ::SendMessageA(Owner(), WM_TIMER, ANIMATION_TIMER_ID, 0);
    ASSERT_EQ(Requests().size(), 3u);
    const HICON other = afterFirstTick == m_icons[0] ? m_icons[1] : m_icons[0];
    EXPECT_EQ(Requests()[0].hIcon, other);
    EXPECT_EQ(Requests()[1].hIcon, afterFirstTick);
    EXPECT_EQ(Requests()[2].hIcon, other);
    for (const ShellRequest& r : Requests()) {
        EXPECT_EQ(r.operation, static_cast<DWORD>(NIM_MODIFY));
        EXPECT_EQ(r.uFlags, static_cast<UINT>(NIF_ICON));
    }
    for (const OwnerMessage& m : m_owner.Seen(WM_TIMER)) {
        EXPECT_NE(m.wParam, ANIMATION_TIMER_ID) << "the animation tick reached the owner";
    }

    // Another timer goes on to the owner and changes nothing in the tray.
    constexpr UINT_PTR kOwnersTimerId = 7;
    Requests().clear();
    ::SendMessageA(Owner(), WM_TIMER, kOwnersTimerId, 0);
    EXPECT_TRUE(Requests().empty());
    const std::vector<OwnerMessage> timers = m_owner.Seen(WM_TIMER);
    ASSERT_FALSE(timers.empty());
    EXPECT_EQ(timers.back().wParam, kOwnersTimerId);
}

TEST_F(TrayIconTest, TaskbarCreatedDeletesAndAddsTheCurrentIconOnce) {
    ASSERT_TRUE(CreateAnimated());
    m_tray->OnTrayMessage(IDR_TRAY_MENU, WM_MOUSEMOVE);
    ::SendMessageA(Owner(), WM_TIMER, ANIMATION_TIMER_ID, 0);
    Requests().clear();

    EXPECT_EQ(::SendMessageA(Owner(), g_nTaskbarCreatedMsg, 0, 0), 0);
    ASSERT_EQ(Requests().size(), 2u);
    EXPECT_EQ(Requests()[0].operation, static_cast<DWORD>(NIM_DELETE));
    EXPECT_EQ(Requests()[1].operation, static_cast<DWORD>(NIM_ADD));
    EXPECT_EQ(Requests()[1].uFlags, kWholeRecordFlags);
    EXPECT_EQ(Requests()[1].tip, "JJ=2451596.00000 JD=21.50000");
    EXPECT_EQ(Requests()[1].hIcon, m_icons[1]);
    EXPECT_EQ(Requests()[1].uCallbackMessage, kCallbackMessage);
    EXPECT_EQ(Requests()[1].uID, static_cast<UINT>(IDR_TRAY_MENU));
    EXPECT_TRUE(m_owner.Seen(g_nTaskbarCreatedMsg).empty());
    EXPECT_FALSE(m_tray->IsWithdrawn());
    EXPECT_TRUE(m_tray->IsAdded());
    EXPECT_FALSE(m_tray->IsReAdding()) << "the new taskbar took the icon at once";

    // While withdrawn, the broadcast does nothing, and the icon is known to be out of the tray:
    // no tooltip request, no delete at the end.
    m_tray->Withdraw();
    EXPECT_FALSE(m_tray->IsAdded());
    Requests().clear();
    ::SendMessageA(Owner(), g_nTaskbarCreatedMsg, 0, 0);
    EXPECT_EQ(m_tray->OnTrayMessage(IDR_TRAY_MENU, WM_MOUSEMOVE), 1);
    EXPECT_TRUE(m_tray->IsWithdrawn());
    m_tray.reset();
    EXPECT_TRUE(Requests().empty());
}

// The shell restarted but its new taskbar does not take the icon at first: the add is tried
// again on a timer until it is taken; meanwhile the icon is known to be out of the tray.
TEST_F(TrayIconTest, ReAddRefusedOnceIsTriedAgainUntilTheIconIsBack) {
    QuickReAdds quick(20, 60);
    ASSERT_TRUE(CreateAnimated());
    const long timers = AfxTallyLiveTimers();  // the animation's
    m_shell.s_addsToRefuse = 1;
    Requests().clear();

    EXPECT_EQ(::SendMessageA(Owner(), g_nTaskbarCreatedMsg, 0, 0), 0);
    ASSERT_EQ(Requests().size(), 3u);
    EXPECT_EQ(Requests()[1].operation, static_cast<DWORD>(NIM_ADD));
    EXPECT_EQ(Requests()[2].operation, static_cast<DWORD>(NIM_MODIFY)) << "is the icon there after all?";
    EXPECT_FALSE(m_tray->IsAdded());
    EXPECT_TRUE(m_tray->IsReAdding());
    EXPECT_EQ(AfxTallyLiveTimers(), timers + 1);
    EXPECT_FALSE(m_tray->UpdateTip("JJ")) << "no tooltip for an icon the shell does not hold";

    m_shell.s_now = kMidnight1Jan2000;
    ASSERT_TRUE(PumpUntil([&] { return m_tray->IsAdded(); }, 3000)) << "the icon never came back";
    const std::vector<ShellRequest> adds = RequestsOf(NIM_ADD);
    ASSERT_EQ(adds.size(), 2u) << "one refused add, then the one taken";
    EXPECT_EQ(adds[1].uFlags, kWholeRecordFlags);
    EXPECT_EQ(adds[1].tip, "Vesparo!");
    EXPECT_EQ(adds[1].uCallbackMessage, kCallbackMessage);
    EXPECT_FALSE(m_tray->IsReAdding());
    EXPECT_EQ(AfxTallyLiveTimers(), timers);
    EXPECT_FALSE(::KillTimer(Owner(), kReAddTimerId)) << "the re-add timer still runs";
    for (const OwnerMessage& m : m_owner.Seen(WM_TIMER)) {
        EXPECT_NE(m.wParam, kReAddTimerId) << "the re-add tick reached the owner";
    }

    // The icon is back: the tooltip follows the clock again, and the icon leaves at the end.
    Requests().clear();
    EXPECT_EQ(m_tray->OnTrayMessage(IDR_TRAY_MENU, WM_MOUSEMOVE), 1);
    ASSERT_EQ(Requests().size(), 1u);
    EXPECT_EQ(Requests()[0].tip, "JJ=2451544.50000 JD=1.00000");
    Requests().clear();
    m_tray.reset();
    ASSERT_EQ(Requests().size(), 1u);
    EXPECT_EQ(Requests()[0].operation, static_cast<DWORD>(NIM_DELETE));
}

// A taskbar that keeps refusing: the tries stop after the series, the program asks nothing
// more of the shell, and the next "TaskbarCreated" tries again.
TEST_F(TrayIconTest, ReAddRefusedLongerThanTheSeriesStopsUntilTheNextTaskbar) {
    QuickReAdds quick(20, 3);
    ASSERT_TRUE(CreateAnimated());
    const long timers = AfxTallyLiveTimers();  // the animation's
    m_shell.s_addsToRefuse = 1000;
    Requests().clear();

    ::SendMessageA(Owner(), g_nTaskbarCreatedMsg, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return !m_tray->IsReAdding(); }, 3000)) << "the tries never stopped";
    EXPECT_EQ(RequestsOf(NIM_ADD).size(), 1u + 3u) << "the re-add, then three more tries";
    EXPECT_EQ(AfxTallyLiveTimers(), timers);
    EXPECT_FALSE(::KillTimer(Owner(), kReAddTimerId)) << "the re-add timer still runs";
    const size_t asked = RequestsOf(NIM_ADD).size();
    PumpFor(150);
    EXPECT_EQ(RequestsOf(NIM_ADD).size(), asked) << "tries went on after the series";
    EXPECT_FALSE(m_tray->IsAdded());
    size_t wholeRecordModifies = 0;  // the animation's ticks modify the icon alone
    for (const ShellRequest& r : RequestsOf(NIM_MODIFY))
        wholeRecordModifies += r.uFlags == kWholeRecordFlags ? 1 : 0;
    EXPECT_EQ(wholeRecordModifies, asked) << "one modify after each refused add";
    Requests().clear();
    EXPECT_EQ(m_tray->OnTrayMessage(IDR_TRAY_MENU, WM_MOUSEMOVE), 1);
    EXPECT_TRUE(Requests().empty()) << "a tooltip for an icon not in the tray";

    // The shell restarts once more and now takes the icon.
    m_shell.s_addsToRefuse = 0;
    Requests().clear();
    ::SendMessageA(Owner(), g_nTaskbarCreatedMsg, 0, 0);
    ASSERT_EQ(Requests().size(), 2u);
    EXPECT_EQ(Requests()[0].operation, static_cast<DWORD>(NIM_DELETE));
    EXPECT_EQ(Requests()[1].operation, static_cast<DWORD>(NIM_ADD));
    EXPECT_TRUE(m_tray->IsAdded());
    EXPECT_FALSE(m_tray->IsReAdding());
}

// A shell that never takes the icon. Its refusal proves nothing (the add may have timed out while
// the taskbar still took it), so the icon is deleted at the end all the same.
TEST_F(TrayIconTest, RefusedAddLeavesHookAndAnimationAndNoTipUpdatesButDeletesAtTheEnd) {
    m_shell.s_answer = FALSE;
    EXPECT_FALSE(CreateAnimated());
    EXPECT_FALSE(m_tray->IsAdded());
    ASSERT_EQ(Requests().size(), 2u);
    EXPECT_EQ(Requests()[0].operation, static_cast<DWORD>(NIM_ADD));
    EXPECT_EQ(Requests()[1].operation, static_cast<DWORD>(NIM_MODIFY)) << "is the icon there after all?";
    EXPECT_EQ(Requests()[1].uFlags, kWholeRecordFlags);
    EXPECT_NE(CHookWnd::FirstHookOf(Owner()), nullptr);
    EXPECT_FALSE(m_tray->IsReAdding()) << "the first add is the caller's to try again";

    // The animation runs regardless; its ticks still ask the shell.
    Requests().clear();
    ::SendMessageA(Owner(), WM_TIMER, ANIMATION_TIMER_ID, 0);
    EXPECT_EQ(Requests().size(), 1u);

    Requests().clear();
    EXPECT_FALSE(m_tray->UpdateTip("JJ"));
    EXPECT_EQ(m_tray->OnTrayMessage(IDR_TRAY_MENU, WM_MOUSEMOVE), 1);
    EXPECT_TRUE(Requests().empty());
    m_tray.reset();
    ASSERT_EQ(Requests().size(), 1u);
    EXPECT_EQ(Requests()[0].operation, static_cast<DWORD>(NIM_DELETE));
    EXPECT_EQ(Requests()[0].uFlags, 0u);
}

// The shell's time-out: it reports failure although its taskbar takes the icon. The modify that
// follows finds the icon, so it counts as added: the tooltip follows the clock and the icon
// leaves at the end. The same holds for the add after a new taskbar.
TEST_F(TrayIconTest, AddReportedFailedWhileTheShellTookTheIconCountsAsAdded) {
    m_shell.s_addsTimingOut = 1;
    ASSERT_TRUE(CreateAnimated());
    EXPECT_TRUE(m_tray->IsAdded());
    ASSERT_EQ(Requests().size(), 2u);
    EXPECT_EQ(Requests()[1].operation, static_cast<DWORD>(NIM_MODIFY));
    EXPECT_EQ(Requests()[1].uFlags, kWholeRecordFlags);
    EXPECT_EQ(Requests()[1].tip, "Vesparo!");
    EXPECT_EQ(Requests()[1].uCallbackMessage, kCallbackMessage);

    Requests().clear();
    EXPECT_EQ(m_tray->OnTrayMessage(IDR_TRAY_MENU, WM_MOUSEMOVE), 1);
    ASSERT_EQ(Requests().size(), 1u);
    EXPECT_EQ(Requests()[0].tip, "JJ=2451596.00000 JD=21.50000");

    // A new taskbar whose add times out too: no series of tries, the icon is there.
    m_shell.s_addsTimingOut = 1;
    Requests().clear();
    ::SendMessageA(Owner(), g_nTaskbarCreatedMsg, 0, 0);
    ASSERT_EQ(Requests().size(), 3u);
    EXPECT_EQ(Requests()[0].operation, static_cast<DWORD>(NIM_DELETE));
    EXPECT_EQ(Requests()[1].operation, static_cast<DWORD>(NIM_ADD));
    EXPECT_EQ(Requests()[2].operation, static_cast<DWORD>(NIM_MODIFY));
    EXPECT_EQ(Requests()[2].tip, "JJ=2451596.00000 JD=21.50000");
    EXPECT_TRUE(m_tray->IsAdded());
    EXPECT_FALSE(m_tray->IsReAdding());

    Requests().clear();
    m_tray.reset();
    ASSERT_EQ(Requests().size(), 1u);
    EXPECT_EQ(Requests()[0].operation, static_cast<DWORD>(NIM_DELETE));
    EXPECT_FALSE(ShellRecorder::s_iconHeld) << "a dead icon left in the tray";
}

// A new taskbar takes the icon but reports a time-out, and is still too busy for the modify: the
// next try of the series is refused (the icon is there) and the modify that follows ends the
// series with the icon counted as added.
TEST_F(TrayIconTest, ReAddTryRefusedBecauseTheIconIsThereEndsTheSeries) {
    QuickReAdds quick(20, 60);
    ASSERT_TRUE(CreateAnimated());
    m_shell.s_addsTimingOut = 1;
    m_shell.s_modifiesToRefuse = 1;
    ::SendMessageA(Owner(), g_nTaskbarCreatedMsg, 0, 0);
    EXPECT_FALSE(m_tray->IsAdded()) << "neither the add nor the modify was answered";
    EXPECT_TRUE(ShellRecorder::s_iconHeld);
    EXPECT_TRUE(m_tray->IsReAdding());

    ASSERT_TRUE(PumpUntil([&] { return m_tray->IsAdded(); }, 3000)) << "the icon never counted as added";
    EXPECT_FALSE(m_tray->IsReAdding());
    EXPECT_FALSE(::KillTimer(Owner(), kReAddTimerId)) << "the re-add timer still runs";
    // The first add, the one that timed out, and the try refused because the icon was there.
    EXPECT_EQ(RequestsOf(NIM_ADD).size(), 1u + 2u);
    Requests().clear();
    m_tray.reset();
    ASSERT_EQ(Requests().size(), 1u);
    EXPECT_EQ(Requests()[0].operation, static_cast<DWORD>(NIM_DELETE));
}

TEST_F(TrayIconTest, DestroyingTheIconAfterAnAddDeletesItOnce) {
    ASSERT_TRUE(CreateAnimated());
    Requests().clear();
    m_tray.reset();
    ASSERT_EQ(Requests().size(), 1u);
    EXPECT_EQ(Requests()[0].operation, static_cast<DWORD>(NIM_DELETE));
    EXPECT_EQ(Requests()[0].uFlags, 0u);
    // The hook left the window and the animation timer is gone.
    EXPECT_EQ(CHookWnd::FirstHookOf(Owner()), nullptr);
    EXPECT_NE(reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(Owner(), GWLP_WNDPROC)),
              &CHookWnd::HookChainProc);
    EXPECT_FALSE(::KillTimer(Owner(), ANIMATION_TIMER_ID));
}

TEST_F(TrayIconTest, OwnerDestroyedFirstThenIconDeletesOnce) {
    ASSERT_TRUE(CreateAnimated());
    m_owner.DestroyWindow();
    Requests().clear();
    m_tray.reset();
    ASSERT_EQ(Requests().size(), 1u);
    EXPECT_EQ(Requests()[0].operation, static_cast<DWORD>(NIM_DELETE));
    EXPECT_EQ(Requests()[0].uFlags, 0u);
}

TEST_F(TrayIconTest, MissingMenuOrSubmenuFailsBeforeHookingOrAdding) {
    for (UINT id : {UINT{999}, kMenuWithoutPopup}) {
        SCOPED_TRACE(id);
        CTrayNotifyIcon tray;
        EXPECT_FALSE(tray.Create(&m_owner, id, "Vesparo!", m_icons, 2, 500, kCallbackMessage));
        EXPECT_FALSE(tray.IsAdded());
        EXPECT_EQ(CHookWnd::FirstHookOf(Owner()), nullptr);
        EXPECT_FALSE(::KillTimer(Owner(), ANIMATION_TIMER_ID));
    }
    EXPECT_TRUE(Requests().empty());
}

TEST_F(TrayIconTest, TooLongTipsAreCutToWhatTheRecordHolds) {
    const std::string longTip(100, 'x');
    ASSERT_TRUE(m_tray->Create(&m_owner, IDR_TRAY_MENU, longTip.c_str(), m_icons[0], kCallbackMessage));
    EXPECT_TRUE(m_tray->UpdateTip((longTip + "y").c_str()));
    EXPECT_TRUE(m_tray->UpdateTip(std::string(63, 'z').c_str()));
    ASSERT_EQ(Requests().size(), 3u);
    for (const ShellRequest& r : Requests()) EXPECT_TRUE(r.tipTerminated);
    EXPECT_EQ(Requests()[0].tip, std::string(63, 'x'));
    EXPECT_EQ(Requests()[1].tip, std::string(63, 'x'));
    EXPECT_EQ(Requests()[2].tip, std::string(63, 'z'));
}

// Each handle has one owner, the caller: it is the caller's own (not the shared handle a second
// load would give again), it is counted, and destroying it really destroys it.
TEST(LoadSmallIconTest, GivesSeparateHandlesAtTheSystemDpiSmallIconSizeTheCallerDestroys) {
    const long iconsBefore = AfxTallyLive(TalliedKind::IconOrCursor);
    HICON first = nullptr;
    HICON second = nullptr;
    {
        CIcon firstOwner = LoadSmallIcon(IDI_TRAY_ICON);
        CIcon secondOwner = LoadSmallIcon(IDI_TRAY_ICON);
        first = firstOwner.GetSafeHandle();
        second = secondOwner.GetSafeHandle();
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_NE(first, second);
        EXPECT_EQ(AfxTallyLive(TalliedKind::IconOrCursor), iconsBefore + 2);
        const screen_dpi::IconShape shape = screen_dpi::ShapeOf(first);
        EXPECT_EQ(shape.width, screen_dpi::Scaled(16));
        EXPECT_EQ(shape.height, screen_dpi::Scaled(16));
    }
    EXPECT_EQ(AfxTallyLive(TalliedKind::IconOrCursor), iconsBefore);
    // A destroyed handle is gone: it can be neither read nor destroyed a second time.
    ICONINFO info = {};
    EXPECT_FALSE(::GetIconInfo(first, &info));
    EXPECT_FALSE(::DestroyIcon(second));

    EXPECT_EQ(LoadSmallIcon(4242).GetSafeHandle(), nullptr);
    EXPECT_EQ(AfxTallyLive(TalliedKind::IconOrCursor), iconsBefore);
}

// Wine's own shell (its system tray window, with no tray host running) takes the icon.
TEST(TrayIconRealShellTest, AddUpdateAndDelete) {
    OwnerFrame owner;
    ASSERT_TRUE(owner.Create(nullptr, "RealShellOwner", WS_OVERLAPPEDWINDOW));
    CIcon icon = LoadSmallIcon(IDI_TRAY_ICON);
    {
        CTrayNotifyIcon tray;
        ASSERT_TRUE(tray.Create(&owner, IDR_TRAY_MENU, "Vesparo!", icon, kCallbackMessage));
        EXPECT_TRUE(tray.UpdateTip("JJ=2451596.00000 JD=21.50000"));
        EXPECT_EQ(tray.OnTrayMessage(IDR_TRAY_MENU, WM_MOUSEMOVE), 1);
        EXPECT_EQ(std::strncmp(tray.GetTrayData().szTip, "JJ=", 3), 0);
    }
    owner.DestroyWindow();
}

}  // namespace
