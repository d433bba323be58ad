// The DLL search restriction, in a process of its own: a DLL in the working folder is found by
// bare name until the search is restricted, and never after; the system's own DLLs still are.
#include "shell/SafeDllSearch.h"

#include <gtest/gtest.h>

TEST(SafeDllSearch, OnlySystem32IsSearchedOnceRestrictedAndNothingChangesWithoutTheFunction) {
    // A system without SetDefaultDllDirectories (Windows XP, or Vista and 7 without their
    // update): a module that lacks the export stands for its kernel32.
    EXPECT_FALSE(RestrictDllSearchToSystem32(nullptr));
    EXPECT_FALSE(RestrictDllSearchToSystem32(::GetModuleHandleA(nullptr)));
    HMODULE planted = ::LoadLibraryA("vesparo-planted.dll");
    ASSERT_NE(planted, nullptr) << "the working folder is searched by default";
    ::FreeLibrary(planted);

    ASSERT_TRUE(RestrictDllSearchToSystem32(::GetModuleHandleA("kernel32.dll")));
    planted = ::LoadLibraryA("vesparo-planted.dll");
    EXPECT_EQ(planted, nullptr) << "the working folder is still searched";
    if (planted != nullptr) ::FreeLibrary(planted);
    HMODULE system = ::LoadLibraryA("msimg32.dll");
    EXPECT_NE(system, nullptr) << "System32 is no longer searched";
    if (system != nullptr) ::FreeLibrary(system);
}
