// The About box from the program's own template 138 under Wine: its labels bound, fitted and
// given their URLs, its closing keys, its links opening through the label's opener, and repeated
// showings that leave nothing behind.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "framework/ObjectTally.h"
#include "res/resource.h"
#include "tests/support/ControlText.h"
#include "tests/support/DialogScript.h"
#include "tests/support/ScreenDpi.h"
#include "tests/widgets/LinkTestSupport.h"
#include "widgets/AboutDialog.h"
#include "widgets/LinkLabel.h"
#include "widgets/LinkUrls.h"

namespace {

const char kAboutTitle[] = "A propos de Vesparo! V2.00";

// Runs `scenario` on the About box once it is shown; the scenario closes the box.
INT_PTR ShowAbout(CAboutDialog& about, const std::function<void(HWND)>& scenario) {
    return RunDialogScript(
        about, [&] { return about.DoModal(); }, scenario, ScriptEnd::ScriptCloses);
}

struct AboutLink {
    int id;
    const char* text;
    const char* url;
    int left, width;  // in dialog units, as the template places the control
};
const AboutLink kLinks[] = {
    {IDC_AUTHOR_MAIL_LINK, "L'\xE9quipe Vesparo!", AuthorMailUrl, 142, 59},
    {IDC_PRODUCT_LINK, "Home Page Vesparo!", ProductHomePageUrl, 137, 64},
    {IDC_ASSOCIATION_LINK,
     "D\xE9"
     "couvrez l'association AUDE.",
     AssociationHomePageUrl, 101, 102},
    {IDC_OBSERVATORY_LINK, "Home Page Tanchelle", ObservatoryHomePageUrl, 57, 144},
};

class AboutDialogTest : public ::testing::Test {
protected:
    void SetUp() override { StartedTestApp(); }

    FakeOpener m_opener;
    HelpProgramFolder m_noHelpProgram{HelpProgramFolder::None};
};

TEST_F(AboutDialogTest, LabelsKeepTheirRightEdgesShowTheirUrlsAndTheIconFitsTheSystemDpi) {
    CAboutDialog about;
    ShowAbout(about, [](HWND box) {
        char caption[64] = "";
        ::GetWindowTextA(box, caption, sizeof caption);
        EXPECT_STREQ(caption, kAboutTitle);
        EXPECT_EQ(::GetFocus(), ::GetDlgItem(box, IDOK));
        EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(box, IDOK)));
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(box, IDCANCEL)));

        for (const AboutLink& link : kLinks) {
            const HWND label = ::GetDlgItem(box, link.id);
            ASSERT_NE(label, nullptr) << link.id;
            CWnd* object = CWnd::FromHandlePermanent(label);
            ASSERT_NE(object, nullptr) << link.id << " is not attached";
            EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(CLinkLabel))) << link.id;
            EXPECT_EQ(ControlText(box, link.id), link.text);
            EXPECT_EQ(TipTextOf(label), link.url) << link.id;
            const DWORD style = static_cast<DWORD>(::GetWindowLongA(label, GWL_STYLE));
            EXPECT_EQ(style & SS_TYPEMASK, static_cast<DWORD>(SS_RIGHT)) << link.id;
            EXPECT_TRUE(style & SS_NOTIFY) << link.id;
            EXPECT_TRUE(style & WS_GROUP) << link.id;

            // The dialog manager places the control at its left edge plus its width, both in pixels.
            RECT placed{link.left, 0, link.width, 0};
            ::MapDialogRect(box, &placed);
            const RECT fitted = RectInParent(label);
            EXPECT_EQ(fitted.right, placed.left + placed.right) << link.id << ": the right edge moved";
            HDC dc = ::GetDC(label);
            LOGFONTA description{};
            ::GetObjectA(reinterpret_cast<HFONT>(::SendMessageA(box, WM_GETFONT, 0, 0)), sizeof description,
                         &description);
            description.lfUnderline = TRUE;
            HFONT underlined = ::CreateFontIndirectA(&description);
            HGDIOBJ previous = ::SelectObject(dc, underlined);
            SIZE extent{};
            ::GetTextExtentPoint32A(dc, link.text, lstrlenA(link.text), &extent);
            ::SelectObject(dc, previous);
            ::DeleteObject(underlined);
            ::ReleaseDC(label, dc);
            EXPECT_EQ(fitted.right - fitted.left, extent.cx) << link.id << ": not as wide as its text";
            EXPECT_EQ(fitted.bottom - fitted.top, extent.cy) << link.id;
        }

        // The icon and the first paragraph.
        HWND icon = nullptr;
        for (HWND child = ::GetWindow(box, GW_CHILD); child != nullptr;
             child = ::GetWindow(child, GW_HWNDNEXT)) {
            if ((::GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) icon = child;
        }
        ASSERT_NE(icon, nullptr);
        // The icon control loads the program's icon at the system's large-icon size.
        const screen_dpi::IconShape shape =
            screen_dpi::ShapeOf(reinterpret_cast<HICON>(::SendMessageA(icon, STM_GETICON, 0, 0)));
        EXPECT_EQ(shape.width, screen_dpi::Scaled(32)) << "no application icon shown, or not at its size";
        EXPECT_EQ(shape.height, screen_dpi::Scaled(32));
        EXPECT_EQ(shape.bitsPerPixel, 32);
        char text[256] = "";
        ::GetWindowTextA(::GetWindow(icon, GW_HWNDNEXT), text, sizeof text);
        EXPECT_EQ(std::string(text).rfind("Vesparo! r\xE9soud vos probl\xE8mes de conversion", 0), 0u)
            << text;
        ::PostMessageA(box, WM_COMMAND, IDOK, 0);
    });
}

