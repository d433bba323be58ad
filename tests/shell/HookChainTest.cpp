// The window hook chain on real windows: chaining newest first, the removal rules, the
// dissolution at WM_NCDESTROY and the current-message record across nested dispatch.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/CurrentMessage.h"
#include "framework/Wnd.h"
#include "shell/HookWnd.h"

namespace {

constexpr UINT kOuterMessage = WM_APP + 1;
constexpr UINT kInnerMessage = WM_APP + 2;

struct Call {
    std::string who;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

bool operator==(const Call& a, const Call& b) {
    return a.who == b.who && a.message == b.message && a.wParam == b.wParam && a.lParam == b.lParam;
}

std::ostream& operator<<(std::ostream& os, const Call& c) {
    return os << c.who << "(" << c.message << "," << c.wParam << "," << c.lParam << ")";
}

// Every message of interest, in the order the hooks and the window's own procedure saw it.
std::vector<Call> g_calls;
// What the window's own procedure saw of its window when WM_NCDESTROY reached it.
WNDPROC g_procAtNcDestroy = nullptr;
HANDLE g_propertyAtNcDestroy = reinterpret_cast<HANDLE>(1);

bool Interesting(UINT message) {
    return message == kOuterMessage || message == kInnerMessage || message == WM_NCDESTROY;
}

// The window's own procedure: the one the hooks save and finally hand on to.
LRESULT CALLBACK OwnProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (Interesting(message)) g_calls.push_back({"own", message, wParam, lParam});
    if (message == WM_NCDESTROY) {
        g_procAtNcDestroy = reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(window, GWLP_WNDPROC));
        g_propertyAtNcDestroy = ::GetPropA(window, kHookChainProperty);
    }
    if (message == kOuterMessage || message == kInnerMessage) return 1000 + wParam;
    return ::DefWindowProcA(window, message, wParam, lParam);
}

// A hook that logs what it is asked and passes everything on with CallNext(). When told to,
// it sends kInnerMessage to its window while handling kOuterMessage, before passing kOuterMessage on.
class RecordingHook : public CHookWnd {
public:
    explicit RecordingHook(std::string name) : m_name(std::move(name)) {}

    LRESULT OnHookedMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (Interesting(message)) g_calls.push_back({m_name, message, wParam, lParam});
        if (message == kOuterMessage) {
            const MSG* current = AfxGetCurrentMessage();
            m_seenHwnd = current->hwnd;
            m_seenTime = current->time;
            if (m_sendInner) ::SendMessageA(GetHookedWnd()->GetSafeHwnd(), kInnerMessage, 5, 6);
        }
        return CallNext();
    }

    bool m_sendInner = false;
    HWND m_seenHwnd = nullptr;
    DWORD m_seenTime = 0;

private:
    std::string m_name;
};

class HookChainTest : public ::testing::Test {
protected:
    void SetUp() override {
        static bool registered = false;
        if (!registered) {
            WNDCLASSA wc = {};
            wc.lpfnWndProc = &OwnProc;
            wc.hInstance = ::GetModuleHandleA(nullptr);
            wc.lpszClassName = "VesparoHookChainTest";
            ASSERT_NE(::RegisterClassA(&wc), 0);
            registered = true;
        }
        m_hwnd = ::CreateWindowExA(0, "VesparoHookChainTest", "abc", WS_OVERLAPPED, 0, 0, 50, 50, nullptr,
                                   nullptr, ::GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(m_hwnd, nullptr);
        m_wnd.Attach(m_hwnd);
        g_calls.clear();
        g_procAtNcDestroy = nullptr;
        g_propertyAtNcDestroy = reinterpret_cast<HANDLE>(1);
    }

    void TearDown() override {
        m_wnd.Detach();
        if (::IsWindow(m_hwnd)) ::DestroyWindow(m_hwnd);
    }

    WNDPROC CurrentProc() const {
        return reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(m_hwnd, GWLP_WNDPROC));
    }
    static WNDPROC ChainProc() { return &CHookWnd::HookChainProc; }

    HWND m_hwnd = nullptr;
    CWnd m_wnd;
};

