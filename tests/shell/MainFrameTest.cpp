// The hidden frame with a recording shell: it creates the tray icon while it is being created
// (trying again for a while when the shell refuses it, as at log-on), hands the callback
// message to it, removes the icon when destroyed, and refuses its creation after one message
// box when the shell never takes the icon.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "res/resource.h"
#include "shell/MainFrame.h"
#include "tests/shell/ShellRecorder.h"
#include "tests/support/ModalWatcher.h"
#include "tests/support/ScreenDpi.h"

namespace {

constexpr time_t kNoon21Feb2000 = 951134400;

std::string TitleOf(HWND window) {
    char title[64] = {};
    ::GetWindowTextA(window, title, sizeof(title));
    return title;
}

TEST(MainFrameTest, LivesHiddenWithItsTrayIconAndRemovesItWhenDestroyed) {
    ShellRecorder shell;
    shell.s_now = kNoon21Feb2000;
    auto& requests = ShellRecorder::s_requests;

    CMainFrame* frame = new CMainFrame;  // deletes itself when its window is destroyed
    ASSERT_TRUE(frame->Create(nullptr, kMainFrameTitle, WS_OVERLAPPEDWINDOW));
    const HWND hwnd = frame->GetSafeHwnd();
    frame->ShowWindow(SW_HIDE);
    EXPECT_FALSE(::IsWindowVisible(hwnd));
    EXPECT_EQ(TitleOf(hwnd), "Vezuroru");

    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].operation, static_cast<DWORD>(NIM_ADD));
    EXPECT_EQ(requests[0].uFlags, kWholeRecordFlags);
    EXPECT_EQ(requests[0].hWnd, hwnd);
    EXPECT_EQ(requests[0].uID, static_cast<UINT>(IDR_TRAY_MENU));
    EXPECT_EQ(requests[0].uCallbackMessage, WM_TRAY_CALLBACK);
    EXPECT_EQ(requests[0].tip, "Vesparo!");
    EXPECT_NE(requests[0].hIcon, nullptr);

    // The callback message goes to the icon; another id is not the icon's business.
    requests.clear();
    EXPECT_EQ(::SendMessageA(hwnd, WM_TRAY_CALLBACK, IDR_TRAY_MENU, WM_MOUSEMOVE), 1);
    EXPECT_EQ(::SendMessageA(hwnd, WM_TRAY_CALLBACK, IDR_TRAY_MENU + 1, WM_MOUSEMOVE), 0);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].tip, "JJ=2451596.00000 JD=21.50000");

    // The animation alternates between the frame's two handles of the tray picture.
    requests.clear();
    ::SendMessageA(hwnd, WM_TIMER, ANIMATION_TIMER_ID, 0);
    ::SendMessageA(hwnd, WM_TIMER, ANIMATION_TIMER_ID, 0);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_NE(requests[0].hIcon, requests[1].hIcon);
    EXPECT_NE(requests[0].hIcon, nullptr);

    requests.clear();
    ::DestroyWindow(hwnd);
    EXPECT_FALSE(::IsWindow(hwnd));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].operation, static_cast<DWORD>(NIM_DELETE));
    EXPECT_EQ(requests[0].uFlags, 0u);
}

// Every picture the shell is given, the first one and each animation frame, is the image drawn
// for the taskbar's size at this resolution, with its alpha channel: nothing left for the taskbar
// to enlarge.
TEST(MainFrameTest, TrayPicturesHaveTheSmallIconSizeOfTheSystemDpi) {
    ShellRecorder shell;
    auto& requests = ShellRecorder::s_requests;
    CMainFrame* frame = new CMainFrame;
    ASSERT_TRUE(frame->Create(nullptr, kMainFrameTitle, WS_OVERLAPPEDWINDOW));
    const HWND hwnd = frame->GetSafeHwnd();
    ::SendMessageA(hwnd, WM_TIMER, ANIMATION_TIMER_ID, 0);
    ::SendMessageA(hwnd, WM_TIMER, ANIMATION_TIMER_ID, 0);
    ASSERT_EQ(requests.size(), 3u);
    const int side = screen_dpi::Scaled(16);
    EXPECT_EQ(::GetSystemMetrics(SM_CXSMICON), side);
    for (const ShellRequest& r : requests) {
        const screen_dpi::IconShape shape = screen_dpi::ShapeOf(r.hIcon);
        EXPECT_EQ(shape.width, side);
        EXPECT_EQ(shape.height, side);
        EXPECT_EQ(shape.bitsPerPixel, 32);
    }
    ::DestroyWindow(hwnd);
}

