// Run-time classes, locks, the current-message record and the paths of Windows' own files.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWnd.h"
#include "Sync.h"
#include "SystemLibrary.h"
#include "Wnd.h"

namespace {

class CShape : public CObject {
    DECLARE_DYNCREATE(CShape)
public:
    int sides = 0;
};
IMPLEMENT_DYNCREATE(CShape, CObject)

class CSquare : public CShape {
    DECLARE_DYNAMIC(CSquare)
};
IMPLEMENT_DYNAMIC(CSquare, CShape)

}  // namespace

TEST(RuntimeClass, RecordsNameBaseAndKinds) {
    CSquare square;
    const CRuntimeClass* cls = square.GetRuntimeClass();
    EXPECT_STREQ(cls->m_lpszClassName, "CSquare");
    EXPECT_EQ(cls->m_pBaseClass, RUNTIME_CLASS(CShape));
    EXPECT_EQ(cls->m_nObjectSize, static_cast<int>(sizeof(CSquare)));
    EXPECT_TRUE(square.IsKindOf(RUNTIME_CLASS(CShape)));
    EXPECT_TRUE(square.IsKindOf(RUNTIME_CLASS(CObject)));
    CShape shape;
    EXPECT_FALSE(shape.IsKindOf(RUNTIME_CLASS(CSquare)));
    EXPECT_FALSE(RUNTIME_CLASS(CObject)->IsDerivedFrom(RUNTIME_CLASS(CShape)));
}

TEST(RuntimeClass, CreatesOnlyDynCreateClasses) {
    CObject* made = RUNTIME_CLASS(CShape)->CreateObject();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetRuntimeClass(), RUNTIME_CLASS(CShape));
    delete made;
    EXPECT_EQ(RUNTIME_CLASS(CSquare)->CreateObject(), nullptr);
    // The frame class can be made from its record alone.
    CObject* frame = RUNTIME_CLASS(CFrameWnd)->CreateObject();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->IsKindOf(RUNTIME_CLASS(CWnd)));
    delete frame;
}

namespace {
// True when another thread can take the section right now.
bool FreeForOtherThread(CCriticalSection* cs) {
    struct Probe {
        static DWORD WINAPI Run(void* p) {
            auto* section = static_cast<CCriticalSection*>(p);
            section->Lock();
            section->Unlock();
            return 1;
        }
    };
    HANDLE thread = ::CreateThread(nullptr, 0, &Probe::Run, cs, 0, nullptr);
    DWORD wait = ::WaitForSingleObject(thread, 500);
    if (wait != WAIT_OBJECT_0) {
        // Still blocked: the section is held. The thread finishes once the owner releases it.
        ::CloseHandle(thread);
        return false;
    }
    ::CloseHandle(thread);
    return true;
}

int LockedEarlyReturn(CCriticalSection* cs, bool early, bool* lockedInside) {
    CSingleLock lock(cs, TRUE);
    *lockedInside = !FreeForOtherThread(cs);
    if (early) return 1;
    return 2;
}
}  // namespace

TEST(SingleLock, ReleasesOnEveryWayOut) {
    CCriticalSection cs;
    bool lockedInside = false;
    EXPECT_EQ(LockedEarlyReturn(&cs, true, &lockedInside), 1);
    EXPECT_TRUE(lockedInside);
    EXPECT_TRUE(FreeForOtherThread(&cs));
    EXPECT_EQ(LockedEarlyReturn(&cs, false, &lockedInside), 2);
    EXPECT_TRUE(FreeForOtherThread(&cs));
}

TEST(SingleLock, HeldWhileInScope) {
    CCriticalSection cs;
    {
        CSingleLock lock(&cs, TRUE);
        EXPECT_FALSE(FreeForOtherThread(&cs));
        lock.Unlock();
        // The probe thread that was blocked gets the section now; wait for it to be free again.
        EXPECT_TRUE(FreeForOtherThread(&cs));
    }
    EXPECT_TRUE(FreeForOtherThread(&cs));
}

namespace {
// A Windows folder of the length a test asks for, read as GetSystemDirectoryA reads its own: 0
// when the test says it cannot be read, the length needed when the buffer is too small.
UINT s_folderLength = 0;
UINT WINAPI FolderOfTestLength(LPSTR buffer, UINT size) {
    if (s_folderLength == 0) return 0;
    if (s_folderLength >= size) return s_folderLength + 1;
    std::string folder = "C:\\";
    folder.resize(s_folderLength, 'w');
    std::memcpy(buffer, folder.c_str(), s_folderLength + 1);
    return s_folderLength;
}
}  // namespace

// The path is the folder, a backslash and the name, whole or not at all: a path cut short
// would name another file.
TEST(SystemFilePath, IsTheFolderAndTheNameWholeOrNothing) {
    struct Case {
        UINT folderLength;
        size_t size;
        bool built;
    } cases[] = {
        {10, 64, true},
        {10, 10 + 1 + 9 + 1, true},  // exactly fits: folder, "\", "ole32.dll", terminator
        {10, 10 + 1 + 9, false},     // one byte short
        {0, 64, false},              // the folder cannot be read
        {MAX_PATH - 1, MAX_PATH + 16, true},
        {MAX_PATH - 1, MAX_PATH, false},
        {MAX_PATH, MAX_PATH + 16, false},  // longer than Windows' folders may be
    };
    for (const Case& c : cases) {
        s_folderLength = c.folderLength;
        std::string out(c.size, 'x');
        const bool built = AfxSystemFilePath(&FolderOfTestLength, "ole32.dll", &out[0], c.size);
        EXPECT_EQ(built, c.built) << c.folderLength << " / " << c.size;
        const std::string path = out.c_str();
        if (c.built) {
            EXPECT_EQ(path.size(), c.folderLength + 10u);
            EXPECT_EQ(path.substr(0, 3), "C:\\");
            EXPECT_EQ(path.substr(c.folderLength), "\\ole32.dll");
        } else {
            EXPECT_EQ(path, "") << c.folderLength << " / " << c.size;
        }
    }
}

TEST(SystemLibrary, PathInSystem32OrNone) {
    char system[MAX_PATH];
    const UINT length = ::GetSystemDirectoryA(system, MAX_PATH);
    ASSERT_GT(length, 0u);
    const std::string expected = std::string(system) + "\\ws2_32.dll";
    char path[MAX_PATH];
    ASSERT_TRUE(AfxSystemLibraryPath("ws2_32.dll", path, sizeof path));
    EXPECT_EQ(path, expected);
    // Exactly the room it needs, and one byte less: the whole path or the empty text.
    std::string room(expected.size() + 1, 'x');
    EXPECT_TRUE(AfxSystemLibraryPath("ws2_32.dll", &room[0], room.size()));
    EXPECT_STREQ(room.c_str(), expected.c_str());
    EXPECT_FALSE(AfxSystemLibraryPath("ws2_32.dll", &room[0], expected.size()));
    EXPECT_STREQ(room.c_str(), "");
    HMODULE winsock = AfxLoadSystemLibrary("ws2_32.dll");
    ASSERT_NE(winsock, nullptr);
    EXPECT_NE(::GetProcAddress(winsock, "WSAAsyncSelect"), nullptr);
    ::FreeLibrary(winsock);
    EXPECT_EQ(AfxLoadSystemLibrary("no-such-library-of-windows.dll"), nullptr);
}
