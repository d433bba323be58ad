// The clipboard writer: on Wine's real clipboard, then through the seam for the failures that
// cannot be caused for real (or not without waiting on them).
#include "conversion/ClipboardWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/Clipboard.h"
#include "tests/support/SeamRestore.h"

namespace {

// Restores the system's clipboard functions after each test, and gives the copies a window of
// the test's own to open the clipboard for, as a dialog does.
class ClipboardWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_owner =
            ::CreateWindowExA(0, "STATIC", "owner", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_owner, nullptr);
    }
    void TearDown() override { ::DestroyWindow(m_owner); }
    HWND m_owner = nullptr;
    SeamRestore<ClipboardApi> m_clipboard{g_clipboardApi, kSystemClipboardApi};
};

// The bytes of one format on the clipboard, terminating zero included; empty when it is missing.
std::string ClipboardBytes(UINT format) {
    std::string bytes;
    if (!::OpenClipboard(nullptr)) {
        ADD_FAILURE() << "the test cannot open the clipboard";
        return bytes;
    }
    if (HANDLE data = ::GetClipboardData(format)) {
        if (const char* p = static_cast<const char*>(::GlobalLock(data))) {
            if (format == CF_UNICODETEXT)
                bytes.assign(p, (std::wcslen(reinterpret_cast<const wchar_t*>(p)) + 1) * sizeof(wchar_t));
            else bytes.assign(p, std::strlen(p) + 1);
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
std::string WithZero(const wchar_t* text) {
    return std::string(reinterpret_cast<const char*>(text), (std::wcslen(text) + 1) * sizeof(wchar_t));
}

const char kDecimalDay[] =
    "Jour d\xE9"
    "cimal=21.90000000";

TEST_F(ClipboardWriterTest, StoresTheSingleBytesAndTheirUnicodeOnBehalfOfTheOwner) {
    struct Case {
        const char* text;
        const wchar_t* unicode;  // as code page 1252 reads the bytes
    } const cases[] = {
        {kDecimalDay, L"Jour d\u00E9cimal=21.90000000"},
        {"Conversion du 21 02 2000 \xE0 21h36mn00s", L"Conversion du 21 02 2000 \u00E0 21h36mn00s"},
        // 80 and 9C are letters of 1252 alone: a conversion from Latin-1 or the system's own
        // code page would give other characters.
        {"\x80 \x9C\xE9", L"\u20AC \u0153\u00E9"},
    };
    for (const Case& c : cases) {
        CopyTextToClipboard(m_owner, c.text, kProgramTextCodePage);
        EXPECT_EQ(ClipboardBytes(CF_TEXT), WithZero(c.text));
        EXPECT_EQ(ClipboardBytes(CF_UNICODETEXT), WithZero(c.unicode)) << c.text;
        EXPECT_EQ(::GetClipboardOwner(), m_owner);
    }
}

// The Unicode text is read in the code page the caller names: 1252 for the program's own texts,
// the system's ANSI code page for a typed one, which may be any (1250 on a Polish Windows 10).
// The 8-bit bytes are stored as they are whatever the code page.
TEST_F(ClipboardWriterTest, ReadsTheUnicodeTextInTheCodePageItIsGiven) {
    struct Case {
        UINT codePage;
        const char* text;
        const wchar_t* unicode;
    } const cases[] = {
        {1250, "\xA3ukasz \xB9 \x8A", L"\u0141ukasz \u0105 \u0160"},
        {1251, "\xC0\xED\xE4\xF0\xE5\xE9 \xA8", L"\u0410\u043D\u0434\u0440\u0435\u0439 \u0401"},
        {1252, "\xA3ukasz \xE9 \x8A", L"\u00A3ukasz \u00E9 \u0160"},
    };
    for (const Case& c : cases) {
        CopyTextToClipboard(m_owner, c.text, c.codePage);
        EXPECT_EQ(ClipboardBytes(CF_TEXT), WithZero(c.text)) << c.codePage;
        EXPECT_EQ(ClipboardBytes(CF_UNICODETEXT), WithZero(c.unicode)) << c.codePage;
    }
}

TEST_F(ClipboardWriterTest, LeavesOneZeroForTheEmptyText) {
    for (const char* empty : {"", static_cast<const char*>(nullptr)}) {
        CopyTextToClipboard(m_owner, "avant", kProgramTextCodePage);
        CopyTextToClipboard(m_owner, empty, kProgramTextCodePage);
        EXPECT_EQ(ClipboardBytes(CF_TEXT), std::string(1, '\0'));
        EXPECT_EQ(ClipboardBytes(CF_UNICODETEXT), std::string(sizeof(wchar_t), '\0'));
    }
}

TEST_F(ClipboardWriterTest, KeepsOnlyTheLastTextInItsTwoForms) {
    // Another format first, which the writer's emptying must remove.
    ASSERT_TRUE(::OpenClipboard(m_owner));
    ::EmptyClipboard();
    HGLOBAL other = ::GlobalAlloc(GMEM_MOVEABLE, 4);
    ASSERT_NE(other, nullptr);
    const UINT privateFormat = ::RegisterClipboardFormatA("Vesparo test format");
    if (::SetClipboardData(privateFormat, other) == nullptr) ::GlobalFree(other);
    ::CloseClipboard();

    CopyTextToClipboard(m_owner, "premier", kProgramTextCodePage);
    CopyTextToClipboard(m_owner, "second", kProgramTextCodePage);
    EXPECT_EQ(ClipboardBytes(CF_TEXT), WithZero("second"));
    EXPECT_EQ(ClipboardBytes(CF_UNICODETEXT), WithZero(L"second"));

    // Both forms are there; anything else is one the system derives from them.
    const std::vector<UINT> formats = ClipboardFormats();
    for (UINT wanted : {UINT(CF_TEXT), UINT(CF_UNICODETEXT)})
        EXPECT_NE(std::find(formats.begin(), formats.end(), wanted), formats.end()) << "format " << wanted;
    for (UINT f : formats) {
        EXPECT_TRUE(f == CF_TEXT || f == CF_OEMTEXT || f == CF_UNICODETEXT || f == CF_LOCALE)
            << "format " << f << " on the clipboard";
    }
}

// With no window the system would empty the clipboard for nobody and refuse the text: nothing is
// touched at all, and the clipboard keeps what it held.
TEST_F(ClipboardWriterTest, CopiesNothingWithoutAnOwner) {
    CopyTextToClipboard(m_owner, "avant", kProgramTextCodePage);
    CopyTextToClipboard(nullptr, "sans fen\xEAtre", kProgramTextCodePage);
    EXPECT_EQ(ClipboardBytes(CF_TEXT), WithZero("avant"));
    EXPECT_EQ(::GetClipboardOwner(), m_owner);
}

TEST_F(ClipboardWriterTest, SkipsAClipboardHeldByAnotherWindowThroughEveryTry) {
    CopyTextToClipboard(m_owner, "avant", kProgramTextCodePage);
    ClipboardHolder holder;
    ASSERT_TRUE(holder.Hold());
    ASSERT_FALSE(::OpenClipboard(nullptr)) << "the clipboard should be held by the other thread";

    CopyTextToClipboard(m_owner, "apr\xE8s", kProgramTextCodePage);  // gives up after its tries

    ASSERT_TRUE(holder.Release());
    EXPECT_EQ(ClipboardBytes(CF_TEXT), WithZero("avant"));
    // Released, the clipboard takes the next text.
    CopyTextToClipboard(m_owner, "apr\xE8s", kProgramTextCodePage);
    EXPECT_EQ(ClipboardBytes(CF_TEXT), WithZero("apr\xE8s"));
}

// A clipboard of make-believe: records each call, and refuses what the test says. Its two blocks
// stand for the two formats' memory, in the order they are asked for.
struct FakeClipboard {
    int busyTries = 0;  // the first openings that fail, as when another program holds it
    int allocFailsAt = -1, lockFailsAt = -1, setFailsAt = -1;  // which block (0, 1) is refused
    std::string calls;
    std::vector<HWND> openedFor;
    std::vector<DWORD> waits;
    std::vector<UINT> formatsSet;
    std::vector<HGLOBAL> freed;
    int allocs = 0;
    SIZE_T allocBytes[2] = {};
    UINT allocFlags[2] = {};
    char block[2][128] = {};
};
FakeClipboard* g_fake = nullptr;
const HGLOBAL kFakeBlocks[2] = {reinterpret_cast<HGLOBAL>(0x4000), reinterpret_cast<HGLOBAL>(0x5000)};

int BlockIndex(HANDLE block) { return block == kFakeBlocks[0] ? 0 : block == kFakeBlocks[1] ? 1 : -1; }

void Record(const char* call) {
    if (!g_fake->calls.empty()) g_fake->calls += ' ';
    g_fake->calls += call;
}

const ClipboardApi kFakeClipboardApi = {
    [](HWND owner) WINAPI -> BOOL {
        Record("open");
        g_fake->openedFor.push_back(owner);
        return static_cast<int>(g_fake->openedFor.size()) > g_fake->busyTries;
    },
    [](DWORD ms) WINAPI { g_fake->waits.push_back(ms); },
    []() WINAPI -> BOOL {
        Record("empty");
        return TRUE;
    },
    [](UINT flags, SIZE_T bytes) WINAPI -> HGLOBAL {
        Record("alloc");
        const int i = g_fake->allocs++;
        if (i > 1) return nullptr;
        g_fake->allocFlags[i] = flags;
        g_fake->allocBytes[i] = bytes;
        return g_fake->allocFailsAt == i || bytes > sizeof g_fake->block[i] ? nullptr : kFakeBlocks[i];
    },
    [](HGLOBAL block) WINAPI -> LPVOID {
        Record("lock");
        const int i = BlockIndex(block);
        return i >= 0 && g_fake->lockFailsAt != i ? g_fake->block[i] : nullptr;
    },
    [](HGLOBAL) WINAPI -> BOOL {
        Record("unlock");
        return FALSE;  // the lock count reached zero
    },
    [](UINT format, HANDLE block) WINAPI -> HANDLE {
        Record("set");
        g_fake->formatsSet.push_back(format);
        return g_fake->setFailsAt == BlockIndex(block) ? nullptr : block;
    },
    []() WINAPI -> BOOL {
        Record("close");
        return TRUE;
    },
    [](HGLOBAL block) WINAPI -> HGLOBAL {
        Record("free");
        g_fake->freed.push_back(block);
        return nullptr;
    },
    ::MultiByteToWideChar,
};

// Runs one copy of the decimal day against the fake.
void CopyOnFake(FakeClipboard& fake, HWND owner, UINT codePage = kProgramTextCodePage) {
    g_fake = &fake;
    {
        SeamRestore clipboard(g_clipboardApi, kFakeClipboardApi);
        CopyTextToClipboard(owner, kDecimalDay, codePage);
    }
    g_fake = nullptr;
}

TEST_F(ClipboardWriterTest, TriesABusyClipboardAFewTimesWithinTwentyMilliseconds) {
    struct Case {
        int busyTries;
        bool copied;
    } const cases[] = {
        {0, true}, {1, true}, {kClipboardOpenTries - 1, true}, {kClipboardOpenTries, false}, {1000, false},
    };
    for (const Case& c : cases) {
        FakeClipboard fake;
        fake.busyTries = c.busyTries;
        CopyOnFake(fake, m_owner);

        const int tries = std::min(c.busyTries + 1, kClipboardOpenTries);
        EXPECT_EQ(static_cast<int>(fake.openedFor.size()), tries) << "busy " << c.busyTries;
        EXPECT_EQ(fake.openedFor, std::vector<HWND>(tries, m_owner)) << "busy " << c.busyTries;
        EXPECT_EQ(static_cast<int>(fake.waits.size()), tries - 1) << "busy " << c.busyTries;
        DWORD waited = 0;
        for (DWORD ms : fake.waits) waited += ms;
        EXPECT_LE(waited, 20u) << "busy " << c.busyTries;
        if (c.copied) {
            EXPECT_EQ(fake.formatsSet, (std::vector<UINT>{CF_TEXT, CF_UNICODETEXT}))
                << "busy " << c.busyTries;
            EXPECT_EQ(std::string(fake.block[0]), kDecimalDay);
        } else {  // given up: nothing allocated, so nothing to leak, and nothing to close
            EXPECT_EQ(fake.allocs, 0) << "busy " << c.busyTries;
            EXPECT_EQ(fake.calls.find("close"), std::string::npos) << "busy " << c.busyTries;
        }
    }
}

TEST_F(ClipboardWriterTest, HandsOverBothFormatsBytes) {
    FakeClipboard fake;
    CopyOnFake(fake, m_owner);
    const SIZE_T length = std::strlen(kDecimalDay);
    ASSERT_EQ(fake.allocs, 2);
    EXPECT_EQ(fake.allocBytes[0], length + 1);
    EXPECT_EQ(fake.allocBytes[1], (length + 1) * sizeof(WCHAR));
    for (UINT flags : fake.allocFlags) EXPECT_EQ(flags, kClipboardBlockFlags);
    EXPECT_EQ(std::string(fake.block[0], fake.allocBytes[0]), WithZero(kDecimalDay));
    EXPECT_EQ(std::string(fake.block[1], fake.allocBytes[1]), WithZero(L"Jour d\u00E9cimal=21.90000000"));
    EXPECT_EQ(fake.freed, std::vector<HGLOBAL>{});
}

// A code page the system cannot read leaves the Unicode text out, rather than a wrong one.
TEST_F(ClipboardWriterTest, AnUnknownCodePageGivesTheBytesAlone) {
    constexpr UINT kNoSuchCodePage = 4;
    ASSERT_FALSE(::IsValidCodePage(kNoSuchCodePage));
    FakeClipboard fake;
    CopyOnFake(fake, m_owner, kNoSuchCodePage);
    EXPECT_EQ(fake.formatsSet, std::vector<UINT>{CF_TEXT});
    EXPECT_EQ(fake.calls, "open empty alloc lock unlock set close");
}

TEST_F(ClipboardWriterTest, FreesOnlyABlockStillItsOwnAndClosesOnce) {
    const char* const put = "alloc lock unlock set";
    struct Case {
        const char* name;
        int allocFailsAt, lockFailsAt, setFailsAt;
        std::string calls;
        std::vector<HGLOBAL> freed;
    } const cases[] = {
        {"taken", -1, -1, -1, std::string("open empty ") + put + " " + put + " close", {}},
        {"no memory for the text", 0, -1, -1, std::string("open empty alloc ") + put + " close", {}},
        {"no memory for the Unicode text", 1, -1, -1, std::string("open empty ") + put + " alloc close", {}},
        {"text's lock refused",
         -1,
         0,
         -1,
         std::string("open empty alloc lock free ") + put + " close",
         {kFakeBlocks[0]}},
        {"Unicode text refused",
         -1,
         -1,
         1,
         std::string("open empty ") + put + " " + put + " free close",
         {kFakeBlocks[1]}},
        {"text refused",
         -1,
         -1,
         0,
         std::string("open empty ") + put + " free " + put + " close",
         {kFakeBlocks[0]}},
    };
    for (const Case& c : cases) {
        FakeClipboard fake;
        fake.allocFailsAt = c.allocFailsAt;
        fake.lockFailsAt = c.lockFailsAt;
        fake.setFailsAt = c.setFailsAt;
        CopyOnFake(fake, m_owner);
        EXPECT_EQ(fake.calls, c.calls) << c.name;
        EXPECT_EQ(fake.freed, c.freed) << c.name;
    }
}

}  // namespace
