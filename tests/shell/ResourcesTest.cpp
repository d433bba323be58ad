// The program's resources as the shell uses them: the tray menu's items and the tray icon's
// image format. (The application title is checked where the application takes it.)
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "res/resource.h"

namespace {

TEST(ResourcesTest, TrayMenuHoldsItsFiveItems) {
    HMENU menu = ::LoadMenuA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_TRAY_MENU));
    ASSERT_NE(menu, nullptr);
    HMENU popup = ::GetSubMenu(menu, 0);
    ASSERT_NE(popup, nullptr);
    const struct {
        const char* text;  // null for a separator
        UINT id;
    } items[] = {
        {"&A propos de Vesparo!", 32776}, {nullptr, 0}, {"Vesparo!", 32777}, {nullptr, 0}, {"Quitter", 57665},
    };
    ASSERT_EQ(::GetMenuItemCount(popup), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        char text[64] = {};
        ::GetMenuStringA(popup, i, text, sizeof(text), MF_BYPOSITION);
        if (items[i].text == nullptr) {
            EXPECT_TRUE(::GetMenuState(popup, i, MF_BYPOSITION) & MF_SEPARATOR);
        } else {
            EXPECT_STREQ(text, items[i].text);
            EXPECT_EQ(::GetMenuItemID(popup, i), items[i].id);
        }
    }
    ::DestroyMenu(menu);
}

TEST(ResourcesTest, TrayIconIsOneThirtyTwoPixelSixteenColourImage) {
    HMODULE module = ::GetModuleHandleA(nullptr);
    HRSRC found = ::FindResourceA(module, MAKEINTRESOURCEA(IDI_TRAY_ICON), RT_GROUP_ICON);
    ASSERT_NE(found, nullptr);
    const BYTE* group = static_cast<const BYTE*>(::LockResource(::LoadResource(module, found)));
    ASSERT_NE(group, nullptr);
    // Icon group: reserved, type 1, count; then 14-byte entries: width, height, colours, ...
    const WORD count = *reinterpret_cast<const WORD*>(group + 4);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(group[6], 32);
    EXPECT_EQ(group[7], 32);
    EXPECT_EQ(group[8], 16);
}

}  // namespace
