// The handle -> object table behind CWnd::FromHandle, with made-up handles and objects (the
// table never touches either).
#include <gtest/gtest.h>

#include <cstdint>

#include "HandleMap.h"

namespace {

HWND Handle(uintptr_t n) { return reinterpret_cast<HWND>(n); }
CWnd* Object(uintptr_t n) { return reinterpret_cast<CWnd*>(n); }

// Handles 8, 16, ... 8 * kCount, visited in a scrambled order (7919 is prime, so i * 7919 mod
// kCount visits every i once): insertion in every position, several growths of the table.
constexpr uintptr_t kCount = 1000;
uintptr_t Scrambled(uintptr_t i) { return 8 * ((i * 7919) % kCount + 1); }

}  // namespace

TEST(HandleMap, EmptyTableFindsAndRemovesNothing) {
    CHandleMap map;
    EXPECT_EQ(map.GetCount(), 0);
    EXPECT_EQ(map.Lookup(Handle(8)), nullptr);
    EXPECT_EQ(map.Lookup(nullptr), nullptr);
    EXPECT_FALSE(map.RemoveKey(Handle(8)));
}

TEST(HandleMap, FindsEveryEntryAmongManyAndOnlyThose) {
    CHandleMap map;
    for (uintptr_t i = 0; i < kCount; ++i)
        ASSERT_TRUE(map.SetAt(Handle(Scrambled(i)), Object(Scrambled(i) + 1)));
    ASSERT_EQ(map.GetCount(), static_cast<int>(kCount));
    for (uintptr_t h = 8; h <= 8 * kCount; h += 8) {
        EXPECT_EQ(map.Lookup(Handle(h)), Object(h + 1)) << h;
        EXPECT_EQ(map.Lookup(Handle(h + 4)), nullptr) << "between two handles: " << h + 4;
    }
    EXPECT_EQ(map.Lookup(Handle(4)), nullptr) << "below the smallest";
    EXPECT_EQ(map.Lookup(Handle(8 * kCount + 8)), nullptr) << "above the largest";
    // GetAt walks the entries in handle order.
    for (int i = 0; i < map.GetCount(); ++i) EXPECT_EQ(map.GetAt(i), Object(8 * (i + 1) + 1)) << i;
}

TEST(HandleMap, ReplacesRemovesAndEmpties) {
    CHandleMap map;
    for (uintptr_t i = 0; i < kCount; ++i) ASSERT_TRUE(map.SetAt(Handle(Scrambled(i)), Object(1)));
    // Storing again for a handle replaces its object, without a second entry.
    ASSERT_TRUE(map.SetAt(Handle(16), Object(2)));
    EXPECT_EQ(map.GetCount(), static_cast<int>(kCount));
    EXPECT_EQ(map.Lookup(Handle(16)), Object(2));

    // Every other handle goes, in the scrambled order; the rest stay findable.
    for (uintptr_t i = 0; i < kCount; ++i) {
        if (Scrambled(i) % 16 == 0) {
            EXPECT_TRUE(map.RemoveKey(Handle(Scrambled(i))));
        }
    }
    EXPECT_EQ(map.GetCount(), static_cast<int>(kCount / 2));
    EXPECT_FALSE(map.RemoveKey(Handle(16))) << "already removed";
    for (uintptr_t h = 8; h <= 8 * kCount; h += 8)
        EXPECT_EQ(map.Lookup(Handle(h)), h % 16 == 0 ? nullptr : Object(1)) << h;

    map.RemoveAll();
    EXPECT_EQ(map.GetCount(), 0);
    EXPECT_EQ(map.Lookup(Handle(8)), nullptr);
    ASSERT_TRUE(map.SetAt(Handle(24), Object(3))) << "usable again after RemoveAll";
    EXPECT_EQ(map.Lookup(Handle(24)), Object(3));
}