TEST_F(HookChainTest, OneHookTakesOverTheProcedureAndGivesItBack) {
    RecordingHook hook("A");
    hook.Install(&m_wnd);
    EXPECT_EQ(CurrentProc(), ChainProc());
    EXPECT_EQ(::GetPropA(m_hwnd, "HookWnd_P"), static_cast<HANDLE>(&hook));
    EXPECT_EQ(CHookWnd::FirstHookOf(m_hwnd), &hook);
    EXPECT_EQ(hook.GetHookedWnd(), &m_wnd);

    EXPECT_EQ(::SendMessageA(m_hwnd, kOuterMessage, 7, 9), 1007);
    EXPECT_EQ(g_calls, (std::vector<Call>{{"A", kOuterMessage, 7, 9}, {"own", kOuterMessage, 7, 9}}));

    hook.Uninstall();
    EXPECT_EQ(CurrentProc(), &OwnProc);
    EXPECT_EQ(::GetPropA(m_hwnd, "HookWnd_P"), nullptr);
    EXPECT_FALSE(hook.IsInstalled());

    g_calls.clear();
    ::SendMessageA(m_hwnd, kOuterMessage, 1, 2);
    EXPECT_EQ(g_calls, (std::vector<Call>{{"own", kOuterMessage, 1, 2}}));

    // A detached hook can be installed again.
    hook.Install(&m_wnd);
    EXPECT_EQ(CurrentProc(), ChainProc());
    hook.Uninstall();
    EXPECT_EQ(CurrentProc(), &OwnProc);
}

TEST_F(HookChainTest, NewestHookIsAskedFirstAndPassesOnToTheOlder) {
    RecordingHook a("A"), b("B");
    a.Install(&m_wnd);
    b.Install(&m_wnd);
    EXPECT_EQ(CHookWnd::FirstHookOf(m_hwnd), &b);

    EXPECT_EQ(::SendMessageA(m_hwnd, kOuterMessage, 3, 4), 1003);
    EXPECT_EQ(g_calls,
              (std::vector<Call>{
                  {"B", kOuterMessage, 3, 4}, {"A", kOuterMessage, 3, 4}, {"own", kOuterMessage, 3, 4}}));

    // The head leaving makes the older hook the head; the window keeps the chain's procedure.
    b.Uninstall();
    EXPECT_EQ(CHookWnd::FirstHookOf(m_hwnd), &a);
    EXPECT_EQ(CurrentProc(), ChainProc());
    g_calls.clear();
    ::SendMessageA(m_hwnd, kOuterMessage, 3, 4);
    EXPECT_EQ(g_calls, (std::vector<Call>{{"A", kOuterMessage, 3, 4}, {"own", kOuterMessage, 3, 4}}));

    a.Uninstall();
    EXPECT_EQ(CurrentProc(), &OwnProc);
    EXPECT_EQ(CHookWnd::FirstHookOf(m_hwnd), nullptr);
}

TEST_F(HookChainTest, OlderHookLeavingUnderTheHeadLeavesPropertyAndProcedure) {
    RecordingHook a("A"), b("B"), c("C");
    a.Install(&m_wnd);
    b.Install(&m_wnd);
    c.Install(&m_wnd);

    b.Uninstall();  // from the middle
    a.Uninstall();  // the oldest: C becomes the end of the chain
    EXPECT_EQ(CHookWnd::FirstHookOf(m_hwnd), &c);
    EXPECT_EQ(CurrentProc(), ChainProc());
    ::SendMessageA(m_hwnd, kOuterMessage, 1, 1);
    EXPECT_EQ(g_calls, (std::vector<Call>{{"C", kOuterMessage, 1, 1}, {"own", kOuterMessage, 1, 1}}));

    c.Uninstall();
    EXPECT_EQ(CurrentProc(), &OwnProc);
    EXPECT_EQ(::GetPropA(m_hwnd, "HookWnd_P"), nullptr);
}

// Someone else subclassing the window after the chain: their procedure is now the window's and
// hands on to HookChainProc. Putting the saved procedure back would cut them off, so the last
// hook leaves the procedure alone and only removes the property.
WNDPROC g_behindLaterProc = nullptr;
LRESULT CALLBACK LaterProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kOuterMessage) g_calls.push_back({"later", message, wParam, lParam});
    return ::CallWindowProcA(g_behindLaterProc, window, message, wParam, lParam);
}

TEST_F(HookChainTest, LastHookLeavesAProcedurePutInFrontOfTheChainInPlace) {
    RecordingHook hook("A");
    hook.Install(&m_wnd);
    g_behindLaterProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(m_hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LaterProc)));
    ASSERT_EQ(g_behindLaterProc, ChainProc());

    hook.Uninstall();
    EXPECT_EQ(CurrentProc(), &LaterProc) << "the later procedure was cut off";
    EXPECT_EQ(::GetPropA(m_hwnd, "HookWnd_P"), nullptr);
    EXPECT_FALSE(hook.IsInstalled());
    g_calls.clear();
    ::SendMessageA(m_hwnd, kOuterMessage, 1, 2);
    EXPECT_EQ(g_calls, (std::vector<Call>{{"later", kOuterMessage, 1, 2}}));
}

