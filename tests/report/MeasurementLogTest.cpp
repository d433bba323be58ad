// The measurement log "mesures.txt" on real files under Wine, in this test program's own working
// directory; failures the disk will not give on demand come through the seam. Tolerance: exact
// bytes.
#include "report/MeasurementLog.h"

#include "tests/support/FileBytes.h"
#include "tests/support/SeamRestore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

std::string LogBytes() { return ReadFileBytes(kMeasurementLogFileName); }

void WriteLog(const std::string& bytes) { WriteFileBytes(kMeasurementLogFileName, bytes); }

bool LogExists() { return ::GetFileAttributesA(kMeasurementLogFileName) != INVALID_FILE_ATTRIBUTES; }

// Every test starts without a log and with the system's file routines, and leaves the routines
// as it found them.
class MeasurementLogTest : public ::testing::Test {
protected:
    void SetUp() override { ::DeleteFileA(kMeasurementLogFileName); }
    void TearDown() override { ::DeleteFileA(kMeasurementLogFileName); }

    SeamRestore<MeasurementFileApi> m_files{g_measurementFileApi, kSystemMeasurementFileApi};
};

TEST_F(MeasurementLogTest, AppendsOneCrLfRecordPerMeasurementInOrder) {
    const char first[] = "OBJ1 000221.900 2451596.400 12.3V Andr\xE9";
    const char second[] = "\xC9toile \xE0 000222.100 2451597.600 11.2I Zo\xE9";
    EXPECT_TRUE(AppendMeasurement(first));
    EXPECT_EQ(LogBytes(), std::string(first) + "\r\n");

    // Another program keeping the file open for reading and writing does not stop it.
    HANDLE other = ::CreateFileA(kMeasurementLogFileName, GENERIC_READ | GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(AppendMeasurement(second));
    EXPECT_TRUE(AppendMeasurement(""));
    ::CloseHandle(other);
    EXPECT_EQ(LogBytes(), std::string(first) + "\r\n" + second + "\r\n\r\n");
}

TEST_F(MeasurementLogTest, StartsTheRecordOnALineOfItsOwnAndKeepsEveryEarlierByte) {
    struct Case {
        const char* name;
        std::string before;
        std::string after;
    } const cases[] = {
        {"ends with CR LF", "un\r\n", "un\r\nnouveau\r\n"},
        {"ends with LF alone", "un\n", "un\nnouveau\r\n"},
        {"last line without line end", "un\r\ndeux", "un\r\ndeux\r\nnouveau\r\n"},
        {"ends with CR alone", "un\r", "un\r\nnouveau\r\n"},  // only the LF it lacks
        // A final end-of-file mark of an old editor goes; then the rules above apply.
        {"ends with Ctrl-Z", "un\r\n\x1A", "un\r\nnouveau\r\n"},
        {"Ctrl-Z after a line without line end", "un\x1A", "un\r\nnouveau\r\n"},
        {"Ctrl-Z alone", "\x1A", "nouveau\r\n"},
        {"ends with two Ctrl-Z", "un\r\n\x1A\x1A", "un\r\n\x1A\r\nnouveau\r\n"},
        {"holds a Ctrl-Z and a NUL", "a\x1A\0b\r\n"s, "a\x1A\0b\r\nnouveau\r\n"s},
        {"empty", "", "nouveau\r\n"},
    };
    for (const Case& c : cases) {
        WriteLog(c.before);
        EXPECT_TRUE(AppendMeasurement("nouveau")) << c.name;
        EXPECT_EQ(LogBytes(), c.after) << c.name;
    }
}

// Another program writing the same log, as Windows lets it: its append goes to the file's end,
// unless a byte-range lock of ours covers that end; then it fails, and the program makes it again
// once our lock is gone, so it lands after. The test says when it appends: right after a given
// call of ours (the nth of its kind) reached the system.
enum class Call { Create, SetPointer, Size, Read, Write, SetEnd, Lock, Unlock, Close, Delete, Count };
const char kOtherLine[] = "autre\r\n";
constexpr DWORD kOtherLineLength = sizeof kOtherLine - 1;

struct OtherProgram {
    Call after = Call::Count;  // Count: never
    int nth = 0;
    bool appended = false;  // its line is in the file
    bool waiting = false;   // its append failed on a lock and waits for it to go
    // It holds a lock of its own on the end for a moment: our nth lock (1: the removal's, 2: the
    // undo's) is refused this many times.
    int refusedLock = 0;
    int lockRefusals = 0;
    int seen[int(Call::Count)] = {};
    // Our locks as Windows holds them: [from, to) per handle.
    struct Range {
        HANDLE file;
        ULONGLONG from, to;
    };
    std::vector<Range> locks;
    std::vector<DWORD> sleeps;
};
OtherProgram g_other;

void OtherProgramAppends() {
    HANDLE other = ::CreateFileA(kMeasurementLogFileName, FILE_APPEND_DATA,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    LARGE_INTEGER size;
    ASSERT_TRUE(::GetFileSizeEx(other, &size));
    const ULONGLONG end = ULONGLONG(size.QuadPart);
    bool locked = false;
    for (const OtherProgram::Range& range : g_other.locks)
        locked |= end + kOtherLineLength > range.from && end < range.to;
    DWORD written = 0;
    if (locked) {
        g_other.waiting = true;  // ERROR_LOCK_VIOLATION: it tries again later
    } else {
        ASSERT_TRUE(::WriteFile(other, kOtherLine, kOtherLineLength, &written, nullptr));
        g_other.waiting = false;
        g_other.appended = true;
    }
    ::CloseHandle(other);
}

// Every call of ours goes to the system, then counts: the other program may append right then.
void Step(Call call) {
    if (++g_other.seen[int(call)] == g_other.nth && call == g_other.after) OtherProgramAppends();
}

// File routines that fail as the test says, passing everything else to the system. A write
// fault hits the first write of a call only, the record's.
enum class Fault { None, CannotOpen, ShortWrite, WriteError, CloseError };
Fault g_fault = Fault::None;
int g_writes = 0;

HANDLE WINAPI FakeCreateFile(LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                             DWORD disposition, DWORD flags, HANDLE templateFile) {
    if (g_fault == Fault::CannotOpen) {
        ::SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    HANDLE file = ::CreateFileA(name, access, share, security, disposition, flags, templateFile);
    const DWORD error = ::GetLastError();  // ERROR_ALREADY_EXISTS tells the caller what it opened
    Step(Call::Create);
    ::SetLastError(error);
    return file;
}

BOOL WINAPI FakeSetFilePointerEx(HANDLE file, LARGE_INTEGER distance, PLARGE_INTEGER reached, DWORD method) {
    const BOOL ok = ::SetFilePointerEx(file, distance, reached, method);
    Step(Call::SetPointer);
    return ok;
}

BOOL WINAPI FakeGetFileSizeEx(HANDLE file, PLARGE_INTEGER size) {
    const BOOL ok = ::GetFileSizeEx(file, size);
    Step(Call::Size);
    return ok;
}

BOOL WINAPI FakeReadFile(HANDLE file, LPVOID buffer, DWORD bytes, LPDWORD read, LPOVERLAPPED overlapped) {
    const BOOL ok = ::ReadFile(file, buffer, bytes, read, overlapped);
    Step(Call::Read);
    return ok;
}

// A short write puts half the record in and says so; a write error puts half in and says
// nothing went in, as a full disk may.
BOOL WINAPI FakeWriteFile(HANDLE file, LPCVOID buffer, DWORD bytes, LPDWORD written,
                          LPOVERLAPPED overlapped) {
    BOOL ok = TRUE;
    if (++g_writes > 1 || (g_fault != Fault::ShortWrite && g_fault != Fault::WriteError)) {
        ok = ::WriteFile(file, buffer, bytes, written, overlapped);
    } else {
        DWORD half = 0;
        ::WriteFile(file, buffer, bytes / 2, &half, overlapped);
        *written = g_fault == Fault::ShortWrite ? half : 0;
        ok = g_fault == Fault::ShortWrite;
    }
    Step(Call::Write);
    if (!ok) ::SetLastError(ERROR_DISK_FULL);
    return ok;
}

BOOL WINAPI FakeSetEndOfFile(HANDLE file) {
    const BOOL ok = ::SetEndOfFile(file);
    Step(Call::SetEnd);
    return ok;
}

ULONGLONG Offset(const OVERLAPPED* overlapped) {
    return ULONGLONG(overlapped->OffsetHigh) << 32 | overlapped->Offset;
}

// Wine keeps the locks but does not stop other handles' writes with them: the table does.
BOOL WINAPI FakeLockFileEx(HANDLE file, DWORD flags, DWORD reserved, DWORD low, DWORD high,
                           LPOVERLAPPED overlapped) {
    EXPECT_EQ(flags, DWORD(LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY));
    if (g_other.seen[int(Call::Lock)] + 1 == g_other.refusedLock && g_other.lockRefusals > 0) {
        --g_other.lockRefusals;
        ::SetLastError(ERROR_LOCK_VIOLATION);
        return FALSE;
    }
    const BOOL ok = ::LockFileEx(file, flags, reserved, low, high, overlapped);
    EXPECT_TRUE(ok) << "the system takes the range";
    if (ok)
        g_other.locks.push_back(
            {file, Offset(overlapped), Offset(overlapped) + (ULONGLONG(high) << 32 | low)});
    Step(Call::Lock);
    return ok;
}

BOOL WINAPI FakeUnlockFileEx(HANDLE file, DWORD reserved, DWORD low, DWORD high, LPOVERLAPPED overlapped) {
    const BOOL ok = ::UnlockFileEx(file, reserved, low, high, overlapped);
    EXPECT_TRUE(ok) << "the range unlocked is the one locked";
    for (auto range = g_other.locks.begin(); range != g_other.locks.end(); ++range) {
        if (range->file == file && range->from == Offset(overlapped)) {
            g_other.locks.erase(range);
            break;
        }
    }
    Step(Call::Unlock);
    if (g_other.waiting) OtherProgramAppends();  // it lands now, after the repair
    return ok;
}

VOID WINAPI FakeSleep(DWORD ms) { g_other.sleeps.push_back(ms); }

BOOL WINAPI FakeCloseHandle(HANDLE file) {
    for (const OtherProgram::Range& range : g_other.locks)
        EXPECT_NE(range.file, file) << "a handle closed with its lock held";
    ::CloseHandle(file);
    Step(Call::Close);
    return g_fault == Fault::CloseError ? FALSE : TRUE;
}

BOOL WINAPI FakeDeleteFile(LPCSTR name) {
    const BOOL ok = ::DeleteFileA(name);
    Step(Call::Delete);
    return ok;
}

const MeasurementFileApi kFakeFileApi = {
    FakeCreateFile, FakeSetFilePointerEx, FakeGetFileSizeEx, FakeReadFile,
    FakeWriteFile,  FakeSetEndOfFile,     FakeLockFileEx,    FakeUnlockFileEx,
    FakeSleep,      FakeCloseHandle,      FakeDeleteFile,
};

// One call of AppendMeasurement through the fake routines, with the other program and the fault
// as given.
bool AppendWith(const char* line, Fault fault, Call after = Call::Count, int nth = 0) {
    SeamRestore files(g_measurementFileApi, kFakeFileApi);
    g_other = OtherProgram();
    g_other.after = after;
    g_other.nth = nth;
    g_fault = fault;
    g_writes = 0;
    const bool written = AppendMeasurement(line);
    g_fault = Fault::None;
    return written;
}

TEST_F(MeasurementLogTest, ReportsEachFailureAndLeavesTheFileAsItWas) {
    const char line[] = "OBJ1 000221.900 2451596.400 12.3V Andr\xE9";
    const std::string record = "\r\n"s + line + "\r\n";  // both files end without a line feed
    struct Case {
        const char* name;
        Fault fault;
        bool reported;  // AppendMeasurement's result
        bool appended;  // the file then holds the record
    } const cases[] = {
        {"cannot open", Fault::CannotOpen, false, false},
        {"short write", Fault::ShortWrite, false, false},
        {"write error", Fault::WriteError, false, false},
        // The record went in whole; only the close failed: the file shows it is there.
        {"close error", Fault::CloseError, true, true},
        {"no fault", Fault::None, true, true},
    };
    // Without and with the end-of-file mark, which must be back after a failure.
    const std::string befores[] = {"un\r\ndeux", "un\r\ndeux\x1A"};
    for (const std::string& before : befores) {
        const std::string written = "un\r\ndeux" + record;
        for (const Case& c : cases) {
            const std::string what = c.name + " on \""s + before + "\"";
            WriteLog(before);
            EXPECT_EQ(AppendWith(line, c.fault), c.reported) << what;
            EXPECT_EQ(LogBytes(), c.appended ? written : before) << what;
            if (c.fault == Fault::CannotOpen) {
                EXPECT_EQ(g_writes, 0) << what;
            } else if (c.appended) {
                EXPECT_EQ(g_writes, 1) << what << ": the record goes in one write";
            }
        }
    }

    // A log that cannot be opened is not created either; one this call created and could not
    // write is removed again, but only while it is empty; one that was there stays.
    struct Created {
        const char* name;
        bool existed;
        Fault fault;
        Call after;  // the other program's append, right after our first call of this kind
        bool exists;
        std::string bytes;
    } const created[] = {
        {"cannot open", false, Fault::CannotOpen, Call::Count, false, ""},
        {"short write", false, Fault::ShortWrite, Call::Count, false, ""},
        {"write error", false, Fault::WriteError, Call::Count, false, ""},
        {"an empty log that was there", true, Fault::ShortWrite, Call::Count, true, ""},
        // Our half record goes, the other program's line keeps the file.
        {"another program wrote first", false, Fault::ShortWrite, Call::Size, true, kOtherLine},
    };
    for (const Created& c : created) {
        ::DeleteFileA(kMeasurementLogFileName);
        if (c.existed) WriteLog("");
        EXPECT_FALSE(AppendWith(line, c.fault, c.after, 1)) << c.name;
        EXPECT_EQ(LogExists(), c.exists) << c.name;
        EXPECT_EQ(LogBytes(), c.bytes) << c.name;
    }
}

TEST_F(MeasurementLogTest, NeverTouchesWhatAnotherProgramAppendedMeanwhile) {
    const char line[] = "nouveau";
    struct Case {
        const char* name;
        Call after;
        Fault fault;
        bool reported;
        std::string bytes;
    } const cases[] = {
        // Right after our first read of the file: between our measure and our write.
        {"before a complete write", Call::Read, Fault::None, true, "un\r\nautre\r\nnouveau\r\n"},
        // Our half record is known and last: it goes, the other line stays.
        {"before a short write", Call::Read, Fault::ShortWrite, false, "un\r\nautre\r\n"},
        // How much of ours went in is unknown: nothing is cut that could be the other's.
        {"before a failed write", Call::Read, Fault::WriteError, false, "un\r\nautre\r\nnouv"},
        // The file no longer ends with our record: it does not count as written.
        {"after our write, then a failing close", Call::Write, Fault::CloseError, false,
         "un\r\nnouveau\r\nautre\r\n"},
    };
    for (const Case& c : cases) {
        WriteLog("un\r\n");
        EXPECT_EQ(AppendWith(line, c.fault, c.after, 1), c.reported) << c.name;
        EXPECT_TRUE(g_other.appended) << c.name << ": the other program wrote";
        EXPECT_EQ(LogBytes(), c.bytes) << c.name;
    }
}

// The two repairs, step by step: the other program appends right after each of our calls in
// turn. Before our lock, the file has moved on and the repair refuses; under it, the append fails
// and lands after. Its line always survives whole, and the record is reported written only when
// the file holds it.
TEST_F(MeasurementLogTest, RepairsLockTheEndSoAnotherProgramsAppendIsNeverCutOrOverwritten) {
    const std::string marked = "un\r\n\x1A";
    const std::string refused = marked + kOtherLine;  // the mark stays before the other's line
    const std::string landedFirst = "un\r\nautre\r\nnouveau\r\n";
    struct Case {
        const char* name;
        Fault fault;
        Call after;
        int nth;
        bool reported;
        std::string bytes;
    } const cases[] = {
        // The final Ctrl-Z's removal (its file measured, then opened to repair).
        {"removal: repair handle open, not locked", Fault::None, Call::Create, 2, false, refused},
        {"removal: just locked", Fault::None, Call::Lock, 1, true, landedFirst},
        {"removal: measured under the lock", Fault::None, Call::Size, 2, true, landedFirst},
        {"removal: mark read", Fault::None, Call::Read, 2, true, landedFirst},
        {"removal: moved to the mark", Fault::None, Call::SetPointer, 3, true, landedFirst},
        {"removal: mark cut", Fault::None, Call::SetEnd, 1, true, landedFirst},
        {"removal: unlocked", Fault::None, Call::Unlock, 1, true, landedFirst},
        {"removal: repair handle closed", Fault::None, Call::Close, 1, true, landedFirst},
        {"removal: our record written", Fault::None, Call::Write, 1, true, "un\r\nnouveau\r\nautre\r\n"},
        // The undo of a short write ("nouv"): our bytes out, the mark back.
        {"undo: before it opens", Fault::ShortWrite, Call::Write, 1, false, "un\r\nnouvautre\r\n"},
        {"undo: repair handle open, not locked", Fault::ShortWrite, Call::Create, 3, false,
         "un\r\nnouvautre\r\n"},
        {"undo: just locked", Fault::ShortWrite, Call::Lock, 2, false, refused},
        {"undo: measured under the lock", Fault::ShortWrite, Call::Size, 3, false, refused},
        {"undo: our bytes read", Fault::ShortWrite, Call::Read, 3, false, refused},
        {"undo: our bytes cut", Fault::ShortWrite, Call::SetEnd, 2, false, refused},
        {"undo: moved to put the mark back", Fault::ShortWrite, Call::SetPointer, 6, false, refused},
        {"undo: mark written back", Fault::ShortWrite, Call::Write, 2, false, refused},
        {"undo: unlocked", Fault::ShortWrite, Call::Unlock, 2, false, refused},
        {"undo: repair handle closed", Fault::ShortWrite, Call::Close, 2, false, refused},
    };
    for (const Case& c : cases) {
        WriteLog(marked);
        const bool reported = AppendWith("nouveau", c.fault, c.after, c.nth);
        const std::string bytes = LogBytes();
        EXPECT_TRUE(g_other.appended) << c.name << ": the other program wrote";
        EXPECT_EQ(reported, c.reported) << c.name;
        EXPECT_EQ(bytes, c.bytes) << c.name;
        EXPECT_NE(bytes.find(kOtherLine), std::string::npos) << c.name << ": the other line is whole";
        EXPECT_EQ(reported, bytes.find("nouveau\r\n") != std::string::npos) << c.name;
        EXPECT_TRUE(g_other.locks.empty()) << c.name << ": every lock released";
    }
}

TEST_F(MeasurementLogTest, ALockHeldElsewhereIsTriedThreeTimesThenTheRecordIsRefused) {
    struct Case {
        const char* name;
        Fault fault;
        int refusedLock;  // 1: the removal's, 2: the undo's
        int refusals;
        bool reported;
        std::string bytes;
        size_t sleeps;
    } const cases[] = {
        {"removal: had at the third try", Fault::None, 1, 2, true, "un\r\nnouveau\r\n", 2},
        {"removal: never had", Fault::None, 1, 3, false, "un\r\n\x1A", 2},
        // Our half record cannot be taken out without the lock: it stays, and is no record.
        {"undo: never had", Fault::ShortWrite, 2, 3, false, "un\r\nnouv", 2},
    };
    for (const Case& c : cases) {
        WriteLog("un\r\n\x1A");
        SeamRestore files(g_measurementFileApi, kFakeFileApi);
        g_other = OtherProgram();
        g_other.refusedLock = c.refusedLock;
        g_other.lockRefusals = c.refusals;
        g_fault = c.fault;
        g_writes = 0;
        const bool reported = AppendMeasurement("nouveau");
        g_fault = Fault::None;
        EXPECT_EQ(reported, c.reported) << c.name;
        EXPECT_EQ(LogBytes(), c.bytes) << c.name;
        EXPECT_EQ(g_other.sleeps, std::vector<DWORD>(c.sleeps, kRepairLockRetryWaitMs)) << c.name;
    }

    // The system's own locks: another handle holding the final Ctrl-Z locked keeps it there.
    WriteLog("un\r\n\x1A");
    HANDLE other = ::CreateFileA(kMeasurementLogFileName, GENERIC_READ | GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    OVERLAPPED mark = {};
    mark.Offset = 4;
    ASSERT_TRUE(::LockFileEx(other, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &mark));
    EXPECT_FALSE(AppendMeasurement("nouveau"));
    ::UnlockFileEx(other, 0, 1, 0, &mark);
    ::CloseHandle(other);
    EXPECT_EQ(LogBytes(), "un\r\n\x1A");
    EXPECT_TRUE(AppendMeasurement("nouveau"));
    EXPECT_EQ(LogBytes(), "un\r\nnouveau\r\n");
}

TEST_F(MeasurementLogTest, FailsWhenTheLogIsNotAFile) {
    ASSERT_TRUE(::CreateDirectoryA(kMeasurementLogFileName, nullptr));
    EXPECT_FALSE(AppendMeasurement("OBJ1"));
    ::RemoveDirectoryA(kMeasurementLogFileName);
}

}  // namespace
