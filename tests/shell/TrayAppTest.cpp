// The application object with the program's own static objects, started in-process as the
// framework's WinMain would (with a recording shell): the title, the hidden frame in the tray,
// "Quitter" ending the message loop with code 0, and the refused icon ending the start-up.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "framework/WinApp.h"
#include "res/resource.h"
#include "shell/MainFrame.h"
#include "tests/shell/ModalWatcher.h"
#include "tests/shell/ShellRecorder.h"

namespace {

CWinApp* StartedApp() {
  CWinApp* app = AfxGetApp();
  if (app != nullptr) {
    static char noArguments[] = "";
    app->InitApplication(::GetModuleHandleA(nullptr), noArguments, SW_SHOWNORMAL);
  }
  return app;
}

TEST(TrayAppTest, StartsHiddenInTheTrayAndQuitterEndsWithCodeZero) {
  ShellRecorder shell;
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

  // "Quitter" as the popup menu delivers it: a command posted to the frame.
  ShellRecorder::s_requests.clear();
  ::PostMessageA(frame, WM_COMMAND, ID_APP_EXIT, 0);
  EXPECT_EQ(app->Run(), 0);
  EXPECT_FALSE(::IsWindow(frame));
  EXPECT_EQ(app->m_pMainWnd, nullptr);
  ASSERT_FALSE(ShellRecorder::s_requests.empty());
  EXPECT_EQ(ShellRecorder::s_requests.back().operation, static_cast<DWORD>(NIM_DELETE));
  EXPECT_EQ(ShellRecorder::s_requests.back().uFlags, 0u);
}

TEST(TrayAppTest, RefusedIconShowsOneBoxCaptionedWithTheTitleAndEndsStartUp) {
  ShellRecorder shell;
  shell.s_answer = FALSE;
  CWinApp* app = StartedApp();
  ASSERT_NE(app, nullptr);

  MessageBoxCloser closer;
  EXPECT_FALSE(app->InitInstance());
  EXPECT_EQ(app->m_pMainWnd, nullptr);
  ASSERT_EQ(MessageBoxCloser::Seen().size(), 1u);
  EXPECT_EQ(MessageBoxCloser::Seen()[0].caption, "Vivariz");
  EXPECT_EQ(MessageBoxCloser::Seen()[0].text, "Failed to create tray icon");
  EXPECT_FALSE(ThreadHasWindowTitled("Vezuroru"));
}

}  // namespace
