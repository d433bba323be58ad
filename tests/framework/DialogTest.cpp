// Dialogs from templates: the modal loop, nesting, owners, keyboard ending, data exchange and
// the controls attached through it.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "Button.h"
#include "ComboBox.h"
#include "CommonControls.h"
#include "DataExchange.h"
#include "Dialog.h"
#include "Edit.h"
#include "FrameWnd.h"
#include "Static.h"
#include "TestResources.h"
#include "ToolTipCtrl.h"
#include "WinApp.h"
#include "tests/support/ControlText.h"
#include "tests/support/Pump.h"

namespace {

constexpr UINT kProbePostedMessage = WM_APP + 10;
constexpr UINT kProbeRunDialogMessage = WM_APP + 11;
constexpr UINT_PTR kEndTimer = 50;
constexpr UINT_PTR kStepTimer = 51;

// A hidden window standing for the program's hidden frame: it counts what reaches it, and can
// run a dialog from inside a sent message.
class CBystander : public CFrameWnd {
public:
    int m_ticks = 0;
    int m_posted = 0;
    std::function<LRESULT()> m_onRunDialog;

protected:
    void OnTimer(UINT_PTR) { ++m_ticks; }
    LRESULT OnPosted(WPARAM, LPARAM) {
        ++m_posted;
        return 0;
    }
    LRESULT OnRunDialog(WPARAM, LPARAM) { return m_onRunDialog ? m_onRunDialog() : 0; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CBystander, CFrameWnd)
    ON_WM_TIMER()
    ON_MESSAGE(kProbePostedMessage, &CBystander::OnPosted)
    ON_MESSAGE(kProbeRunDialogMessage, &CBystander::OnRunDialog)
END_MESSAGE_MAP()

CBystander* MakeBystander() {
    auto* wnd = new CBystander;
    return wnd->Create(nullptr, "T\xE9moin") ? wnd : nullptr;
}

class CProbeEdit : public CEdit {
public:
    int m_preSubclass = 0;
    HWND m_handleAtPreSubclass = nullptr;
    void PreSubclassWindow() override {
        ++m_preSubclass;
        m_handleAtPreSubclass = m_hWnd;
    }
};

class CRelayLabel : public CStatic {
public:
    int m_mouseMovesSeen = 0;
    BOOL PreTranslateMessage(MSG* msg) override {
        if (msg->message == WM_MOUSEMOVE && msg->hwnd == m_hWnd) ++m_mouseMovesSeen;
        return CStatic::PreTranslateMessage(msg);
    }
};

class CDrawnButton : public CButton {
public:
    int m_draws = 0;
    void DrawItem(LPDRAWITEMSTRUCT) override { ++m_draws; }
};

// The probe dialog. Each test fills in `onInit` and `onStep` (run at every tick of a 20 ms
// timer); the dialog ends by itself after `deadlineMs` with -2 so a failing test cannot hang.
class CProbeDialog : public CDialog {
public:
    explicit CProbeDialog(CWnd* parent = nullptr, UINT templateId = IDD_PROBE)
        : CDialog(templateId, parent) {}

    std::function<void(CProbeDialog&)> onInit;
    std::function<void(CProbeDialog&)> onStep;
    bool m_okDoesNothing = false;
    int m_okCalls = 0;
    int m_cancelCalls = 0;
    int m_exchanges = 0;
    int m_editChanges = 0;
    std::string m_editTextAtChange;
    int m_comboChanges = 0;
    DWORD m_deadlineMs = 4000;

    CProbeEdit m_edit;
    CRelayLabel m_label;
    CDrawnButton m_drawn;
    CComboBox m_combo;