TEST_F(AboutDialogTest, EscapeAndTheCloseBoxCloseItAlthoughCancelIsHidden) {
    struct Case {
        const char* name;
        std::function<void(HWND)> close;
        INT_PTR expected;
    } cases[] = {
        {"Escape", [](HWND box) { ::PostMessageA(::GetDlgItem(box, IDOK), WM_KEYDOWN, VK_ESCAPE, 0); },
         IDCANCEL},
        {"close box", [](HWND box) { ::PostMessageA(box, WM_SYSCOMMAND, SC_CLOSE, 0); }, IDCANCEL},
        {"WM_CLOSE", [](HWND box) { ::PostMessageA(box, WM_CLOSE, 0, 0); }, IDCANCEL},
        {"OK", [](HWND box) { ::PostMessageA(::GetDlgItem(box, IDOK), BM_CLICK, 0, 0); }, IDOK},
        {"Enter", [](HWND box) { ::PostMessageA(::GetDlgItem(box, IDOK), WM_KEYDOWN, VK_RETURN, 0); }, IDOK},
    };
    for (const Case& c : cases) {
        CAboutDialog about;
        EXPECT_EQ(ShowAbout(about, c.close), c.expected) << c.name;
        EXPECT_EQ(about.m_hWnd, nullptr) << c.name;
    }
}

