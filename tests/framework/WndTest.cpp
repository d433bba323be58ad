// Windows, message maps, reflection, command routing, frames and the application object, with
// real windows.
#include <gtest/gtest.h>

#include <vector>

#include "Button.h"
#include "FrameWnd.h"
#include "Menu.h"
#include "Static.h"
#include "TestResources.h"
#include "WinApp.h"
#include "WindowTimers.h"
#include "tests/support/Pump.h"

namespace {

// WM_APP plus an offset lies in the range Windows leaves to an application's own messages, so no
// system control sends these four. A and B have rows in CProbeFrame's map and the nested one has a
// row in CDerivedProbeFrame's. The unmapped one has no row in either and falls through to default
// processing.
constexpr UINT kProbeMessageA = WM_APP + 1;
constexpr UINT kProbeMessageB = WM_APP + 2;
constexpr UINT kProbeNestedMessage = WM_APP + 3;
constexpr UINT kProbeUnmappedMessage = WM_APP + 4;

// A frame that reports its own deletion.
class CProbeFrame : public CFrameWnd {
public:
    // deleted may be null, and the destructor then reports nothing. Tests pass a flag they own to
    // learn whether the framework deleted the object after its window went away.
    explicit CProbeFrame(bool* deleted = nullptr) : m_deleted(deleted) {}
    ~CProbeFrame() override {
        if (m_deleted) *m_deleted = true;
    }

    bool* m_deleted;
    // Each handler bumps its own counter, so a test can tell which map row served a message.
    int m_created = 0;
    int m_baseA = 0;
    int m_baseB = 0;
    // Timer ids in the order WM_TIMER delivered them.
    std::vector<UINT_PTR> m_timers;

protected:
    // Counts before forwarding, so a test sees that WM_CREATE reached this object's map during
    // Create. The base's result is returned unchanged, so a -1 from it still refuses the window.
    int OnCreate(LPCREATESTRUCT cs) {
        ++m_created;
        return CFrameWnd::OnCreate(cs);
    }
    // The distinct results 1 and 2 (and 10 in the derived frame) let a SendMessage result show
    // which row answered.
    LRESULT OnProbeA(WPARAM, LPARAM) {
        ++m_baseA;
        return 1;
    }
    LRESULT OnProbeB(WPARAM, LPARAM) {
        ++m_baseB;
        return 2;
    }
    // Kills the timer on its first tick, so one setting yields one entry in m_timers.
    void OnTimer(UINT_PTR id) {
        m_timers.push_back(id);
        KillTimer(id);
    }

    DECLARE_MESSAGE_MAP()
};

// The map chains to CFrameWnd's map, so messages without a row here are looked up there.
BEGIN_MESSAGE_MAP(CProbeFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_TIMER()
    ON_MESSAGE(kProbeMessageA, &CProbeFrame::OnProbeA)
    ON_MESSAGE(kProbeMessageB, &CProbeFrame::OnProbeB)
END_MESSAGE_MAP()

// Overrides one of its base's rows and adds a nested-message probe.
class CDerivedProbeFrame : public CProbeFrame {
public:
    using CProbeFrame::CProbeFrame;
    int m_derivedA = 0;
    MSG m_seenOuterBefore{}, m_seenInner{}, m_seenOuterAfter{};

protected:
    // Returns 10 so a sender can tell that this row answered kProbeMessageA, not CProbeFrame's
    // row, which returns 1.
    LRESULT OnDerivedA(WPARAM, LPARAM) {
        ++m_derivedA;
        return 10;
    }
    // With wParam 1 it sends itself the same message with wParam 2 and lParam + 1, then reads the
    // record again. The inner call records what it sees. Example: an outer send (1, 100) must show
    // (1, 100) both before and after, and the inner call must show (2, 101).
    LRESULT OnNested(WPARAM wParam, LPARAM lParam) {
        // Copies the record rather than keeping the pointer, because the nested send writes into
        // the same per-thread record.
        m_seenOuterBefore = *AfxGetCurrentMessage();
        if (wParam == 1) SendMessage(kProbeNestedMessage, 2, lParam + 1);  // a message inside this one
        else m_seenInner = *AfxGetCurrentMessage();
        // Read after the nested send returned, so it shows whether the outer record was put back.
        if (wParam == 1) m_seenOuterAfter = *AfxGetCurrentMessage();
        return 0;
    }

    DECLARE_MESSAGE_MAP()
};

// The kProbeMessageA row here shadows the base's row, while kProbeMessageB is found only by
// chaining to CProbeFrame's map.
BEGIN_MESSAGE_MAP(CDerivedProbeFrame, CProbeFrame)
    ON_MESSAGE(kProbeMessageA, &CDerivedProbeFrame::OnDerivedA)
    ON_MESSAGE(kProbeNestedMessage, &CDerivedProbeFrame::OnNested)
END_MESSAGE_MAP()

template <class Frame>
Frame* MakeFrame(bool* deleted, const char* title = "Cadre de test") {
    // Allocated with new because destroying a frame's window deletes its object, so callers never
    // delete the returned pointer.
    auto* frame = new Frame(deleted);
    // A refused Create returns nullptr, and the refusal test below shows that the framework has
    // already deleted the object.
    if (!frame->Create(nullptr, title)) return nullptr;
    return frame;
}

}  // namespace

TEST(MessageMap, MostDerivedRowWinsAndBaseRowsStillServe) {
    bool deleted = false;
    auto* frame = MakeFrame<CDerivedProbeFrame>(&deleted);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->m_created, 1) << "WM_CREATE must reach the object's map";
    // Create attached the object to its handle in the permanent map.
    EXPECT_EQ(CWnd::FromHandlePermanent(frame->m_hWnd), frame);

