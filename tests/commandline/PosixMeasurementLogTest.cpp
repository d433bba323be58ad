// The measurement log's rules over POSIX calls (--append-to on Linux), on real files in the
// test's working directory, with faults through the file seam and a lock held by another process.
// Tolerance: exact bytes.
#include "commandline/PosixMeasurementLog.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr char kLog[] = "journal.txt";

std::string Contents(const char* name) {
    std::ifstream file(name, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

void Write(const char* name, const std::string& bytes) {
    std::ofstream file(name, std::ios::binary | std::ios::trunc);
    file << bytes;
}

class PosixMeasurementLog : public ::testing::Test {
protected:
    void SetUp() override { unlink(kLog); }
    void TearDown() override {
        g_posixLogFileApi = kSystemPosixLogFileApi;
        unlink(kLog);
    }
};

TEST_F(PosixMeasurementLog, AppendsRecordsByTheLogsRules) {
    struct Case {
        const char* before;  // null: no file
        const char* after;
    } const cases[] = {
        {nullptr, "OBJ1 000221.900 2451596.400 12.3V ABC\r\n"},
        {"", "OBJ1 000221.900 2451596.400 12.3V ABC\r\n"},
        {"A\r\n", "A\r\nOBJ1 000221.900 2451596.400 12.3V ABC\r\n"},
        {"A\n", "A\nOBJ1 000221.900 2451596.400 12.3V ABC\r\n"},          // a Unix line end is one
        {"A", "A\r\nOBJ1 000221.900 2451596.400 12.3V ABC\r\n"},          // edited by hand
        {"A\r", "A\r\nOBJ1 000221.900 2451596.400 12.3V ABC\r\n"},        // its CR begins the line end
        {"A\r\n\x1A", "A\r\nOBJ1 000221.900 2451596.400 12.3V ABC\r\n"},  // the final Ctrl-Z goes
        {"A\x1A", "A\r\nOBJ1 000221.900 2451596.400 12.3V ABC\r\n"},      // then the line is ended
        {"\x1A", "OBJ1 000221.900 2451596.400 12.3V ABC\r\n"},
        {"A\x1A"
         "B\r\n",
         "A\x1A"
         "B\r\nOBJ1 000221.900 2451596.400 12.3V ABC\r\n"},  // a Ctrl-Z inside is data
    };
    for (const Case& c : cases) {
        unlink(kLog);
        if (c.before != nullptr) Write(kLog, c.before);
        const char* reason = nullptr;
        EXPECT_TRUE(AppendRecordPosix(kLog, "OBJ1 000221.900 2451596.400 12.3V ABC", &reason)) << reason;
        EXPECT_EQ(Contents(kLog), c.after) << (c.before != nullptr ? c.before : "(none)");
    }
    // The bytes as given: code page 1252 stays 1252.
    const char* reason = nullptr;
    EXPECT_TRUE(AppendRecordPosix(kLog, "\xC9ta Aql", &reason));
    EXPECT_EQ(Contents(kLog).substr(Contents(kLog).size() - 9), "\xC9ta Aql\r\n");
}

// A write that comes up short after some bytes.
ssize_t ShortWrite(int file, const void* bytes, size_t count) {
    if (count == 1) return write(file, bytes, count);  // the Ctrl-Z put back
    return write(file, bytes, count / 2);
}

TEST_F(PosixMeasurementLog, LeavesTheFileAsItWasWhenAWriteComesUpShort) {
    for (const char* before : {"A\r\n", "A\r\n\x1A", "A"}) {
        Write(kLog, before);
        g_posixLogFileApi.pfnWrite = ShortWrite;
        const char* reason = nullptr;
        EXPECT_FALSE(AppendRecordPosix(kLog, "OBJ1 000221.900 2451596.400 12.3V ABC", &reason));
        ASSERT_NE(reason, nullptr);
        EXPECT_EQ(std::string(reason).find("\xE9"
                                           "criture incompl\xE8te"),
                  0u);
        EXPECT_EQ(Contents(kLog), before);
        g_posixLogFileApi = kSystemPosixLogFileApi;
    }
    // A file this call made and could not fill goes again.
    unlink(kLog);
    g_posixLogFileApi.pfnWrite = ShortWrite;
    const char* reason = nullptr;
    EXPECT_FALSE(AppendRecordPosix(kLog, "OBJ1", &reason));
    EXPECT_NE(access(kLog, F_OK), 0);
}

void NoSleep(unsigned) {}

TEST_F(PosixMeasurementLog, WaitsForAnotherWritersLockThenGivesUp) {
    Write(kLog, "A\r\n");
    int ready[2], release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {  // another writer that locks the whole file, then waits to be told
        const int file = open(kLog, O_RDWR);
        struct flock lock = {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        fcntl(file, F_SETLK, &lock);
        char byte = 1;
        (void)!write(ready[1], &byte, 1);
        (void)!read(release[0], &byte, 1);
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    g_posixLogFileApi.pfnSleepMilliseconds = NoSleep;
    const char* reason = nullptr;
    EXPECT_FALSE(AppendRecordPosix(kLog, "OBJ1", &reason));
    EXPECT_STREQ(reason, "un autre programme tient ce fichier verrouill\xE9");
    EXPECT_EQ(Contents(kLog), "A\r\n");
    (void)!write(release[1], &byte, 1);
    int status = 0;
    waitpid(holder, &status, 0);
    // Released: the record goes in.
    EXPECT_TRUE(AppendRecordPosix(kLog, "OBJ1", &reason));
    EXPECT_EQ(Contents(kLog), "A\r\nOBJ1\r\n");
    for (int fd : {ready[0], ready[1], release[0], release[1]}) close(fd);
}

TEST_F(PosixMeasurementLog, NamesAFileItCannotOpen) {
    const char* reason = nullptr;
    EXPECT_FALSE(AppendRecordPosix("no-such-folder/journal.txt", "OBJ1", &reason));
    EXPECT_STREQ(reason,
                 "impossible d'ouvrir ce fichier pour y \xE9"
                 "crire");
}

}  // namespace
