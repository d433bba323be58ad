// The measurement log "mesures.txt" on real files under Wine, in this test program's own working
// directory; failures the disk will not give on demand come through the seam. Tolerance: exact
// bytes.
#include "report/MeasurementLog.h"

#include "tests/support/FileBytes.h"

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

// File routines that fail as the test says, passing everything else to the system. A write
// fault hits the first write of a call only, the record's.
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
    if (g_writes > 1 || (g_fault != Fault::ShortWrite && g_fault != Fault::WriteError)) {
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
    g_measurementFileApi.pfnCreateFile = FaultyCreateFile;
    g_measurementFileApi.pfnWriteFile = FaultyWriteFile;
    g_measurementFileApi.pfnCloseHandle = FaultyCloseHandle;
    for (const std::string& before : befores) {
        const std::string written = "un\r\ndeux" + record;
        for (const Case& c : cases) {
            const std::string what = c.name + " on \""s + before + "\"";
            WriteLog(before);
            g_fault = c.fault;
            g_writes = 0;
            EXPECT_EQ(AppendMeasurement(line), c.reported) << what;
            g_fault = Fault::None;
            EXPECT_EQ(LogBytes(), c.appended ? written : before) << what;
            if (c.fault == Fault::CannotOpen) {
                EXPECT_EQ(g_writes, 0) << what;
            } else if (c.appended) {
                EXPECT_EQ(g_writes, 1) << what << ": the record goes in one write";
            }
        }
    }

    // A log that cannot be opened is not created either.
    ::DeleteFileA(kMeasurementLogFileName);
    g_fault = Fault::CannotOpen;
    EXPECT_FALSE(AppendMeasurement(line));
    g_fault = Fault::None;
    EXPECT_FALSE(LogExists());
}

// Another program adds its line to the log, once: right after our first read of the file (so
// between our measure and our write), or right after our write.
enum class OtherWriter { None, AfterOurRead, AfterOurWrite };
OtherWriter g_otherWriter = OtherWriter::None;

void AnotherProgramAppends() {
    g_otherWriter = OtherWriter::None;
    HANDLE other = ::CreateFileA(kMeasurementLogFileName, FILE_APPEND_DATA,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    DWORD written = 0;
    ::WriteFile(other, "autre\r\n", 7, &written, nullptr);
    ::CloseHandle(other);
}

BOOL WINAPI ReadThenAnotherProgramAppends(HANDLE file, LPVOID buffer, DWORD bytes, LPDWORD read,
                                          LPOVERLAPPED overlapped) {
    const BOOL ok = ::ReadFile(file, buffer, bytes, read, overlapped);
    if (g_otherWriter == OtherWriter::AfterOurRead) AnotherProgramAppends();
    return ok;
}

BOOL WINAPI WriteThenAnotherProgramAppends(HANDLE file, LPCVOID buffer, DWORD bytes, LPDWORD written,
                                           LPOVERLAPPED overlapped) {
    const BOOL ok = FaultyWriteFile(file, buffer, bytes, written, overlapped);
    if (g_otherWriter == OtherWriter::AfterOurWrite) AnotherProgramAppends();
    return ok;
}

TEST_F(MeasurementLogTest, NeverTouchesWhatAnotherProgramAppendedMeanwhile) {
    const char line[] = "nouveau";
    struct Case {
        const char* name;
        OtherWriter when;
        Fault fault;
        bool reported;
        std::string after;
    } const cases[] = {
        {"before a complete write", OtherWriter::AfterOurRead, Fault::None, true,
         "un\r\nautre\r\nnouveau\r\n"},
        // Our half record is known and last: it goes, the other line stays.
        {"before a short write", OtherWriter::AfterOurRead, Fault::ShortWrite, false, "un\r\nautre\r\n"},
        // How much of ours went in is unknown: nothing is cut that could be the other's.
        {"before a failed write", OtherWriter::AfterOurRead, Fault::WriteError, false, "un\r\nautre\r\nnouv"},
        // The file no longer ends with our record: it does not count as written.
        {"after our write, then a failing close", OtherWriter::AfterOurWrite, Fault::CloseError, false,
         "un\r\nnouveau\r\nautre\r\n"},
    };
    g_measurementFileApi.pfnReadFile = ReadThenAnotherProgramAppends;
    g_measurementFileApi.pfnWriteFile = WriteThenAnotherProgramAppends;
    g_measurementFileApi.pfnCloseHandle = FaultyCloseHandle;
    for (const Case& c : cases) {
        WriteLog("un\r\n");
        g_otherWriter = c.when;
        g_fault = c.fault;
        g_writes = 0;
        EXPECT_EQ(AppendMeasurement(line), c.reported) << c.name;
        g_fault = Fault::None;
        EXPECT_EQ(g_otherWriter, OtherWriter::None) << c.name << ": the other program wrote";
        EXPECT_EQ(LogBytes(), c.after) << c.name;
    }

    // A mark that is no longer last when it is to be removed stays, and nothing is written.
    WriteLog("un\r\n\x1A");
    g_otherWriter = OtherWriter::AfterOurRead;
    EXPECT_FALSE(AppendMeasurement(line));
    EXPECT_EQ(LogBytes(),
              "un\r\n\x1A"
              "autre\r\n");
}

TEST_F(MeasurementLogTest, FailsWhenTheLogIsNotAFile) {
    ASSERT_TRUE(::CreateDirectoryA(kMeasurementLogFileName, nullptr));
    EXPECT_FALSE(AppendMeasurement("OBJ1"));
    ::RemoveDirectoryA(kMeasurementLogFileName);
}

}  // namespace