    // The 10 from OnDerivedA shows the derived row won, and m_baseA staying 0 shows the base row
    // did not also run.
    EXPECT_EQ(frame->SendMessage(kProbeMessageA), 10);
    EXPECT_EQ(frame->m_derivedA, 1);
    EXPECT_EQ(frame->m_baseA, 0);
    EXPECT_EQ(frame->SendMessage(kProbeMessageB), 2);
    EXPECT_EQ(frame->m_baseB, 1);
    // Neither map has a row, so the answer comes from default processing, which gives 0 here.
    EXPECT_EQ(frame->SendMessage(kProbeUnmappedMessage, 1, 2), 0);  // default processing

    // A 10 ms timer. PumpUntil dispatches messages until the condition holds, so WM_TIMER arrives
    // through OnTimer.
    frame->SetTimer(7, 10);
    EXPECT_TRUE(PumpUntil([&] { return !frame->m_timers.empty(); }));
    EXPECT_EQ(frame->m_timers.at(0), 7u);

    // Saved first, because after DestroyWindow the object is deleted and frame must not be
    // touched.
    HWND hwnd = frame->m_hWnd;
    frame->DestroyWindow();
    EXPECT_TRUE(deleted) << "a destroyed frame deletes its object";
    // The destroyed handle has left the permanent map.
    EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
}

// The program's timers are counted as they run: one per window and id however often it is set,
// until it is killed or its window goes.
TEST(TimerTally, CountsRunningTimersUntilKilledOrTheirWindowIsGone) {
    // Compared against a baseline rather than zero, since timers set elsewhere may still be
    // counted.
    const long before = AfxTallyLiveTimers();
    CProbeFrame* first = MakeFrame<CProbeFrame>(nullptr, "Minuteries 1");
    CProbeFrame* second = MakeFrame<CProbeFrame>(nullptr, "Minuteries 2");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first->SetTimer(7, 60000), 0u);
    // Setting id 7 again on the same window only changes its period. The live timers stay three:
    // (first, 7), (first, 8) and (second, 7).
    ASSERT_NE(first->SetTimer(7, 50000), 0u);  // the same timer, set again
    ASSERT_NE(first->SetTimer(8, 60000), 0u);
    ASSERT_NE(second->SetTimer(7, 60000), 0u);  // the same id on another window
    EXPECT_EQ(AfxTallyLiveTimers(), before + 3);
    EXPECT_TRUE(first->KillTimer(7));
    // The second kill finds no timer, and the tally drops by one only.
    EXPECT_FALSE(first->KillTimer(7)) << "killed twice";
    EXPECT_EQ(AfxTallyLiveTimers(), before + 2);
    // A window's timers end with it, and the tally must notice this without any KillTimer call.
    second->DestroyWindow();  // its timer ends with it, never killed
    EXPECT_EQ(AfxTallyLiveTimers(), before + 1);
    first->DestroyWindow();
    EXPECT_EQ(AfxTallyLiveTimers(), before);
}

