// The clipboard writer: on Wine's real clipboard, then through the seam for the failures that
// cannot be caused for real.
#include "conversion/ClipboardWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Restores the system's clipboard functions after each test.
class ClipboardWriterTest : public ::testing::Test {
protected:
    void SetUp() override { g_clipboardApi = kSystemClipboardApi; }
    void TearDown() override { g_clipboardApi = kSystemClipboardApi; }
};

// The CF_TEXT bytes on the clipboard, terminating zero included; empty when there is none.
std::string ClipboardTextBytes() {
    std::string bytes;
    if (!::OpenClipboard(nullptr)) {
        ADD_FAILURE() << "the test cannot open the clipboard";
        return bytes;
    }
    if (HANDLE data = ::GetClipboardData(CF_TEXT)) {
        if (const char* text = static_cast<const char*>(::GlobalLock(data))) {
            bytes.assign(text, std::strlen(text) + 1);
            ::GlobalUnlock(data);
        }
    }
    ::CloseClipboard();
    return bytes;
}

std::vector<UINT> ClipboardFormats() {
    std::vector<UINT> formats;
    if (!::OpenClipboard(nullptr)) return formats;
    for (UINT f = ::EnumClipboardFormats(0); f != 0; f = ::EnumClipboardFormats(f)) formats.push_back(f);
    ::CloseClipboard();
    return formats;
}

std::string WithZero(const char* text) { return std::string(text, std::strlen(text) + 1); }

TEST_F(ClipboardWriterTest, StoresTheTextAsItsSingleBytes) {
    const char* const texts[] = {
        "Jour d\xE9"
        "cimal=21.90000000",
        "Conversion du 21 02 2000 \xE0 21h36mn00s : JJ=2451596.40000 Jour d\xE9"
        "cimal=21.90000000",
        "\xE0\xE9",
    };
    for (const char* text : texts) {
        CopyTextToClipboard(text);
        EXPECT_EQ(ClipboardTextBytes(), WithZero(text));
    }
}

TEST_F(ClipboardWriterTest, LeavesOneZeroByteForTheEmptyText) {
    CopyTextToClipboard("avant");
    CopyTextToClipboard("");
    EXPECT_EQ(ClipboardTextBytes(), std::string(1, '\0'));
    CopyTextToClipboard("avant");
    CopyTextToClipboard(nullptr);
    EXPECT_EQ(ClipboardTextBytes(), std::string(1, '\0'));
}

TEST_F(ClipboardWriterTest, KeepsOnlyTheLastTextAndOffersOnlyText) {
    // Another format first, which the writer's emptying must remove.
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    HGLOBAL other = ::GlobalAlloc(GMEM_MOVEABLE, 4);
    ASSERT_NE(other, nullptr);
    const UINT privateFormat = ::RegisterClipboardFormatA("Vesparo test format");
    if (::SetClipboardData(privateFormat, other) == nullptr) ::GlobalFree(other);
    ::CloseClipboard();

    CopyTextToClipboard("premier");
    CopyTextToClipboard("second");
    EXPECT_EQ(ClipboardTextBytes(), WithZero("second"));

    // CF_TEXT is there; anything else is one of the text forms the system derives from it.
    const std::vector<UINT> formats = ClipboardFormats();
    EXPECT_NE(std::find(formats.begin(), formats.end(), UINT(CF_TEXT)), formats.end());
    for (UINT f : formats) {
        EXPECT_TRUE(f == CF_TEXT || f == CF_OEMTEXT || f == CF_UNICODETEXT || f == CF_LOCALE)
            << "format " << f << " on the clipboard";
    }
}

// Holds the clipboard from a window of its own thread until told to let go.
struct ClipboardHolder {
    HANDLE hHeld = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE hRelease = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    bool bOpened = false;

