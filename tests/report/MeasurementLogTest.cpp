// The measurement log "mesures.txt" on real files under Wine, in this test program's own working
// directory; failures the disk will not give on demand come through the seam. Tolerance: exact
// bytes.
#include "report/MeasurementLog.h"

#include "FileBytes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

std::string LogBytes() { return ReadFileBytes(kMeasurementLogFileName); }

void WriteLog(const std::string& bytes) { WriteFileBytes(kMeasurementLogFileName, bytes); }

bool LogExists() { return ::GetFileAttributesA(kMeasurementLogFileName) != INVALID_FILE_ATTRIBUTES; }

// Every test starts without a log and with the system's file routines.
class MeasurementLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_measurementFileApi = kSystemMeasurementFileApi;
        ::DeleteFileA(kMeasurementLogFileName);
    }
    void TearDown() override {
        g_measurementFileApi = kSystemMeasurementFileApi;
        ::DeleteFileA(kMeasurementLogFileName);
    }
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
        {"ends with CR alone", "un\r", "un\r\r\nnouveau\r\n"},
        {"ends with Ctrl-Z", "un\r\n\x1A", "un\r\n\x1A\r\nnouveau\r\n"},
        {"holds a Ctrl-Z and a NUL", "a\x1A\0b\r\n"s, "a\x1A\0b\r\nnouveau\r\n"s},
        {"empty", "", "nouveau\r\n"},
    };
    for (const Case& c : cases) {
        WriteLog(c.before);
        EXPECT_TRUE(AppendMeasurement("nouveau")) << c.name;
        EXPECT_EQ(LogBytes(), c.after) << c.name;
    }
}

// File routines that fail as the test says, passing everything else to the system.
enum class Fault { None, CannotOpen, ShortWrite, WriteError, CloseError };
Fault g_fault = Fault::None;
int g_writes = 0;

HANDLE WINAPI FaultyCreateFile(LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                               DWORD disposition, DWORD flags, HANDLE templateFile) {
    if (g_fault == Fault::CannotOpen) {
        ::SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    return ::CreateFileA(name, access, share, security, disposition, flags, templateFile);
}

// A short write puts half the record in and says so; a write error puts half in and says
// nothing went in, as a full disk may.
BOOL WINAPI FaultyWriteFile(HANDLE file, LPCVOID buffer, DWORD bytes, LPDWORD written,
                            LPOVERLAPPED overlapped) {
    ++g_writes;
    if (g_fault != Fault::ShortWrite && g_fault != Fault::WriteError) {
        return ::WriteFile(file, buffer, bytes, written, overlapped);
    }
    DWORD half = 0;
    ::WriteFile(file, buffer, bytes / 2, &half, overlapped);
    if (g_fault == Fault::ShortWrite) {
        *written = half;
        return TRUE;
    }
    *written = 0;
    ::SetLastError(ERROR_DISK_FULL);
    return FALSE;
}

BOOL WINAPI FaultyCloseHandle(HANDLE file) {
    ::CloseHandle(file);
    return g_fault == Fault::CloseError ? FALSE : TRUE;
}

TEST_F(MeasurementLogTest, ReportsEachFailureAndLeavesNoHalfRecord) {
    const std::string before = "un\r\ndeux";  // the record would start with CR LF
    const char line[] = "OBJ1 000221.900 2451596.400 12.3V Andr\xE9";
    struct Case {
        const char* name;
        Fault fault;
        std::string after;
    } const cases[] = {
        {"cannot open", Fault::CannotOpen, before},
        {"short write", Fault::ShortWrite, before},
        {"write error", Fault::WriteError, before},
        // The record went in whole; only the close failed.
        {"close error", Fault::CloseError, before + "\r\n" + line + "\r\n"},
        {"no fault", Fault::None, before + "\r\n" + line + "\r\n"},
    };
    g_measurementFileApi.pfnCreateFile = FaultyCreateFile;
    g_measurementFileApi.pfnWriteFile = FaultyWriteFile;
    g_measurementFileApi.pfnCloseHandle = FaultyCloseHandle;
    for (const Case& c : cases) {
        WriteLog(before);
        g_fault = c.fault;
        g_writes = 0;
        EXPECT_EQ(AppendMeasurement(line), c.fault == Fault::None) << c.name;
        g_fault = Fault::None;
        EXPECT_EQ(LogBytes(), c.after) << c.name;
        EXPECT_EQ(g_writes, c.fault == Fault::CannotOpen ? 0 : 1)
            << c.name << ": the record goes in one write";
    }

    // A log that cannot be opened is not created either.
    ::DeleteFileA(kMeasurementLogFileName);
    g_fault = Fault::CannotOpen;
    EXPECT_FALSE(AppendMeasurement(line));
    g_fault = Fault::None;
    EXPECT_FALSE(LogExists());
}

// Reads as the system does, then lets another program add a line before the record is written.
BOOL WINAPI ReadThenAnotherProgramAppends(HANDLE file, LPVOID buffer, DWORD bytes, LPDWORD read,
                                          LPOVERLAPPED overlapped) {
    const BOOL ok = ::ReadFile(file, buffer, bytes, read, overlapped);
    HANDLE other = ::CreateFileA(kMeasurementLogFileName, FILE_APPEND_DATA,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    DWORD written = 0;
    ::WriteFile(other, "autre\r\n", 7, &written, nullptr);
    ::CloseHandle(other);
    return ok;
}

TEST_F(MeasurementLogTest, NeverOverwritesWhatAnotherProgramAppendedMeanwhile) {
    WriteLog("un\r\n");
    g_measurementFileApi.pfnReadFile = ReadThenAnotherProgramAppends;
    EXPECT_TRUE(AppendMeasurement("nouveau"));
    EXPECT_EQ(LogBytes(), "un\r\nautre\r\nnouveau\r\n");
}

TEST_F(MeasurementLogTest, FailsWhenTheLogIsNotAFile) {
    ASSERT_TRUE(::CreateDirectoryA(kMeasurementLogFileName, nullptr));
    EXPECT_FALSE(AppendMeasurement("OBJ1"));
    ::RemoveDirectoryA(kMeasurementLogFileName);
}

}  // namespace