// The timer helper behind CWnd's timers, as the tray icon's hook uses it on a window it does not
// own: without a window it sets nothing (a thread timer would be counted and never seen to end).
TEST(TimerTally, HelperSetsAndCountsOnlyTimersOfAWindow) {
    const long before = AfxTallyLiveTimers();
    EXPECT_EQ(AfxSetTimer(nullptr, 9, 60000), 0u);
    EXPECT_EQ(AfxTallyLiveTimers(), before);
    CProbeFrame* frame = MakeFrame<CProbeFrame>(nullptr, "Minuteries 3");
    ASSERT_NE(frame, nullptr);
    const HWND hwnd = frame->m_hWnd;
    ASSERT_NE(AfxSetTimer(hwnd, 9, 60000), 0u);
    EXPECT_EQ(AfxTallyLiveTimers(), before + 1);
    EXPECT_TRUE(AfxKillTimer(hwnd, 9));
    // The plain Win32 kill on the same pair must fail, which shows that the helper really stopped
    // the timer rather than only uncounting it.
    EXPECT_FALSE(::KillTimer(hwnd, 9)) << "the timer still runs";
    EXPECT_EQ(AfxTallyLiveTimers(), before);
    frame->DestroyWindow();
}

TEST(CurrentMessage, NestedSendLeavesOuterRecordIntact) {
    auto* frame = MakeFrame<CDerivedProbeFrame>(nullptr);
    ASSERT_NE(frame, nullptr);
    // A recognisable record planted before the send. Its wParam and lParam differ from those of
    // both nested sends, so its return can be checked field by field.
    MSG sentinel{reinterpret_cast<HWND>(0x1234), 0x4321, 9, 8, 77, {3, 4}};
    *AfxGetCurrentMessage() = sentinel;

    // The outer send (1, 100) makes OnNested send (2, 101) from inside it.
    frame->SendMessage(kProbeNestedMessage, 1, 100);

    EXPECT_EQ(frame->m_seenOuterBefore.message, kProbeNestedMessage);
    EXPECT_EQ(frame->m_seenOuterBefore.hwnd, frame->m_hWnd);
    EXPECT_EQ(frame->m_seenInner.wParam, 2u);
    EXPECT_EQ(frame->m_seenInner.lParam, 101);
    EXPECT_EQ(frame->m_seenOuterAfter.wParam, 1u) << "the outer message's record is back after the inner one";
    EXPECT_EQ(frame->m_seenOuterAfter.lParam, 100);
    // Time and cursor point are not invented for sent messages: they stay as they were.
    EXPECT_EQ(frame->m_seenInner.time, 77u);

    // Once both sends have returned, the whole sentinel is back, time and point included.
    const MSG* after = AfxGetCurrentMessage();
    EXPECT_EQ(after->hwnd, sentinel.hwnd);
    EXPECT_EQ(after->message, sentinel.message);
    EXPECT_EQ(after->wParam, sentinel.wParam);
    EXPECT_EQ(after->lParam, sentinel.lParam);
    EXPECT_EQ(after->time, sentinel.time);
    EXPECT_EQ(after->pt.x, 3);
    EXPECT_EQ(after->pt.y, 4);
    frame->DestroyWindow();
}

namespace {
// The procedure that was in front before OuterProc. OuterProc forwards everything to it, so the
// framework still handles every message.
WNDPROC g_savedProc = nullptr;
int g_outerSeen = 0;
LRESULT CALLBACK OuterProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kProbeMessageB) ++g_outerSeen;
    return ::CallWindowProcA(g_savedProc, hwnd, message, wParam, lParam);
}
}  // namespace

