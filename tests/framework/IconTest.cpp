// The owner of icons and cursors: what it loads or copies is its own handle, counted in the
// object tally, destroyed with its owner or handed on whole by a move.
#include <windows.h>

#include <gtest/gtest.h>

#include <type_traits>
#include <utility>

#include "Icon.h"
#include "ObjectTally.h"
#include "res/resource.h"
#include "tests/support/ScreenDpi.h"

namespace {

// Two owners of one handle would destroy it twice.
static_assert(!std::is_copy_constructible_v<CIcon> && !std::is_copy_assignable_v<CIcon>);
static_assert(std::is_nothrow_move_constructible_v<CIcon> && std::is_nothrow_move_assignable_v<CIcon>);

constexpr UINT kNoSuchIcon = 4242;

long LiveIcons() { return AfxTallyLive(TalliedKind::IconOrCursor); }

// Whether the handle still names an icon or cursor (a destroyed one can no longer be read).
bool IsAlive(HICON icon) { return screen_dpi::ShapeOf(icon).width != 0; }

TEST(Icon, LoadsAHandleOfItsOwnAtTheSizeAskedAndDestroysIt) {
    const long before = LiveIcons();
    HICON first = nullptr;
    HICON second = nullptr;
    {
        CIcon a;
        CIcon b;
        ASSERT_TRUE(a.LoadFromResource(IDI_TRAY_ICON, 24, 24));
        ASSERT_TRUE(b.LoadFromResource(IDI_TRAY_ICON, 24, 24));
        first = a;
        second = b;
        EXPECT_NE(first, second) << "a shared handle, which must never be destroyed";
        EXPECT_EQ(screen_dpi::ShapeOf(first).width, 24);
        EXPECT_EQ(LiveIcons(), before + 2);

        // Loading again replaces the icon held; 0 x 0 is the system's standard icon size.
        ASSERT_TRUE(b.LoadFromResource(IDI_TRAY_ICON, 0, 0));
        EXPECT_FALSE(IsAlive(second)) << "the icon held before is destroyed first";
        EXPECT_EQ(screen_dpi::ShapeOf(b).width, ::GetSystemMetrics(SM_CXICON));
        EXPECT_EQ(LiveIcons(), before + 2);

        EXPECT_FALSE(b.LoadFromResource(kNoSuchIcon, 16, 16));
        EXPECT_EQ(b.GetSafeHandle(), nullptr);
        EXPECT_EQ(LiveIcons(), before + 1);
    }
    EXPECT_FALSE(IsAlive(first)) << "destroyed with its owner";
    EXPECT_EQ(LiveIcons(), before);
}

// A shared icon or cursor stays its owner's: the copy is what goes. A cursor copy goes even while
// the pointer shows it (the system refuses to destroy the cursor in use).
TEST(Icon, CopiesASharedCursorAndDestroysOnlyTheCopy) {
    const long before = LiveIcons();
    const HCURSOR sharedCursor = ::LoadCursorA(nullptr, IDC_CROSS);
    ASSERT_NE(sharedCursor, nullptr);
    HCURSOR cursorCopy = nullptr;
    {
        CIcon cursor;
        ASSERT_TRUE(cursor.CopyCursorFrom(sharedCursor));
        cursorCopy = cursor;
        EXPECT_NE(cursorCopy, sharedCursor);
        EXPECT_EQ(LiveIcons(), before + 1);
        ::SetCursor(cursorCopy);
    }
    EXPECT_EQ(LiveIcons(), before);
    EXPECT_FALSE(IsAlive(cursorCopy)) << "the cursor in use was not destroyed";
    EXPECT_NE(::GetCursor(), cursorCopy);
    EXPECT_TRUE(IsAlive(sharedCursor));

    CIcon none;
    EXPECT_FALSE(none.CopyCursorFrom(nullptr));
    EXPECT_EQ(LiveIcons(), before);
}

TEST(Icon, MovingHandsTheHandleAndItsCountOn) {
    const long before = LiveIcons();
    CIcon first;
    ASSERT_TRUE(first.LoadFromResource(IDI_TRAY_ICON, 16, 16));
    const HICON handle = first;

    CIcon second(std::move(first));
    EXPECT_EQ(first.GetSafeHandle(), nullptr);  // NOLINT(bugprone-use-after-move): empty by contract
    EXPECT_EQ(second.GetSafeHandle(), handle);
    EXPECT_EQ(LiveIcons(), before + 1);

    CIcon third;
    ASSERT_TRUE(third.CopyCursorFrom(::LoadCursorA(nullptr, IDC_CROSS)));
    const HICON replaced = third;
    third = std::move(second);
    EXPECT_FALSE(IsAlive(replaced)) << "what the target held is destroyed";
    EXPECT_EQ(third.GetSafeHandle(), handle);
    EXPECT_EQ(second.GetSafeHandle(), nullptr);  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(LiveIcons(), before + 1);

    third.Destroy();
    EXPECT_FALSE(IsAlive(handle));
    EXPECT_EQ(LiveIcons(), before);
}

}  // namespace