TEST(MainFrameTest, StartupAddRefusedTwiceThenTakenShowsNoBox) {
    QuickStartupTries quick(10);
    ShellRecorder shell;
    shell.s_addsToRefuse = 2;
    MessageBoxCloser closer;

    CMainFrame* frame = new CMainFrame;
    ASSERT_TRUE(frame->Create(nullptr, kMainFrameTitle, WS_OVERLAPPEDWINDOW));
    const HWND hwnd = frame->GetSafeHwnd();
    EXPECT_TRUE(MessageBoxCloser::Seen().empty());
    const std::vector<ShellRequest> adds = RequestsOf(NIM_ADD);
    ASSERT_EQ(adds.size(), 3u) << "two refused adds, then the one taken";
    for (const ShellRequest& add : adds) {
        EXPECT_EQ(add.uFlags, kWholeRecordFlags);
        EXPECT_EQ(add.tip, "Vesparo!");
        EXPECT_EQ(add.hWnd, hwnd);
    }
    // Each refused add is followed by a modify that finds no icon.
    EXPECT_EQ(RequestsOf(NIM_MODIFY).size(), 2u);
    EXPECT_EQ(ShellRecorder::s_requests.size(), 5u) << "nothing but adds and modifies";
    EXPECT_TRUE(frame->GetTrayIcon().IsAdded());

    ShellRecorder::s_requests.clear();
    ::DestroyWindow(hwnd);
    ASSERT_EQ(ShellRecorder::s_requests.size(), 1u);
    EXPECT_EQ(ShellRecorder::s_requests[0].operation, static_cast<DWORD>(NIM_DELETE));
}

TEST(MainFrameTest, IconNeverTakenShowsOneErrorBoxAfterTheTriesAndRefusesCreation) {
    QuickStartupTries quick(4);
    ShellRecorder shell;
    shell.s_answer = FALSE;
    MessageBoxCloser closer;

    CMainFrame* frame = new CMainFrame;
    EXPECT_FALSE(frame->Create(nullptr, kMainFrameTitle, WS_OVERLAPPEDWINDOW));
    // (the framework has deleted the frame object)

    EXPECT_EQ(RequestsOf(NIM_ADD).size(), 1u + 4u) << "the add, then four more tries";
    ASSERT_EQ(MessageBoxCloser::Seen().size(), 1u);
    EXPECT_EQ(MessageBoxCloser::Seen()[0].text, "Failed to create tray icon");
    EXPECT_EQ(MessageBoxCloser::Seen()[0].icon, ::LoadIconA(nullptr, IDI_ERROR));
    EXPECT_FALSE(ThreadHasWindowTitled("Vezuroru"));
    // No answer proves that the shell did not take the icon late: it is deleted once, at the end.
    const std::vector<ShellRequest> deletes = RequestsOf(NIM_DELETE);
    ASSERT_EQ(deletes.size(), 1u);
    EXPECT_EQ(ShellRecorder::s_requests.back().operation, static_cast<DWORD>(NIM_DELETE));
}

// A slow log-on: the shell takes the icon but reports the first add as failed, and is still too
// busy to answer the modify that follows. The next try is refused because the icon is there; its
// modify succeeds. No box: the program runs with its icon, whose tooltip follows the clock and
// which leaves the tray when the frame goes.
TEST(MainFrameTest, StartupAddTimedOutWhileTheShellTookTheIconShowsNoBox) {
    QuickStartupTries quick(10);
    ShellRecorder shell;
    shell.s_now = kNoon21Feb2000;
    shell.s_addsTimingOut = 1;
    shell.s_modifiesToRefuse = 1;
    MessageBoxCloser closer;

    CMainFrame* frame = new CMainFrame;
    ASSERT_TRUE(frame->Create(nullptr, kMainFrameTitle, WS_OVERLAPPEDWINDOW));
    const HWND hwnd = frame->GetSafeHwnd();
    EXPECT_TRUE(MessageBoxCloser::Seen().empty());
    EXPECT_TRUE(frame->GetTrayIcon().IsAdded());
    EXPECT_EQ(RequestsOf(NIM_ADD).size(), 2u) << "the add that timed out, then the one refused";

    ShellRecorder::s_requests.clear();
    EXPECT_EQ(::SendMessageA(hwnd, WM_TRAY_CALLBACK, IDR_TRAY_MENU, WM_MOUSEMOVE), 1);
    ASSERT_EQ(ShellRecorder::s_requests.size(), 1u);
    EXPECT_EQ(ShellRecorder::s_requests[0].operation, static_cast<DWORD>(NIM_MODIFY));
    EXPECT_EQ(ShellRecorder::s_requests[0].tip, "JJ=2451596.00000 JD=21.50000");

    ShellRecorder::s_requests.clear();
    ::DestroyWindow(hwnd);
    ASSERT_EQ(ShellRecorder::s_requests.size(), 1u);
    EXPECT_EQ(ShellRecorder::s_requests[0].operation, static_cast<DWORD>(NIM_DELETE));
    EXPECT_FALSE(ShellRecorder::s_iconHeld) << "a dead icon left in the tray";
}

}  // namespace