TEST(Wnd, KeepsWorkingWithAnotherProcedureInFrontAndAfterItLeaves) {
    bool deleted = false;
    auto* frame = MakeFrame<CProbeFrame>(&deleted);
    ASSERT_NE(frame, nullptr);
    g_outerSeen = 0;
    // SetWindowLongPtrA returns the previous procedure, which OuterProc needs. g_outerSeen is
    // reset first because globals outlive a single test.
    g_savedProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(frame->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(OuterProc)));
    // The 2 from OnProbeB came through OuterProc and then the framework, so the chain works with
    // an outside procedure in front.
    EXPECT_EQ(frame->SendMessage(kProbeMessageB), 2);
    EXPECT_EQ(g_outerSeen, 1);
    EXPECT_EQ(frame->m_baseB, 1);
    ::SetWindowLongPtrA(frame->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_savedProc));
    // With the old procedure restored, OuterProc is bypassed: its count stays 1 while m_baseB
    // rises to 2.
    EXPECT_EQ(frame->SendMessage(kProbeMessageB), 2);
    EXPECT_EQ(g_outerSeen, 1);
    EXPECT_EQ(frame->m_baseB, 2);
    // Destruction while the outside procedure is in front still reaches the framework's clean-up.
    ::SetWindowLongPtrA(frame->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(OuterProc));
    frame->DestroyWindow();
    EXPECT_TRUE(deleted);
}

namespace {
// Refuses its own creation: OnCreate returns -1 whatever the base returns. Create therefore fails
// after the window already exists, which exercises the framework's clean-up of a half-made frame.
class CRefusingFrame : public CFrameWnd {
public:
    explicit CRefusingFrame(bool* deleted) : m_deleted(deleted) {}
    // Unlike CProbeFrame's, this flag must not be null.
    ~CRefusingFrame() override { *m_deleted = true; }

protected:
    int OnCreate(LPCREATESTRUCT cs) {
        if (CFrameWnd::OnCreate(cs) == -1) return -1;
        return -1;
    }
    bool* m_deleted;
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CRefusingFrame, CFrameWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

class CTestApp : public CWinApp {
public:
    // Bumped by the application's command rows and compared with the frame's own counters to see
    // which object a WM_COMMAND reached.
    int m_appCommands = 0;
    int m_sharedByApp = 0;

protected:
    void OnAppCommand() { ++m_appCommands; }
    void OnShared() { ++m_sharedByApp; }
    DECLARE_MESSAGE_MAP()
};
// The application has rows for both ids. CCommandFrame also handles ID_PROBE_DEFAULT, so for that
// id the frame's row must win.
BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
    ON_COMMAND(ID_PROBE_FIRST, &CTestApp::OnAppCommand)
    ON_COMMAND(ID_PROBE_DEFAULT, &CTestApp::OnShared)
END_MESSAGE_MAP()

class CCommandFrame : public CProbeFrame {
public:
    using CProbeFrame::CProbeFrame;
    int m_sharedByFrame = 0;

protected:
    void OnShared() { ++m_sharedByFrame; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CCommandFrame, CProbeFrame)
    ON_COMMAND(ID_PROBE_DEFAULT, &CCommandFrame::OnShared)
END_MESSAGE_MAP()
}  // namespace

TEST(FrameWnd, RefusedCreationFailsCleanlyAndDeletesTheObject) {
    CTestApp app;
    bool deleted = false;
    auto* frame = new CRefusingFrame(&deleted);
    // Registered as main window before Create, so the test can check that a failed creation clears
    // m_pMainWnd.
    app.m_pMainWnd = frame;
    EXPECT_FALSE(frame->Create(nullptr, "Cadre refus\xE9"));
    EXPECT_TRUE(deleted) << "the refused frame object must not leak";
    // FindWindowA finds nothing by this title only if the half-made window was destroyed.
    EXPECT_EQ(::FindWindowA(nullptr, "Cadre refus\xE9"), nullptr) << "the half-made window is destroyed";
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    // As the application's main window went away, the framework asked the loop to end.
    EXPECT_EQ(TakeQuitMessage(), 0);
}

TEST(FrameWnd, CommandsGoToTheFrameFirstThenToTheApplication) {
    CTestApp app;
    auto* frame = MakeFrame<CCommandFrame>(nullptr);
    ASSERT_NE(frame, nullptr);
    // The frame's maps have no row for ID_PROBE_FIRST, so routing passes the command on to the
    // application.
    frame->SendMessage(WM_COMMAND, ID_PROBE_FIRST, 0);
    EXPECT_EQ(app.m_appCommands, 1) << "a command the frame does not handle reaches the application";
    frame->SendMessage(WM_COMMAND, ID_PROBE_DEFAULT, 0);
    EXPECT_EQ(frame->m_sharedByFrame, 1);
    EXPECT_EQ(app.m_sharedByApp, 0);
    // A high word of 1 marks a command from an accelerator. Routing goes by the id in the low
    // word, so the application's row runs again.
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_PROBE_FIRST, 1), 0);  // accelerator form
    EXPECT_EQ(app.m_appCommands, 2);
    // An id no map handles: the send returns and changes no counter.
    frame->SendMessage(WM_COMMAND, 4242, 0);  // nobody's: ignored
    frame->DestroyWindow();
}

