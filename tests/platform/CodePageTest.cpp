// The program's texts are single-byte code page 1252 and go through the ANSI ("A") functions
// unconverted only when the system's ANSI code page is 1252. The test runs set the locale that
// gives it under Wine; this guards that set-up, on which every text test of the Windows build rests.
#include <windows.h>

#include <gtest/gtest.h>

TEST(Platform, AnsiCodePageIs1252) { EXPECT_EQ(GetACP(), 1252u); }

TEST(Platform, AccentedBytesSurviveAnEditControl) {
    HWND edit = CreateWindowExA(0, "EDIT", "", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(edit, nullptr);
    const char text[] =
        "Ann\xE9"
        "e \xE0 \xE9t\xE9";
    SetWindowTextA(edit, text);
    char back[64] = {};
    GetWindowTextA(edit, back, sizeof back);
    EXPECT_STREQ(back, text);
    DestroyWindow(edit);
}
