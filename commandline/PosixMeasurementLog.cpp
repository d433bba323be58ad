#include "commandline/PosixMeasurementLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

namespace {

constexpr char kEndOfFileMark = '\x1A';  // Ctrl-Z, the end of old DOS and Windows text files
constexpr char kLineEnd[] = "\r\n";
constexpr size_t kLineEndLength = 2;
constexpr mode_t kNewFileMode = 0666;
constexpr long kNanosecondsPerMillisecond = 1000000;

constexpr char kReasonOpen[] =
    "impossible d'ouvrir ce fichier pour y \xE9"
    "crire";
constexpr char kReasonLocked[] = "un autre programme tient ce fichier verrouill\xE9";
constexpr char kReasonRead[] = "lecture de la fin du fichier impossible";
constexpr char kReasonWrite[] =
    "\xE9"
    "criture incompl\xE8te (disque plein ?) ; le fichier est rest\xE9 tel quel";
constexpr char kReasonMemory[] = "m\xE9moire insuffisante";

int LockWholeFile(int file) {
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;  // to the end, however far it grows
    return fcntl(file, F_SETLK, &lock);
}

off_t FileLength(int file) {
    struct stat status;
    return fstat(file, &status) == 0 ? status.st_size : off_t(-1);
}

int OpenFile(const char* name, int flags, mode_t mode) { return open(name, flags, mode); }

void SleepMilliseconds(unsigned milliseconds) {
    struct timespec pause = {time_t(milliseconds / 1000),
                             long(milliseconds % 1000) * kNanosecondsPerMillisecond};
    nanosleep(&pause, nullptr);
}

bool Fail(const char* why, const char** reason) {
    *reason = why;
    return false;
}

}  // namespace

const PosixLogFileApi kSystemPosixLogFileApi = {
    OpenFile, pread, write, ftruncate, LockWholeFile, FileLength, close, unlink, SleepMilliseconds,
};

PosixLogFileApi g_posixLogFileApi = kSystemPosixLogFileApi;

bool AppendRecordPosix(const char* name, const char* line, const char** reason) {
    const PosixLogFileApi& api = g_posixLogFileApi;
    if (line == nullptr) line = "";
    // Whether this call creates the file: one that it created and could not fill goes again.
    bool created = false;
    int file = api.pfnOpen(name, O_RDWR | O_APPEND | O_CLOEXEC, 0);
    if (file < 0 && errno == ENOENT) {
        file = api.pfnOpen(name, O_RDWR | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
        created = file >= 0;
        if (file < 0 && errno == EEXIST) file = api.pfnOpen(name, O_RDWR | O_APPEND | O_CLOEXEC, 0);
    }
    if (file < 0) return Fail(kReasonOpen, reason);
    bool locked = false;
    for (int attempt = 0; attempt < kPosixLogLockTries && !locked; ++attempt) {
        if (attempt > 0) api.pfnSleepMilliseconds(kPosixLogLockWaitMilliseconds);
        locked = api.pfnLock(file) == 0;
    }
    auto finish = [&](bool written, const char* why) {
        api.pfnClose(file);  // also releases the lock
        if (!written && created) api.pfnUnlink(name);
        return written ? true : Fail(why, reason);
    };
    if (!locked) return finish(false, kReasonLocked);

    // The end of the file: its length and last two bytes.
    const off_t length = api.pfnLength(file);
    if (length < 0) return finish(false, kReasonRead);
    char last[2] = {'\0', '\0'};
    const size_t tail = length >= 2 ? 2 : size_t(length);
    if (tail > 0 && api.pfnPread(file, last + 2 - tail, tail, length - off_t(tail)) != ssize_t(tail)) {
        return finish(false, kReasonRead);
    }
    off_t end = length;
    const bool markRemoved = tail > 0 && last[1] == kEndOfFileMark;
    if (markRemoved) {
        if (api.pfnFtruncate(file, length - 1) != 0) return finish(false, kReasonWrite);
        end = length - 1;
        last[1] = last[0];
    }
    // The record: a line end first when the file has text that does not end its line (LF alone
    // after a final CR, which begins one).
    const bool lineOpen = end > 0 && last[1] != '\n';
    const size_t prefixLength = !lineOpen ? 0 : last[1] == '\r' ? 1 : kLineEndLength;
    const size_t lineLength = std::strlen(line);
    const size_t count = prefixLength + lineLength + kLineEndLength;
    char* record = new (std::nothrow) char[count];
    if (record == nullptr) {
        if (markRemoved) api.pfnWrite(file, &kEndOfFileMark, 1);
        return finish(false, kReasonMemory);
    }
    const size_t at = prefixLength;
    std::memcpy(record, kLineEnd + kLineEndLength - prefixLength, prefixLength);
    std::memcpy(record + at, line, lineLength);
    std::memcpy(record + at + lineLength, kLineEnd, kLineEndLength);
    const ssize_t written = api.pfnWrite(file, record, count);
    delete[] record;
    if (written == ssize_t(count)) return finish(true, nullptr);
    // Short: this write's own bytes are cut off again and the mark put back, when the file still
    // ends where this write left it; bytes another writer added meanwhile are left alone.
    const off_t reached = api.pfnLength(file);
    if (reached == end + (written > 0 ? off_t(written) : 0) && api.pfnFtruncate(file, end) == 0 &&
        markRemoved) {
        api.pfnWrite(file, &kEndOfFileMark, 1);
    }
    return finish(false, kReasonWrite);
}