TEST(WinApp, ExitCommandEndsRunWithZeroAndDeletesTheMainFrame) {
    CTestApp app;
    bool deleted = false;
    // The exit command destroys the main frame, which deletes this object and empties m_pMainWnd.
    auto* frame = new CProbeFrame(&deleted);
    app.m_pMainWnd = frame;
    ASSERT_TRUE(frame->Create(nullptr, "Cadre principal"));
    frame->ShowWindow(SW_HIDE);
    ::PostMessageA(frame->m_hWnd, WM_COMMAND, ID_APP_EXIT, 0);
    // The command was posted before Run, so the loop finds it and ends, returning 0.
    EXPECT_EQ(app.Run(), 0);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_EQ(AfxGetApp(), &app);
}

namespace {
// A static that handles its own click and its own colour request through reflected rows, which the
// parent hands back to the control's object.
class CProbeLabel : public CStatic {
public:
    int m_clicks = 0;
    int m_colorRequests = 0;
    UINT m_ctlType = 99;

protected:
    void OnClicked() { ++m_clicks; }
    // Sets red text and returns the null stock brush, which the parent must pass on as its answer
    // to WM_CTLCOLORSTATIC.
    HBRUSH CtlColor(CDC* dc, UINT ctlType) {
        ++m_colorRequests;
        m_ctlType = ctlType;
        dc->SetTextColor(RGB(255, 0, 0));
        return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CProbeLabel, CStatic)
    ON_CONTROL_REFLECT(STN_CLICKED, &CProbeLabel::OnClicked)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

class CProbeButton : public CButton {
public:
    // The value OnReflectedClick returns. TRUE stops the notification at the button, and FALSE
    // lets the parent's row run as well.
    BOOL m_consume = FALSE;
    int m_reflectedClicks = 0;
    int m_draws = 0;
    DRAWITEMSTRUCT m_lastDraw{};
    // Keeps a copy of the struct, because the pointer is good only during the call.
    void DrawItem(LPDRAWITEMSTRUCT item) override {
        ++m_draws;
        m_lastDraw = *item;
    }

protected:
    BOOL OnReflectedClick() {
        ++m_reflectedClicks;
        return m_consume;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CProbeButton, CButton)
    ON_CONTROL_REFLECT_EX(BN_CLICKED, &CProbeButton::OnReflectedClick)
END_MESSAGE_MAP()

class CParentFrame : public CProbeFrame {
public:
    using CProbeFrame::CProbeFrame;
    int m_labelClicks = 0;
    int m_buttonClicks = 0;

protected:
    void OnLabelClicked() { ++m_labelClicks; }
    void OnButtonClicked() { ++m_buttonClicks; }
    DECLARE_MESSAGE_MAP()
};
// Rows keyed on the child's id and notification code. They run only when the control's own object
// has not consumed the notification.
BEGIN_MESSAGE_MAP(CParentFrame, CProbeFrame)
    ON_STN_CLICKED(IDC_PROBE_LABEL, &CParentFrame::OnLabelClicked)
    ON_BN_CLICKED(IDC_PROBE_BUTTON, &CParentFrame::OnButtonClicked)
END_MESSAGE_MAP()

HWND MakeChild(CWnd* parent, const char* cls, const char* text, DWORD style, int id, int y) {
    // Creates a visible child at x 10 and the given y, 120 by 24. The control id travels in the
    // menu argument, as child windows take it. The caller gets a raw handle to subclass or to
    // leave without an object.
    return ::CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, 10, y, 120, 24, parent->m_hWnd,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleA(nullptr),
                             nullptr);
}
}  // namespace

TEST(Reflection, StaticClickAndColourRequestReachTheLabelObject) {
    auto* frame = MakeFrame<CParentFrame>(nullptr);
    ASSERT_NE(frame, nullptr);
    frame->ShowWindow(SW_SHOWNOACTIVATE);
    CProbeLabel label;
    // Subclassing attaches the object, so reflection can find it from the child's handle.
    ASSERT_TRUE(label.SubclassWindow(MakeChild(frame, "STATIC", "Lien", SS_NOTIFY, IDC_PROBE_LABEL, 10)));

    // A real click on the static makes it send STN_CLICKED to its parent.
    label.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    label.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    EXPECT_EQ(label.m_clicks, 1);
    // A plain reflected row consumes the notification, unlike the _EX form the button uses.
    EXPECT_EQ(frame->m_labelClicks, 0) << "a plain reflected row consumes the notification";

    // Painting makes the static ask its parent for colours.
    label.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    // Painting may ask for colours more than once, hence at least one request.
    EXPECT_GE(label.m_colorRequests, 1);
    EXPECT_EQ(label.m_ctlType, static_cast<UINT>(CTLCOLOR_STATIC));
    CClientDC dc(&label);
    // Asks the parent directly, as the static itself would, with a DC of the label.
    LRESULT brush = frame->SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.m_hDC),
                                       reinterpret_cast<LPARAM>(label.m_hWnd));
    EXPECT_EQ(reinterpret_cast<HGDIOBJ>(brush), ::GetStockObject(NULL_BRUSH))
        << "the parent answers with the label's brush";
    frame->DestroyWindow();
    // The label's window is a child of the frame and dies with it. The framework then detaches the
    // stack object.
    EXPECT_EQ(label.m_hWnd, nullptr) << "the control's destruction detaches its object";
}

