// The application object with the program's own static objects, started in-process as the
// framework's WinMain would (with a recording shell): the title, the hidden frame in the tray,
// "Quitter" ending the message loop with code 0 (and COM, which a link started, with it), an icon
// the shell never takes ending the program through WinMain with code 1, and the About command
// opening one box at a time.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/WinApp.h"
#include "res/resource.h"
#include "shell/MainFrame.h"
#include "tests/shell/ShellRecorder.h"
#include "tests/support/ModalWatcher.h"
#include "tests/support/SeamRestore.h"
#include "widgets/LinkLabel.h"

namespace {

CWinApp* StartedApp() {
    CWinApp* app = AfxGetApp();
    if (app != nullptr) {
        static char noArguments[] = "";
        app->InitApplication(::GetModuleHandleA(nullptr), noArguments, SW_SHOWNORMAL);
    }
    return app;
}

// A system for the links that opens everything and counts COM's starts and ends.
struct CountingLinkSystem {
    static inline int s_starts = 0;
    static inline int s_ends = 0;
    static HINSTANCE WINAPI Open(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT) {
        return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(42));
    }
    static HRESULT WINAPI Start(LPVOID, DWORD) {
        ++s_starts;
        return S_OK;
    }
    static void WINAPI End() { ++s_ends; }
};

TEST(TrayAppTest, StartsHiddenInTheTrayAndQuitterEndsWithCodeZero) {
    ShellRecorder shell;
    SeamRestore links(g_linkLabelApi);
    g_linkLabelApi.pfnShellExecute = &CountingLinkSystem::Open;
    g_linkLabelApi.pfnCoInitializeEx = &CountingLinkSystem::Start;
    g_linkLabelApi.pfnCoUninitialize = &CountingLinkSystem::End;
    CWinApp* app = StartedApp();
    ASSERT_NE(app, nullptr);
    EXPECT_STREQ(app->m_pszAppName, "Vivariz");
    EXPECT_EQ(g_nTaskbarCreatedMsg, ::RegisterWindowMessageA("TaskbarCreated"));

    ASSERT_TRUE(app->InitInstance());
    ASSERT_NE(app->m_pMainWnd, nullptr);
    EXPECT_TRUE(app->m_pMainWnd->IsKindOf(RUNTIME_CLASS(CMainFrame)));
    const HWND frame = app->m_pMainWnd->GetSafeHwnd();
    EXPECT_FALSE(::IsWindowVisible(frame));
    char title[32] = {};
    ::GetWindowTextA(frame, title, sizeof(title));
    EXPECT_STREQ(title, "Vezuroru");
    ASSERT_EQ(ShellRecorder::s_requests.size(), 1u);
    EXPECT_EQ(ShellRecorder::s_requests[0].operation, static_cast<DWORD>(NIM_ADD));
    EXPECT_EQ(CountingLinkSystem::s_starts, 0) << "COM started at start-up";

    // A link opened during the run starts COM; "Quitter" ends it.
    EXPECT_EQ(CLinkLabel::OpenLink("https://vesparo.example.org/", SW_SHOW), 42);
    EXPECT_EQ(CountingLinkSystem::s_starts, 1);
    EXPECT_EQ(CountingLinkSystem::s_ends, 0);

    // "Quitter" as the popup menu delivers it: a command posted to the frame.
    ShellRecorder::s_requests.clear();
    ::PostMessageA(frame, WM_COMMAND, ID_APP_EXIT, 0);
    EXPECT_EQ(app->Run(), 0);
    EXPECT_FALSE(::IsWindow(frame));
    EXPECT_EQ(app->m_pMainWnd, nullptr);
    ASSERT_FALSE(ShellRecorder::s_requests.empty());
    EXPECT_EQ(ShellRecorder::s_requests.back().operation, static_cast<DWORD>(NIM_DELETE));
    EXPECT_EQ(ShellRecorder::s_requests.back().uFlags, 0u);
    EXPECT_EQ(CountingLinkSystem::s_ends, 1);
}

TEST(TrayAppTest, IconNeverTakenShowsOneBoxCaptionedWithTheTitleAndEndsWithCodeOne) {
    QuickStartupTries quick(3);
    ShellRecorder shell;
    shell.s_answer = FALSE;
    ASSERT_NE(AfxGetApp(), nullptr);

    MessageBoxCloser closer;
    static char noArguments[] = "";
    EXPECT_EQ(WinMain(::GetModuleHandleA(nullptr), nullptr, noArguments, SW_SHOWNORMAL), 1);
    EXPECT_EQ(AfxGetApp()->m_pMainWnd, nullptr);
    EXPECT_EQ(RequestsOf(NIM_ADD).size(), 1u + 3u);
    ASSERT_EQ(MessageBoxCloser::Seen().size(), 1u);
    EXPECT_EQ(MessageBoxCloser::Seen()[0].caption, "Vivariz");
    EXPECT_EQ(MessageBoxCloser::Seen()[0].text, "Failed to create tray icon");
    EXPECT_FALSE(ThreadHasWindowTitled("Vezuroru"));
}

// The visible About boxes of this thread.
int OpenAboutBoxes() {
    int count = 0;
    for (HWND box : ThreadWindowsOfClass("#32770")) {
        char title[64] = {};
        ::GetWindowTextA(box, title, sizeof(title));
        if (std::string(title) == "A propos de Vesparo! V2.00") ++count;
    }
    return count;
}

// From inside the About box's modal loop (a thread timer it dispatches): asks for the About box
// again as the tray menu would, notes the most boxes ever open at once, and closes them all.
struct SecondAboutRequest {
    static inline HWND s_frame;
    static inline bool s_asked;
    static inline int s_mostOpen;
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) {
        s_mostOpen = std::max(s_mostOpen, OpenAboutBoxes());
        if (OpenAboutBoxes() == 0) return;
        if (!s_asked) {
            s_asked = true;
            ::SendMessageA(s_frame, WM_COMMAND, ID_TRAY_ABOUT, 0);  // must return at once
            s_mostOpen = std::max(s_mostOpen, OpenAboutBoxes());
        }
        for (HWND box : ThreadWindowsOfClass("#32770")) ::PostMessageA(box, WM_COMMAND, IDOK, 0);
    }
};

TEST(TrayAppTest, AboutCommandOpensOneBoxAtATimeAndAgainOnceItClosed) {
    ShellRecorder shell;
    CWinApp* app = StartedApp();
    ASSERT_NE(app, nullptr);
    ASSERT_TRUE(app->InitInstance());
    SecondAboutRequest::s_frame = app->m_pMainWnd->GetSafeHwnd();
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 30, &SecondAboutRequest::OnTimer);
    for (int opening = 0; opening < 2; ++opening) {
        SecondAboutRequest::s_asked = false;
        SecondAboutRequest::s_mostOpen = 0;
        // The menu's command reaches the frame, which hands it to the application object.
        ::SendMessageA(SecondAboutRequest::s_frame, WM_COMMAND, ID_TRAY_ABOUT, 0);
        EXPECT_TRUE(SecondAboutRequest::s_asked) << "opening " << opening << ": no About box appeared";
        EXPECT_EQ(SecondAboutRequest::s_mostOpen, 1) << "opening " << opening;
        EXPECT_EQ(OpenAboutBoxes(), 0);
    }
    ::KillTimer(nullptr, timer);
    ::PostMessageA(SecondAboutRequest::s_frame, WM_COMMAND, ID_APP_EXIT, 0);
    EXPECT_EQ(app->Run(), 0);
}

}  // namespace
