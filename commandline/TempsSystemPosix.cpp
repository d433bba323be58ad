// The system's side of vesparo-temps on Linux: file descriptors 0, 1 and 2, the real-time clock,
// files by name, and the measurement log's rules over POSIX calls. Names and texts are UTF-8 as
// the terminal gives them; the shell has already expanded wildcards.
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "commandline/PosixMeasurementLog.h"
#include "commandline/TempsSystem.h"

namespace {

bool WriteAll(TempsStream stream, const char* utf8, size_t count) {
    const int descriptor = stream == TempsStream::kOutput ? STDOUT_FILENO : STDERR_FILENO;
    while (count > 0) {
        const ssize_t written = write(descriptor, utf8, count);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        utf8 += written;
        count -= size_t(written);
    }
    return true;
}

int64_t ReadDescriptor(int descriptor, char* bytes, size_t size) {
    for (;;) {
        const ssize_t count = read(descriptor, bytes, size);
        if (count < 0 && errno == EINTR) continue;
        return count;
    }
}

int64_t ReadInput(char* bytes, size_t size) { return ReadDescriptor(STDIN_FILENO, bytes, size); }

void Now(int64_t* seconds, double* fraction) {
    struct timespec now = {};
    clock_gettime(CLOCK_REALTIME, &now);
    *seconds = int64_t(now.tv_sec);
    *fraction = double(now.tv_nsec) * 1e-9;
}

intptr_t OpenFile(const char* name, const char** reason) {
    const int file = open(name, O_RDONLY | O_CLOEXEC);
    if (file < 0) *reason = errno == ENOENT ? kTempsReasonNoFile : kTempsReasonNotReadable;
    return file;
}

int64_t ReadFile(intptr_t file, char* bytes, size_t size) { return ReadDescriptor(int(file), bytes, size); }

void CloseFile(intptr_t file) { close(int(file)); }

int ExpandFileName(const char* name, void (*found)(const char*, void*), void* context, const char**) {
    found(name, context);
    return 1;
}

}  // namespace

const TempsSystemApi kSystemTempsApi = {
    WriteAll, ReadInput, Now, OpenFile, ReadFile, CloseFile, ExpandFileName, AppendRecordPosix,
};

TempsSystemApi g_tempsApi = kSystemTempsApi;