TEST_F(HookChainTest, NcDestroyDetachesEveryHookBeforeTheOwnProcedureSeesIt) {
    RecordingHook a("A"), b("B");
    a.Install(&m_wnd);
    b.Install(&m_wnd);

    m_wnd.Detach();
    ASSERT_TRUE(::DestroyWindow(m_hwnd));

    EXPECT_FALSE(a.IsInstalled());
    EXPECT_FALSE(b.IsInstalled());
    EXPECT_EQ(a.GetHookedWnd(), nullptr);
    // No hook was asked about WM_NCDESTROY; the own procedure got it, with itself in place and
    // the property gone.
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].who, "own");
    EXPECT_EQ(g_calls[0].message, static_cast<UINT>(WM_NCDESTROY));
    EXPECT_EQ(g_procAtNcDestroy, &OwnProc);
    EXPECT_EQ(g_propertyAtNcDestroy, nullptr);
}

TEST_F(HookChainTest, CallNextAfterANestedSendPassesOnTheOuterMessage) {
    RecordingHook a("A");
    a.m_sendInner = true;
    a.Install(&m_wnd);

    EXPECT_EQ(::SendMessageA(m_hwnd, kOuterMessage, 1, 2), 1001);
    EXPECT_EQ(g_calls, (std::vector<Call>{{"A", kOuterMessage, 1, 2},
                                          {"A", kInnerMessage, 5, 6},
                                          {"own", kInnerMessage, 5, 6},
                                          {"own", kOuterMessage, 1, 2}}));
    a.Uninstall();
}

TEST_F(HookChainTest, CurrentMessageRecordIsPutBackWhole) {
    RecordingHook a("A");
    a.m_sendInner = true;
    a.Install(&m_wnd);

    MSG* current = AfxGetCurrentMessage();
    const MSG before = {reinterpret_cast<HWND>(0x1234), 0x4321, 11, 22, 333, {44, 55}};
    *current = before;

    ::SendMessageA(m_hwnd, kOuterMessage, 1, 2);

    // Inside, the record named the hooked window and kept time and cursor point.
    EXPECT_EQ(a.m_seenHwnd, m_hwnd);
    EXPECT_EQ(a.m_seenTime, 333u);
    // Afterwards, every member is as it was.
    EXPECT_EQ(current->hwnd, before.hwnd);
    EXPECT_EQ(current->message, before.message);
    EXPECT_EQ(current->wParam, before.wParam);
    EXPECT_EQ(current->lParam, before.lParam);
    EXPECT_EQ(current->time, before.time);
    EXPECT_EQ(current->pt.x, before.pt.x);
    EXPECT_EQ(current->pt.y, before.pt.y);
    a.Uninstall();
}

// The cases the chain's bookkeeping does not expect are harmless.
TEST_F(HookChainTest, MisuseChangesNothing) {
    RecordingHook a("A"), b("B");

    a.Uninstall();  // not installed
    a.Install(nullptr);
    EXPECT_FALSE(a.IsInstalled());
    EXPECT_EQ(CurrentProc(), &OwnProc);

    a.Install(&m_wnd);
    a.Install(&m_wnd);  // already installed: still one link, no cycle
    b.Install(&m_wnd);
    ::SendMessageA(m_hwnd, kOuterMessage, 1, 1);
    EXPECT_EQ(g_calls,
              (std::vector<Call>{
                  {"B", kOuterMessage, 1, 1}, {"A", kOuterMessage, 1, 1}, {"own", kOuterMessage, 1, 1}}));
    b.Uninstall();
    a.Uninstall();
    EXPECT_EQ(CurrentProc(), &OwnProc);

    // A message for a window that carries no chain gets the default handling (the title's length
    // here) and never reaches a saved procedure.
    g_calls.clear();
    EXPECT_EQ(CHookWnd::HookChainProc(m_hwnd, WM_GETTEXTLENGTH, 0, 0), 3);
    EXPECT_EQ(CHookWnd::HookChainProc(m_hwnd, kOuterMessage, 1, 1), 0);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(HookChainTest, DestroyingAnInstalledHookTakesItOut) {
    {
        RecordingHook a("A");
        a.Install(&m_wnd);
        {
            RecordingHook b("B");
            b.Install(&m_wnd);
        }
        EXPECT_EQ(CHookWnd::FirstHookOf(m_hwnd), &a);
        EXPECT_EQ(CurrentProc(), ChainProc());
    }
    EXPECT_EQ(CHookWnd::FirstHookOf(m_hwnd), nullptr);
    EXPECT_EQ(CurrentProc(), &OwnProc);
}

}  // namespace