TEST(Reflection, ClickReachesParentUnlessTheButtonConsumesIt) {
    auto* frame = MakeFrame<CParentFrame>(nullptr);
    ASSERT_NE(frame, nullptr);
    CProbeButton button;
    ASSERT_TRUE(
        button.SubclassWindow(MakeChild(frame, "BUTTON", "Bouton", BS_PUSHBUTTON, IDC_PROBE_BUTTON, 40)));
    struct Case {
        BOOL consume;
        int parentAfter;
    } cases[] = {{FALSE, 1}, {TRUE, 1}, {FALSE, 2}};
    int reflected = 0;
    for (const Case& c : cases) {
        button.m_consume = c.consume;
        frame->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PROBE_BUTTON, BN_CLICKED),
                           reinterpret_cast<LPARAM>(button.m_hWnd));
        EXPECT_EQ(button.m_reflectedClicks, ++reflected);
        EXPECT_EQ(frame->m_buttonClicks, c.parentAfter) << "consume=" << c.consume;
    }
    // A control without an object of its own: the parent's row gets the click directly.
    HWND plain = MakeChild(frame, "BUTTON", "Autre", BS_PUSHBUTTON, IDC_PROBE_BUTTON, 70);
    // This handle has no object, so its click goes straight to the parent's row and the count
    // becomes 3.
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PROBE_BUTTON, BN_CLICKED), reinterpret_cast<LPARAM>(plain));
    EXPECT_EQ(frame->m_buttonClicks, 3);
    frame->DestroyWindow();
}

TEST(Reflection, OwnerDrawRequestReachesTheButtonsDrawItem) {
    auto* frame = MakeFrame<CParentFrame>(nullptr);
    ASSERT_NE(frame, nullptr);
    frame->ShowWindow(SW_SHOWNOACTIVATE);
    CProbeButton button;
    ASSERT_TRUE(
        button.SubclassWindow(MakeChild(frame, "BUTTON", "Dessin", BS_OWNERDRAW, IDC_PROBE_OWNERDRAW, 40)));
    // RDW_UPDATENOW paints at once, so WM_DRAWITEM reaches the parent and is reflected to DrawItem
    // before RedrawWindow returns.
    button.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    EXPECT_GE(button.m_draws, 1);
    EXPECT_EQ(button.m_lastDraw.hwndItem, button.m_hWnd);
    EXPECT_EQ(button.m_lastDraw.CtlType, static_cast<UINT>(ODT_BUTTON));
    frame->DestroyWindow();
}