TEST_F(AboutDialogTest, EachLinkOpensItsOwnUrlTheAuthorsAMessageToTheAuthor) {
    CAboutDialog about;
    ShowAbout(about, [](HWND box) {
        for (const AboutLink& link : kLinks) {
            const HWND label = ::GetDlgItem(box, link.id);
            ::SendMessageA(label, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
            ::SendMessageA(label, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
            ASSERT_FALSE(FakeOpener::s_shellRequests.empty()) << link.id;
            EXPECT_EQ(FakeOpener::s_shellRequests.back().file, link.url) << link.id;
            EXPECT_EQ(ColoursOf(label).text, RGB(85, 26, 139)) << link.id << ": not shown as visited";
        }
        EXPECT_EQ(FakeOpener::s_shellRequests.size(), 4u);
        EXPECT_EQ(FakeOpener::s_shellRequests[0].file, "mailto:auteur@example.org");
        ::PostMessageA(box, WM_COMMAND, IDOK, 0);
    });
}

TEST_F(AboutDialogTest, TenShowingsStartUnvisitedAndLeaveNoObjectNorTimerBehind) {
    HelpProgramFolder planted(HelpProgramFolder::Planted);  // so that each label copies a cursor
    const long objects = AfxTallyLive(TalliedKind::GdiObject);
    const long contexts = AfxTallyLive(TalliedKind::DeviceContext);
    const long cursors = AfxTallyLive(TalliedKind::IconOrCursor);
    LastMessageWatch::Reset();
    for (int showing = 0; showing < 10; ++showing) {
        // Away from the box, and the mouse input of the last showing handled, so that the new box
        // does not open hovered.
        ::SetCursorPos(0, 0);
        PumpFor(50, PumpStyle::AsFrameworkLoop);
        CAboutDialog about;
        ShowAbout(about, [&](HWND box) {
            EXPECT_EQ(AfxTallyLive(TalliedKind::IconOrCursor), cursors + 4) << "one hand cursor per label";
            for (const AboutLink& link : kLinks) {
                EXPECT_EQ(ColoursOf(::GetDlgItem(box, link.id)).text, RGB(0, 0, 238))
                    << link.id << ": a new box starts unvisited (showing " << showing << ")";
            }
            for (const AboutLink& link : kLinks) {
                const HWND label = ::GetDlgItem(box, link.id);
                LastMessageWatch::Watch(label);
                // Over each label in turn; the box closes while the pointer is on the last one.
                const POINT centre = ScreenCentreOf(label);
                ::SetCursorPos(centre.x, centre.y);
                ::SendMessageA(label, WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
                ::SendMessageA(label, WM_SETCURSOR, reinterpret_cast<WPARAM>(label),
                               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
            }
            ::SendMessageA(::GetDlgItem(box, IDC_PRODUCT_LINK), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
            ::PostMessageA(box, WM_COMMAND, IDOK, 0);
        });
    }
    ::SetCursorPos(0, 0);
    EXPECT_EQ(LastMessageWatch::s_windowsSeen, 40);
    EXPECT_EQ(LastMessageWatch::s_timersAlive, 0) << "hover timers outlived their labels";
    EXPECT_EQ(AfxTallyLive(TalliedKind::GdiObject), objects);
    EXPECT_EQ(AfxTallyLive(TalliedKind::DeviceContext), contexts);
    EXPECT_EQ(AfxTallyLive(TalliedKind::IconOrCursor), cursors);
    EXPECT_EQ(FakeOpener::s_shellRequests.size(), 10u);
}

// Busy blocks in all of the process's heaps.
long BusyHeapBlocks() {
    HANDLE heaps[64];
    const DWORD count = ::GetProcessHeaps(64, heaps);
    long busy = 0;
    for (DWORD k = 0; k < count && k < 64; ++k) {
        PROCESS_HEAP_ENTRY entry{};
        ::HeapLock(heaps[k]);
        while (::HeapWalk(heaps[k], &entry)) {
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) ++busy;
        }
        ::HeapUnlock(heaps[k]);
    }
    return busy;
}

// The box has six text labels: with the version-6 static of Wine, each kept a font record after
// its window was gone, six blocks per showing. Repeated showings must leave the heaps as they were,
// but for a few blocks of Wine's own caches.
TEST_F(AboutDialogTest, ShowingsLeaveNoHeapBlockBehind) {
    auto showOnce = [] {
        CAboutDialog about;
        ShowAbout(about, [](HWND box) { ::PostMessageA(box, WM_COMMAND, IDOK, 0); });
    };
    for (int showing = 0; showing < 5; ++showing) showOnce();
    const long before = BusyHeapBlocks();
    constexpr int kShowings = 30;
    for (int showing = 0; showing < kShowings; ++showing) showOnce();
    EXPECT_LT(BusyHeapBlocks() - before, kShowings) << "blocks left behind by " << kShowings << " showings";
}

}  // namespace