    BOOL OnInitDialog() override {
        BOOL result = CDialog::OnInitDialog();
        SetTimer(kStepTimer, 20);
        SetTimer(kEndTimer, m_deadlineMs);
        if (onInit) onInit(*this);
        return result;
    }
    void OnOK() override {
        ++m_okCalls;
        if (!m_okDoesNothing) CDialog::OnOK();
    }
    void OnCancel() override {
        ++m_cancelCalls;
        CDialog::OnCancel();
    }

protected:
    void DoDataExchange(CDataExchange* dx) override {
        ++m_exchanges;
        if (m_nIDTemplate != IDD_PROBE) return;
        DDX_Control(dx, IDC_PROBE_EDIT, m_edit);
        DDX_Control(dx, IDC_PROBE_LABEL, m_label);
        DDX_Control(dx, IDC_PROBE_OWNERDRAW, m_drawn);
        DDX_Control(dx, IDC_PROBE_COMBO, m_combo);
    }
    void OnEditChange() {
        ++m_editChanges;
        char text[32];
        m_edit.GetWindowText(text, sizeof text);
        m_editTextAtChange = text;
    }
    void OnComboChange() { ++m_comboChanges; }
    void OnTimer(UINT_PTR id) {
        if (id == kEndTimer) EndDialog(-2);
        else if (id == kStepTimer && onStep) onStep(*this);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CProbeDialog, CDialog)
    ON_WM_TIMER()
    ON_EN_CHANGE(IDC_PROBE_EDIT, &CProbeDialog::OnEditChange)
    ON_CBN_SELCHANGE(IDC_PROBE_COMBO, &CProbeDialog::OnComboChange)
END_MESSAGE_MAP()

}  // namespace

TEST(Dialog, InitAttachesControlsAndProgramTextRaisesChange) {
    CProbeDialog dlg;
    bool checked = false;
    dlg.onInit = [&](CProbeDialog& d) {
        EXPECT_EQ(d.m_exchanges, 1);
        EXPECT_EQ(d.m_edit.m_preSubclass, 1);
        EXPECT_NE(d.m_edit.m_handleAtPreSubclass, nullptr) << "PreSubclassWindow sees the handle";
        EXPECT_EQ(d.m_edit.m_hWnd, ::GetDlgItem(d.m_hWnd, IDC_PROBE_EDIT));
        EXPECT_EQ(CWnd::FromHandlePermanent(d.m_label.m_hWnd), &d.m_label);
        // The change handler runs when the program itself sets the text.
        d.m_edit.SetWindowText("2451545");
        EXPECT_EQ(d.m_editChanges, 1);
        EXPECT_EQ(d.m_editTextAtChange, "2451545");
        // A selection made by the program is no change event.
        EXPECT_EQ(d.m_combo.AddString("Pas de filtre"), 0);
        EXPECT_EQ(d.m_combo.AddString("Filtre R"), 1);
        EXPECT_EQ(d.m_combo.SetCurSel(1), 1);
        EXPECT_EQ(d.m_combo.GetCurSel(), 1);
        EXPECT_EQ(d.m_comboChanges, 0);
        char entry[16] = "";
        ASSERT_EQ(::SendMessageA(d.m_combo.m_hWnd, CB_GETLBTEXTLEN, 1, 0), 8);
        ::SendMessageA(d.m_combo.m_hWnd, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(entry));
        EXPECT_STREQ(entry, "Filtre R");
        // The label's template text arrives as code page 1252 bytes.
        char label[16];
        d.m_label.GetWindowText(label, sizeof label);
        EXPECT_STREQ(label, "\xC9tiquette");
        checked = true;
    };
    dlg.onStep = [](CProbeDialog& d) {
        if (d.m_drawn.m_draws > 0) d.EndDialog(IDOK);  // the dialog has painted its owner-drawn button
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(checked);
    EXPECT_GE(dlg.m_drawn.m_draws, 1) << "WM_DRAWITEM is reflected to the attached button";
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    EXPECT_EQ(dlg.m_edit.m_hWnd, nullptr) << "controls are detached with their window";

    // The same object opens again, attaching its members anew.
    dlg.onInit = nullptr;
    dlg.onStep = [](CProbeDialog& d) { d.EndDialog(IDCANCEL); };
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.m_edit.m_preSubclass, 2);
}

TEST(Dialog, ModalLoopShowsQueuedMessagesToTheControlObjectFirst) {
    CProbeDialog dlg;
    dlg.onInit = [](CProbeDialog& d) { ::PostMessageA(d.m_label.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(1, 1)); };
    dlg.onStep = [](CProbeDialog& d) {
        if (d.m_label.m_mouseMovesSeen > 0) d.EndDialog(IDOK);
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_label.m_mouseMovesSeen, 1);
}

TEST(Dialog, EnterEscapeAndCloseBoxReachOnOkAndOnCancel) {
    struct Case {
        const char* name;
        UINT message;
        WPARAM key;
        bool okDoesNothing;
        INT_PTR expected;
        int okCalls, cancelCalls;
    } cases[] = {
        {"Enter", WM_KEYDOWN, VK_RETURN, false, IDOK, 1, 0},
        {"Escape", WM_KEYDOWN, VK_ESCAPE, false, IDCANCEL, 0, 1},
        {"close box", WM_CLOSE, 0, false, IDCANCEL, 0, 1},
        // An OnOK that does nothing keeps the dialog open; the deadline ends it.
        {"Enter ignored", WM_KEYDOWN, VK_RETURN, true, -2, 1, 0},
    };
    for (const Case& c : cases) {
        CProbeDialog dlg;
        dlg.m_okDoesNothing = c.okDoesNothing;
        dlg.m_deadlineMs = 600;
        dlg.onInit = [&](CProbeDialog& d) {
            HWND target = c.message == WM_CLOSE ? d.m_hWnd : d.m_edit.m_hWnd;
            ::PostMessageA(target, c.message, c.key, 0);
        };
        EXPECT_EQ(dlg.DoModal(), c.expected) << c.name;
        EXPECT_EQ(dlg.m_okCalls, c.okCalls) << c.name;
        EXPECT_EQ(dlg.m_cancelCalls, c.cancelCalls) << c.name;
    }
}

TEST(Dialog, ModalLoopServesOtherWindowsAndNestsASecondDialog) {
    CBystander* other = MakeBystander();
    ASSERT_NE(other, nullptr);
    CProbeDialog outer;
    INT_PTR innerResult = 0;
    bool innerStarted = false;  // the outer timer keeps ticking while the inner dialog runs
    bool outerDisabledDuringInner = false;
    int postedSeenInsideInner = 0;
    outer.onInit = [&](CProbeDialog&) {
        other->SetTimer(1, 10);
        ::PostMessageA(other->m_hWnd, kProbePostedMessage, 0, 0);
    };
    outer.onStep = [&](CProbeDialog& d) {
        if (other->m_ticks < 2 || other->m_posted < 1 || innerStarted) return;
        innerStarted = true;
        other->KillTimer(1);
        // A second modal dialog from inside the first one's loop, owned by the first.
        CProbeDialog inner(&d, IDD_SECOND);
        inner.onInit = [&](CProbeDialog&) {
            outerDisabledDuringInner = !::IsWindowEnabled(d.m_hWnd);
            ::PostMessageA(other->m_hWnd, kProbePostedMessage, 0, 0);
        };
        inner.onStep = [&](CProbeDialog& i) {
            if (other->m_posted >= 2) {
                postedSeenInsideInner = other->m_posted;
                i.EndDialog(77);
            }
        };
        innerResult = inner.DoModal();
        EXPECT_TRUE(::IsWindowEnabled(d.m_hWnd)) << "the owner is enabled again when the inner dialog ends";
        d.EndDialog(IDOK);
    };
    EXPECT_EQ(outer.DoModal(), IDOK);
    EXPECT_GE(other->m_ticks, 2) << "timers of other windows run inside the modal loop";
    EXPECT_EQ(innerResult, 77);
    EXPECT_TRUE(outerDisabledDuringInner);
    EXPECT_EQ(postedSeenInsideInner, 2) << "the nested loop dispatches posted messages too";
    other->DestroyWindow();
}

TEST(Dialog, AnEndedDialogIsHiddenAndDeafAtOnceWhileAnInnerLoopStillRuns) {
    CBystander* other = MakeBystander();
    ASSERT_NE(other, nullptr);
    CProbeDialog outer;
    bool innerRan = false;
    bool outerVisibleAfterEnd = true, outerContinuesAfterEnd = true;
    int okCallsAfterEnd = -1;
    INT_PTR innerResult = 0;
    outer.onStep = [&](CProbeDialog& d) {
        if (innerRan) return;
        innerRan = true;
        // The inner dialog stands for one opened from the tray while this one is open; this
        // one is then ended from inside the inner loop (Escape in it, or the program quitting).
        CProbeDialog inner(other, IDD_SECOND);
        inner.onInit = [&](CProbeDialog& i) {
            d.EndDialog(IDCANCEL);
            outerVisibleAfterEnd = ::IsWindowVisible(d.m_hWnd) != FALSE;
            outerContinuesAfterEnd = d.ContinueModal() != FALSE;
            // Keyboard input aimed at the ended dialog is swallowed: Enter reaches no OnOK.
            ::PostMessageA(d.m_edit.m_hWnd, WM_KEYDOWN, VK_RETURN, 0);
            ::PostMessageA(i.m_hWnd, WM_USER, 0, 0);
        };
        inner.onStep = [&](CProbeDialog& i) {
            okCallsAfterEnd = d.m_okCalls;
            i.EndDialog(5);
        };
        innerResult = inner.DoModal();
    };
    EXPECT_EQ(outer.DoModal(), IDCANCEL);
    EXPECT_TRUE(innerRan);
    EXPECT_EQ(innerResult, 5);
    EXPECT_FALSE(outerVisibleAfterEnd) << "hidden at once, not when the inner loop returns";
    EXPECT_FALSE(outerContinuesAfterEnd);
    EXPECT_EQ(okCallsAfterEnd, 0);
    EXPECT_EQ(outer.m_hWnd, nullptr) << "destroyed once its own loop saw the end";
    other->DestroyWindow();
}

TEST(Dialog, RunsFromInsideASentMessageAndLeavesAHiddenOwnerAlone) {
    CBystander* hidden = MakeBystander();
    ASSERT_NE(hidden, nullptr);
    bool ownerEnabledInside = false;
    HWND ownerInside = nullptr;
    hidden->m_onRunDialog = [&]() -> LRESULT {
        CProbeDialog dlg(hidden);
        dlg.onInit = [&](CProbeDialog& d) {
            ownerEnabledInside = ::IsWindowEnabled(hidden->m_hWnd) != FALSE;
            ownerInside = ::GetWindow(d.m_hWnd, GW_OWNER);
            ::PostMessageA(hidden->m_hWnd, kProbePostedMessage, 0, 0);
        };
        dlg.onStep = [&](CProbeDialog& d) {
            if (hidden->m_posted > 0) d.EndDialog(IDOK);
        };
        return dlg.DoModal();
    };
    EXPECT_EQ(hidden->SendMessage(kProbeRunDialogMessage), IDOK);
    EXPECT_EQ(ownerInside, hidden->m_hWnd);
    EXPECT_TRUE(ownerEnabledInside) << "an invisible owner is not disabled";
    EXPECT_EQ(hidden->m_posted, 1) << "the hidden owner keeps getting its messages";
    hidden->DestroyWindow();
}

TEST(Dialog, WithoutParentTheActiveWindowOwnsIt) {
    CProbeDialog first;
    HWND firstWindow = nullptr;
    HWND ownerOfSecond = nullptr;
    first.onStep = [&](CProbeDialog& d) {
        if (::GetActiveWindow() != d.m_hWnd) return;  // wait until the first dialog is active
        firstWindow = d.m_hWnd;
        CProbeDialog second(nullptr, IDD_SECOND);
        second.onInit = [&](CProbeDialog& s) {
            ownerOfSecond = ::GetWindow(s.m_hWnd, GW_OWNER);
            s.EndDialog(IDOK);
        };
        second.DoModal();
        d.EndDialog(IDOK);
    };
    EXPECT_EQ(first.DoModal(), IDOK);
    // (Both handles were noted while the windows existed.)
    ASSERT_NE(firstWindow, nullptr) << "the first dialog never became active";
    EXPECT_EQ(ownerOfSecond, firstWindow);
}

TEST(Dialog, QuitMessageEndsTheLoopAndIsPostedAgain) {
    CProbeDialog dlg;
    dlg.onInit = [](CProbeDialog&) { ::PostQuitMessage(3); };
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    EXPECT_EQ(TakeQuitMessage(), 3) << "the enclosing loop must still see the quit request";
}

TEST(Dialog, MissingTemplateFailsWithoutShowingAnything) {
    CProbeDialog dlg(nullptr, 4711);
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_EQ(dlg.m_hWnd, nullptr);
}

// Nothing imports the common controls library: the first dialog loads it before its window is
// made (ctest runs each test in a process of its own, so this one starts without it).
TEST(Dialog, FirstOpeningLoadsTheCommonControlsBeforeItsWindowIsMade) {
    if (::GetModuleHandleA("comctl32.dll") != nullptr)
        GTEST_SKIP() << "an earlier test of this process loaded the library already";
    CProbeDialog dlg;
    bool loadedAtInit = false, tooltipClassAtInit = false;
    dlg.onInit = [&](CProbeDialog& d) {
        loadedAtInit = ::GetModuleHandleA("comctl32.dll") != nullptr;
        WNDCLASSA tooltipClass;
        tooltipClassAtInit = ::GetClassInfoA(nullptr, TOOLTIPS_CLASSA, &tooltipClass) != FALSE;
        d.EndDialog(IDOK);
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(loadedAtInit);
    EXPECT_TRUE(tooltipClassAtInit);
    EXPECT_TRUE(AfxInitCommonControls()) << "later calls give the first outcome";
}

TEST(ToolTipCtrl, HoldsOneToolWhoseTextCanChange) {
    CProbeDialog dlg;
    dlg.onInit = [](CProbeDialog& d) {
        CToolTipCtrl tip;
        ASSERT_TRUE(tip.Create(&d.m_label));
        EXPECT_TRUE(tip.AddTool(&d.m_label, "http://a.example/", nullptr, 1));
        EXPECT_EQ(::SendMessageA(tip.m_hWnd, TTM_GETTOOLCOUNT, 0, 0), 1);
        EXPECT_EQ(ToolTipText(tip.m_hWnd, d.m_label.m_hWnd, 1), "http://a.example/");
        tip.UpdateTipText("mailto:", &d.m_label, 1);
        EXPECT_EQ(ToolTipText(tip.m_hWnd, d.m_label.m_hWnd, 1), "mailto:");
        // (Relaying the pointer's moves, which makes the tip appear, is tested through the
        // hyperlink label, the one control that relays them.)
        d.EndDialog(IDOK);
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
}