namespace {
// Turns a double-click into a second press, as the icon button does, through the overridable
// default processing.
class CDoubleClickAsPress : public CButton {
public:
    std::vector<UINT> m_defaults;
    // Every message without a row comes here. A double-click is rewritten as a press before the
    // button's own procedure sees it, and each message passed on is recorded.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_LBUTTONDBLCLK) message = WM_LBUTTONDOWN;
        m_defaults.push_back(message);
        return CButton::DefWindowProc(message, wParam, lParam);
    }
};
}  // namespace

TEST(Wnd, UnhandledMessagesGoThroughTheOverridableDefaultProcessing) {
    auto* frame = MakeFrame<CParentFrame>(nullptr);
    ASSERT_NE(frame, nullptr);
    CDoubleClickAsPress button;
    ASSERT_TRUE(button.SubclassWindow(MakeChild(frame, "BUTTON", "B", BS_PUSHBUTTON, IDC_PROBE_BUTTON, 10)));
    // Down, up, double-click, up: the sequence a real double-click produces.
    button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    button.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    button.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(2, 2));
    button.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    std::vector<UINT> presses;
    for (UINT m : button.m_defaults)
        if (m == WM_LBUTTONDOWN || m == WM_LBUTTONDBLCLK) presses.push_back(m);
    EXPECT_EQ(presses, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDOWN}));
    // Each press followed by a release makes the button send BN_CLICKED, and each one reaches
    // CParentFrame's row.
    EXPECT_EQ(frame->m_buttonClicks, 2) << "the button's own procedure saw two presses: two clicks";
    frame->DestroyWindow();
}

TEST(Wnd, AttachDetachAndTemporaryWrappers) {
    auto* frame = MakeFrame<CProbeFrame>(nullptr);
    ASSERT_NE(frame, nullptr);
    HWND child = MakeChild(frame, "STATIC", "x", 0, 77, 10);
    // A handle without a permanent object gets a temporary wrapper, and every lookup returns that
    // same wrapper until DeleteTempMap.
    CWnd* temp = CWnd::FromHandle(child);
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(CWnd::FromHandle(child), temp);
    EXPECT_EQ(CWnd::FromHandlePermanent(child), nullptr);
    // GetDlgItem finds the child by id 77 and yields the same temporary wrapper.
    EXPECT_EQ(CWnd::FromHandle(::GetDlgItem(frame->m_hWnd, 77)), temp);

    CStatic attached;
    EXPECT_TRUE(attached.Attach(child));
    // The temporary CStatic fails because attached already holds the handle.
    EXPECT_FALSE(CStatic().Attach(child)) << "one object per handle";
    EXPECT_EQ(CWnd::FromHandlePermanent(child), &attached);
    // Detach hands the handle back and removes it from the permanent map, leaving the window
    // alive.
    EXPECT_EQ(attached.Detach(), child);
    EXPECT_EQ(CWnd::FromHandlePermanent(child), nullptr);
    // temp is freed here and is not used afterwards.
    CWnd::DeleteTempMap();
    EXPECT_TRUE(::IsWindow(child)) << "temporary wrappers never destroy their window";

    // A frame with no parent frame is its own top-level frame.
    EXPECT_EQ(frame->GetTopLevelFrame(), frame);
    CStatic sub;
    ASSERT_TRUE(sub.SubclassWindow(child));
    EXPECT_EQ(sub.GetTopLevelFrame(), frame);
    EXPECT_EQ(sub.GetParentFrame(), frame);
    frame->DestroyWindow();
}

namespace {
// What another thread sees of the framework's per-thread records.
struct OtherThreadView {
    HWND frame;
    CWnd* attachedThere = nullptr;
    const MSG* record = nullptr;
    UINT recordMessage = 0;
    CWnd* wrapper = nullptr;

    // Runs on the new thread and stores every lookup in the view, which the test reads only after
    // the thread has ended. The thread frees its own temporary wrappers before returning, so
    // wrapper is only compared as a pointer.
    static DWORD WINAPI Run(void* p) {
        auto* view = static_cast<OtherThreadView*>(p);
        view->attachedThere = CWnd::FromHandlePermanent(view->frame);
        view->record = AfxGetCurrentMessage();
        view->recordMessage = view->record->message;
        view->wrapper = CWnd::FromHandle(view->frame);
        CWnd::DeleteTempMap();
        return 0;
    }
};
}  // namespace