    static DWORD WINAPI Run(void* param) {
        ClipboardHolder& self = *static_cast<ClipboardHolder*>(param);
        HWND window =
            ::CreateWindowExA(0, "STATIC", "holder", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        self.bOpened = window != nullptr && ::OpenClipboard(window);
        ::SetEvent(self.hHeld);
        ::WaitForSingleObject(self.hRelease, INFINITE);
        if (self.bOpened) ::CloseClipboard();
        if (window != nullptr) ::DestroyWindow(window);
        return 0;
    }
};

TEST_F(ClipboardWriterTest, SkipsAClipboardHeldByAnotherWindow) {
    CopyTextToClipboard("avant");
    ClipboardHolder holder;
    HANDLE thread = ::CreateThread(nullptr, 0, ClipboardHolder::Run, &holder, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    ASSERT_EQ(::WaitForSingleObject(holder.hHeld, 10000), WAIT_OBJECT_0);
    ASSERT_TRUE(holder.bOpened);
    ASSERT_FALSE(::OpenClipboard(nullptr)) << "the clipboard should be held by the other thread";

    CopyTextToClipboard("apr\xE8s");  // returns at once: nothing to wait for

    ::SetEvent(holder.hRelease);
    ASSERT_EQ(::WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
    ::CloseHandle(thread);
    ::CloseHandle(holder.hHeld);
    ::CloseHandle(holder.hRelease);
    EXPECT_EQ(ClipboardTextBytes(), WithZero("avant"));
    // Released, the clipboard takes the next text.
    CopyTextToClipboard("apr\xE8s");
    EXPECT_EQ(ClipboardTextBytes(), WithZero("apr\xE8s"));
}

// A clipboard of make-believe: records each call, and refuses what the test says.
struct FakeClipboard {
    bool openFails = false, allocFails = false, lockFails = false, setFails = false;
    std::string calls;
    HWND openedFor = reinterpret_cast<HWND>(1);
    UINT allocFlags = 0;
    SIZE_T allocBytes = 0;
    UINT setFormat = 0;
    HGLOBAL freed = nullptr;
    char block[64] = {};
};
FakeClipboard* g_fake = nullptr;
const HGLOBAL kFakeBlock = reinterpret_cast<HGLOBAL>(0x4000);

void Record(const char* call) {
    if (!g_fake->calls.empty()) g_fake->calls += ' ';
    g_fake->calls += call;
}

const ClipboardApi kFakeClipboardApi = {
    [](HWND owner) WINAPI -> BOOL {
        Record("open");
        g_fake->openedFor = owner;
        return !g_fake->openFails;
    },
    []() WINAPI -> BOOL {
        Record("empty");
        return TRUE;
    },
    [](UINT flags, SIZE_T bytes) WINAPI -> HGLOBAL {
        Record("alloc");
        g_fake->allocFlags = flags;
        g_fake->allocBytes = bytes;
        return g_fake->allocFails || bytes > sizeof g_fake->block ? nullptr : kFakeBlock;
    },
    [](HGLOBAL block) WINAPI -> LPVOID {
        Record("lock");
        return block == kFakeBlock && !g_fake->lockFails ? g_fake->block : nullptr;
    },
    [](HGLOBAL) WINAPI -> BOOL {
        Record("unlock");
        return FALSE;  // the lock count reached zero
    },
    [](UINT format, HANDLE block) WINAPI -> HANDLE {
        Record("set");
        g_fake->setFormat = format;
        return g_fake->setFails ? nullptr : block;
    },
    []() WINAPI -> BOOL {
        Record("close");
        return TRUE;
    },
    [](HGLOBAL block) WINAPI -> HGLOBAL {
        Record("free");
        g_fake->freed = block;
        return nullptr;
    },
};

TEST_F(ClipboardWriterTest, FreesOnlyABlockStillItsOwnAndAlwaysClosesWhatItOpened) {
    struct Case {
        const char* name;
        bool openFails, allocFails, lockFails, setFails;
        const char* calls;
        bool blockFreed;
    } const cases[] = {
        {"taken", false, false, false, false, "open empty alloc lock unlock set close", false},
        {"busy", true, false, false, false, "open", false},
        {"no memory", false, true, false, false, "open empty alloc close", false},
        {"lock refused", false, false, true, false, "open empty alloc lock free close", true},
        {"data refused", false, false, false, true, "open empty alloc lock unlock set free close", true},
    };
    for (const Case& c : cases) {
        FakeClipboard fake;
        fake.openFails = c.openFails;
        fake.allocFails = c.allocFails;
        fake.lockFails = c.lockFails;
        fake.setFails = c.setFails;
        g_fake = &fake;
        g_clipboardApi = kFakeClipboardApi;
        CopyTextToClipboard(
            "Jour d\xE9"
            "cimal=1.50000000");
        g_clipboardApi = kSystemClipboardApi;
        g_fake = nullptr;

        EXPECT_EQ(fake.calls, c.calls) << c.name;
        EXPECT_EQ(fake.openedFor, nullptr) << c.name;  // no owner window
        EXPECT_EQ(fake.freed, c.blockFreed ? kFakeBlock : nullptr) << c.name;
        if (c.openFails) continue;
        EXPECT_EQ(fake.allocBytes, SIZE_T(std::strlen("Jour d\xE9"
                                                      "cimal=1.50000000") +
                                          1))
            << c.name;
        EXPECT_EQ(fake.allocFlags & GMEM_DDESHARE, UINT(GMEM_DDESHARE)) << c.name;
        if (!c.allocFails && !c.lockFails) {
            EXPECT_EQ(fake.setFormat, UINT(CF_TEXT)) << c.name;
            EXPECT_EQ(std::string(fake.block, fake.allocBytes), WithZero("Jour d\xE9"
                                                                         "cimal=1.50000000"))
                << c.name;
        }
    }
}

}  // namespace
