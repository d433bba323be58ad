// The program's resources as the shell uses them: the tray menu's items, and the icons as the
// built program carries them. (The application title is checked where the application takes it.)
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "res/resource.h"
#include "tests/support/ScreenDpi.h"

namespace {

TEST(ResourcesTest, TrayMenuHoldsItsSixItems) {
    HMENU menu = ::LoadMenuA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_TRAY_MENU));
    ASSERT_NE(menu, nullptr);
    HMENU popup = ::GetSubMenu(menu, 0);
    ASSERT_NE(popup, nullptr);
    const struct {
        const char* text;  // null for a separator
        UINT id;
    } items[] = {
        {"&A propos de Vesparo!", ID_TRAY_ABOUT},
        {nullptr, 0},
        {"Vesparo!", ID_TRAY_SHOW},
        {"Temps de l'&observation...", ID_TRAY_OBSERVATION},
        {nullptr, 0},
        {"Quitter", ID_APP_EXIT},
    };
    ASSERT_EQ(::GetMenuItemCount(popup), 6);
    for (int i = 0; i < 6; ++i) {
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

// The icon groups of the built program, read back from Vesparo.exe itself: every size each
// icon is shown at, in 32-bit colour with alpha; 256 and 16 colours where old displays show the
// icon at 16 or 32; the 256-pixel image PNG, every smaller one a bitmap Windows XP can read.
class ProgramIconsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_program = ::LoadLibraryExA(VESPARO_PROGRAM_PATH, nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(m_program, nullptr) << VESPARO_PROGRAM_PATH;
    }
    void TearDown() override {
        if (m_program) ::FreeLibrary(m_program);
    }

    const BYTE* Resource(LPCSTR type, WORD id, DWORD* size) const {
        HRSRC found = ::FindResourceA(m_program, MAKEINTRESOURCEA(id), type);
        if (found == nullptr) return nullptr;
        *size = ::SizeofResource(m_program, found);
        return static_cast<const BYTE*>(::LockResource(::LoadResource(m_program, found)));
    }

    HMODULE m_program = nullptr;
};

#pragma pack(push, 2)
struct GroupEntry {  // one image of an icon group, as the resource compiler stores it
    BYTE width, height, colours, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

// "size x bits" of every image, in group order, and each image checked against its entry.
std::string ImagesOf(const BYTE* group, const std::function<const BYTE*(WORD, DWORD*)>& image) {
    std::string images;
    const WORD count = *reinterpret_cast<const WORD*>(group + 4);
    for (WORD i = 0; i < count; ++i) {
        GroupEntry e;
        std::memcpy(&e, group + 6 + i * sizeof(GroupEntry), sizeof e);
        const int side = e.width == 0 ? 256 : e.width;
        images += (images.empty() ? "" : " ") + std::to_string(side) + "x" + std::to_string(e.bitCount);
        SCOPED_TRACE(images);
        EXPECT_EQ(e.width, e.height);
        DWORD bytes = 0;
        const BYTE* data = image(e.id, &bytes);
        if (data == nullptr || bytes != e.bytes) {
            ADD_FAILURE() << "image " << e.id << " missing or not of its group's length";
            continue;
        }
        static const BYTE png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        const bool isPng = bytes >= 8 && std::memcmp(data, png, 8) == 0;
        EXPECT_EQ(isPng, side == 256) << "only the 256-pixel image is compressed";
        if (isPng) continue;
        BITMAPINFOHEADER header;
        if (bytes < sizeof header) {
            ADD_FAILURE() << "image " << e.id << " shorter than its header";
            continue;
        }
        std::memcpy(&header, data, sizeof header);
        EXPECT_EQ(header.biWidth, side);
        EXPECT_EQ(header.biHeight, 2 * side) << "image and mask";
        EXPECT_EQ(header.biBitCount, e.bitCount);
        EXPECT_EQ(header.biCompression, static_cast<DWORD>(BI_RGB));
        EXPECT_EQ(e.colours, e.bitCount == 4 ? 16 : 0);
    }
    return images;
}

TEST_F(ProgramIconsTest, EveryGroupHoldsItsSizesAndDepths) {
    const struct {
        WORD id;
        const char* images;
    } groups[] = {
        {IDI_APP_ICON, "256x32 64x32 48x32 40x32 32x32 24x32 20x32 16x32 32x8 16x8 32x4 16x4"},
        {IDI_TRAY_ICON, "32x32 24x32 20x32 16x32 32x8 16x8 32x4 16x4"},
        {IDI_REPORT_ICON, "64x32 48x32 40x32 32x32 32x8 32x4"},
        {IDI_CLIPBOARD_ICON, "64x32 48x32 40x32 32x32 32x8 32x4"},
    };
    for (const auto& g : groups) {
        SCOPED_TRACE(g.id);
        DWORD bytes = 0;
        const BYTE* group = Resource(RT_GROUP_ICON, g.id, &bytes);
        ASSERT_NE(group, nullptr);
        ASSERT_GE(bytes, 6u);
        EXPECT_EQ(bytes, 6 + sizeof(GroupEntry) * *reinterpret_cast<const WORD*>(group + 4));
        EXPECT_EQ(ImagesOf(group, [&](WORD id, DWORD* size) { return Resource(RT_ICON, id, size); }),
                  g.images);
    }
}

// The tests that depend on the resolution are run again at 144 and 192 DPI, each time naming
// the resolution the session was given: a session that did not take it would pass them at 96.
TEST(ScreenDpiTest, TheSystemDpiIsTheOneTheRunAsksFor) {
    const int expected = screen_dpi::Expected();
    if (expected == 0) GTEST_SKIP() << "VESPARO_EXPECT_DPI is not set";
    EXPECT_EQ(screen_dpi::Dpi(), expected);
    EXPECT_EQ(::GetSystemMetrics(SM_CXICON), screen_dpi::Scaled(32));
}

}  // namespace