TEST(Wnd, HandleMapAndCurrentMessageAreThreadsOwn) {
    auto* frame = MakeFrame<CProbeFrame>(nullptr);
    ASSERT_NE(frame, nullptr);
    CCurrentMessageScope keep;
    // Fills this thread's record, so that an empty record on the other thread stands apart from
    // it.
    AfxSetCurrentMessage(frame->m_hWnd, kProbeMessageA, 1, 2);

    OtherThreadView view{frame->m_hWnd};
    HANDLE thread = ::CreateThread(nullptr, 0, &OtherThreadView::Run, &view, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    // Waits up to five seconds, so a test that hangs fails instead of blocking.
    EXPECT_EQ(::WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    ::CloseHandle(thread);

    EXPECT_EQ(view.attachedThere, nullptr) << "the frame is attached on this thread only";
    EXPECT_NE(view.wrapper, nullptr);
    EXPECT_NE(view.wrapper, frame) << "the other thread gets a wrapper of its own";
    EXPECT_NE(view.record, AfxGetCurrentMessage());
    EXPECT_EQ(view.recordMessage, 0u) << "a new thread starts with an empty record";
    EXPECT_EQ(AfxGetCurrentMessage()->message, static_cast<UINT>(kProbeMessageA));
    EXPECT_EQ(CWnd::FromHandlePermanent(frame->m_hWnd), frame);
    frame->DestroyWindow();
}

TEST(Menu, LoadsSubmenusDefaultsAndOwnsOnlyWhatItLoaded) {
    HMENU loaded = nullptr;
    HMENU popup = nullptr;
    {
        CMenu menu;
        // This CMenu owns the menu it loaded.
        ASSERT_TRUE(menu.LoadMenu(IDR_PROBE_MENU));
        loaded = menu.GetSafeHmenu();
        {
            // The returned CMenu only borrows the popup, so leaving this scope must not destroy
            // it.
            CMenu sub = menu.GetSubMenu(0);
            ASSERT_NE(sub.m_hMenu, nullptr);
            popup = sub.m_hMenu;
            EXPECT_EQ(sub.GetMenuItemID(0), static_cast<UINT>(ID_PROBE_FIRST));
            EXPECT_EQ(sub.GetMenuItemID(4), static_cast<UINT>(ID_APP_EXIT));
            // Sets the default by position. Both queries then report the same item, by its
            // position 2 and by its id.
            EXPECT_TRUE(sub.SetDefaultItem(2, TRUE));
            EXPECT_EQ(::GetMenuDefaultItem(sub.m_hMenu, TRUE, 0), 2u);
            EXPECT_EQ(::GetMenuDefaultItem(sub.m_hMenu, FALSE, 0), static_cast<UINT>(ID_PROBE_DEFAULT));
        }
        EXPECT_TRUE(::IsMenu(popup)) << "a borrowed submenu survives its CMenu";
        // Position 3 is a separator, and position 9 is beyond the bar's items.
        EXPECT_EQ(menu.GetSubMenu(3).m_hMenu, nullptr) << "a separator has no submenu";
        EXPECT_EQ(menu.GetSubMenu(9).m_hMenu, nullptr);

        // Moving hands over ownership: the source is left empty and the target holds the loaded
        // menu.
        CMenu moved(std::move(menu));
        EXPECT_EQ(menu.GetSafeHmenu(), nullptr);
        EXPECT_EQ(moved.GetSafeHmenu(), loaded);
        // A CMenu that already holds a menu refuses to load another.
        EXPECT_FALSE(moved.LoadMenu(IDR_PROBE_MENU)) << "one menu per object";
    }
    // Leaving the scope destroyed moved, the owner. The emptied source had nothing left to
    // destroy.
    EXPECT_FALSE(::IsMenu(loaded)) << "the owning CMenu destroys its menu";
    CMenu missing;
    // The test resources define no menu with this id, so the load fails and the object stays
    // empty.
    EXPECT_FALSE(missing.LoadMenu(4711));
    EXPECT_EQ(missing.GetSubMenu(0).m_hMenu, nullptr);
}
